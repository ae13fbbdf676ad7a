#pragma once
// The editor of a drawing's dimension styles: the list of styles, add and
// delete, and for the active style its font, text, heads, colours, pens,
// extension and break lengths, text position and line type, with a sample
// of a dimensioned part drawn in the style. Every change reaches the active
// style at once and each box shows back the value the style keeps; there
// is no OK or Cancel.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TKorvaneFMX;
class TKVNDimStyle;
class TKVNDimSampleView;

class TfDimStls : public QDialog {
public:
  explicit TfDimStls(QWidget* aParent = nullptr);
  void Ini(TKorvaneFMX& aLabel);
  TKVNDimStyle* Style() const;
  QWidget* Sample() const;

protected:
  virtual bool AskYesNo(const QString& aText);
  virtual void ShowMessage(const QString& aText);
  virtual bool AskText(const QString& aCaption, const QString& aPrompt, QString& aText);
  virtual bool PickColor(unsigned& aColor);

private:
  void ShowStyle();
  // Writes through aSet, then shows the style's values again.
  template <class F>
  void Change(F aSet);
  void AddStyle();
  void DeleteStyle();
  void ColourClicked(int aTag);
  void FillHeadIcons();

  TKorvaneFMX* fLabel = nullptr;
  bool fIntro = true;
  QComboBox *cbDimStyles, *cbFontName, *cbLineType, *cbPosText, *cbHeadType;
  QPushButton *seAddStyle, *seDelStyle;
  QDoubleSpinBox *seFontHeight, *seHeadSize, *seExtSize, *seExtGap, *seDimBreak, *seDimPenWidth, *seExtPenWidth;
  QSpinBox* seArrowOpen;
  QCheckBox *ckBold, *ckItalic, *ckUnderline;
  QLineEdit *edPrefix, *edFormat, *edSuffix;
  QPushButton* fSwatches[5];  // font, dimension, extension, fill, head
  TKVNDimSampleView* paintLab;
};
