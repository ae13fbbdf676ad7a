#include "render/text_layout.h"

#include "foundation/numeric.h"

#include <cmath>

namespace {

bool IsBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// The next piece of a line at i: the run of spaces there, then the word (the
// run of characters up to a space or a line break). At the start of a line
// the spaces belong to the piece, and are the piece when no word follows;
// elsewhere the piece is the word alone, or nothing. i moves past both runs.
struct TPiece {
  QString Text;
  QStringView Spaces;
  qsizetype WordStart = 0;
};

TPiece NextPiece(QStringView txt, qsizetype& i, bool aAtLineStart)
{
  const qsizetype n = txt.size();
  TPiece piece;
  const qsizetype spaceStart = i;
  while (i < n && txt[i] == QLatin1Char(' ')) ++i;
  piece.Spaces = txt.mid(spaceStart, i - spaceStart);
  piece.WordStart = i;
  while (i < n && txt[i] != QLatin1Char(' ') && !IsBreak(txt[i])) ++i;
  const QStringView word = txt.mid(piece.WordStart, i - piece.WordStart);
  if (!word.isEmpty())
    piece.Text = aAtLineStart ? piece.Spaces.toString() + word.toString() : word.toString();
  else if (aAtLineStart)
    piece.Text = piece.Spaces.toString();
  return piece;
}

// How a wrapped paragraph ended.
enum class TWrapEnd { weDone, weStopped, weTooWide };

// The paragraph loop shared by the screen layout (micrometres) and the
// printer's (pixels). Lines advance Y by aStep; aRoom(Y) tells whether a
// line may start at Y; aEmit(first, end, lineText, Y) records a line of the
// characters first .. end - 1. Spaces before a word that opens a line count
// only at the start of a paragraph line; a line break always makes a record,
// an empty line included.
template <class N, class Width, class Room, class Emit>
TWrapEnd WrapParagraph(QStringView txt, N aAvail, N aStep, N& Y, const Width& aWidth, const Room& aRoom,
                       const Emit& aEmit)
{
  const qsizetype n = txt.size();
  QString current;
  qsizetype lineStart = 0;
  bool atLineStart = true;
  const auto emitLine = [&](qsizetype aEnd) {
    aEmit(lineStart, aEnd, current, Y);
    lineStart = aEnd;
    atLineStart = false;
  };
  qsizetype i = 0;
  while (i < n) {
    if (!aRoom(Y)) return TWrapEnd::weStopped;
    const QChar c = txt[i];
    if (IsBreak(c)) {
      // CR LF and LF CR are one break; two equal characters are two.
      qsizetype end = i + 1;
      if (end < n && IsBreak(txt[end]) && txt[end] != c) ++end;
      emitLine(end);
      current.clear();
      Y += aStep;
      if (!aRoom(Y)) return TWrapEnd::weStopped;
      atLineStart = true;
      i = end;
      continue;
    }
    const TPiece piece = NextPiece(txt, i, atLineStart);
    if (piece.Text.isEmpty()) continue;
    if (current.isEmpty()) {
      if (aWidth(piece.Text) > aAvail) return TWrapEnd::weTooWide;
      current = piece.Text;
    } else if (aWidth(QLatin1Char(' ') + piece.Text) + aWidth(current) > aAvail) {
      emitLine(piece.WordStart);
      current = piece.Text;
      Y += aStep;
      if (!aRoom(Y)) return TWrapEnd::weStopped;
      continue;
    } else {
      current += piece.Spaces;
      current += piece.Text;
    }
    atLineStart = false;
  }
  if (!current.isEmpty()) {
    if (!aRoom(Y)) return TWrapEnd::weStopped;
    emitLine(n);
  }
  return TWrapEnd::weDone;
}

std::int32_t Half(std::int64_t aValue) { return static_cast<std::int32_t>(num::Div(aValue, 2)); }

}  // namespace

QString LineText(QStringView aText, std::int32_t aFirst, std::int32_t aCount)
{
  QString line = aText.mid(aFirst, aCount).toString();
  line.remove(QLatin1Char('\r'));
  line.remove(QLatin1Char('\n'));
  return line;
}

// ---------------------------------------------------------------- paragraph

