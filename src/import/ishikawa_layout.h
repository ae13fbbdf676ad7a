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

// Lays the model out into the document as it is (the caller clears it and
// opens the batch): 38 x 16 mm boxes, the effect being the first node
// without a parent, and the paper. A node's negative Side puts it above the
// spine. Writes the boxes' internal ids into the model's nodes.
void LayoutIshikawa(TKVNBaseLabel& aLabel, TKVNDiagramModel& aModel);
