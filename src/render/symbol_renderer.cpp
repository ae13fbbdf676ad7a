/*
 * Draws a library symbol on the screen canvas or the printer canvas by walking its element list in
 * order. Style elements paint nothing: they change the drawing style held in the draw object's
 * aConf, and the shapes after them use it. Between an opening and a closing path marker, joining
 * shapes are gathered into one path, which is painted at the closing marker. A placed symbol first
 * loads its layer's style, then sets the transform that places it, and only then runs the walk, so
 * the elements themselves work in the symbol's own coordinates. The canvas or printer matrix is
 * put back afterwards, but changes to aConf and to the paint remain.
 */
#include "render/symbol_renderer.h"

#include "document/layer.h"
#include "foundation/draw2d.h"
#include "items/text/symbol_elements.h"
#include "render/calc.h"
#include "render/canvas.h"
#include "render/draw.h"

#include <QSizeF>
#include <QTransform>

#include <cmath>

namespace {

using K = TZORSymEle;

// Takes a style element into the drawing style; false for every other kind.
bool ApplyStyle(TZORDrawConf& c, TKVNBaseSym& e)
{
  // The casts are unchecked: SymType alone decides the class, so a kind added here must match the
  // class that reports it. A value stays in force until the next element of the same kind, which
  // makes the order of elements in the symbol matter.
  switch (e.SymType()) {
    case K::syPenW: c.fPenWidth = static_cast<TKVNSymPenWidth&>(e).PenWidth(); return true;
    case K::syFill: c.fFill = static_cast<TKVNSymFill&>(e).Value(); return true;
    case K::syRoundCap: c.fRound = static_cast<TKVNSymRoundCap&>(e).Value(); return true;
    case K::syScalePen: c.fScalePen = static_cast<TKVNSymScalePen&>(e).Value(); return true;
    case K::syFColor: c.fFColor = static_cast<TKVNSymFColor&>(e).Color(); return true;
    case K::syBColor: c.fBColor = static_cast<TKVNSymBColor&>(e).Color(); return true;
    case K::syLineType: c.fLinType = static_cast<TKVNSymLineType&>(e).LineType(); return true;
    case K::syFontColor: c.fFontColor = static_cast<TKVNSymFontColor&>(e).Color(); return true;
    case K::syFontHeight: c.fFontHeight = static_cast<TKVNSymFontHeight&>(e).FontHeight(); return true;
    case K::syFontName: c.fFontName = static_cast<TKVNSymFontName&>(e).Name(); return true;
    case K::syFontBold: c.fBold = static_cast<TKVNSymBold&>(e).Value(); return true;
    case K::syFontItalic: c.fItalic = static_cast<TKVNSymItalic&>(e).Value(); return true;
    case K::syFontUnderline: c.fUnderline = static_cast<TKVNSymUnderline&>(e).Value(); return true;
    case K::syFontScale: c.fFontScale = static_cast<TKVNSymFontScale&>(e).Scale(); return true;
    default: return false;
  }
}

// The style of a placed symbol starts from its layer.
void LayerStyle(TZORDrawConf& c, const TKVNLayer& l)
{
  // The layer gives no font scale, so text starts at 1 until a syFontScale element changes it.
  c.Ini(l.Color(), l.BackColor(), l.Fill(), l.LineType(), l.PenWidth());
  c.IniFont(l.FontColor(), l.Bold(), l.Italic(), l.Underline(), l.FontName(), l.FontHeight(), 1.0f);
}

// Elements number their points from 1. Some shapes keep lengths in a point (the radius of a circle
// is in point 3), and those are read with DrawX or DrawY directly, not as a position through this
// helper.
QPointF Pt(TKVNSymShape& e, int aPos, const TKVNDraw& d)
{
  return {e.DrawX(static_cast<std::uint16_t>(aPos), d), e.DrawY(static_cast<std::uint16_t>(aPos), d)};
}

// A rectangle from two corners in either order.
QRectF Box(const QPointF& a, const QPointF& b) { return QRectF(a, b).normalized(); }

// rx and ry are half sizes about the centre c, and they may differ: centre (10, 20) with rx 3 and
// ry 2 gives left 7, top 18, width 6 and height 4.
QRectF Square(const QPointF& c, float rx, float ry) { return {c.x() - rx, c.y() - ry, 2 * rx, 2 * ry}; }

// The point (x, y) turned about (x0, y0) by aDegrees clockwise on the page.
QPointF Turned(float x, float y, float x0, float y0, float aDegrees)
{
  const TPointF p = TDraw2D::RotatePoint(x, y, x0, y0, aDegrees);
  return {p.X, p.Y};
}

// A shape joining the open path: the path's first figure starts at aAt;
// afterwards aAt is either skipped (lines, Bezier chains) or joined by a
// line (polylines).
void JoinPath(TKVNPath& aPath, TZORDrawConf& c, const QPointF& aAt, bool aLineToStart)
{
  // fIniPath holds only from the opening marker to the first shape. For lines A-B and C-D the path
  // becomes A, B, D: C is skipped, so segments are expected to start where the last one ended.
  if (c.fIniPath) {
    c.fIniPath = false;
    aPath.MoveTo(aAt.x(), aAt.y());
  } else if (aLineToStart) {
    aPath.LineTo(aAt.x(), aAt.y());
  }
}

// A path marker: opening starts a new path; closing answers whether a
// figure is there to paint (closed then).
bool PathMarker(TKVNPath& aPath, TZORDrawConf& c, bool aOpen)
{
  // Both walks call this with their own path. Opening throws away whatever the path still held;
  // closing an empty path returns false, so a pair of markers with nothing between them paints
  // nothing.
  c.fPath = aOpen;
  if (aOpen) {
    aPath = TKVNPath();
    c.fIniPath = true;
    return false;
  }
  if (aPath.IsEmpty()) return false;
  aPath.Close();
  return true;
}

// An arc whose points lie on one line, or so nearly that its circle would
// leave the drawing range, has no circle: like the arcs of items that are
// not fitted, it joins its ends straight.
bool Fitted(const TKVNSymArc& a) { return a.BaseRadio() > 0; }

// The Bezier chain: point 1, then a cubic segment per three further points.
void AddBezier(TKVNPath& aPath, TKVNSymBezier& e, const TKVNDraw& d, bool aMove)
{
  // Without the move, point 1 is not used and the first segment starts at the path's current
  // point. That is how a chain continues a path already begun.
  if (aMove) {
    const QPointF p = Pt(e, 1, d);
    aPath.MoveTo(p.x(), p.y());
  }
  // Only complete triples are drawn: 4 points give one segment (k = 2) and 7 give two (k = 2 and
  // 5). With 5 or 6 points the rest after the fourth is ignored, and with 2 or 3 no segment is
  // added.
  for (int k = 2; k + 2 <= e.NumPoints(); k += 3) {
    const QPointF a = Pt(e, k, d), b = Pt(e, k + 1, d), c = Pt(e, k + 2, d);
    aPath.CubicTo(a.x(), a.y(), b.x(), b.y(), c.x(), c.y());
  }
}

// The screen walk: one drawing style and one path for the call.
class TScreenWalk {
public:
  // The canvas pointer is dereferenced here, so it must be checked before construction. A scale of
  // 0 or less becomes 1 because Outline divides by it.
  TScreenWalk(TKVNDraw& aDraw, TKVNBaseLibSymbol& aSymbol, float aScale)
      : d(aDraw), c(*aDraw.kC), p(aDraw.kP), s(aSymbol), fScale(aScale > 0 ? aScale : 1)
  {
  }

