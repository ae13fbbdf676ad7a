#pragma once
// Parsed diagrams turned into items of a document, and the load that parses
// a text and replaces the document's content with its drawing.
//
// Lengths are micrometres. Items are made by the document's own creators,
// so they take the active layer's drawing settings.

#include "foundation/enums.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class TKVNBaseItem;
class TKVNBaseLabel;
class TKVNDiagramModel;
class TZORDiagId;
struct TZORDiagramDiagnostic;

// A text item at (x, y) with its text and font height (micrometres), bold
// and centred in both directions where asked.
TKVNBaseItem* AddDiagramText(TKVNBaseLabel& aLabel, std::int64_t x, std::int64_t y, const QString& aText,
                             std::int64_t aFontHeight, bool aBold, bool aCentred);
// A paragraph item of the box with its text and alignment.
TKVNBaseItem* AddDiagramParagraph(TKVNBaseLabel& aLabel, std::int64_t x, std::int64_t y, std::int64_t w,
                                  std::int64_t h, const QString& aText, TZORVertAlign aVert,
                                  TZORHorzAlign aHorz = TZORHorzAlign::haCenter);
// The longest node ID a box takes as its name, in UTF-16 units. Names people
// give, and the paths a file tree names, stay far below it: a longer ID is no
// name anyone would type or read. A name then costs at most 2 KB, about what
// a box and its connector cost in the document anyway, so a text's deep paths
// (IDs that share their line's text in the model) do not make the document
// grow with their square.
inline constexpr qsizetype kMaxDiagramBoxName = 1024;

// Gives each box its node's ID as item ID. Item IDs are unique whatever
// their letter case: a box whose ID another item already holds (or another
// box, by case only), or whose ID is empty or longer than
// kMaxDiagramBoxName, keeps its kind name, and the drawing is made whole.
void NameDiagramBoxes(TKVNBaseLabel& aLabel, const std::vector<std::pair<TKVNBaseItem*, TZORDiagId>>& aBoxes);

// The largest font height (micrometres, 4000 down to 1750 in steps of 250)
// at which the label, wrapped at blanks, fits the usable part of a 40 x 18 mm
// box of the shape; 1500 when none does, 4000 for no words.
std::int32_t FitFontHeight(const QString& aText, TZORFlowType aShape);

// Flowcharts and mind maps: a box per node on levels of a breadth-first
// walk, connectors, edge labels and the drawing sheet. Writes the boxes'
// internal ids into the model's nodes.
void LayoutFlowDiagram(TKVNBaseLabel& aLabel, TKVNDiagramModel& aModel);
// Sequence diagrams: a column per participant and a row per event, and
// the drawing sheet. Changes the active layer's font, colours and pen width.
void LayoutSequenceDiagram(TKVNBaseLabel& aLabel, const TKVNDiagramModel& aModel);

// The check every diagram load makes before it changes the document: raises
// EZORDiagramParseError (DIAGRAM_OUT_OF_RANGE) when a drawing that reaches
// aRight and aBottom micrometres from the origin would lie beyond the
// drawing range, which a document could hold but not save and read back.
void CheckDiagramExtent(std::int64_t aRight, std::int64_t aBottom);

// Parses the text leniently, once, and, only when it yields something to
// draw, clears the document (one update batch), sets millimetres and lays
// the drawing out (flowcharts and mind maps, sequences, Ishikawa diagrams)
// on a drawing sheet of its size; a Gantt text goes to LoadGanttText
// whatever the notation asked for. A blank text and a text with nothing to
// draw answer false and leave the document, its undo history and its
// layers as they were; so does a text that cannot be read at all, which
// raises EZORDiagramParseError, and so does a drawing that would reach
// beyond the drawing range (CheckDiagramExtent). True when the document
// then holds an item.
// What the parse noted (drawn or not) goes to aNotes when given.
bool LoadDiagramText(TKVNBaseLabel& aLabel, const QString& aText, TZORDiagramFormat aFormat,
                     std::vector<TZORDiagramDiagnostic>* aNotes = nullptr);
