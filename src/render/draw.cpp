/*
 * Keeps the scale, transform and stroke settings that renderers draw with, and turns line types
 * into dash patterns. SetResolution must come first, since the pen steps and conversions depend on
 * it. BeginItem then clears paint, brushes and transform between items, while resolution and State
 * stay. Screen dashes are lengths in pixels, printed ones multiples of the pen width.
 */
#include "render/draw.h"

#include "foundation/numeric.h"
#include "foundation/placement.h"

#include <cmath>

namespace {

// Dash lengths of each line type as steps of 0.5, 1, 2, 3 and 4 mm (on, off,
// ...): the pen steps w05 ... w4 on screen, the millimetres on paper.
constexpr float kStepMM[5] = {0.5f, 1, 2, 3, 4};

// Steps holds indexes into kStepMM, not millimetres. Index 0 means 0.5 mm, so only Count tells
// used entries from empty ones.
struct TDashTable {
  int Count;
  int Steps[4];
};

// DashOf uses the enum value as the row number, so the rows must stay in the order of TZOLineType.
constexpr TDashTable kDashes[] = {
    {0, {}},            // iiSolid
    {2, {0, 0}},        // ii0505
    {2, {1, 1}},        // ii11
    {2, {2, 1}},        // ii21
    {2, {1, 2}},        // ii12
    {2, {2, 2}},        // ii22
    {2, {3, 1}},        // ii31
    {2, {3, 3}},        // ii33
    {2, {4, 1}},        // ii41
    {2, {4, 2}},        // ii42
    {2, {4, 4}},        // ii44
    {4, {4, 1, 1, 1}},  // ii411
};

const TDashTable& DashOf(TZOLineType aType)
{
  // A negative value becomes a huge index here, so it too falls back to the solid row.
  const auto i = static_cast<std::size_t>(aType);
  return i < std::size(kDashes) ? kDashes[i] : kDashes[0];
}

}  // namespace

TKVNDraw::TKVNDraw() : kP(PaintDefaults())
{
  ResetMatrix(TZORDrawState::dsLabel);
  aDrawLinkPto = false;
}

TKVNPaint TKVNDraw::PaintDefaults()
{
  TKVNPaint p;
  p.Color = 0xFF000000;
  p.Style = TKVNPaintStyle::psFill;
  p.StrokeWidth = 0;
  p.Cap = TKVNCap::cpRound;
  p.Join = TKVNJoin::jnRound;
  p.AntiAlias = true;
  p.Effect = TKVNPathEffect::peNone;
  return p;
}

void TKVNDraw::SetResolution(std::int32_t aDpix, std::int32_t aDpiy, std::int64_t aDrawScale)
{
  Dpix = aDpix;
  Dpiy = aDpiy;
  DrawScale = aDrawScale < 1 ? 1 : aDrawScale;
  // At 300 dpi and scale 1 this is 0.0118 pixels per micrometre; at scale 10 it is a tenth of
  // that. MMyToPto leaves the scale out and stays 11.811, so sizes given in millimetres do not
  // shrink with the drawing.
  BDpix = static_cast<double>(Dpix) / (25400.0 * static_cast<double>(DrawScale));
  BDpiy = static_cast<double>(Dpiy) / (25400.0 * static_cast<double>(DrawScale));
  MMyToPto = static_cast<float>(Dpiy / 25.4);
  w05 = MMToDrawY(*this, 0.5f);
  w1 = MMToDrawY(*this, 1);
  w2 = MMToDrawY(*this, 2);
  w3 = MMToDrawY(*this, 3);
  w4 = MMToDrawY(*this, 4);
}

void TKVNDraw::ResetMatrix(TZORDrawState aState)
{
  LM.reset();
  State = aState;
}

void TKVNDraw::Translate(float aX, float aY) { LM = LM * QTransform::fromTranslate(aX, aY); }
void TKVNDraw::Scale(float aX, float aY) { LM = LM * QTransform::fromScale(aX, aY); }
void TKVNDraw::Rotate(float aDegrees) { LM = LM * QTransform().rotate(aDegrees); }

void TKVNDraw::ApplyMatrix()
{
  // Translate, Scale and Rotate change only LM; the printer canvas follows when this is called.
  if (pC != nullptr) pC->SetMatrix(LM);
}

void TKVNDraw::ResetText()
{
  aPos = -1;
  aTxt.clear();
  State = TZORDrawState::dsLabel;
}

std::int32_t TKVNDraw::BaseValueX(float aPoints) const
{
  // Dpix is 0 until a resolution is set, and dividing by it must be avoided. At 300 dpi, 300 and
  // -300 pixels both give 25400.
  if (Dpix == 0) return 0;
  return num::Round32(std::fabs(static_cast<long double>(aPoints) * 25400.0L / Dpix));
}