  void Run()
  {
    // Items count from 1, and list order is painting order: a later element covers an earlier one.
    for (std::int32_t i = 1; i <= s.ItemsCount(); ++i) Element(*s.GetItem(i));
    // Link points come after the elements and so lie on top of them. Each is a circle reaching
    // 1000 base units to either side of the link: one at bX 5000 spans 4000 to 6000. The path
    // effect is cleared so that the dash of the last outlined element does not carry over to them.
    if (d.aDrawLinkPto && s.NumLinks() > 0) {
      p.Color = d.aLinkPoint;
      p.Style = TKVNPaintStyle::psStroke;
      p.ClearPathEffect();
      for (std::int32_t k = 1; k <= s.NumLinks(); ++k) {
        const TZOLk l = s.GetLink(k);
        c.DrawOval(QRectF(QPointF(s.DrawX(l.bX - 1000, d), s.DrawY(l.bY - 1000, d)),
                          QPointF(s.DrawX(l.bX + 1000, d), s.DrawY(l.bY + 1000, d))),
                   p);
      }
    }
  }

private:
  TZORDrawConf& conf() { return d.aConf; }

  // The outline paint; with pen scaling off the canvas enlargement is
  // divided out so that the pen keeps its width on paper.
  void Outline(bool aCap)
  {
    // The canvas is already scaled by fScale when a placed symbol is drawn. With a pen of 0.5 and
    // a scale of 2, the division gives 0.25, which the canvas enlarges back to 0.5; with pen
    // scaling on, the same pen comes out as 1.
    const float mm = conf().fScalePen ? conf().fPenWidth : conf().fPenWidth / fScale;
    p.Color = conf().fFColor;
    p.StrokeWidth = std::max(1.0f, d.BasePtoX(mm));
    p.AntiAlias = true;
    // With aCap false the cap stays as an earlier element left it; circles, ellipses and
    // rectangles have no open ends to shape.
    if (aCap) p.Cap = conf().fRound ? TKVNCap::cpRound : TKVNCap::cpButt;
    d.ApplyLineType(conf().fLinType, TZORItemState::isNormal);
  }

