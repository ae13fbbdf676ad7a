/*
 * Draws a die as a flat part, with its drill holes and slots, or as a box in three dimensions,
 * with its sizes and an optional legend. Recalc fills the font metrics that place the texts, so it
 * has to run before drawing. Draw and Print take the same path: the item frame, Layout for the
 * positions in micrometres, the legend, and last the flat or the box view, if there is one. Draw
 * shows the sizes held by the item; Print may replace them with those of the bound value, kept in
 * a local record so that the item is not changed.
 */
#include "render/package_renderers.h"

#include "document/base_label.h"
#include "document/data.h"
#include "foundation/draw2d.h"
#include "foundation/numeric.h"
#include "foundation/placement.h"
#include "render/calc.h"
#include "render/draw.h"
#include "render/shape_renderers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

using enum TZORPackageStyle;

namespace {

const QString kArial = QStringLiteral("Arial");

// Beyond this many device pixels a drill or slot lies far off any page: it
// is left out rather than handed to the painter.
constexpr double kFarPixels = 1e7;

bool Near(std::initializer_list<double> aValues)
{
  // A NaN or an infinity, such as a division by a zero width gives, fails as well; one bad value
  // drops the whole shape.
  return std::all_of(aValues.begin(), aValues.end(),
                     [](double v) { return std::isfinite(v) && std::abs(v) < kFarPixels; });
}

// What a die draws: its sizes and, for a part, its drill points and slots.
struct TDieShape {
  float W = 0, L = 0, H = 0;
  // Borrowed, not owned: they point into the item or into the record Print parses, which must
  // outlive the shape.
  const std::vector<TDrillPoint>* Drills = nullptr;
  const std::vector<TSlot>* Slots = nullptr;
};

// One line of the legend: its text, its offset from the base line in line
// steps, and whether it is a value (right-aligned) or a name.
struct TLegendLine {
  QString Text;
  // Counted downwards from the middle of the frame, so negative steps lie above it.
  int Step = 0;
  bool Value = false;
};

// The legend in its drawing order: four lines for a flat die, six for a box.
std::vector<TLegendLine> LegendLines(const TKVNBasePackage& aDie, const TDieShape& aShape)
{
  // The drawing order is not the reading order. From top to bottom the steps of a flat die are -2
  // width name, -1 width, 0 length name, 1 length; a box runs from -3 to 2 with the height last.
  // The steps leave no hole and lie evenly about the middle, which lets FitLegend take lines times
  // step as the legend's height.
  const QString width = aDie.SizeText(aShape.W), length = aDie.SizeText(aShape.L);
  if (aShape.H == 0)
    return {{aDie.NameLength(), 0, false}, {length, 1, true}, {aDie.NameWidth(), -2, false}, {width, -1, true}};
  return {{length, 0, true},          {aDie.NameLength(), -1, false}, {width, -2, true},
          {aDie.NameWidth(), -3, false}, {aDie.NameHeight(), 1, false},  {aDie.SizeText(aShape.H), 2, true}};
}

// The widest name and the widest value (the height's only for a box).
std::pair<double, double> LegendColumns(const TKVNBasePackage& aDie, const TDieShape& aShape,
                                        const std::function<double(const QString&)>& aWidth)
{
  const double names =
      std::max({aWidth(aDie.NameWidth()), aWidth(aDie.NameLength()), aWidth(aDie.NameHeight())});
  double values = std::max(aWidth(aDie.SizeText(aShape.W)), aWidth(aDie.SizeText(aShape.L)));
  if (aShape.H != 0) values = std::max(values, aWidth(aDie.SizeText(aShape.H)));
  return {names, values};
}

// The legend fitted into its column of the die's box: its lines (aStep(f)
// high at the share f of the font size) within the box's height aHeight,
// its widest name, the gap and its widest value within the column's room
// aRoom. A long name or a low box makes the legend smaller (aScaleFont
// applies the share to the target's font) rather than run over the die,
// past the box or off the label.
struct TFittedLegend {
  double Fit = 1;  // share of the font size
  double Names = 0, Values = 0, Step = 0;
};

TFittedLegend FitLegend(const TKVNBasePackage& aDie, const TDieShape& aShape, std::size_t aLines, double aHeight,
                        double aGap, double aRoom, const std::function<double(const QString&)>& aWidth,
                        const std::function<double(double)>& aStep, const std::function<void(double)>& aScaleFont)
{
  // Both limits are measured at full size and the tighter one wins. Six lines of 20 make 120,
  // which in a height of 90 gives 0.75; names of 60 and values of 40 with a gap of 10 in a room of
  // 70 give 60 / 100, so Fit is 0.6. The gap itself is not scaled. No room at all gives 0.
  TFittedLegend l;
  std::tie(l.Names, l.Values) = LegendColumns(aDie, aShape, aWidth);
  const double tall = static_cast<double>(aLines) * aStep(1);
  if (tall > aHeight && tall > 0) l.Fit = std::min(l.Fit, std::max(aHeight, 0.0) / tall);
  const double wide = l.Names + l.Values;
  if (wide + aGap > aRoom && wide > 0) l.Fit = std::min(l.Fit, std::max(aRoom - aGap, 0.0) / wide);
  if (l.Fit < 1) {
    // aScaleFont changes the font that aWidth and aStep measure with, so the columns and the step
    // are taken after it; taken before, they would still be those of the full size.
    aScaleFont(l.Fit);
    std::tie(l.Names, l.Values) = LegendColumns(aDie, aShape, aWidth);
  }
  l.Step = aStep(l.Fit);
  return l;
}

bool Solid(TZORPackageStyle aStyle) { return aStyle == poSolidNoDim || aStyle == poSolidDim; }

// The twelve edges of the box, top face first, then the verticals, then the
// bottom face.
using TEdge = std::array<std::array<double, 3>, 2>;
std::array<TEdge, 12> BoxEdges(double W, double L, double H)
{
  // Corners are given as width, length and height, with height 0 on the top face and H on the
  // bottom.
  return {{{{{0, 0, 0}, {W, 0, 0}}}, {{{W, 0, 0}, {W, L, 0}}}, {{{W, L, 0}, {0, L, 0}}}, {{{0, L, 0}, {0, 0, 0}}},
           {{{0, 0, 0}, {0, 0, H}}}, {{{W, 0, 0}, {W, 0, H}}}, {{{W, L, 0}, {W, L, H}}}, {{{0, L, 0}, {0, L, H}}},
           {{{0, 0, H}, {W, 0, H}}}, {{{W, 0, H}, {W, L, H}}}, {{{W, L, H}, {0, L, H}}}, {{{0, L, H}, {0, 0, H}}}}};
}

// The nine edges in sight of a solid box: the top face, the three front
// verticals and the two front bottom edges.
std::array<TEdge, 9> VisibleEdges(double W, double L, double H)
{
  // The three edges left out are those that meet at (W, L, H), the corner hidden behind the box.
  return {{{{{0, 0, 0}, {W, 0, 0}}}, {{{W, 0, 0}, {W, L, 0}}}, {{{W, L, 0}, {0, L, 0}}}, {{{0, L, 0}, {0, 0, 0}}},
           {{{0, 0, 0}, {0, 0, H}}}, {{{W, 0, 0}, {W, 0, H}}}, {{{0, L, 0}, {0, L, H}}}, {{{0, 0, H}, {0, L, H}}},
           {{{0, 0, H}, {W, 0, H}}}}};
}

}  // namespace