std::int32_t TKVNDraw::BaseValueY(float aPoints) const
{
  if (Dpiy == 0) return 0;
  return num::Round32(std::fabs(static_cast<long double>(aPoints) * 25400.0L / Dpiy));
}

float TKVNDraw::DrawValueX(std::int64_t aBaseValue) const
{
  return static_cast<float>(static_cast<long double>(aBaseValue) * Dpix / 25400.0L);
}

float TKVNDraw::DrawValueY(std::int64_t aBaseValue) const
{
  return static_cast<float>(static_cast<long double>(aBaseValue) * Dpiy / 25400.0L);
}

void TKVNDraw::ApplyLineType(TZOLineType aType, TZORItemState aItemState)
{
  kP.Style = TKVNPaintStyle::psStroke;
  // Preview, export and print states show the real line type even for a selected item.
  const bool designing = State == TZORDrawState::dsLabel || State == TZORDrawState::dsEdit;
  if (designing && aItemState == TZORItemState::isSelected) {
    kP.SetDash({12, 6}, 1);
    return;
  }
  if (designing && aItemState == TZORItemState::isRef) {
    kP.SetDash({4, 2}, 1);
    return;
  }
  // The order must match kStepMM, because the dash table indexes both arrays.
  const float steps[5] = {w05, w1, w2, w3, w4};
  const TDashTable& d = DashOf(aType);
  // A solid type ends in the last branch, which must clear the effect, or a dash from an earlier
  // stroke would remain on kP.
  if (d.Count == 2)
    kP.SetDash({steps[d.Steps[0]], steps[d.Steps[1]]}, 1);
  else if (d.Count == 4)
    kP.SetDash({steps[d.Steps[0]], steps[d.Steps[1]], steps[d.Steps[2]], steps[d.Steps[3]]}, 1);
  else
    kP.ClearPathEffect();
}

QPointF TKVNDraw::ScreenPoint(const TZORPto& aPoint) const
{
  return QPointF(aPoint.DrawX(*this) + DSX, aPoint.DrawY(*this) + DSY);
}

QPointF TKVNDraw::PrinterPoint(const TZORPto& aPoint) const
{
  return QPointF(static_cast<double>(aPoint.PrintX(*this)) + DX, static_cast<double>(aPoint.PrintY(*this)) + DY);
}

QPointF TKVNDraw::PrinterPointF(const TZORPto& aPoint) const
{
  return QPointF(static_cast<double>(aPoint.DrawX(*this)) + DX, static_cast<double>(aPoint.DrawY(*this)) + DY);
}

void TKVNDraw::SetStroke(TAlphaColor aColor, float aPenWidthMM, TKVNCap aCap, TZOLineType aType,
                         TZORItemState aItemState)
{
  kP.Color = aColor;
  kP.Cap = aCap;
  kP.StrokeWidth = MMToDrawY(*this, aPenWidthMM);
  ApplyLineType(aType, aItemState);
}

void TKVNDraw::SetPrintStroke(TAlphaColor aColor, float aPenWidthMM, TKVNCap aCap, TZOLineType aType)
{
  if (pC == nullptr) return;
  // This has to come first: it puts the width in millimetres into Thickness, which the last line
  // replaces with device pixels.
  ApplyPrintLineType(*this, aType, aPenWidthMM);
  pC->Stroke.Color = aColor;
  pC->Stroke.Cap = aCap;
  pC->Stroke.Thickness = DrawBasePtoX(aPenWidthMM);
}

void TKVNDraw::BeginItem()
{
  // Starting each item from defaults keeps one item's dash, fill or transform from reaching the
  // next.
  kP = PaintDefaults();
  LM.reset();
  if (pC != nullptr) {
    pC->Stroke = TKVNStrokeBrush{};
    pC->Fill = TKVNFillBrush{};
    pC->Font = TKVNCanvasFont{};
    pC->SetMatrix(QTransform());
  }
}

void ApplyPrintLineType(TKVNDraw& aDraw, TZOLineType aType, float aWidth)
{
  if (aDraw.pC == nullptr) return;
  TKVNStrokeBrush& stroke = aDraw.pC->Stroke;
  stroke.Thickness = aWidth;
  const TDashTable& d = DashOf(aType);
  // The negated test also catches NaN, and an infinite width would turn all dashes into zero
  // lengths.
  if (d.Count == 0 || !(aWidth > 0) || !std::isfinite(aWidth)) {
    stroke.Dash = TKVNDashKind::dkSolid;
    stroke.CustomDash.clear();
    return;
  }
  stroke.Dash = TKVNDashKind::dkCustom;
  stroke.CustomDash.clear();
  // Type ii21 with a 0.5 mm pen gives 2 / 0.5 = 4 and 1 / 0.5 = 2 pen widths, which print as 2 mm
  // and 1 mm.
  for (int i = 0; i < d.Count; ++i) stroke.CustomDash.push_back(kStepMM[d.Steps[i]] / aWidth);
  stroke.DashOffset = 0;
}