  void FillShape() 
  {
    // The paint is shared by all elements, so a dash left by an earlier outline has to be cleared
    // before filling.
    p.Color = conf().fBColor;
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psFill;
    p.AntiAlias = true;
  }

  // Fill when asked, then the outline when the pen has a width.
  template <class F>
  void Closed(bool aFill, bool aCap, F&& aDraw)
  {
    // The fill goes first so that the outline, which straddles the edge, is not half covered by
    // it. aDraw may run twice and must draw the same geometry both times, taking its look from the
    // paint. With no fill and a pen width of 0 nothing is drawn.
    if (aFill) {
      FillShape();
      aDraw();
    }
    if (conf().fPenWidth > 0) {
      Outline(aCap);
      aDraw();
    }
  }

  void Element(TKVNBaseSym& e)
  {
    if (ApplyStyle(conf(), e)) return;
    switch (e.SymType()) {
      case K::syPath: {
        // The whole path is painted with the style in force at the closing marker. A colour or pen
        // changed between the markers therefore affects the entire path, not just the shapes after
        // it.
        if (PathMarker(fPath, conf(), static_cast<TKVNSymPath&>(e).Open())) {
          Closed(conf().fFill, true, [&] { c.DrawPath(fPath, p); });
          fPath = TKVNPath();
        }
        return;
      }
      case K::syLine: {
        auto& l = static_cast<TKVNSymLine&>(e);
        Segment(Pt(l, 1, d), Pt(l, 2, d));
        return;
      }
      case K::syCircle: {
        auto& ci = static_cast<TKVNSymCircle&>(e);
        // Point 3 of a circle is a length, not a position: its x is the radius.
        const float r = ci.DrawX(3, d);
        const QRectF oval = Square(Pt(ci, 1, d), r, r);
        Closed(conf().fFill, false, [&] { c.DrawOval(oval, p); });
        return;
      }
      case K::syEllipse: {
        auto& el = static_cast<TKVNSymEllipse&>(e);
        const QRectF oval = Square(Pt(el, 1, d), el.DrawX(3, d), el.DrawY(3, d));
        Closed(conf().fFill, false, [&] { c.DrawOval(oval, p); });
        return;
      }
      case K::syRectangle: {
        auto& re = static_cast<TKVNSymRect&>(e);
        const QRectF box = Box(Pt(re, 1, d), Pt(re, 2, d));
        // The corner radius is the x of point 3, used for both directions; fRadio only decides
        // whether the corners are rounded.
        if (re.fRadio != 0) {
          const float r = re.DrawX(3, d);
          Closed(conf().fFill, false, [&] { c.DrawRoundRect(box, r, r, p); });
        } else {
          Closed(conf().fFill, false, [&] { c.DrawRect(box, p); });
        }
        return;
      }
      case K::syPolyline: {
        auto& pl = static_cast<TKVNSymPolyline&>(e);
        if (pl.NumPoints() < 2) return;
        if (conf().fPath) {
          // Unlike a line, a polyline is tied to the path by a connecting line: after a path
          // ending at B, points P1 and P2 add B-P1 and P1-P2. The polygon flag plays no part here,
          // since the closing marker closes the path.
          JoinPath(fPath, conf(), Pt(pl, 1, d), true);
          for (int k = 2; k <= pl.NumPoints(); ++k) fPath.LineTo(Pt(pl, k, d).x(), Pt(pl, k, d).y());
          return;
        }
        TKVNPath path;
        path.MoveTo(Pt(pl, 1, d).x(), Pt(pl, 1, d).y());
        for (int k = 2; k <= pl.NumPoints(); ++k) path.LineTo(Pt(pl, k, d).x(), Pt(pl, k, d).y());
        if (pl.IsPolygon()) path.Close();
        // An open polyline is never filled, whatever the style says; only a polygon is.
        Closed(pl.IsPolygon() && conf().fFill, true, [&] { c.DrawPath(path, p); });
        return;
      }
      case K::syArc: {
        auto& a = static_cast<TKVNSymArc&>(e);
        // Points 1 and 3 are the arc's ends. The straight join must be chosen before the circle is
        // used, because without a radius above 0 there is no oval to build.
        if (!Fitted(a)) {
          Segment(Pt(a, 1, d), Pt(a, 3, d));
          return;
        }
        // The circle's bounding box, mapped corner by corner: a centre at 10000 with radius 3000
        // runs from 7000 to 13000.
        const QRectF oval(QPointF(s.DrawX(a.BaseCX() - a.BaseRadio(), d), s.DrawY(a.BaseCY() - a.BaseRadio(), d)),
                          QPointF(s.DrawX(a.BaseCX() + a.BaseRadio(), d), s.DrawY(a.BaseCY() + a.BaseRadio(), d)));
        const float start = static_cast<float>(a.StartAngle()), sweep = static_cast<float>(a.SweepAngle());
        if (conf().fPath) {
          if (conf().fIniPath) {
            conf().fIniPath = false;
            fPath.AddArc(oval, start, sweep);
          }
          const QPointF m = Pt(a, 2, d), z = Pt(a, 3, d);
          fPath.TangentArcTo(m.x(), m.y(), z.x(), z.y(), s.DrawX(a.BaseRadio(), d));
          return;
        }
        Outline(true);
        c.DrawArc(oval, start, sweep, false, p);
        return;
      }
      case K::syBezier: {
        auto& b = static_cast<TKVNSymBezier&>(e);
        if (b.NumPoints() < 2) return;
        if (conf().fPath) {
          // fIniPath is passed before it is cleared, so only the first shape of the path moves to
          // its own start. The chain's own Close flag is not consulted inside a path.
          AddBezier(fPath, b, d, conf().fIniPath);
          conf().fIniPath = false;
          return;
        }
        TKVNPath path;
        AddBezier(path, b, d, true);
        if (b.Close()) path.Close();
        Closed(b.Close() && conf().fFill, true, [&] { c.DrawPath(path, p); });
        return;
      }
      case K::sySector: {
        auto& se = static_cast<TKVNSymSector&>(e);
        const QPointF m = Pt(se, 1, d);
        const float r = se.DrawX(3, d);
        TKVNPath path;
        // Starting at the centre and closing back to it gives the sector its two straight sides.
        path.MoveTo(m.x(), m.y());
        path.ArcTo(Square(m, r, r), se.Start(), se.Sweep());
        path.Close();
        Closed(conf().fFill, true, [&] { c.DrawPath(path, p); });
        return;
      }
      case K::syText: Text(static_cast<TKVNSymText&>(e)); return;
      default: return;
    }
  }

