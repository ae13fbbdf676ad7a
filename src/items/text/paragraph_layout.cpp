/*
 * Lays out a paragraph by greedy wrapping: one pass takes a run of blanks and the word after it,
 * and either extends the current line or records it and opens the next. Local lambdas share the
 * running state of line start, measured width and vertical position. Recorded lines are character
 * ranges into the original text, which TxtLineText later cuts out.
 */
#include "items/text/paragraph_layout.h"

#include "foundation/numeric.h"

#include <algorithm>

namespace {

bool IsLineEnd(QChar c)
{
  return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

}  // namespace

std::int32_t CalcTxtPts(const QString& aText, const TZORTextWidth& aWidth, const TZORParaFont& aFont,
                        TxtLines& aLines, std::int32_t aWidthBox, std::int32_t aHeightBox, std::int32_t aPadH,
                        std::int32_t aPadV, TZORHorzAlign aHorz, TZORVertAlign aVert, float aInter)
{
  aLines.clear();
  if (aText.isEmpty()) return 0;
  const std::int64_t step = num::Round(static_cast<long double>(aFont.LineSize) * aInter);
  std::int64_t avail = static_cast<std::int64_t>(aWidthBox) - 2LL * aPadH;
  // Insets wider than the box leave no width, so the wrap then uses the whole box width.
  if (avail < 0) avail = aWidthBox;
  std::int64_t y = aPadV;
  // With a box of 10000, an inset of 500 and a step of 4000 the last top allowed is 5500, so lines
  // start at 500 and 4500 and a third at 8500 is refused.
  const auto noRoom = [&] { return aHeightBox > 0 && aHeightBox - step - aPadV < y; };

  QString line;
  std::int64_t lineWidth = 0;
  qsizetype lineStart = 0;
  bool atStart = true;
  bool stopped = false;
  const auto putLine = [&](qsizetype aEnd) {
    std::int64_t x = aPadH;
    if (aHorz == TZORHorzAlign::haCenter)
      x = (static_cast<std::int64_t>(aWidthBox) - lineWidth) / 2;
    else if (aHorz == TZORHorzAlign::haRight)
      x = aWidthBox - lineWidth - aPadH;
    aLines.push_back({static_cast<std::int32_t>(lineStart + 1), static_cast<std::int32_t>(aEnd - lineStart), x, y});
    lineStart = aEnd;
    atStart = false;
  };
  const auto setLine = [&](const QString& aLine) {
    line = aLine;
    lineWidth = line.isEmpty() ? 0 : aWidth(line);
  };

  const qsizetype n = aText.size();
  qsizetype i = 0;
  while (i < n) {
    if (noRoom()) {
      stopped = true;
      break;
    }
    const QChar c = aText.at(i);
    if (IsLineEnd(c)) {
      qsizetype end = i + 1;
      // CR LF or LF CR is one break, while two equal characters are two breaks with an empty line
      // between.
      if (end < n && IsLineEnd(aText.at(end)) && aText.at(end) != c) ++end;
      putLine(end);
      setLine(QString());
      y += step;
      i = end;
      if (noRoom()) {
        stopped = true;
        break;
      }
      atStart = true;
      continue;
    }
    qsizetype j = i;
    while (j < n && aText.at(j) == QLatin1Char(' ')) ++j;
    qsizetype k = j;
    while (k < n && aText.at(k) != QLatin1Char(' ') && !IsLineEnd(aText.at(k))) ++k;
    const QString spaces = aText.mid(i, j - i);
    const QString word = aText.mid(j, k - j);
    i = k;
    QString piece = word;
    if (atStart && !spaces.isEmpty()) piece = spaces + word;
    if (piece.isEmpty()) continue;

    if (line.isEmpty() && aWidth(piece) > avail) return 0;
    if (!line.isEmpty() && aWidth(QLatin1Char(' ') + piece) + lineWidth > avail) {
      // The line ends at j, so the blanks before the wrapped word stay with the old line and the
      // ranges leave no gap.
      putLine(j);
      setLine(piece);
      y += step;
      if (noRoom()) {
        stopped = true;
        break;
      }
      continue;
    }
    setLine(line.isEmpty() ? piece : line + spaces + piece);
    atStart = false;
  }
  if (!line.isEmpty()) {
    if (aHeightBox == 0 || aHeightBox - step - aPadV >= y)
      putLine(n);
    else
      stopped = true;
  }

  if (aHeightBox > 0 && !aLines.empty() && !stopped && aVert != TZORVertAlign::vaTop) {
    std::int64_t h0 = static_cast<std::int64_t>(aFont.Ascent) + aFont.Descent;
    if (h0 <= 0) h0 = step;
    // The last line counts only its ascent and descent: two lines with 3000 and a step of 4000
    // make 7000, which centred in 20000 with insets of 1000 starts at 6500.
    const std::int64_t total = h0 + static_cast<std::int64_t>(aLines.size() - 1) * step;
    std::int64_t top = aPadV;
    if (aVert == TZORVertAlign::vaCenter) {
      const std::int64_t free = aHeightBox - 2LL * aPadV - total;
      if (free > 0) top = free / 2 + aPadV;
    } else {
      top = std::max<std::int64_t>(aHeightBox - aPadV - total, aPadV);
    }
    for (std::size_t k = 0; k < aLines.size(); ++k) aLines[k].bY = top + static_cast<std::int64_t>(k) * step;
  }
  return aHeightBox > 0 ? aHeightBox : num::ClampToInt32(y + step + aPadV);
}

QString TxtLineText(const QString& aText, const TZORTxtInf& aLine)
{
  // txF counts from 1, so a zero or negative start falls to the text's beginning.
  const qsizetype from = std::clamp<qsizetype>(aLine.txF - 1, 0, aText.size());
  const qsizetype count = std::clamp<qsizetype>(aLine.txT, 0, aText.size() - from);
  QString s = aText.mid(from, count);
  s.remove(QLatin1Char('\r'));
  s.remove(QLatin1Char('\n'));
  return s;
}
