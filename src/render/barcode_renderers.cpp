#include "render/barcode_renderers.h"

#include "foundation/numeric.h"
#include "foundation/placement.h"
#include "items/barcode/barcode1d.h"
#include "render/calc.h"
#include "render/draw.h"
#include "render/shared_draw.h"

#include <functional>

namespace {

// A grid of modules, row after row; for PDF417 the rows of the symbol with
// the start, stop and row indicator patterns in their modules.
struct TModules {
  std::int32_t Rows = 0;
  std::int32_t Columns = 0;
  std::function<bool(std::int32_t, std::int32_t)> Dark;
};

QRectF ToQRect(const TRectF& r) { return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)); }

bool Turned(TZORAngle aAngle) { return aAngle == TZORAngle::ag90 || aAngle == TZORAngle::ag270; }

// The box of aModules at the anchor (pixels of the target), placed by the
// item's alignments and turn. Module sizes and paddings are millimetres,
// the same on every target, drawn in whole pixels of the canvas's device.
TModuleBox PlaceBox(TKVNBase2DCode& aItem, const TModules& aModules, const QPointF& aAnchor, float aPixelsPerMM,
                    const TKVNCanvas& aCanvas)
{
  return PlaceModules(aCanvas, aItem.Angle(), aModules.Rows, aModules.Columns, aItem.GetBarWidth() * aPixelsPerMM,
                      aItem.GetBarHeight() * aPixelsPerMM, aItem.GetPaddingX() * aPixelsPerMM,
                      aItem.GetPaddingY() * aPixelsPerMM, [&](float aWidth, float aHeight) {
                        const bool turned = Turned(aItem.Angle());
                        return TCodeFrame::Place(aItem.HorzAlign(), aItem.VertAlign(), aItem.Angle(),
                                                 static_cast<float>(aAnchor.x()), static_cast<float>(aAnchor.y()),
                                                 turned ? aHeight : aWidth, turned ? aWidth : aHeight);
                      });
}

// The item's bounds on the screen canvas.
QRectF ScreenBounds(const TKVNDraw& aDraw, const TKVNBaseItem& aItem)
{
  const TZORRect& b = aItem.BoundsRect();
  return QRectF(QPointF(BaseToDrawX(aDraw, b.Left) + aDraw.DSX, BaseToDrawY(aDraw, b.Top) + aDraw.DSY),
                QPointF(BaseToDrawX(aDraw, b.Right) + aDraw.DSX, BaseToDrawY(aDraw, b.Bottom) + aDraw.DSY));
}

// The item's bounds, and aAlso when given, in its back colour.
void FillScreenBackground(TKVNDraw& aDraw, TKVNBaseCode& aItem, const QRectF& aAlso = {})
{
  TKVNPaint& p = aDraw.kP;
  p.ClearPathEffect();
  p.Style = TKVNPaintStyle::psFill;
  p.AntiAlias = true;
  p.Color = aItem.BackColor();
  aDraw.kC->DrawRect(ScreenBounds(aDraw, aItem).united(aAlso), p);
}

// The mark of a bound item at its reference point, on the design surface.
void DrawBoundMark(TKVNDraw& aDraw, TKVNBaseCode& aItem)
{
  if (aDraw.State != TZORDrawState::dsLabel || !aItem.GetIsData()) return;
  const QPointF at = aDraw.ScreenPoint(aItem.GetPoint(1));
  DrawDataMark(aDraw, static_cast<float>(at.x()), static_cast<float>(at.y()));
}

// The invalid marker: both diagonals of the bounds in red, 0.1 mm, dashed
// (or in the selection dash while selected). No symbol and no background.
void DrawInvalidCross(TKVNDraw& aDraw, TKVNBaseCode& aItem)
{
  aDraw.SetStroke(0xFFFF0000, 0.1f, TKVNCap::cpButt, TZOLineType::ii0505, aItem.State());
  aDraw.kP.AntiAlias = true;
  const QRectF r = ScreenBounds(aDraw, aItem);
  TKVNCanvas& c = *aDraw.kC;
  c.DrawLine(static_cast<float>(r.left()), static_cast<float>(r.top()), static_cast<float>(r.right()),
             static_cast<float>(r.bottom()), aDraw.kP);
  c.DrawLine(static_cast<float>(r.right()), static_cast<float>(r.top()), static_cast<float>(r.left()),
             static_cast<float>(r.bottom()), aDraw.kP);
}

// Screen: the stored symbol of a valid code, or the invalid marker.
void DrawCode2D(TKVNDraw& aDraw, TKVNBase2DCode& aItem)
{
  if (aDraw.kC == nullptr) return;
  const TModules modules{aItem.ModuleRows(), aItem.ModuleColumns(),
                         [&aItem](std::int32_t r, std::int32_t c) { return aItem.ModuleDark(r, c); }};
  if (!aItem.IsValid() || modules.Rows <= 0 || modules.Columns <= 0) {
    DrawInvalidCross(aDraw, aItem);
    return;
  }
  const TModuleBox box = PlaceBox(aItem, modules, aDraw.ScreenPoint(aItem.GetPoint(1)), aDraw.MMyToPto, *aDraw.kC);
  // The background covers the box and the symbol, which the pixel grid can
  // make a little larger than the box.
  if (aItem.Filled())
    FillScreenBackground(aDraw, aItem, ToQRect(box.Frame.MapRect(0, 0, box.Width, box.Height)));
  DrawBoundMark(aDraw, aItem);
  TKVNPaint& p = aDraw.kP;
  p.ClearPathEffect();
  p.Style = TKVNPaintStyle::psFill;
  p.AntiAlias = false;
  p.Color = aItem.Color();
  DrawDarkRuns(*aDraw.kC, p, box, modules.Rows, modules.Columns, modules.Dark);
}