  // A line, or the segment of an arc not fitted: it joins an open path,
  // else it is stroked.
  void Segment(const QPointF& a, const QPointF& b)
  {
    // Inside a path nothing is painted yet, so the paint stays untouched; the stroke settings are
    // needed only for a segment that stands alone.
    if (conf().fPath) {
      JoinPath(fPath, conf(), a, false);
      fPath.LineTo(b.x(), b.y());
      return;
    }
    Outline(true);
    c.DrawLine(a.x(), a.y(), b.x(), b.y(), p);
  }

  void Text(TKVNSymText& t)
  {
    // Text is stroked as well as filled, so a dash or a wide pen left by the previous shape would
    // show on the glyphs. Both are reset first.
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psFill;
    p.StrokeWidth = 1.0f;
    TKVNFont font;
    font.Family = conf().fFontName;
    font.Size = conf().fFontHeight * d.MMyToPto;
    const TKVNFontStyle style = GetSkFontStyle(conf().fBold, conf().fItalic);
    font.Bold = style.Weight >= 700;
    font.Italic = style.Italic;
    font.ScaleX = conf().fFontScale;
    const TKVNFontMetrics m = FontMetrics(font);
    p.SetStrokeAndFill();
    p.Color = conf().fFontColor;
    p.AntiAlias = true;
    const QPointF a = Pt(t, 1, d);
    const float x0 = a.x(), y0 = a.y(), ascent = std::abs(m.Ascent), descent = std::abs(m.Descent);
    float y = y0;
    // Text is placed by its baseline, so each alignment is turned into a baseline height. With y0
    // = 100, ascent 8 and descent 2, top gives 108, centre 103 and bottom 98. The absolute values
    // make the sums independent of the sign the metrics use.
    switch (t.VertAlign()) {
      case TZORVertAlign::vaTop: y = y0 + ascent; break;
      case TZORVertAlign::vaCenter: y = y0 + ascent - (ascent + descent) / 2; break;
      case TZORVertAlign::vaBottom: y = y0 - descent; break;
    }
    float x = x0;
    const float w = MeasureText(font, t.Text());
    if (t.HorzAlign() == TZORHorzAlign::haCenter) x = x0 - w / 2;
    if (t.HorzAlign() == TZORHorzAlign::haRight) x = x0 - w;
    QPointF at(x, y);
    // The baseline start is turned about the anchor, then the canvas is turned by the same angle
    // at that start, so the text swings about its anchor as one piece. Since Turned goes
    // clockwise, the minus makes a positive text angle counter-clockwise.
    if (t.Angle() != 0) at = Turned(x, y, x0, y0, -t.Angle());
    // Without the save and restore, the shift and turn for this text would also move the elements
    // that follow.
    c.Save();
    c.Translate(static_cast<float>(at.x()), static_cast<float>(at.y()));
    if (t.Angle() != 0) c.Rotate(-t.Angle());
    c.DrawSimpleText(t.Text(), 0, 0, font, p);
    c.Restore();
  }

