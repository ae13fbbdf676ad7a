#include "component/dim_sample.h"

#include "document/dim_style.h"
#include "foundation/format.h"
#include "foundation/numeric.h"

#include <QSizeF>

#include <cmath>

namespace {

constexpr double kPxPerMM = 8;
constexpr double kValuePerPx = 0.27;

QPointF Unit(QPointF v)
{
  const double len = std::hypot(v.x(), v.y());
  return len > 0 ? v / len : QPointF();
}

// One dimension of edge A-B with its outer side along aOut (unit).
TKVNDimSampleDim Dimension(const TKVNDimSampleStyle& s, QPointF a, QPointF b, QPointF aOut, double aValue)
{
  TKVNDimSampleDim d;
  d.Value = aValue;
  const double from = s.DimBreak * kPxPerMM, to = s.ExtSize * kPxPerMM;
  const double at = (s.ExtSize - s.ExtGap) * kPxPerMM;
  d.Ext1 = QLineF(a + aOut * from, a + aOut * to);
  d.Ext2 = QLineF(b + aOut * from, b + aOut * to);
  d.Line = QLineF(a + aOut * at, b + aOut * at);
  d.Pieces = {d.Line};
  return d;
}

// Left out under the text: the line's middle, as wide as the text.
void RemoveMiddle(TKVNDimSampleDim& d, double aTextWidth)
{
  const double len = d.Line.length();
  if (len <= 0) return;
  const double gap = std::min(aTextWidth, len) / 2;
  const double t1 = 0.5 - gap / len, t2 = 0.5 + gap / len;
  d.Pieces = {QLineF(d.Line.p1(), d.Line.pointAt(t1)), QLineF(d.Line.pointAt(t2), d.Line.p2())};
}

// How far the box's top lies above the line, in the text's reading
// direction: above ends at the line, below starts there, the middles centre.
double TopOffset(int aTextPos, double aHeight)
{
  switch (aTextPos) {
    case 0: return -aHeight;
    case 1: return 0;
    default: return -aHeight / 2;
  }
}

}  // namespace

QPolygonF DimSamplePart()
{
  return QPolygonF({{140, 170}, {400, 170}, {400, 220}, {580, 260}, {580, 400}, {140, 400}});
}

QVector<TKVNDimSampleDim> LayOutDimSample(const TKVNDimSampleStyle& aStyle, const QVector<QSizeF>& aTextSizes)
{
  const QPolygonF p = DimSamplePart();
  const auto size = [&](int i) { return i < aTextSizes.size() ? aTextSizes[i] : QSizeF(); };
  const bool remove = aStyle.TextPos == 3;
  QVector<TKVNDimSampleDim> out;

  // Top: edge P0-P1, the part below.
  TKVNDimSampleDim top = Dimension(aStyle, p[0], p[1], {0, -1}, (p[1].x() - p[0].x()) * kValuePerPx);
  top.TextCorner = QPointF(top.Line.center().x() - size(0).width() / 2,
                           top.Line.y1() + TopOffset(aStyle.TextPos, size(0).height()));
  if (remove) RemoveMiddle(top, size(0).width());
  out << top;

  // Left: edge P0-P5, the part to the right; the text reads upwards, so
  // "above" lies to the left of the line.
  TKVNDimSampleDim left = Dimension(aStyle, p[0], p[5], {-1, 0}, (p[5].y() - p[0].y()) * kValuePerPx);
  left.TextAngle = -90;
  left.TextCorner = QPointF(left.Line.x1() + TopOffset(aStyle.TextPos, size(1).height()),
                            left.Line.center().y() + size(1).width() / 2);
  if (remove) RemoveMiddle(left, size(1).width());
  out << left;

  // Bottom: edge P5-P4, the part above.
  TKVNDimSampleDim bottom = Dimension(aStyle, p[5], p[4], {0, 1}, (p[4].x() - p[5].x()) * kValuePerPx);
  bottom.TextCorner = QPointF(bottom.Line.center().x() - size(2).width() / 2,
                              bottom.Line.y1() + TopOffset(aStyle.TextPos, size(2).height()));
  if (remove) RemoveMiddle(bottom, size(2).width());
  out << bottom;

  // Aligned: edge P2-P3, offset to the outer side (up and right of it); the
  // line is always drawn whole.
  const QPointF edge = p[3] - p[2];
  const QPointF outward = Unit(QPointF(edge.y(), -edge.x()));
  const double dist = std::hypot(static_cast<double>(num::Round(p[3].x()) - num::Round(p[2].x())),
                                 static_cast<double>(num::Round(p[3].y()) - num::Round(p[2].y())));
  TKVNDimSampleDim aligned = Dimension(aStyle, p[2], p[3], outward, static_cast<double>(num::Round(dist)) * kValuePerPx);
  const QPointF mid = aligned.Line.center();
  aligned.TextAngle = std::atan2(aligned.Line.dy(), aligned.Line.dx()) * 180 / M_PI;
  aligned.TextCorner = QPointF(mid.x() - size(3).width() / 2, mid.y() + TopOffset(aStyle.TextPos, size(3).height()));
  out << aligned;
  return out;
}

QString DimSampleText(const TKVNDimStyle& aStyle, double aValue)
{
  QString number;
  if (!aStyle.Format().isEmpty())
    number = zfmt::FormatFloat(aStyle.Format(), aValue);
  else if (std::abs(aValue - std::round(aValue)) > 1e-9)
    number = zfmt::FormatFloat(QStringLiteral("0.0"), aValue);
  else
    number = zfmt::FormatFloat(QStringLiteral("0"), aValue);
  return aStyle.Prefix() + number + aStyle.Suffix();
}
