#pragma once
// The editor settings dialog of the design surface: grid style, colours and
// steps, keyboard move steps, rulers, reference and align lines, ortho lines,
// pick tolerance, snapping, and the document's start and end terminators.
// Ini fills it from a surface and its document; the caller reads the
// controls after OK (Apply writes them back). The settings last as long as
// the program runs.

#include "foundation/types.h"

#include <QDialog>
#include <QFrame>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;
class TKVNBaseEditor;
class TKVNBaseLabel;
enum class TZORGridDraw : std::uint8_t;

// The system colour dialog seeded with aColor; false when cancelled.
bool ChooseColorWithDialog(QWidget* aParent, TAlphaColor& aColor);

// A colour swatch with a hand cursor: a press asks for a new colour, seeded
// with the swatch's; a cancelled choice leaves it.
class TColorSwatch : public QFrame {
  Q_OBJECT
public:
  using TChooser = std::function<bool(QWidget* aParent, TAlphaColor& aColor)>;
  explicit TColorSwatch(QWidget* aParent);
  TAlphaColor Color() const { return fColor; }
  void SetColor(TAlphaColor aValue);
  void SetChooser(TChooser aChooser) { fChooser = std::move(aChooser); }

protected:
  void mousePressEvent(class QMouseEvent* aEvent) override;

private:
  TAlphaColor fColor = 0xFF000000;
  TChooser fChooser;
};

class TfSettings : public QDialog {
  Q_OBJECT
public:
  explicit TfSettings(QWidget* aParent = nullptr);

  // Texts, then every control from the surface and the document.
  void Ini(TKVNBaseLabel& aLabel, TKVNBaseEditor& aEditor);
  // The grid style of the checked radio button (gdNone when none is).
  TZORGridDraw GridStyle() const;
  // Writes the controls back into the surface and the document (the
  // document's part in one batch).
  void Apply(TKVNBaseLabel& aLabel, TKVNBaseEditor& aEditor) const;
  // Every swatch asks through aChooser (tests answer without a dialog).
  void SetColorChooser(const TColorSwatch::TChooser& aChooser);

  QRadioButton *RB1, *RB2, *RB3;
  TColorSwatch *shpGridColor, *shpUnitColor, *shSizeColor, *shRefLinesColor, *shAlignLinesColor,
      *shAlignTextColor, *shpTermColor, *shpFillTermColor;
  QDoubleSpinBox *seGridX, *seGridY, *seMoveX, *seMoveY, *spinEdTermSize;
  QSpinBox* SEGap;
  QCheckBox *ckShowSizes, *ckShowRefLines, *ckShowAlignLines, *ckOrtoLines;
  // Snap boxes in the order grid, end, middle, centre, tangent,
  // perpendicular, reference symbol, cross, point.
  std::array<QCheckBox*, 9> SnapBoxes{};
  // Ruler boxes: right, left, top, bottom.
  std::array<QCheckBox*, 4> RulerBoxes{};
};
