#pragma once
// The short text notation of a packaging die: the sizes of a box or a flat
// wooden part, its mirror flag, and the drill points and slots of a part.
//
//   w: 100          width (a decimal comma works too: 12,5)
//   l: 60           length
//   h: 30           height (ignored for parts in the drill styles)
//   f: 1            mirror flag: drill y counted from the top edge
//   d: "A", 10, 20, 5, 3            drill point: name, x, y, diameter, depth
//   s: "S1", 5, 5, 40, 5, 6, 10     slot: name, x1, y1, x2, y2, diameter, depth
//
// One name-colon-value pair per line; blank lines are skipped; lines count
// from 1. A notation x counts from the part's right edge and y from its
// bottom edge (from the top edge for drill points under the mirror flag); the
// stored coordinates count X from the left edge and Y up from the bottom edge,
// as the drawing places them.

#include "foundation/errors.h"

#include <QString>

#include <vector>

struct TDrillPoint {
  QString Name;
  double X = 0, Y = 0, Diameter = 0, Depth = 0;
  void Reset() { *this = TDrillPoint{}; }
};

struct TSlot {
  QString Name;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Diameter = 0, Depth = 0;
  void Reset() { *this = TSlot{}; }
};

// A notation that cannot be read. Line() is the line (from 1) the error was
// found on, 0 for errors of the whole text (a missing width or length).
class EWoodNotationError : public EZORError {
public:
  explicit EWoodNotationError(QString aMessage, int aLine = 0) : EZORError(std::move(aMessage)), fLine(aLine) {}
  int Line() const noexcept { return fLine; }

private:
  int fLine;
};

// What a notation sets.
struct TWoodNotation {
  float Width = 0, Length = 0, Height = 0;
  bool Mirror = false;
  std::vector<TDrillPoint> Drills;
  std::vector<TSlot> Slots;
};

// Reads aText into aResult. The drill and slot lists are cleared first and
// filled only when the whole text is read. A blank text changes nothing else.
// Otherwise the sizes and the mirror flag start from 0 and false and take the
// values of the lines in order; in a drill style (aDrillStyle) h lines are
// skipped unread and the height ends at 0, while d and s lines are allowed
// only there. Raises EWoodNotationError, and nothing else, on the first bad
// line or when the width or the length is missing; aResult then holds the
// sizes and flag that the lines before it set.
void ParseWoodNotation(const QString& aText, bool aDrillStyle, TWoodNotation& aResult);
