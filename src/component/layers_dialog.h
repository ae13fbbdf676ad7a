#pragma once
// The layer manager of a document: the list of layers and, for the selected
// one, its name, font, pen, colours, options, whether it is active and its
// background-image margins; layers are added, deleted and moved. Every
// change reaches the document at once; the dialog has no OK or Cancel.
// Layer 1, the document's base layer, can be neither moved, nor deleted,
// nor passed by another layer.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TKorvaneFMX;
class TKVNLayer;

class TfLayers : public QDialog {
public:
  explicit TfLayers(QWidget* aParent = nullptr);
  void Ini(TKorvaneFMX& aLabel);
  // The 1-based number of the selected layer.
  std::int32_t SelRow() const { return fSelRow; }

protected:
  virtual bool AskYesNo(const QString& aText);
  virtual void ShowMessage(const QString& aText);
  virtual bool PickColor(unsigned& aColor);
  // The margins dialog on the layer; true when the user confirmed.
  virtual bool EditBackMargins(std::int32_t aLayer);
  // Shows the map dialog modally.
  virtual int RunMapDialog(QDialog& aDialog);

private:
  TKVNLayer* Layer() const;
  void Select(int aRow);
  void ShowLayer();
  void UpdateButtons();
  void AddLayer();
  void DeleteLayer();
  void MoveLayer(int aBy);
  void ColourClicked(int aTag);
  void OptionToggled(int aOption, bool aOn);
  void SetSwatch(QPushButton* aSwatch, unsigned aColor);
  void EditBackMap();

  TKorvaneFMX* fLabel = nullptr;
  bool fIntro = true;
  std::int32_t fSelRow = 0;
  QListWidget* lbLayers;
  QPushButton *butAdd, *butDelete, *butUp, *butDown, *butBackMap, *butBackMargins;
  QCheckBox *ckLayerZPos, *ckActive;
  QLineEdit* edName;
  QComboBox* cbFontName;
  QDoubleSpinBox *seFontHeight, *sePenWidth;
  QPushButton* fSwatches[3];  // back colour, colour, font colour
  QCheckBox* fOptions[6];     // visible, print, select, export, print back, export back
};
