#pragma once
// Gantt charts drawn as a bar chart: a title and one paragraph per
// top-level task on a day grid (10 mm a day, 5 mm a row), in millimetres,
// on a drawing sheet at least 120 mm wide.
//
// A task's name stands in its bar when it fits there on one line; a name
// wider than its bar (a day is 10 mm) would wrap out of the 5 mm row, so it
// stands instead on one line right of the bar, as a text item that follows
// the bar's (then empty) paragraph, and the sheet widens to hold it. Every
// name is thus whole and readable, once, on the page.

#include "import/gantt_parser.h"

#include <QString>

class TKVNBaseLabel;

// Lays a parsed chart out into the document as it is (the caller clears it
// and opens the batch): sets the active layer's colours, pen and font, then
// makes the title text and one bar per top-level task (and the names beside
// bars too short for them) and sets the drawing sheet.
// A task without a start date stands at the chart's origin.
void LayoutGantt(TKVNBaseLabel& aLabel, const TGanttParser& aChart);

// Parses the text first; only when it holds a task does it clear the
// document (one update batch), set millimetres and lay the chart out. A text
// without any task answers false and leaves the document, its layers and
// its undo history as they were. "Today" (for tasks without a date) comes
// from aClock, the system's date when empty. A text too large or too
// complex to read raises EZORDiagramParseError before anything changes.
// What the parse noted (drawn or not) goes to aNotes when given.
bool LoadGanttText(TKVNBaseLabel& aLabel, const QString& aText, const TGanttClock& aClock = {},
                   std::vector<TZORDiagramDiagnostic>* aNotes = nullptr);
