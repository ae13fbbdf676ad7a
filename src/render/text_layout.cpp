#include "render/text_layout.h"

#include "foundation/numeric.h"
#include "items/geometry/flow_text_layout.h"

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

std::int32_t LayoutFlow(const TKVNLineMetrics& aMetrics, const TKVNTextWidth& aWidth, QStringView txt,
                        TxtLines& fTxt, std::int32_t mWidth, std::int32_t mHeight, std::int32_t aPadV,
                        TZORFlowType aFlowType, float aInter)
{
  // The model's flow layout, which the flowchart shape runs in its own
  // recalculation; its records count from 1, these from 0.
  const std::int64_t height =
      CalcFlowTxtPoints(txt.toString(), fTxt, mWidth, mHeight, aPadV, aFlowType, aInter, aMetrics.LineHeight,
                        [&aWidth](const QString& aText) { return static_cast<std::int64_t>(aWidth(aText)); });
  for (TZORTxtInf& line : fTxt) --line.txF;
  return num::ClampToInt32(height);
}
