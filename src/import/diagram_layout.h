#pragma once
// Parsed diagrams turned into items of a document, and the load that parses
// a text and replaces the document's content with its drawing.
//
// Lengths are micrometres. Items are made by the document's own creators,
// so they take the active layer's drawing settings.

#include "foundation/enums.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;
class TKVNDiagramModel;

// The largest font height (micrometres, 4000 down to 1750 in steps of 250)
// at which the label, wrapped at blanks, fits the usable part of a 40 x 18 mm
// box of the shape; 1500 when none does, 4000 for no words.
std::int32_t FitFontHeight(const QString& aText, TZORFlowType aShape);

// Flowcharts and mind maps: a box per node on levels of a breadth-first
// walk, connectors, edge labels and the paper. Writes the boxes' internal
// ids into the model's nodes.
void LayoutFlowDiagram(TKVNBaseLabel& aLabel, TKVNDiagramModel& aModel);
// Sequence diagrams: a column per participant and a row per event, and
// the paper. Changes the active layer's font, colours and pen width.
void LayoutSequenceDiagram(TKVNBaseLabel& aLabel, const TKVNDiagramModel& aModel);

// Parses the text leniently and, only when it yields something to draw,
// clears the document (one update batch), sets millimetres and lays the
// drawing out. A blank text, a Gantt text (no Gantt reader in this build)
// and a text with nothing to draw answer false and leave the document,
// its undo history and its layers as they were; so does a text that cannot
// be read at all, which raises EZORDiagramParseError. True when the
// document then holds an item.
bool LoadDiagramText(TKVNBaseLabel& aLabel, const QString& aText, TZORDiagramFormat aFormat);