  TKVNDraw& d;
  TKVNCanvas& c;
  TKVNPaint& p;
  TKVNBaseLibSymbol& s;
  // Used only to undo the canvas scale in the pen width; it does not size the shapes.
  float fScale;
  // The path being gathered between two markers; emptied again once painted.
  TKVNPath fPath;
};

// The printer walk.
class TPrintWalk {
public:
  TPrintWalk(TKVNDraw& aDraw, TKVNBaseLibSymbol& aSymbol) : d(aDraw), c(*aDraw.pC), s(aSymbol) {}

  void Run()
  {
    for (std::int32_t i = 1; i <= s.ItemsCount(); ++i) Element(*s.GetItem(i));
  }

private:
  TZORDrawConf& conf() { return d.aConf; }
  TKVNCap Cap() { return conf().fRound ? TKVNCap::cpRound : TKVNCap::cpButt; }

  // The printed pen: always the pen width on paper, scaled with the symbol.
  void Stroke(bool aLineType, TKVNCap aCap, TKVNJoin aJoin)
  {
    // With aLineType false the pen is solid whatever line type the style holds. The pen width is
    // passed along with the line type.
    if (aLineType)
      ApplyPrintLineType(d, conf().fLinType, conf().fPenWidth);
    else
      ApplyPrintLineType(d, TZOLineType::iiSolid, conf().fPenWidth);
    c.Stroke.Color = conf().fFColor;
    c.Stroke.Cap = aCap;
    c.Stroke.Join = aJoin;
    c.Stroke.Thickness = d.DrawBasePtoX(conf().fPenWidth);
  }