std::int32_t LayoutParagraph(const TKVNLineMetrics& aMetrics, const TKVNTextWidth& aWidth, QStringView txt,
                             TxtLines& fTxt, std::int32_t mWidth, std::int32_t mHeight, std::int32_t aPadH,
                             std::int32_t aPadV, TZORHorzAlign hAlign, TZORVertAlign vAlign, float Inter)
{
  fTxt.clear();
  if (txt.isEmpty()) return 0;
  const std::int64_t step = num::Round(static_cast<long double>(aMetrics.LineHeight) * Inter);
  std::int64_t avail = static_cast<std::int64_t>(mWidth) - 2LL * aPadH;
  if (avail < 0) avail = mWidth;
  std::int64_t Y = aPadV;
  const auto width = [&](QStringView s) { return static_cast<std::int64_t>(aWidth(s)); };
  const auto room = [&](std::int64_t y) { return !(mHeight > 0 && mHeight - step - aPadV < y); };
  const auto emitLine = [&](qsizetype aFirst, qsizetype aEnd, const QString& aLine, std::int64_t y) {
    const std::int64_t w = width(aLine);
    TZORTxtInf line;
    line.txF = static_cast<std::int32_t>(aFirst);
    line.txT = static_cast<std::int32_t>(aEnd - aFirst);
    line.bY = y;
    switch (hAlign) {
      case TZORHorzAlign::haCenter: line.bX = Half(mWidth - w); break;
      case TZORHorzAlign::haRight: line.bX = mWidth - w - aPadH; break;
      default: line.bX = aPadH; break;
    }
    fTxt.push_back(line);
  };
  const TWrapEnd end = WrapParagraph<std::int64_t>(txt, avail, step, Y, width, room, emitLine);
  if (end == TWrapEnd::weTooWide) return 0;
  if (mHeight > 0 && !fTxt.empty() && end == TWrapEnd::weDone && vAlign != TZORVertAlign::vaTop) {
    std::int64_t h0 = static_cast<std::int64_t>(aMetrics.Ascent) + aMetrics.Descent;
    if (h0 <= 0) h0 = step;
    const std::int64_t total = h0 + static_cast<std::int64_t>(fTxt.size() - 1) * step;
    std::int64_t top;
    if (vAlign == TZORVertAlign::vaCenter) {
      const std::int64_t free = mHeight - 2LL * aPadV - total;
      top = free > 0 ? Half(free) + aPadV : aPadV;
    } else {
      top = std::max<std::int64_t>(mHeight - aPadV - total, aPadV);
    }
    for (std::size_t k = 0; k < fTxt.size(); ++k) fTxt[k].bY = top + static_cast<std::int64_t>(k) * step;
  }
  return mHeight > 0 ? mHeight : num::ClampToInt32(Y + step + aPadV);
}

// ---------------------------------------------------------------- printer paragraph

float LayoutPrintParagraph(const std::function<float(QStringView)>& aWidth,
                           const std::function<QPointF(QStringView)>& aOffset, QStringView aText,
                           TxtFLines& aLines, float aHeight, float aWidthAvail, float aStep, TZORHorzAlign aHorz,
                           TZORVertAlign aVert, bool aDecHeight)
{
  aLines.clear();
  if (aText.isEmpty()) return 0;
  float Y = 0;
  float lastTop = 0;
  const auto room = [&](float y) { return aHeight - aStep >= y; };
  const auto emitLine = [&](qsizetype aFirst, qsizetype aEnd, const QString& aLine, float y) {
    const float w = aWidth(aLine);
    const QPointF offset = aOffset(aLine);
    TZORFTxtInf line;
    line.txF = static_cast<std::int32_t>(aFirst);
    line.txT = static_cast<std::int32_t>(aEnd - aFirst);
    switch (aHorz) {
      case TZORHorzAlign::haCenter: line.fX = static_cast<float>((aWidthAvail - w) / 2 + offset.x()); break;
      case TZORHorzAlign::haRight: line.fX = static_cast<float>(aWidthAvail - w + offset.x()); break;
      default: line.fX = static_cast<float>(offset.x()); break;
    }
    line.fY = static_cast<float>(y + offset.y());
    lastTop = y;
    aLines.push_back(line);
  };
  const TWrapEnd end = WrapParagraph<float>(aText, aWidthAvail, aStep, Y, aWidth, room, emitLine);
  if (aLines.empty()) return 0;
  if (!aDecHeight && end == TWrapEnd::weDone) {
    const float offsetY = static_cast<float>(aOffset(QStringView()).y());
    const auto count = static_cast<float>(aLines.size());
    if (aVert == TZORVertAlign::vaCenter) {
      const float free = aHeight - count * aStep;
      if (free > 0)
        for (std::size_t k = 0; k < aLines.size(); ++k)
          aLines[k].fY = static_cast<float>(k) * aStep + free / 2 + offsetY;
    } else if (aVert == TZORVertAlign::vaBottom) {
      float y = std::max(aHeight - aStep, 0.0f);
      for (std::size_t k = aLines.size(); k-- > 0;) {
        aLines[k].fY = y + offsetY;
        y -= aStep;
      }
    }
  }
  return lastTop + aStep;
}

