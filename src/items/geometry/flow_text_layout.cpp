#include "items/geometry/flow_text_layout.h"

#include "foundation/numeric.h"

#include <cmath>
#include <cstdlib>

namespace {

using enum TZORFlowType;
using real = long double;

bool IsBreak(QChar c)
{
  return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// 0 where a shape function has no finite value (a point outside the shape,
// a box of no height).
real Finite(real aValue)
{
  return std::isfinite(aValue) ? aValue : 0;
}

// The layout of one text: the state of the line being filled and the width
// the shape leaves at its height.
class TFlowLayout {
public:
  TFlowLayout(const QString& aText, TxtLines& aLines, std::int64_t aWidth, std::int64_t aHeight, std::int64_t aPadV,
              TZORFlowType aType, std::int64_t aLineStep, const TZORTextWidth& aTextWidth)
      : fText(aText), fLines(aLines), W(aWidth), Ht(aHeight), H(static_cast<real>(aHeight) / 2), fPadV(aPadV),
        fType(aType), LS(aLineStep), fWidth(aTextWidth)
  {
    C = fWidth(QStringLiteral("c"));
    AvailH = Ht;
    AvailW = W;
    switch (fType) {
      case ftDocument: AvailH = Ht - W / 15; break;
      case ftMultiDocument:
        Y0 = W / 15;
        AvailH = Ht - Y0;
        AvailW = W - W / 15;
        break;
      case ftData: AvailW = W - W / 8 - C; break;
      case ftDatabase: Y0 = Ht / 20; break;
      case ftPredefined: AvailW = W - 2 * (W / 15); break;
      case ftManualInput: Y0 = Ht / 8; break;
      case ftManualOperation: AvailW = W - W / 4; break;
      case ftStep:
      case ftEnd: AvailW = W - W / 8 - 2 * C; break;
      default: break;
    }
    Y = Y0;
    if (Curved()) AvailW = CurvedWidth();
  }

  std::int64_t Run();

private:
  bool Curved() const
  {
    return fType == ftTerminator || fType == ftDecision || fType == ftPreparation || fType == ftEllipse ||
           fType == ftStart;
  }

  // The width a curved shape leaves for a line at Y, taken at the line's
  // outer edge: its top above the middle, its bottom below.
  std::int64_t CurvedWidth() const
  {
    const bool upper = Y <= H;
    const real e = upper ? static_cast<real>(Y) : std::fabs(static_cast<real>(Ht - Y - LS));
    const real d = upper ? std::fabs(static_cast<real>(Y) - H) : std::fabs(H - static_cast<real>(Y + LS));
    const real y = upper ? static_cast<real>(Y) : static_cast<real>(Y + LS);
    const auto slope = [&](real h) { return Finite(e * h / H); };
    switch (fType) {
      case ftTerminator: {
        const real chord = d < H ? std::sqrt(H * H - d * d) : 0;
        return num::Trunc(2 * chord) + W - Ht;
      }
      case ftDecision: return num::Trunc(2 * slope(static_cast<real>(W) / 2)) - C;
      case ftPreparation: return num::Trunc(2 * slope(static_cast<real>(W) / 4)) + W / 2 - C;
      case ftEllipse: {
        const real half = Finite(static_cast<real>(W) / 2 * std::cos(std::asin((H - y) / H)));
        return num::Trunc(2 * half) - C;
      }
      case ftStart: return num::Trunc(2 * slope(static_cast<real>(W) / 8)) + (W - W / 4) - C;
      default: return AvailW;
    }
  }

  // The next line: Y moves down a line; answers whether the line still fits.
  bool Advance()
  {
    Y += LS;
    if (Curved()) AvailW = CurvedWidth();
    return Ht - LS - fPadV >= Y;
  }

  // X of a line of width w at Y.
  std::int64_t LineX(std::int64_t w, std::int64_t aY) const
  {
    switch (fType) {
      case ftMultiDocument: return (W - w) / 2 - W / 30;
      case ftData: {
        // The slanted left edge at the line's top, the right edge at its bottom.
        const real slant = static_cast<real>(W) / 8;
        const std::int64_t left = num::Round(slant - aY * slant / Ht);
        const std::int64_t span = W - left - num::Round(std::fabs((aY + LS) * slant / Ht));
        return left + (span - w) / 2;
      }
      case ftStep:
      case ftEnd: {
        const real e = aY > H ? std::fabs(static_cast<real>(Ht - aY - LS)) : static_cast<real>(aY);
        return num::Round(Finite(e * (static_cast<real>(W) / 8) / H)) + (AvailW - w) / 2;
      }
      default:
        if (Curved()) return (W - AvailW) / 2 + (AvailW - w) / 2;
        return (W - w) / 2;
    }
  }

  void Emit(qsizetype aEnd)
  {
    fLines.push_back({static_cast<std::int32_t>(fStart + 1), static_cast<std::int32_t>(aEnd - fStart),
                      LineX(fWidth(fCurrent), Y), Y});
    fStart = aEnd;
    fAtLineStart = false;
  }

  bool NoRoom() const { return AvailH > 0 && AvailH - LS - fPadV < Y; }

  const QString& fText;
  TxtLines& fLines;
  const std::int64_t W, Ht;
  const real H;
  const std::int64_t fPadV;
  const TZORFlowType fType;
  const std::int64_t LS;
  const TZORTextWidth& fWidth;
  std::int64_t C = 0;
  std::int64_t Y0 = 0, Y = 0, AvailH = 0, AvailW = 0;
  QString fCurrent;        // the line being filled
  qsizetype fStart = 0;    // where it starts in the text (0-based)
  bool fAtLineStart = true;
};

std::int64_t TFlowLayout::Run()
{
  const qsizetype n = fText.size();
  qsizetype i = 0;
  while (i < n) {
    if (NoRoom()) break;
    if (IsBreak(fText.at(i))) {
      // CR LF, LF CR, CR CR and LF LF all make one break; an empty line
      // gets no entry but takes its height.
      qsizetype end = i + 1;
      if (end < n && IsBreak(fText.at(end))) ++end;
      if (fCurrent.isEmpty())
        fStart = end;
      else
        Emit(end);
      fCurrent.clear();
      Advance();
      fAtLineStart = true;
      i = end;
      continue;
    }
    qsizetype j = i;
    while (j < n && fText.at(j) == QLatin1Char(' ')) ++j;
    qsizetype k = j;
    while (k < n && fText.at(k) != QLatin1Char(' ') && !IsBreak(fText.at(k))) ++k;
    const QString spaces = fText.mid(i, j - i);
    const QString word = fText.mid(j, k - j);
    QString piece = word;
    if (fAtLineStart && !spaces.isEmpty()) piece = spaces + word;
    else if (word.isEmpty()) piece = fAtLineStart ? spaces : QString();
    i = k;
    if (piece.isEmpty()) continue;

    if (fCurrent.isEmpty()) {
      const std::int64_t w = fWidth(piece);
      if (w > AvailW) {
        if (!Curved()) return 0;
        // A curved shape moves the word down to where the shape is wide
        // enough for it, or drops it at the bottom.
        bool fits = false;
        while (Advance()) {
          if (w <= AvailW) {
            fits = true;
            break;
          }
          if (Y > H && fPadV >= 0) {
            // Below the middle the shape only narrows: the word never fits,
            // and the layout goes on to the bottom at once.
            Y += ((Ht - LS - fPadV - Y) / LS + 1) * LS;
            AvailW = CurvedWidth();
            break;
          }
        }
        if (!fits) continue;
      }
      fCurrent = piece;
      fAtLineStart = false;
      continue;
    }
    if (fWidth(QLatin1Char(' ') + piece) + fWidth(fCurrent) > AvailW) {
      // The line ends just before the word, which starts the next one.
      if (Y + fPadV < AvailH || AvailH == 0)
        Emit(j);
      else
        fStart = j;
      fCurrent = piece;
      Advance();
      continue;
    }
    fCurrent += spaces + piece;
    fAtLineStart = false;
  }
  if (!fCurrent.isEmpty() && (AvailH == 0 || AvailH - LS - fPadV >= Y)) Emit(i);

  if (fLines.size() == 1) {
    TZORTxtInf& line = fLines.front();
    line.bY = AvailH / 2 - LS / 2;
    if (fType == ftData || fType == ftStep || fType == ftEnd) {
      QString text = fText.mid(line.txF - 1, line.txT);
      text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
      line.bX = LineX(fWidth(text), line.bY);
    }
  } else if (fLines.size() > 1 && fType != ftTerminator && fType != ftDecision) {
    const std::int64_t free = AvailH - static_cast<std::int64_t>(fLines.size()) * LS - 2 * fPadV;
    if (free > 0)
      for (TZORTxtInf& line : fLines) line.bY += free / 2;
  }
  return AvailH != 0 ? AvailH : Y + LS;
}

}  // namespace

std::int64_t CalcFlowTxtPoints(const QString& aText, TxtLines& aLines, std::int64_t aWidth, std::int64_t aHeight,
                               std::int64_t aPadV, TZORFlowType aFlowType, float aInter, std::int64_t aLineSize,
                               const TZORTextWidth& aTextWidth)
{
  aLines.clear();
  if (aText.isEmpty()) return 0;
  // Lines must move down: a font with no height lays out nothing.
  const std::int64_t lineStep = num::Round(static_cast<long double>(aLineSize) * aInter);
  if (lineStep <= 0) return 0;
  return TFlowLayout(aText, aLines, aWidth, aHeight, aPadV, aFlowType, lineStep, aTextWidth).Run();
}