  void Solid()
  {
    // The dash is canvas state and outlives the stroke that set it, so strokes with a line type
    // are followed by this reset. Clearing only the kind would leave the custom pattern behind.
    c.Stroke.Dash = TKVNDashKind::dkSolid;
    c.Stroke.CustomDash.clear();
  }

  void FillWith(TAlphaColor aColor)
  {
    // The colour alone is not enough: if the brush was switched off before, None has to be cleared
    // as well.
    c.Fill.Color = aColor;
    c.Fill.None = false;
  }

  void PrintSegment(const QPointF& a, const QPointF& b)
  {
    Stroke(true, Cap(), TKVNJoin::jnMiter);
    c.DrawLine(a, b, 1);
    Solid();
  }

  void Element(TKVNBaseSym& e)
  {
    if (ApplyStyle(conf(), e)) return;
    switch (e.SymType()) {
      case K::syPath: {
        if (PathMarker(fPath, conf(), static_cast<TKVNSymPath&>(e).Open())) {
          // This canvas keeps fill and stroke as separate settings, so each shape sets up and
          // makes its two calls itself, fill first so that the outline stays on top.
          if (conf().fFill) {
            FillWith(conf().fBColor);
            c.FillPath(fPath, 1);
          }
          if (conf().fPenWidth > 0) {
            Stroke(true, Cap(), TKVNJoin::jnMiter);
            c.DrawPath(fPath, 1);
            Solid();
          }
          fPath = TKVNPath();
        }
        return;
      }
      case K::syLine: {
        auto& l = static_cast<TKVNSymLine&>(e);
        const QPointF a = Pt(l, 1, d), b = Pt(l, 2, d);
        if (conf().fPath) {
          JoinPath(fPath, conf(), a, false);
          fPath.LineTo(b.x(), b.y());
          return;
        }
        PrintSegment(a, b);
        return;
      }
      case K::syCircle:
      case K::syEllipse: {
        auto& sh = static_cast<TKVNSymShape&>(e);
        // Both half axes are read from point 3, so a circle prints round only when its point 3
        // carries the radius in y as well as in x.
        const QRectF oval = Square(Pt(sh, 1, d), sh.DrawX(3, d), sh.DrawY(3, d));
        Solid();
        if (conf().fFill) {
          FillWith(conf().fBColor);
          c.FillEllipse(oval, 1);
        }
        if (conf().fPenWidth > 0) {
          Stroke(true, TKVNCap::cpButt, TKVNJoin::jnMiter);
          c.DrawEllipse(oval, 1);
          Solid();
        }
        return;
      }
      case K::syRectangle: {
        auto& re = static_cast<TKVNSymRect&>(e);
        const QRectF box = Box(Pt(re, 1, d), Pt(re, 2, d));
        // A radius of 0 means square corners, so the same calls serve plain and rounded
        // rectangles.
        const float r = re.fRadio > 0 ? re.DrawX(3, d) : 0;
        if (conf().fFill) {
          FillWith(conf().fBColor);
          c.FillRect(box, r, r, 1);
        }
        if (conf().fPenWidth > 0) {
          Stroke(false, TKVNCap::cpButt, TKVNJoin::jnMiter);
          c.DrawRect(box, r, r, 1);
        }
        return;
      }
      case K::syPolyline: {
        auto& pl = static_cast<TKVNSymPolyline&>(e);
        // This guard also protects poly[0] further down. Element points count from 1 but poly
        // counts from 0, so the open branch moves to index 0 and draws lines from index 1.
        if (pl.NumPoints() < 2) return;
        QPolygonF poly;
        for (int k = 1; k <= pl.NumPoints(); ++k) poly << Pt(pl, k, d);
        if (pl.IsPolygon()) {
          if (conf().fFill) {
            FillWith(conf().fBColor);
            c.FillPolygon(poly, 1);
          }
          if (conf().fPenWidth > 0) {
            Stroke(true, TKVNCap::cpButt, TKVNJoin::jnRound);
            c.DrawPolygon(poly, 1);
          }
        } else {
          TKVNPath path;
          path.MoveTo(poly[0].x(), poly[0].y());
          for (int k = 1; k < poly.size(); ++k) path.LineTo(poly[k].x(), poly[k].y());
          Stroke(true, Cap(), TKVNJoin::jnRound);
          c.DrawPath(path, 1);
        }
        Solid();
        return;
      }
      case K::syArc: {
        auto& a = static_cast<TKVNSymArc&>(e);
        if (!Fitted(a)) {
          PrintSegment(Pt(a, 1, d), Pt(a, 3, d));
          return;
        }
        // Points 4 and 5 of a fitted arc are opposite corners of its circle's box. The printer arc
        // wants a centre and radii instead: a box from 0 to 40 gives centre 20 and radius 20.
        const QRectF oval = Box(Pt(a, 4, d), Pt(a, 5, d));
        Stroke(true, Cap(), TKVNJoin::jnMiter);
        c.DrawArc(oval.center(), QPointF(oval.width() / 2, oval.height() / 2), static_cast<float>(a.StartAngle()),
                  static_cast<float>(a.SweepAngle()), 1);
        Solid();
        return;
      }
      case K::syBezier: {
        auto& b = static_cast<TKVNSymBezier&>(e);
        if (b.NumPoints() < 2) return;
        TKVNPath path;
        AddBezier(path, b, d, true);
        if (b.Close()) path.Close();
        // Only a closed chain encloses an area to fill; an open one is just stroked.
        if (b.Close() && conf().fFill) {
          FillWith(conf().fBColor);
          c.FillPath(path, 1);
        }
        Stroke(true, Cap(), TKVNJoin::jnMiter);
        c.DrawPath(path, 1);
        Solid();
        return;
      }
      case K::sySector: {
        auto& se = static_cast<TKVNSymSector&>(e);
        const QPointF m = Pt(se, 1, d);
        const float r = se.DrawX(3, d);
        TKVNPath path;
        path.MoveTo(m.x(), m.y());
        path.ArcTo(Square(m, r, r), se.Start(), se.Sweep());
        path.Close();
        if (conf().fFill) {
          FillWith(conf().fBColor);
          c.FillPath(path, 1);
        }
        if (conf().fPenWidth > 0) {
          Stroke(true, TKVNCap::cpButt, TKVNJoin::jnMiter);
          c.DrawPath(path, 1);
          Solid();
        }
        return;
      }
      case K::syText: Text(static_cast<TKVNSymText&>(e)); return;
      default: return;
    }
  }