// ---------------------------------------------------------------- flowchart shapes

namespace {

// The shape's outline as the line widths and left edges it allows.
class TFlowShape {
public:
  TFlowShape(TZORFlowType aType, std::int64_t W, std::int64_t Ht, std::int64_t C, std::int64_t aStep)
      : fType(aType), W(W), Ht(Ht), C(C), fStep(aStep), H(static_cast<double>(Ht) / 2)
  {
    using enum TZORFlowType;
    AvailH = Ht;
    switch (aType) {
      case ftTerminator:
      case ftDecision:
      case ftPreparation:
      case ftEllipse:
      case ftStart: fCurved = true; break;
      case ftDocument: AvailH = Ht - W / 15; break;
      case ftMultiDocument:
        Y0 = W / 15;
        AvailH = Ht - Y0;
        break;
      case ftDatabase: Y0 = Ht / 20; break;
      case ftManualInput: Y0 = num::Trunc(static_cast<long double>(Ht) / 8); break;
      default: break;
    }
    AvailW = FixedWidth();
  }

  bool Curved() const { return fCurved; }

  // The width of a curved shape for a line whose top is at y.
  void WidthAt(std::int64_t y)
  {
    if (!fCurved) return;
    using enum TZORFlowType;
    const bool upper = static_cast<double>(y) <= H;
    // The line's outer edge: its top above the middle, its bottom below.
    const double e = upper ? static_cast<double>(y) : std::fabs(static_cast<double>(Ht - y - fStep));
    switch (fType) {
      case ftTerminator: {
        const double d = upper ? std::fabs(static_cast<double>(y) - H) : std::fabs(H - static_cast<double>(y + fStep));
        AvailW = num::Trunc(2 * HalfChord(H, d)) + W - Ht;
        break;
      }
      case ftDecision: AvailW = num::Trunc(2 * Slope(static_cast<double>(W) / 2, e)) - C; break;
      case ftPreparation: AvailW = num::Trunc(2 * Slope(static_cast<double>(W) / 4, e)) + W / 2 - C; break;
      case ftEllipse: {
        const double edge = upper ? static_cast<double>(y) : static_cast<double>(y + fStep);
        AvailW = num::Trunc(2 * EllipseHalf(edge)) - C;
        break;
      }
      case ftStart: AvailW = num::Trunc(2 * Slope(static_cast<double>(W) / 8, e)) + (W - W / 4) - C; break;
      default: break;
    }
  }

  // Left edge of a line of width w whose top is at y.
  std::int64_t LineX(std::int64_t w, std::int64_t y) const
  {
    using enum TZORFlowType;
    if (fCurved) return num::Div(W - AvailW, 2) + num::Div(AvailW - w, 2);
    switch (fType) {
      case ftMultiDocument: return num::Div(W - w, 2) - W / 30;
      case ftData: {
        // The slanted sides of the parallelogram at the line's top and bottom.
        const long double eighth = static_cast<long double>(W) / 8;
        const long double slant = Ht != 0 ? eighth / Ht : 0;
        const std::int64_t left = num::Round(eighth - y * slant);
        const std::int64_t span = W - left - num::Round(std::fabs((y + fStep) * slant));
        return left + num::Div(span - w, 2);
      }
      case ftStep:
      case ftEnd: {
        const double e = static_cast<double>(y) > H ? std::fabs(static_cast<double>(Ht - y - fStep))
                                                    : static_cast<double>(y);
        return num::Round(Slope(static_cast<double>(W) / 8, e)) + num::Div(AvailW - w, 2);
      }
      default: return num::Div(W - w, 2);
    }
  }

  std::int64_t Y0 = 0;
  std::int64_t AvailH = 0;
  std::int64_t AvailW = 0;

private:
  static double Finite(double v) { return std::isfinite(v) ? v : 0; }
  static double HalfChord(double r, double d) { return d < r ? Finite(std::sqrt(r * r - d * d)) : 0; }
  double Slope(double h, double e) const { return Finite(e * h / H); }
  double EllipseHalf(double y) const
  {
    return Finite(static_cast<double>(W) / 2 * std::cos(std::asin((H - y) / H)));
  }

