#pragma once
// The colour picker: a colour panel, number boxes for red, green, blue and
// alpha, and eight custom swatches whose colours last for the run of the
// program and are shared by every picker. Callers create it, call Ini, show
// it modally and read SelColor after OK.

#include "foundation/types.h"

#include <QDialog>

#include <array>
#include <functional>

class QPushButton;
class QSpinBox;

// A saturation-brightness square, a hue strip and an alpha strip over one
// ARGB colour. Setting the colour keeps it exactly; dragging in the square
// or a strip makes a new colour and reports it through OnChange, as does
// SetColor.
class TKVNColorPanel : public QWidget {
 public:
  explicit TKVNColorPanel(QWidget* aParent = nullptr);
  TAlphaColor Color() const { return fColor; }
  void SetColor(TAlphaColor aColor);
  std::function<void()> OnChange;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;

 private:
  enum class TPart { None, Square, Hue, Alpha };
  QRect SquareRect() const;
  QRect HueRect() const;
  QRect AlphaRect() const;
  void Pick(const QPoint& aPos);

  TAlphaColor fColor = 0xFFFFFFFF;
  // The hue and saturation are kept apart from the colour, so that a grey or
  // black keeps the hue the user chose.
  float fHue = 0, fSat = 0, fVal = 1;
  TPart fDrag = TPart::None;
};

class TfSelColor : public QDialog {
 public:
  static constexpr int kSwatches = 8;

  explicit TfSelColor(QWidget* aParent = nullptr);

  // aText is not used. The panel takes aColor; the swatches show the saved
  // colours, and the first unused one is where Save writes.
  void Ini(const QString& aText, TAlphaColor aColor);
  // The panel's colour.
  TAlphaColor SelColor() const;

  TKVNColorPanel* ColorPanel() const { return fColorPanel; }
  QSpinBox* Red() const { return fSeRed; }
  QSpinBox* Green() const { return fSeGreen; }
  QSpinBox* Blue() const { return fSeBlue; }
  QSpinBox* Alpha() const { return fSeAlpha; }
  QWidget* Swatch(int aTag) const { return fSwatches[static_cast<std::size_t>(aTag)]; }
  // The tag of the swatch Save writes to, -1 for none.
  int SelectedSwatch() const { return fSelRec; }
  QPushButton* SaveButton() const { return fButSave; }
  QPushButton* OkButton() const { return fButOK; }
  QPushButton* CancelButton() const { return fButCancel; }

  // The saved colours shown by the swatches (0 where none is saved).
  static TAlphaColor SwatchColor(int aTag);
  static bool SwatchUsed(int aTag);
  // Forgets every saved colour (a fresh program run).
  static void ClearSwatches();

 private:
  void PanelChange();
  void BoxChange();
  void SwatchClick(int aTag);
  void SaveClick();
  void SelectSwatch(int aTag);

  bool fAsign = false;
  int fSelRec = -1;
  TKVNColorPanel* fColorPanel = nullptr;
  QWidget* fPreview = nullptr;
  QSpinBox* fSeRed = nullptr;
  QSpinBox* fSeGreen = nullptr;
  QSpinBox* fSeBlue = nullptr;
  QSpinBox* fSeAlpha = nullptr;
  std::array<QWidget*, kSwatches> fSwatches{};
  QPushButton* fButSave = nullptr;
  QPushButton* fButOK = nullptr;
  QPushButton* fButCancel = nullptr;
};