  void Text(TKVNSymText& t)
  {
    c.Font.Family = conf().fFontName;
    c.Font.Size = MMToFontSize(conf().fFontHeight * conf().fFontScale);
    c.Font.Bold = conf().fBold;
    c.Font.Italic = conf().fItalic;
    c.Font.Underline = conf().fUnderline;
    c.Font.StrikeOut = false;
    QSizeF size;
    // The size depends on the canvas font, so the font must be set before measuring, and alignment
    // can be worked out only afterwards.
    MeasureTextSize(c, t.Text(), size);
    const float w = static_cast<float>(size.width()), h = static_cast<float>(size.height());
    const float x0 = static_cast<float>(t.PrintX(1, d)), y0 = static_cast<float>(t.PrintY(1, d));
    float x = x0, y = y0;
    // Here y is the top of the text box, not the baseline as on screen, so top alignment needs no
    // change. With y0 = 100 and a height of 10, centre gives 95 and bottom 90.
    if (t.VertAlign() == TZORVertAlign::vaCenter) y = y0 - h / 2;
    if (t.VertAlign() == TZORVertAlign::vaBottom) y = y0 - h;
    if (t.HorzAlign() == TZORHorzAlign::haCenter) x = x0 - w / 2;
    if (t.HorzAlign() == TZORHorzAlign::haRight) x = x0 - w;
    QPointF at(x, y);
    if (t.Angle() != 0) at = Turned(x, y, x0, y0, -t.Angle());
    c.SaveState();
    FillWith(conf().fFontColor);
    // In a QTransform product the left factor acts first: the text is scaled and turned at its own
    // origin, moved to its place in the symbol, then carried by LM to the symbol's place on the
    // page. Turning after the move would swing the text about the symbol's origin instead.
    QTransform local;
    if (conf().fFontScale != 1) local = local * QTransform::fromScale(conf().fFontScale, 1);
    if (t.Angle() != 0) local = local * QTransform().rotate(-t.Angle());
    local = local * QTransform::fromTranslate(at.x(), at.y());
    c.SetMatrix(local * d.LM);
    // The rectangle is 100 larger than the measured size each way, so a small measuring difference
    // does not leave the text short of room. Leading alignment on both axes keeps that spare space
    // from shifting it.
    c.FillText(QRectF(0, 0, w + 100, h + 100), t.Text(), false, 1, TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
    c.RestoreState();
  }

  TKVNDraw& d;
  TKVNCanvas& c;
  TKVNBaseLibSymbol& s;
  TKVNPath fPath;
};

}  // namespace

// Neither places the symbol nor loads a layer style: the caller must have set the canvas transform
// and aConf. aScale must be the scale already on the canvas, as it only corrects the pen width. A
// null symbol or canvas draws nothing.
void TKVNSymbol::DrawSymbol(TKVNDraw& aDraw, TKVNBaseLibSymbol* aSymbol, float aScale)
{
  if (aSymbol == nullptr || aDraw.kC == nullptr) return;
  TScreenWalk(aDraw, *aSymbol, aScale).Run();
}

void TKVNSymbol::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  LayerStyle(d.aConf, *Layer());
  TKVNCanvas& c = *d.kC;
  c.Save();
  if (fSymbol != nullptr) {
    // Turned and scaled about the insertion point, as the bounds and the
    // anchors place it.
    const TZORPto p1 = GetPoint(1);
    const QPointF at = d.ScreenPoint({p1.bX + fSymbol->BInsertX(), p1.bY + fSymbol->BInsertY()});
    // Canvas transforms reach a point in the reverse order of these calls: the insertion point
    // moves to the origin, then come turn, scale and placement. With insertion (10, 0), scale 2,
    // no turn and a target of (100, 50), local (15, 0) becomes (5, 0), (10, 0) and finally (110,
    // 50).
    c.Translate(static_cast<float>(at.x()), static_cast<float>(at.y()));
    c.Scale(fScale, fScale);
    c.Rotate(GetAngleDeg());
    c.Translate(-fSymbol->DrawX(fSymbol->BInsertX(), d), -fSymbol->DrawY(fSymbol->BInsertY(), d));
    DrawSymbol(d, fSymbol, fScale);
  }
  c.Restore();
}