// ---------------------------------------------------------------- layout

void TKVNPackage::Recalc(std::uint8_t aMode)
{
  TKVNBasePackage::Recalc(aMode);
  // The size font's metrics are refreshed only for styles that show dimensions, the box font's at
  // every call, since the texts on the die use it in the other styles. The underline and line
  // height are not needed here.
  std::int32_t underline = 0, lineHeight = 0;
  if (IsDimStyle(fStyle))
    TKVNCalc::FontSettings(kArial, fFontHSizes, false, false, fAscSizes, fDesSizes, underline, lineHeight,
                           fRatioSizes);
  TKVNCalc::FontSettings(kArial, fFontHBox, false, false, fAscBox, fDesBox, underline, lineHeight, fRatioBox);
}

// ---------------------------------------------------------------- screen

void TKVNPackage::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  DrawItemBox(d, *this, fRadio, fLineType);

  const TDieShape shape{fWidth, fLength, fHeight, &fDrillPoints, &fSlots};
  const TDieLayout lay = Layout(shape.W, shape.L, shape.H);
  const auto sx = [&](double aBase) { return static_cast<float>(aBase * d.BDpix + d.DSX); };
  const auto sy = [&](double aBase) { return static_cast<float>(aBase * d.BDpiy + d.DSY); };
  const auto textPaint = [&] {
    p.ClearPathEffect();
    p.SetStrokeAndFill();
    p.StrokeWidth = 0;
    p.Style = TKVNPaintStyle::psFill;
    p.AntiAlias = true;
    p.Color = fFontColor;
  };

  if (lay.Legend) {
    TKVNFont font{kArial, static_cast<float>(FontHeightSize() * d.MMyToPto * fRatioSizes)};
    textPaint();
    const auto width = [&](const QString& t) { return static_cast<double>(MeasureText(font, t)); };
    const double x1 = sx(static_cast<double>(lay.Frame.Left) + 2000);
    double x2 = sx(static_cast<double>(lay.Frame.Left + lay.LegendWidth));
    const double gap = BaseToDrawX(d, 1500);
    const auto lineStep = [&](double aFit) {
      // The step is the font's line height at this share, but at least 1.2 times the width of Hg
      // in the current font and at least one pixel, so it never reaches zero.
      return std::max({aFit * BaseToDrawY(d, static_cast<std::int64_t>(fAscSizes) + fDesSizes),
                       1.2 * width(QStringLiteral("Hg")), 1.0});
    };
    const std::vector<TLegendLine> lines = LegendLines(*this, shape);
    const TFittedLegend fitted = FitLegend(
        *this, shape, lines.size(), sy(static_cast<double>(lay.Frame.Bottom)) - sy(static_cast<double>(lay.Frame.Top)),
        gap, x2 - x1, width, lineStep, [&](double aFit) { font.Size = static_cast<float>(font.Size * aFit); });
    // If the shrunken columns still do not fit, the right edge moves out so that names, gap and
    // values stay side by side: x1 = 10, names 60, gap 10 and values 40 put it at 120 or further
    // right.
    x2 = std::max(x2, x1 + fitted.Names + gap + fitted.Values);
    const double step = fitted.Step;
    // The baseline of step 0: the middle of the frame plus the ascent at the fitted size, since
    // DrawSimpleText places text by its baseline.
    const double y0 = sy(static_cast<double>(lay.Frame.Top +
                                             num::Round(0.5L * static_cast<long double>(lay.Frame.Height())))) +
                      fitted.Fit * BaseToDrawY(d, fAscSizes);
    for (const TLegendLine& line : lines) {
      const double x = line.Value ? x2 - width(line.Text) : x1;
      c.DrawSimpleText(line.Text, static_cast<float>(x), static_cast<float>(y0 + line.Step * step), font, p);
    }
  }
  if (lay.View == TDieLayout::dvNone) return;

  const bool sized = fStyle == poPartDrillDim;
  // poPartDrillDim writes its sizes in the size font, the other styles in the box font; asc and
  // des must belong to the font in use.
  const std::int64_t asc = sized ? fAscSizes : fAscBox, des = sized ? fDesSizes : fDesBox;
  const TKVNFont font{kArial, static_cast<float>((sized ? FontHeightSize() * fRatioSizes : FontHeightBox() * fRatioBox) *
                                                 d.MMyToPto)};
  // Turned by 270 degrees a text reads upwards from (x, y), with its glyph tops to the left.
  const auto rotatedText = [&](const QString& aText, float x, float y) {
    c.Save();
    c.Translate(x, y);
    c.Rotate(270);
    c.DrawSimpleText(aText, 0, 0, font, p);
    c.Restore();
  };
  const auto bodyStroke = [&](TAlphaColor aColor) {
    p.ClearPathEffect();
    p.Color = aColor;
    p.AntiAlias = true;
    p.StrokeWidth = MMToDrawY(d, 0.2f);
    d.ApplyLineType(TZOLineType::iiSolid, TZORItemState::isNormal);
  };

  if (lay.View == TDieLayout::dvFlat) {
    const TZORRect& part = lay.Part;
    const QRectF rd(QPointF(sx(static_cast<double>(part.Left)), sy(static_cast<double>(part.Top))),
                    QPointF(sx(static_cast<double>(part.Right)), sy(static_cast<double>(part.Bottom))));
    if (Solid(fStyle)) {
      p.ClearPathEffect();
      p.Color = fBoxColor;
      p.Style = TKVNPaintStyle::psFill;
      c.DrawRect(rd, p);
    } else {
      bodyStroke(fBoxColor);
      c.DrawRect(rd, p);
    }
    if (fStyle != poPartDrill) {
      textPaint();
      // The larger size goes to the longer side of the drawn part. Width 600 and length 400 on a
      // part wider than tall put the width under it; width 400 and length 600 on the same part put
      // the length there. For equal sizes the choice makes no difference to the text.
      const bool widthUnder = (shape.W > shape.L) == (part.Height() < part.Width());
      const QString under = SizeText(widthUnder ? shape.W : shape.L);
      const QString side = SizeText(widthUnder ? shape.L : shape.W);
      const float wu = MeasureText(font, under), ws = MeasureText(font, side);
      c.DrawSimpleText(under, static_cast<float>(rd.left() + rd.width() / 2 - wu / 2),
                       static_cast<float>(rd.bottom()) + BaseToDrawY(d, asc + des), font, p);
      // The text runs upwards, so it starts half its length below the middle: a middle of 100 and
      // a length of 40 start at 120 and end at 80.
      rotatedText(side, static_cast<float>(rd.left()) - BaseToDrawX(d, des + 1000),
                  static_cast<float>(rd.top() + rd.height() / 2 + ws / 2));
    }
    if (!IsDrillStyle(fStyle)) return;
    // The colour stays the last one set: the box colour, or the font colour
    // after the size texts.
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psStroke;
    p.StrokeWidth = 0;
    p.AntiAlias = true;
    for (const TDrillPoint& drill : *shape.Drills) {
      const double cx = sx(lay.PartX(drill.X)), cy = sy(lay.PartY(drill.Y));
      // The diameter is scaled by drawn width over nominal width: 300 pixels for a width of 600
      // turn a diameter of 20 into a radius of 5.
      const double r = rd.width() * drill.Diameter / shape.W / 2;
      if (Near({cx, cy, r})) c.DrawOval(QRectF(cx - r, cy - r, 2 * r, 2 * r), p);
    }
    for (const TSlot& slot : *shape.Slots) {
      const double x1 = sx(lay.PartX(slot.X1)), y1 = sy(lay.PartY(slot.Y1));
      const double x2 = sx(lay.PartX(slot.X2)), y2 = sy(lay.PartY(slot.Y2));
      const double w = rd.width() * slot.Diameter / shape.W;
      if (!Near({x1, y1, x2, y2, w})) continue;
      const TSlotPolygon corners = TDraw2D::CalculateSlotPolygon(x1, y1, x2, y2, w);
      TKVNPath path;
      path.MoveTo(static_cast<float>(corners[0].X), static_cast<float>(corners[0].Y));
      for (int i = 1; i < 4; ++i) path.LineTo(static_cast<float>(corners[i].X), static_cast<float>(corners[i].Y));
      path.Close();
      c.DrawPath(path, p);
    }
    return;
  }

  // The box.
  const double W = shape.W, L = shape.L, H = shape.H;
  const auto at = [&](double w, double l, double h) {
    const TPoint2D q = lay.At(w, l, h);
    return QPointF(sx(q.X), sy(q.Y));
  };
  if (Solid(fStyle)) {
    // The top, left and right faces, which share the corner (0, 0, 0). The edges that meet at the
    // hidden corner (W, L, H) belong to none of them and so are not drawn.
    const double faces[3][4][3] = {{{0, 0, 0}, {W, 0, 0}, {W, L, 0}, {0, L, 0}},
                                   {{0, L, 0}, {0, 0, 0}, {0, 0, H}, {0, L, H}},
                                   {{0, 0, 0}, {0, 0, H}, {W, 0, H}, {W, 0, 0}}};
    for (const auto& face : faces) {
      TKVNPath path;
      for (int i = 0; i < 4; ++i) {
        const QPointF q = at(face[i][0], face[i][1], face[i][2]);
        if (i == 0)
          path.MoveTo(static_cast<float>(q.x()), static_cast<float>(q.y()));
        else
          path.LineTo(static_cast<float>(q.x()), static_cast<float>(q.y()));
      }
      path.Close();
      // The faces share one paint, so the fill settings and then the outline settings are set anew
      // for each of them.
      p.ClearPathEffect();
      p.Color = fBoxColor;
      p.Style = TKVNPaintStyle::psFill;
      c.DrawPath(path, p);
      bodyStroke(fColor);
      c.DrawPath(path, p);
    }
  } else {
    bodyStroke(fBoxColor);
    for (const TEdge& e : BoxEdges(W, L, H)) {
      const QPointF a = at(e[0][0], e[0][1], e[0][2]), b = at(e[1][0], e[1][1], e[1][2]);
      c.DrawLine(static_cast<float>(a.x()), static_cast<float>(a.y()), static_cast<float>(b.x()),
                 static_cast<float>(b.y()), p);
    }
  }
  // The height along the right front edge, the length ending under the
  // middle of the left bottom edge, the width starting under the middle of
  // the right one; the offsets take the size-text ascent in every style.
  textPaint();
  // Turns placing by the baseline into placing by the top: one ascent down, the text's upper edge
  // touches the middle of the box's edge.
  const float ascent = BaseToDrawY(d, fAscBox);
  const QString height = SizeText(shape.H), length = SizeText(shape.L), width = SizeText(shape.W);
  const QPointF rightTop = at(W, 0, 0), rightBottom = at(W, 0, H), front = at(0, 0, H), left = at(0, L, H);
  // Glyph tops point left here, so one ascent to the right of the edge keeps the text clear of it;
  // the added half width centres it along the edge.
  rotatedText(height, static_cast<float>(rightTop.x()) + BaseToDrawX(d, fAscBox),
              static_cast<float>((rightBottom.y() + rightTop.y()) / 2 + MeasureText(font, height) / 2));
  c.DrawSimpleText(length, static_cast<float>((at(0, 0, 0).x() + at(0, L, 0).x()) / 2 - MeasureText(font, length)),
                   static_cast<float>((left.y() + front.y()) / 2) + ascent, font, p);
  c.DrawSimpleText(width, static_cast<float>((at(W, 0, 0).x() + at(0, 0, 0).x()) / 2),
                   static_cast<float>((rightBottom.y() + front.y()) / 2) + ascent, font, p);
}

