#pragma once
// Cause-and-effect (fishbone) diagrams: a spine arrow ending at the effect
// box, the main causes above and below it, deeper causes further out, and
// polyline links without heads from each cause to its parent.

#include <cstdint>

class TKVNBaseLabel;
class TKVNDiagramModel;

// Where the i-th (from 0) of n boxes of one bone and depth stands from the
// bone's place, in micrometres: 0, -50000, +50000, -100000 ... for an odd
// n; -25000, +25000, -75000, +75000 ... for an even n; 0 for one box.
std::int64_t IshikawaSiblingOffset(std::int64_t n, std::int64_t i);

// How far the layout of the model reaches, paper margin included, in
// micrometres from the origin (0 and 0 for a model without nodes). It
// grows with the bones times the most boxes on one bone, so a large model
// may reach beyond the drawing range: the loader checks this before it
// changes the document.
void IshikawaExtent(const TKVNDiagramModel& aModel, std::int64_t& aRight, std::int64_t& aBottom);

// Lays the model out into the document as it is (the caller clears it and
// opens the batch): 38 x 16 mm boxes, the effect being the first node
// without a parent, and the paper. A node's negative Side puts it above the
// spine. Writes the boxes' internal ids into the model's nodes. A model
// whose drawing would reach beyond the drawing range raises
// EZORDiagramParseError before any item is made (CheckDiagramExtent).
void LayoutIshikawa(TKVNBaseLabel& aLabel, TKVNDiagramModel& aModel);