void TKVNSymbol::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  d.pC->Stroke.Cap = TKVNCap::cpButt;
  LayerStyle(d.aConf, *Layer());
  if (fSymbol == nullptr) return;
  d.pC->SaveState();
  // Local points are moved off the insertion point, turned, scaled and
  // placed: the newest operation of LM applies last.
  const TZORPto p1 = GetPoint(1);
  const QPointF at = d.PrinterPointF({p1.bX + fSymbol->BInsertX(), p1.bY + fSymbol->BInsertY()});
  // LM gathers operations, so it has to start from identity or an earlier placement would be added
  // to this one. The four steps are written in the order they act, the reverse of the calls in
  // Draw.
  d.LM = QTransform();
  d.Translate(-fSymbol->DrawX(fSymbol->BInsertX(), d), -fSymbol->DrawY(fSymbol->BInsertY(), d));
  d.Rotate(GetAngleDeg());
  d.Scale(fScale, fScale);
  d.Translate(static_cast<float>(at.x()), static_cast<float>(at.y()));
  // The steps above only build LM; this hands it to the canvas and must come before the walk.
  d.ApplyMatrix();
  TPrintWalk(d, *fSymbol).Run();
  d.pC->RestoreState();
  // LM has to keep the placement throughout the walk, because printed text multiplies its own
  // matrix by it. It is reset only now so that the next item does not inherit it.
  d.LM = QTransform();
}