// ---------------------------------------------------------------- printer

void TKVNPackage::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;

  // The notation of the record, read into a local shape.
  TWoodNotation record;
  // The item's own sizes and vectors, unless the bound value differs from fData. The record is
  // declared first because shape may later point into it.
  TDieShape shape{fWidth, fLength, fHeight, &fDrillPoints, &fSlots};
  if (FillType() != TZORFillType::ftNone) {
    const QString value = BoundValue();
    if (value != fData) {
      // Starting values for the parser: an empty value keeps the item's sizes and, as the record's
      // vectors start empty, has no drill points or slots.
      record.Width = fWidth;
      record.Length = fLength;
      record.Height = fHeight;
      record.Mirror = fIsF1;
      if (!value.isEmpty()) {
        // A bad notation does not stop the page: the fault is listed under the item's ID and what
        // was read is drawn.
        try {
          ParseWoodNotation(value, IsDrillStyle(fStyle), record);
        } catch (const EWoodNotationError& e) {
          // The sizes of the lines before the bad one, no drill points or slots.
          d.Problems << ID() + QStringLiteral(": ") + e.Message();
        }
      }
      shape = {record.Width, record.Length, record.Height, &record.Drills, &record.Slots};
    }
  }

  // The item frame.
  const QRectF frame(d.PrinterPoint(GetPoint(1)), d.PrinterPoint(GetPoint(2)));
  const float r = fRadio > 0 ? d.GetDrawX(fRadio) : 0;
  if (fFill) {
    c.Fill = TKVNFillBrush{};
    c.Fill.Color = fBackColor;
    c.FillRect(frame, r, r, 1);
  }
  if (fPenWidth > 0) {
    d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, TZOLineType::iiSolid);
    // Replaces the thickness SetPrintStroke chose, so it has to follow that call.
    c.Stroke.Thickness = static_cast<float>(d.PrintBasePtoX(GetPenWidth()));
    c.DrawRect(frame, r, r, 1);
  }

  const TDieLayout lay = Layout(shape.W, shape.L, shape.H);
  // Micrometres of the label to whole device pixels, the page offset added
  // once after the conversion.
  const auto px = [&](double aBase) { return static_cast<double>(BaseToPrintX(d, num::Round(aBase))) + d.DX; };
  const auto py = [&](double aBase) { return static_cast<double>(BaseToPrintY(d, num::Round(aBase))) + d.DY; };
  // Measures in the font c holds at that moment, so fontOf has to be called first.
  const auto measure = [&](const QString& aText) {
    QSizeF size;
    MeasureTextSize(c, aText, size);
    return size;
  };
  const auto fontOf = [&](float aHeightMM, double aRatio) {
    c.Font = TKVNCanvasFont{};
    c.Font.Family = kArial;
    c.Font.Size = static_cast<float>(MMToFontSize(aHeightMM) * aRatio);
  };
  const auto textFill = [&] {
    c.Fill = TKVNFillBrush{};
    c.Fill.Color = fFontColor;
  };
  const auto solidStroke = [&](TAlphaColor aColor, float aThickness) {
    c.Stroke = TKVNStrokeBrush{};
    c.Stroke.Color = aColor;
    c.Stroke.Thickness = aThickness;
  };
  // A large frame used with leading alignment: the text starts at the frame's origin and its
  // extent need not be known.
  const QRectF anywhere(0, 0, 50000, 50000);
  // A text in a frame of its own: turned by aDegrees, then moved to (x, y).
  const auto placed = [&](const QString& aText, float aDegrees, double x, double y) {
    c.SaveState();
    d.ResetMatrix(TZORDrawState::dsPrint);
    if (aDegrees != 0) d.Rotate(aDegrees);
    d.Translate(static_cast<float>(x), static_cast<float>(y));
    d.ApplyMatrix();
    c.FillText(anywhere, aText, false, 1, TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
    c.RestoreState();
  };

  if (lay.Legend) {
    fontOf(FontHeightSize(), fRatioSizes);
    c.Stroke.Thickness = 0;
    textFill();
    const double x1 = px(static_cast<double>(lay.Frame.Left) + 2000);
    double x2 = px(static_cast<double>(lay.Frame.Left + lay.LegendWidth));
    const double gap = static_cast<double>(BaseToPrintX(d, 1500));
    const auto width = [&](const QString& t) { return measure(t).width(); };
    const auto lineStep = [&](double aFit) {
      // As on the screen, but with the measured height of Hg as the lower limit.
      return std::max({aFit * static_cast<double>(BaseToPrintY(d, static_cast<std::int64_t>(fAscSizes) + fDesSizes)),
                       measure(QStringLiteral("Hg")).height(), 1.0});
    };
    const std::vector<TLegendLine> lines = LegendLines(*this, shape);
    // The fitting shrinks c.Font itself, and the lines below are written with it; fontOf sets the
    // size again before the die's own texts.
    const TFittedLegend fitted = FitLegend(
        *this, shape, lines.size(), py(static_cast<double>(lay.Frame.Bottom)) - py(static_cast<double>(lay.Frame.Top)),
        gap, x2 - x1, width, lineStep, [&](double aFit) { c.Font.Size = static_cast<float>(c.Font.Size * aFit); });
    x2 = std::max(x2, x1 + fitted.Names + gap + fitted.Values);
    const double step = fitted.Step;
    // The printer places text by its top, so no ascent is added here. With y0 = 500 and a step of
    // 20 the six lines of a box span 440 to 560, evenly about the middle.
    const double y0 = py(static_cast<double>(lay.Frame.Top) +
                         static_cast<double>(num::Round(0.5L * static_cast<long double>(lay.Frame.Height()))));
    for (const TLegendLine& line : lines) {
      const double y = y0 + line.Step * step;
      c.FillText(QRectF(QPointF(x1, y), QPointF(x2, y + step)), line.Text, false, 1,
                 line.Value ? TKVNTextAlign::taTrailing : TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
    }
  }
  if (lay.View == TDieLayout::dvNone) return;

  const bool sized = fStyle == poPartDrillDim;
  const std::int64_t asc = sized ? fAscSizes : fAscBox, des = sized ? fDesSizes : fDesBox;
  if (sized)
    fontOf(FontHeightSize(), fRatioSizes);
  else
    fontOf(FontHeightBox(), fRatioBox);

  if (lay.View == TDieLayout::dvFlat) {
    const TZORRect& part = lay.Part;
    const QRectF rd(QPointF(px(static_cast<double>(part.Left)), py(static_cast<double>(part.Top))),
                    QPointF(px(static_cast<double>(part.Right)), py(static_cast<double>(part.Bottom))));
    if (Solid(fStyle)) {
      c.Fill = TKVNFillBrush{};
      c.Fill.Color = fBoxColor;
      c.FillRect(rd, 0, 0, 1);
    } else {
      solidStroke(fBoxColor, static_cast<float>(d.PrintBasePtoX(0.5f)));
      c.DrawRect(rd, 0, 0, 1);
    }
    if (fStyle != poPartDrill) {
      textFill();
      const bool widthUnder = (shape.W > shape.L) == (part.Height() < part.Width());
      const QString under = SizeText(widthUnder ? shape.W : shape.L);
      const QString side = SizeText(widthUnder ? shape.L : shape.W);
      const QSizeF wu = measure(under);
      const double cx = px(static_cast<double>(part.Left + part.Width() / 2));
      const double t = py(static_cast<double>(part.Bottom)) + static_cast<double>(BaseToPrintY(d, des));
      // The 50 spare pixels keep a measured size that comes out a little short from cutting the
      // text; with leading alignment they do not shift it.
      c.FillText(QRectF(QPointF(cx - wu.width() / 2, t), QPointF(cx + wu.width() / 2 + 50, t + wu.height() + 50)),
                 under, false, 1, TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
      // Centred on the point, reading upwards.
      const QSizeF ws = measure(side);
      c.SaveState();
      d.ResetMatrix(TZORDrawState::dsPrint);
      d.Rotate(270);
      // The centre of the text lies half a line plus 1 mm left of the part: ascent 2200 and
      // descent 600 give 1400 + 1000 = 2400 micrometres.
      d.Translate(static_cast<float>(px(static_cast<double>(part.Left - (asc + des) / 2 - 1000))),
                  static_cast<float>(py(static_cast<double>(part.Top + part.Height() / 2))));
      d.ApplyMatrix();
      c.FillText(QRectF(-ws.width() / 2 - 50, -ws.height() / 2 - 50, ws.width() + 100, ws.height() + 100), side, false,
                 1, TKVNTextAlign::taCenter, TKVNTextAlign::taCenter);
      c.RestoreState();
    }
    if (!IsDrillStyle(fStyle)) return;
    solidStroke(fBoxColor, 2);
    // Whole pixels from the part's bottom-left corner.
    const double left = px(static_cast<double>(part.Left)), bottom = py(static_cast<double>(part.Bottom));
    // Distances are rounded to whole micrometres and converted on their own, without DX and DY,
    // since left and bottom already hold the page offset.
    const auto dx = [&](double v) { return static_cast<double>(BaseToPrintX(d, num::Round(lay.PartDX(v)))); };
    const auto dy = [&](double v) { return static_cast<double>(BaseToPrintY(d, num::Round(lay.PartDY(v)))); };
    for (const TDrillPoint& drill : *shape.Drills) {
      // Drill positions count up from the bottom edge while device y grows downwards: 150 pixels
      // up from a bottom at 900 is 750.
      const double radius = dx(drill.Diameter) / 2, cx = left + dx(drill.X), cy = bottom - dy(drill.Y);
      if (Near({cx, cy, radius})) c.DrawEllipse(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), 1);
    }
    for (const TSlot& slot : *shape.Slots) {
      const double x1 = left + dx(slot.X1), y1 = bottom - dy(slot.Y1);
      const double x2 = left + dx(slot.X2), y2 = bottom - dy(slot.Y2), w = dx(slot.Diameter);
      if (!Near({x1, y1, x2, y2, w})) continue;
      const TSlotPolygon q = TDraw2D::CalculateSlotPolygon(x1, y1, x2, y2, w);
      for (int i = 0; i < 4; ++i)
        c.DrawLine(QPointF(q[i].X, q[i].Y), QPointF(q[(i + 1) % 4].X, q[(i + 1) % 4].Y), 1);
    }
    return;
  }

  // The box: edges only, the nine in sight for the solid styles.
  const double W = shape.W, L = shape.L, H = shape.H;
  const auto at = [&](double w, double l, double h) { return lay.At(w, l, h); };
  const auto device = [&](const std::array<double, 3>& e) {
    const TPoint2D q = at(e[0], e[1], e[2]);
    return QPointF(px(q.X), py(q.Y));
  };
  solidStroke(fBoxColor, static_cast<float>(d.PrintBasePtoX(0.2f)));
  if (Solid(fStyle)) {
    for (const TEdge& e : VisibleEdges(W, L, H)) c.DrawLine(device(e[0]), device(e[1]), 1);
  } else {
    for (const TEdge& e : BoxEdges(W, L, H)) c.DrawLine(device(e[0]), device(e[1]), 1);
  }
  // The texts' top edges on the middles of the edges.
  textFill();
  const auto mid = [](double a, double b) { return static_cast<double>(num::Round((a + b) / 2)); };
  const QString height = SizeText(shape.H), length = SizeText(shape.L), width = SizeText(shape.W);
  {
    const QSizeF size = measure(height);
    QPointF offset;
    MeasureTextOffset(c, height, offset);
    const double x = px(at(W, 0, 0).X), y = py(mid(at(W, 0, H).Y, at(W, 0, 0).Y));
    // Turned by 270 degrees, the text starts half its width below the middle of the edge and runs
    // upwards across it.
    placed(height, 270, x - offset.y(), y + size.width() / 2 + offset.x());
  }
  // The length's right end lies on the middle of its edge, so its full width is taken off; the
  // width text starts at its middle.
  placed(length, 0, px(mid(at(0, 0, 0).X, at(0, L, 0).X)) - measure(length).width(),
         py(mid(at(0, L, H).Y, at(0, 0, H).Y)));
  placed(width, 0, px(mid(at(W, 0, 0).X, at(0, 0, 0).X)), py(mid(at(W, 0, H).Y, at(0, 0, H).Y)));
}
