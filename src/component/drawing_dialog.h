#pragma once
// The drawing-sheet dialog of a flowchart or drawing document (name,
// title-block texts, paper in millimetres, orientation, drawing scale) and
// the dialog of a layer's background-image margins. Both only read the
// document; the caller writes Values back on confirmation.

#include "component/sheet_setup.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class TKorvaneFMX;

class TfDrawing : public QDialog {
public:
  explicit TfDrawing(QWidget* aParent = nullptr);
  void Ini(TKorvaneFMX& aLabel);
  TKVNDrawingSheetValues Values() const;
  // The drawing-area text shown now (empty on flowcharts).
  QString DrawAreaText() const;

private:
  void UpdateDrawArea();

  TKorvaneFMX* fLabel = nullptr;
  bool fIntro = true;
  QLineEdit *edName, *edTitle, *edAuthor, *edProject, *edPromoter, *edDate;
  QPlainTextEdit* memNote;
  QDoubleSpinBox *sePaperWidth, *sePaperHeight;
  QLabel *labUnitWidth, *labUnitHeight, *labScale, *labDrawArea;
  QSpinBox* seScale;
  QRadioButton *RaBuVer, *RaBuHor;
};

class TfBackMargins : public QDialog {
public:
  explicit TfBackMargins(QWidget* aParent = nullptr);
  // The margins of the layer at the 1-based index.
  void Ini(TKorvaneFMX& aLabel, std::int32_t aIndex);
  TKVNBackMargins Values() const;

private:
  QDoubleSpinBox *seMarginTop, *seMarginLeft, *seMarginBottom, *seMarginRight;
};
