/*
 * Holds the surface's colour, ruler and grid settings and tells the owner when certain changes
 * need a redraw or a new layout. Setters that notify store the new value first, so the owner reads
 * the current one when called back. Each Assign copies settings silently and keeps the target's
 * own owner; a caller that wants the result shown has to ask for it. Grid steps pass through the
 * drawing scale and display unit on their way in and out.
 */
#include "editor/surface_settings.h"

#include "foundation/units.h"

#include <algorithm>

// ---------------------------------------------------------------- selection colours

void TKVNSelColors::Assign(const TKVNSelColors& aSource)
{
  ISurfaceSettingsOwner* owner = fOwner;
  *this = aSource;
  fOwner = owner;
}

void TKVNSelColors::SetLinkPoint(TAlphaColor aValue)
{
  // An equal value returns early, which spares the owner a needless notification.
  if (aValue == fLinkPoint) return;
  fLinkPoint = aValue;
  if (fOwner) fOwner->LinkPointColorChanged();
}

// ---------------------------------------------------------------- rulers

void TKVNRulers::Assign(const TKVNRulers& aSource)
{
  ISurfaceSettingsOwner* owner = fOwner;
  // The held align mark belongs to the pointer's current drag, not to the settings, so it survives
  // the whole-object copy.
  const int dragging = DraggingAlign;
  *this = aSource;
  fOwner = owner;
  DraggingAlign = dragging;
}

void TKVNRulers::Changed(bool aRelayout)
{
  if (fOwner) fOwner->RulersChanged(aRelayout);
}

void TKVNRulers::SetFont(const QString& aFamily, int aSize, bool aBold, bool aItalic)
{
  fFontFamily = aFamily;
  // A size of 0 or less becomes 1, as a font needs a positive size. There is no equality check
  // here, so every call notifies the owner.
  fFontSize = std::max(1, aSize);
  fFontBold = aBold;
  fFontItalic = aItalic;
  Changed(false);
}

// Relayout is passed on to the owner: of the setters made here, only Visible asks for new layout
// metrics, the others just report a change.
#define KVN_RULER_SETTER(Name, Type, Field, Relayout) \
  void TKVNRulers::Set##Name(Type aValue)             \
  {                                                   \
    if (aValue == Field) return;                      \
    Field = aValue;                                   \
    Changed(Relayout);                                \
  }

KVN_RULER_SETTER(Color, TAlphaColor, fColor, false)
KVN_RULER_SETTER(ToColor, TAlphaColor, fToColor, false)
KVN_RULER_SETTER(SizeColor, TAlphaColor, fSizeColor, false)
KVN_RULER_SETTER(TickColor, TAlphaColor, fTickColor, false)
KVN_RULER_SETTER(ShowSize, bool, fShowSize, false)
KVN_RULER_SETTER(ShowAlign, bool, fShowAlign, false)
KVN_RULER_SETTER(Style, TZORRulerStyle, fStyle, false)
KVN_RULER_SETTER(Visible, TZORShowRulers, fVisible, true)
#undef KVN_RULER_SETTER

void TKVNRulers::SetSize(int aValue)
{
  if (aValue == fSize) return;
  fSize = surface::ClampRulerSize(aValue);
  Changed(true);
}

// ---------------------------------------------------------------- grid

void TKVNEditorGrid::Assign(const TKVNEditorGrid& aSource)
{
  // Copied field by field, which leaves fOwner alone; a new setting has to be added here by hand.
  StepColor = aSource.StepColor;
  UnitsColor = aSource.UnitsColor;
  fIncX = aSource.fIncX;
  fIncY = aSource.fIncY;
  fStyle = aSource.fStyle;
}

std::int64_t TKVNEditorGrid::Scale() const
{
  return surface::EffectiveScale(fOwner ? fOwner->DrawScale() : 1);
}

TZORUnits TKVNEditorGrid::Units() const { return fOwner ? fOwner->DisplayUnits() : TZORUnits::unMM; }

float TKVNEditorGrid::IncX()
{
  // The clamped step is written back before GridStepX reads it, so reading can change the stored
  // step after the scale has changed.
  fIncX = surface::ClampGridStep(fIncX, Scale());
  return BaseToUnits(Units(), GridStepX());
}

float TKVNEditorGrid::IncY()
{
  fIncY = surface::ClampGridStep(fIncY, Scale());
  return BaseToUnits(Units(), GridStepY());
}

void TKVNEditorGrid::SetIncX(float aValue)
{
  // Model length becomes paper length before clamping: 500 mm at scale 50 is 500000 micrometres,
  // stored as 10000.
  fIncX = surface::ClampGridStep(UnitsToBase(Units(), aValue) / Scale(), Scale());
}

void TKVNEditorGrid::SetIncY(float aValue)
{
  fIncY = surface::ClampGridStep(UnitsToBase(Units(), aValue) / Scale(), Scale());
}

float TKVNEditorGrid::MinInc() const { return BaseToUnits(Units(), 100 * Scale()); }

float TKVNEditorGrid::MaxInc() const
{
  // The floor of 100 keeps the maximum from dropping below MinInc at large scales: at 20000 the
  // division gives 50, so 100 is used.
  return BaseToUnits(Units(), std::max<std::int64_t>(100, 1000000 / Scale()) * Scale());
}

std::int64_t TKVNEditorGrid::GridStepX() const { return static_cast<std::int64_t>(fIncX) * Scale(); }
std::int64_t TKVNEditorGrid::GridStepY() const { return static_cast<std::int64_t>(fIncY) * Scale(); }

void TKVNEditorGrid::SetStyle(TZORGridDraw aValue)
{
  if (aValue == fStyle) return;
  fStyle = aValue;
  if (fOwner) fOwner->RepaintSurface();
}