  std::int64_t FixedWidth() const
  {
    using enum TZORFlowType;
    switch (fType) {
      case ftMultiDocument: return W - W / 15;
      case ftData: return W - W / 8 - C;
      case ftPredefined: return W - 2 * (W / 15);
      case ftManualOperation: return W - W / 4;
      case ftStep:
      case ftEnd: return W - W / 8 - 2 * C;
      default: return W;
    }
  }

  TZORFlowType fType;
  std::int64_t W, Ht, C, fStep;
  double H;
  bool fCurved = false;
};

}  // namespace

std::int32_t LayoutFlow(const TKVNLineMetrics& aMetrics, const TKVNTextWidth& aWidth, QStringView txt,
                        TxtLines& fTxt, std::int32_t mWidth, std::int32_t mHeight, std::int32_t aPadV,
                        TZORFlowType aFlowType, float aInter)
{
  fTxt.clear();
  if (txt.isEmpty()) return 0;
  const std::int64_t step = num::Round(static_cast<long double>(aMetrics.LineHeight) * aInter);
  const auto width = [&](QStringView s) { return static_cast<std::int64_t>(aWidth(s)); };
  TFlowShape shape(aFlowType, mWidth, mHeight, width(u"c"), step);
  std::int64_t Y = shape.Y0;
  shape.WidthAt(Y);
  const auto advance = [&] {
    Y += step;
    shape.WidthAt(Y);
    return mHeight - step - aPadV >= Y;
  };
  const auto stopHere = [&] { return shape.AvailH > 0 && shape.AvailH - step - aPadV < Y; };

  QString current;
  qsizetype lineStart = 0;
  bool atLineStart = true;
  const auto emitLine = [&](qsizetype aEnd) {
    TZORTxtInf line;
    line.txF = static_cast<std::int32_t>(lineStart);
    line.txT = static_cast<std::int32_t>(aEnd - lineStart);
    line.bY = Y;
    line.bX = shape.LineX(width(current), Y);
    fTxt.push_back(line);
    lineStart = aEnd;
    atLineStart = false;
  };

  const qsizetype n = txt.size();
  qsizetype i = 0;
  while (i < n) {
    if (stopHere()) break;
    if (IsBreak(txt[i])) {
      // A second break character right after the first belongs to it.
      qsizetype end = i + 1;
      if (end < n && IsBreak(txt[end])) ++end;
      if (!current.isEmpty()) emitLine(end);
      lineStart = end;
      current.clear();
      advance();
      atLineStart = true;
      i = end;
      continue;
    }
    const TPiece piece = NextPiece(txt, i, atLineStart);
    if (piece.Text.isEmpty()) continue;
    if (current.isEmpty()) {
      if (width(piece.Text) > shape.AvailW) {
        if (!shape.Curved()) return 0;
        // A curved shape widens further in: go down until the piece fits.
        bool fits = false;
        while (advance()) {
          if (width(piece.Text) <= shape.AvailW) {
            fits = true;
            break;
          }
        }
        if (!fits) continue;
      }
      current = piece.Text;
    } else if (width(QLatin1Char(' ') + piece.Text) + width(current) > shape.AvailW) {
      if (Y + aPadV < shape.AvailH || shape.AvailH == 0) emitLine(piece.WordStart);
      lineStart = piece.WordStart;
      current = piece.Text;
      advance();
      continue;
    } else {
      current += piece.Spaces;
      current += piece.Text;
    }
    atLineStart = false;
  }
  if (!current.isEmpty() && (shape.AvailH == 0 || shape.AvailH - step - aPadV >= Y)) emitLine(n);

  if (fTxt.size() == 1) {
    TZORTxtInf& line = fTxt.front();
    line.bY = num::Div(shape.AvailH, 2) - num::Div(step, 2);
    if (aFlowType == TZORFlowType::ftData || aFlowType == TZORFlowType::ftStep || aFlowType == TZORFlowType::ftEnd)
      line.bX = shape.LineX(width(LineText(txt, line.txF, line.txT)), line.bY);
  } else if (fTxt.size() > 1 && aFlowType != TZORFlowType::ftTerminator && aFlowType != TZORFlowType::ftDecision) {
    const std::int64_t free = shape.AvailH - static_cast<std::int64_t>(fTxt.size()) * step - 2LL * aPadV;
    if (free > 0)
      for (TZORTxtInf& line : fTxt) line.bY += num::Div(free, 2);
  }
  return num::ClampToInt32(shape.AvailH != 0 ? shape.AvailH : Y + step);
}
