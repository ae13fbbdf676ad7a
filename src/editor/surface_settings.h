#pragma once
// The settings objects the design surface owns: feedback colours, rulers and
// the grid. Each keeps its owner (the surface, through ISurfaceSettingsOwner)
// to learn the drawing scale and display unit and to ask for a repaint or a
// relayout. None of them touches a widget.

#include "editor/surface_core.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>

class ISurfaceSettingsOwner {
public:
  virtual ~ISurfaceSettingsOwner() = default;
  virtual std::int64_t DrawScale() const = 0;
  virtual TZORUnits DisplayUnits() const = 0;
  // With aRelayout the layout metrics are computed again first.
  virtual void RulersChanged(bool aRelayout) = 0;
  virtual void RepaintSurface() = 0;
  virtual void LinkPointColorChanged() = 0;
};

// The feedback colours of the surface.
class TKVNSelColors {
public:
  explicit TKVNSelColors(ISurfaceSettingsOwner* aOwner) : fOwner(aOwner) {}
  // Copies all fifteen colours; the owner stays.
  void Assign(const TKVNSelColors& aSource);

  TAlphaColor Center = 0xFF0000FF;
  TAlphaColor Radio = 0xFF00FF00;
  TAlphaColor SizeColor = 0xFFFF0000;
  TAlphaColor FixColor = 0xFF808080;
  TAlphaColor SelectionRect = 0xFF0000FF;
  TAlphaColor SelectionItem = 0xFFC0C0C0;
  TAlphaColor Draw = 0xFF008080;
  TAlphaColor Point = 0xFFFF0000;
  TAlphaColor Link = 0xFFFFA500;
  TAlphaColor Align = 0xFFF0FFFF;
  TAlphaColor AlignText = 0xFF000000;
  TAlphaColor Bezier = 0xFFDC143C;
  TAlphaColor RefLine = 0xFFE6E6FA;
  TAlphaColor RefPoint = 0xFFDC143C;

  TAlphaColor LinkPoint() const { return fLinkPoint; }
  // Reaches the items' connection points through the draw context.
  void SetLinkPoint(TAlphaColor aValue);

private:
  ISurfaceSettingsOwner* fOwner;
  TAlphaColor fLinkPoint = 0xFFFFF8DC;
};

// The ruler settings. Align positions are thousandths of the display unit.
class TKVNRulers {
public:
  explicit TKVNRulers(ISurfaceSettingsOwner* aOwner) : fOwner(aOwner) {}
  // Copies every setting into the fields; no owner is told, the owner stays.
  void Assign(const TKVNRulers& aSource);

  QString FontFamily() const { return fFontFamily; }
  int FontSize() const { return fFontSize; }
  bool FontBold() const { return fFontBold; }
  bool FontItalic() const { return fFontItalic; }
  void SetFont(const QString& aFamily, int aSize, bool aBold, bool aItalic);

  TAlphaColor FontColor = 0xFF000000;
  TAlphaColor MarkColor = 0xFFFF0000;

  TAlphaColor Color() const { return fColor; }
  void SetColor(TAlphaColor aValue);
  TAlphaColor ToColor() const { return fToColor; }
  void SetToColor(TAlphaColor aValue);
  TAlphaColor SizeColor() const { return fSizeColor; }
  void SetSizeColor(TAlphaColor aValue);
  TAlphaColor TickColor() const { return fTickColor; }
  void SetTickColor(TAlphaColor aValue);
  bool ShowSize() const { return fShowSize; }
  void SetShowSize(bool aValue);
  bool ShowAlign() const { return fShowAlign; }
  void SetShowAlign(bool aValue);
  TZORRulerStyle Style() const { return fStyle; }
  void SetStyle(TZORRulerStyle aValue);
  TZORShowRulers Visible() const { return fVisible; }
  void SetVisible(TZORShowRulers aValue);
  // Thickness at 96 dpi, 18..30.
  int Size() const { return fSize; }
  void SetSize(int aValue);

  std::int64_t AlignLeft = 10000;
  std::int64_t AlignTop = 10000;
  // Which align mark the pointer holds: 0 none, 1 the X mark, 2 the Y mark.
  int DraggingAlign = 0;

private:
  void Changed(bool aRelayout);

  ISurfaceSettingsOwner* fOwner;
  QString fFontFamily = QStringLiteral("Tahoma");
  int fFontSize = 9;
  bool fFontBold = false;
  bool fFontItalic = false;
  TAlphaColor fColor = 0xFFC0C0C0;
  TAlphaColor fToColor = 0xFFFFFFFF;
  TAlphaColor fSizeColor = 0xFF000080;
  TAlphaColor fTickColor = 0xFF000000;
  bool fShowSize = false;
  bool fShowAlign = false;
  TZORRulerStyle fStyle = TZORRulerStyle::rsStyle01;
  TZORShowRulers fVisible{TZORRulerView::rvLeft, TZORRulerView::rvTop};
  int fSize = 18;
};

// The grid of the surface. Steps are stored in paper micrometres, so a new
// drawing scale keeps the paper spacing and changes the model spacing.
class TKVNEditorGrid {
public:
  explicit TKVNEditorGrid(ISurfaceSettingsOwner* aOwner) : fOwner(aOwner) {}
  // Copies colours, steps and style; the owner stays.
  void Assign(const TKVNEditorGrid& aSource);

  TAlphaColor StepColor = 0xFFC0C0C0;
  TAlphaColor UnitsColor = 0xFF808080;

  // In the display unit (model units); reading clamps the stored step first.
  float IncX();
  float IncY();
  void SetIncX(float aValue);
  void SetIncY(float aValue);
  float MinInc() const;
  float MaxInc() const;
  // Paper micrometres as stored.
  std::int32_t StoredIncX() const { return fIncX; }
  std::int32_t StoredIncY() const { return fIncY; }
  // Model steps: the stored step times the drawing scale.
  std::int64_t GridStepX() const;
  std::int64_t GridStepY() const;

  TZORGridDraw Style() const { return fStyle; }
  void SetStyle(TZORGridDraw aValue);

private:
  std::int64_t Scale() const;
  TZORUnits Units() const;

  ISurfaceSettingsOwner* fOwner;
  std::int32_t fIncX = 10000;
  std::int32_t fIncY = 10000;
  TZORGridDraw fStyle = TZORGridDraw::gdNone;
};