// Printer: the symbol encoded for the label, its box's background and its
// modules; when the encoding failed (aOk false, the reason in aProblem)
// nothing.
void PrintSymbol(TKVNBaseDraw& drw, TKVNBase2DCode& aItem, QString& aProblem, bool aOk, const TModules& aModules)
{
  TKVNDraw& d = KvnDraw(drw);
  if (!aOk || d.pC == nullptr) return;
  aProblem.clear();
  TKVNCanvas& c = *d.pC;
  const TModuleBox box = PlaceBox(aItem, aModules, d.PrinterPointF(aItem.GetPoint(1)), d.MMyToPto, c);
  c.Fill.None = false;
  if (aItem.Filled()) {
    c.Fill.Color = aItem.BackColor();
    c.FillRect(ToQRect(box.Frame.MapRect(0, 0, box.Width, box.Height)), 0, 0, 1);
  }
  c.Fill.Color = aItem.Color();
  FillDarkRuns(c, box, aModules.Rows, aModules.Columns, aModules.Dark);
}

}  // namespace

// ---------------------------------------------------------------- linear codes

void TKVNBarcode::MeasureDigitFont()
{
  TKVNCalc::FontSettings(fFontName, fFontHeight, false, false, fAscent, fDescent, fPosUnderline, fLineSize, fRatio);
}

void TKVNBarcode::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  if (!fIsValid) {
    DrawInvalidCross(d, *this);
    return;
  }
  if (fFill) FillScreenBackground(d, *this);
  const TZORRect& b = fBoundsRect;
  DrawBarcode(d, *this, GetPoint(1), fColor, num::ClampToInt32(b.Right - b.Left), num::ClampToInt32(b.Bottom - b.Top),
              fRatio);
  DrawBoundMark(d, *this);
}

void TKVNBarcode::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  QByteArray code, pattern;
  TZOR128AutoType plan = f128Auto;
  if (!PrepareCode(CurrentCode(), code, pattern, plan, fPrintProblem)) return;
  fPrintProblem.clear();
  // The printed code's length (paddings included) at the drawing scale.
  const std::int32_t W = num::ClampToInt32(
      (static_cast<std::int64_t>(TBarcode::BarCodeWidth(pattern, fBarWidth, fFactor, true)) + 2LL * fPaddingX) *
      d.DrawScale);
  if (fFill) {
    const QPointF at = d.PrinterPointF(GetPoint(1));
    const float height = (GetBarHeight() + 2 * GetPaddingY() + (fShowNumber ? FontHeight() : 0)) * d.MMyToPto;
    TRectF r{static_cast<float>(at.x()), static_cast<float>(at.y()),
             static_cast<float>(at.x() + static_cast<double>(BaseToPrintX(d, W))), static_cast<float>(at.y()) + height};
    AlignRotateRectF(r, fHorzAlign, TZORVertAlign::vaTop, fAngle);
    d.pC->Fill.None = false;
    d.pC->Fill.Color = fBackColor;
    d.pC->FillRect(ToQRect(r), 0, 0, 1);
  }
  PrintBarcode(d, *this, GetPoint(1), fColor, W, 0, fRatio, code.toStdString(), pattern.toStdString());
}

// ---------------------------------------------------------------- PDF417

void TKVNPDF417::Draw(TKVNBaseDraw& drw) { DrawCode2D(KvnDraw(drw), *this); }

void TKVNPDF417::Print(TKVNBaseDraw& drw)
{
  const TPDF417Symbol s = Encode(CurrentCode(), fPrintProblem);
  PrintSymbol(drw, *this, fPrintProblem, s.Ok(),
              {s.fRows, s.fRowModules, [&s](std::int32_t r, std::int32_t c) { return s.Dark(r, c); }});
}

// ---------------------------------------------------------------- DataMatrix

void TKVNDataMatrix::Draw(TKVNBaseDraw& drw) { DrawCode2D(KvnDraw(drw), *this); }

void TKVNDataMatrix::Print(TKVNBaseDraw& drw)
{
  const TDataMatrixResult s = Encode(CurrentCode(), fPrintProblem);
  PrintSymbol(drw, *this, fPrintProblem, s.Ok(),
              {s.Rows, s.Columns, [&s](std::int32_t r, std::int32_t c) { return s.Dark(r, c); }});
}

// ---------------------------------------------------------------- QR Code

void TKVNQRCode::Draw(TKVNBaseDraw& drw) { DrawCode2D(KvnDraw(drw), *this); }

void TKVNQRCode::Print(TKVNBaseDraw& drw)
{
  const TQRCode s = Encode(CurrentCode(), fPrintProblem);
  const bool ok = !s.QRCodeError() && !s.Matrix.Empty();
  if (!ok && fPrintProblem.isEmpty()) fPrintProblem = QStringLiteral("The QR Code encoder failed");
  PrintSymbol(drw, *this, fPrintProblem, ok,
              {s.Matrix.Height, s.Matrix.Width, [&s](std::int32_t r, std::int32_t c) { return s.Matrix.Get(c, r) == 1; }});
}
