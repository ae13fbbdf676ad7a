/*
 * Builds the layer manager's widgets and writes the user's edits straight to the document. The
 * list and fSelRow select a layer, Layer() looks it up in the document, ShowLayer fills the boxes
 * from it, and the signal handlers write single properties back. fIntro is up while code fills the
 * widgets, so the handlers that test it do not take this for user input. Layer numbers start at 1
 * and list rows at 0, and both must keep the same order. Ini has to run before the dialog is used,
 * because it supplies the document.
 */
#include "component/layers_dialog.h"

#include "component/dialog_helpers.h"
#include "component/drawing_dialog.h"
#include "component/korvane.h"
#include "component/map_dialog.h"
#include "component/sheet_setup.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "document/layer.h"
#include "foundation/errors.h"
#include "foundation/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using dlg::Dia;
using dlg::Pro;

namespace {

// Indexed like fOptions and the names and texts in the constructor: ShowLayer reads and
// OptionToggled writes through the same index, so a change of order has to be made in all of them.
constexpr TZOLayerOp kOptionOps[6] = {TZOLayerOp::lopVisible,    TZOLayerOp::lopPrint,
                                      TZOLayerOp::lopSelectable, TZOLayerOp::lopExport,
                                      TZOLayerOp::lopPrintBack,  TZOLayerOp::lopExportBack};

QPushButton* Button(const QString& aText, const char* aName)
{
  auto* b = new QPushButton(aText);
  b->setObjectName(QLatin1String(aName));
  return b;
}

}  // namespace

TfLayers::TfLayers(QWidget* aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("fLayers"));
  resize(666, 328);
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  lbLayers = new QListWidget;
  lbLayers->setObjectName(QStringLiteral("lbLayers"));
  left->addWidget(lbLayers);
  auto* buttons = new QHBoxLayout;
  butAdd = Button(Dia("Add"), "butAdd");
  butDelete = Button(Dia("Delete"), "butDelete");
  butUp = Button(QStringLiteral("\u25B2"), "butUp");
  butDown = Button(QStringLiteral("\u25BC"), "butDown");
  for (QPushButton* b : {butAdd, butDelete, butUp, butDown}) buttons->addWidget(b);
  left->addLayout(buttons);
  ckLayerZPos = new QCheckBox(Pro("ZOrderLayer"));
  ckLayerZPos->setObjectName(QStringLiteral("ckLayerZPos"));
  left->addWidget(ckLayerZPos);
  root->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* f = new QFormLayout;
  edName = new QLineEdit;
  edName->setObjectName(QStringLiteral("edName"));
  cbFontName = new QComboBox;
  cbFontName->setObjectName(QStringLiteral("cbFontName"));
  seFontHeight = new QDoubleSpinBox;
  seFontHeight->setObjectName(QStringLiteral("seFontHeight"));
  // The box clamps what it shows: a stored height of 0.05 appears as 0.1, but the layer keeps 0.05
  // until the user edits it, because ShowLayer fills the box with fIntro up.
  seFontHeight->setRange(0.1, 1000);
  seFontHeight->setSingleStep(0.1);
  sePenWidth = new QDoubleSpinBox;
  sePenWidth->setObjectName(QStringLiteral("sePenWidth"));
  sePenWidth->setRange(0.1, 100);
  sePenWidth->setSingleStep(0.1);
  f->addRow(Dia("Layer"), edName);
  f->addRow(Pro("FontName"), cbFontName);
  f->addRow(Pro("FontHeight"), seFontHeight);
  f->addRow(Pro("PenWidth"), sePenWidth);
  const char* swatchNames[3] = {"shBackColor", "shColor", "shFontColor"};
  const QString swatchTexts[3] = {Pro("BackColor"), Pro("Color"), Pro("FontColor")};
  for (int tag = 0; tag < 3; ++tag) {
    fSwatches[tag] = Button(QString(), swatchNames[tag]);
    fSwatches[tag]->setFixedSize(48, 20);
    f->addRow(swatchTexts[tag], fSwatches[tag]);
    // The tag is captured by value, as the loop variable is gone when the click comes.
    // ColourClicked uses it to pick the setter.
    connect(fSwatches[tag], &QPushButton::clicked, this, [this, tag] { ColourClicked(tag); });
  }
  right->addLayout(f);
  auto* opts = new QGridLayout;
  ckActive = new QCheckBox(Pro("Active"));
  ckActive->setObjectName(QStringLiteral("ckActive"));
  opts->addWidget(ckActive, 0, 0);
  const char* optNames[6] = {"ckVisible", "ckPrint", "ckSelect", "ckExport", "ckPrintBack", "ckExportBack"};
  const QString optTexts[6] = {Pro("View"), Pro("Print"), Pro("Select"), Dia("Export"), Dia("PrintBack"),
                               Dia("ExportBack")};
  for (int i = 0; i < 6; ++i) {
    fOptions[i] = new QCheckBox(optTexts[i]);
    fOptions[i]->setObjectName(QLatin1String(optNames[i]));
    // Row 0 belongs to ckActive, so the six options fill rows 1 to 3 in pairs: i = 3 goes to row
    // 2, column 1.
    opts->addWidget(fOptions[i], 1 + i / 2, i % 2);
    connect(fOptions[i], &QCheckBox::toggled, this, [this, i](bool on) { OptionToggled(i, on); });
  }
  right->addLayout(opts);
  auto* back = new QHBoxLayout;
  butBackMap = Button(Dia("BackMap"), "butBackMap");
  butBackMargins = Button(Dia("BackMargins"), "butBackMargins");
  back->addWidget(butBackMap);
  back->addWidget(butBackMargins);
  right->addLayout(back);
  root->addLayout(right);

  // Qt reports row -1 when nothing is current. That makes fSelRow 0, for which Layer() gives
  // nullptr.
  connect(lbLayers, &QListWidget::currentRowChanged, this, [this](int row) {
    if (fIntro) return;
    fSelRow = row + 1;
    ShowLayer();
    UpdateButtons();
  });
  connect(butAdd, &QPushButton::clicked, this, [this] { AddLayer(); });
  connect(butDelete, &QPushButton::clicked, this, [this] { DeleteLayer(); });
  connect(butUp, &QPushButton::clicked, this, [this] { MoveLayer(-1); });
  connect(butDown, &QPushButton::clicked, this, [this] { MoveLayer(1); });
  // clicked comes only from the user, unlike toggled, so the setChecked in Ini does not reach the
  // document.
  connect(ckLayerZPos, &QCheckBox::clicked, this, [this](bool on) {
    if (!fIntro) fLabel->SetLayerZOrder(on);
  });
  connect(edName, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (fIntro || Layer() == nullptr) return;
    Layer()->SetName(t);
    lbLayers->item(fSelRow - 1)->setText(t);
  });
  // currentTextChanged, like valueChanged below, also fires when code sets the value. Without the
  // fIntro test, showing a layer would write to it.
  connect(cbFontName, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (!fIntro && Layer() != nullptr) Layer()->SetFontName(t);
  });
  connect(seFontHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!fIntro && Layer() != nullptr) Layer()->SetFontHeight(static_cast<float>(v));
  });
  connect(sePenWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!fIntro && Layer() != nullptr) Layer()->SetPenWidth(static_cast<float>(v));
  });
  connect(ckActive, &QCheckBox::toggled, this, [this](bool on) {
    // Clearing the box leaves the layer active: some layer always is.
    if (!fIntro && on) fLabel->SetActiveLayer(static_cast<std::int16_t>(fSelRow));
  });
  connect(butBackMap, &QPushButton::clicked, this, [this] { EditBackMap(); });
  connect(butBackMargins, &QPushButton::clicked, this, [this] {
    if (fSelRow > 0) EditBackMargins(fSelRow);
  });
}

// Keeps a pointer to the document, which must therefore outlive the use of the dialog.
void TfLayers::Ini(TKorvaneFMX& aLabel)
{
  fLabel = &aLabel;
  cbFontName->addItems(dlg::FontFamilies(aLabel, this));
  fIntro = true;
  setWindowTitle(QStringLiteral("    ") + Dia("Layers"));
  lbLayers->clear();
  for (std::int32_t i = 1; i <= aLabel.LayersCount(); ++i) lbLayers->addItem(aLabel.GetLayer(i)->Name());
  fSelRow = 1;
  // The row handler returns early while fIntro is up, so the layer and the buttons are refreshed
  // by hand below.
  lbLayers->setCurrentRow(0);
  ShowLayer();
  UpdateButtons();
  ckLayerZPos->setChecked(aLabel.LayerZOrder());
  fIntro = false;
}

// Gives nullptr before Ini and for a row outside 1 to LayersCount(), so callers test the result
// before using it.
TKVNLayer* TfLayers::Layer() const
{
  return fLabel != nullptr && fSelRow >= 1 && fSelRow <= fLabel->LayersCount() ? fLabel->GetLayer(fSelRow)
                                                                               : nullptr;
}

// The colour is kept as a property on the button, where ColourClicked reads it back. The style
// takes the alpha along: 0xFFFF0000 becomes #ffff0000.
void TfLayers::SetSwatch(QPushButton* aSwatch, unsigned aColor)
{
  aSwatch->setProperty("color", aColor);
  aSwatch->setStyleSheet(QStringLiteral("background-color: %1").arg(QColor::fromRgba(aColor).name(QColor::HexArgb)));
}

void TfLayers::ShowLayer()
{
  const TKVNLayer* layer = Layer();
  if (layer == nullptr) return;
  // The old state is restored rather than cleared, because Ini calls this while its own filling is
  // still under way.
  const bool intro = fIntro;
  fIntro = true;
  edName->setText(layer->Name());
  // The match ignores case. A font that is not in the list gives -1 and an empty choice, and the
  // layer keeps its font name.
  cbFontName->setCurrentIndex(cbFontName->findText(layer->FontName(), Qt::MatchFixedString));
  seFontHeight->setValue(layer->FontHeight());
  sePenWidth->setValue(layer->PenWidth());
  SetSwatch(fSwatches[0], layer->BackColor());
  SetSwatch(fSwatches[1], layer->Color());
  SetSwatch(fSwatches[2], layer->FontColor());
  ckActive->setChecked(fLabel->ActiveLayer() == layer);
  for (int i = 0; i < 6; ++i) fOptions[i]->setChecked(layer->Options().Contains(kOptionOps[i]));
  fIntro = intro;
}

// With three layers, row 1 enables none of the three buttons, row 2 only down and delete, row 3
// only up and delete.
void TfLayers::UpdateButtons()
{
  const bool movable = fSelRow > 1;
  butUp->setEnabled(movable && fSelRow != 2);
  butDown->setEnabled(movable && fSelRow != lbLayers->count());
  butDelete->setEnabled(movable);
}

// Takes a 1-based row. The refresh is called directly because Qt sends no signal when the current
// row stays the same, as it can after a deletion.
void TfLayers::Select(int aRow)
{
  const bool intro = fIntro;
  fIntro = true;
  fSelRow = aRow;
  lbLayers->setCurrentRow(aRow - 1);
  fIntro = intro;
  ShowLayer();
  UpdateButtons();
}

void TfLayers::AddLayer()
{
  TKVNLayer* layer = fLabel->AddLayer();
  lbLayers->addItem(layer->Name());
  // Takes the new layer to be the last one, matching the item just appended to the list.
  Select(lbLayers->count());
}

void TfLayers::DeleteLayer()
{
  if (fSelRow <= 1) {
    QString text = TKVNMsg::GetErrorValue(QStringLiteral("DelDefLayer"));
    // If the lookup gives the same text as the second key does, the built-in English sentence is
    // shown instead.
    if (text == TKVNMsg::GetErrorValue(QStringLiteral("\x01"))) text = QStringLiteral("The first layer cannot be deleted.");
    ShowMessage(text);
    return;
  }
  if (!AskYesNo(Dia("DelLayer"))) return;
  if (!fLabel->DeleteLayer(static_cast<std::int16_t>(fSelRow))) return;
  const bool intro = fIntro;
  fIntro = true;
  // takeItem hands the item over to the caller, hence the delete. It can also move the current
  // row, and fIntro keeps that from changing fSelRow before the next line needs it.
  delete lbLayers->takeItem(fSelRow - 1);
  fIntro = intro;
  // Deleting layer 2 of 4 selects the new layer 2; deleting layer 4 of 4 selects layer 3.
  Select(std::min(fSelRow, lbLayers->count()));
}

// aBy is -1 for up and 1 for down. The document exchanges the layers first, and the list follows
// only if that succeeded.
void TfLayers::MoveLayer(int aBy)
{
  const int other = fSelRow + aBy;
  // Moving row 2 up gives other = 1 and is refused, which keeps the base layer first.
  if (fSelRow <= 1 || other <= 1 || other > lbLayers->count()) return;
  if (!fLabel->ExchangeLayers(static_cast<std::int16_t>(fSelRow), static_cast<std::int16_t>(other))) return;
  const QString a = lbLayers->item(fSelRow - 1)->text();
  lbLayers->item(fSelRow - 1)->setText(lbLayers->item(other - 1)->text());
  lbLayers->item(other - 1)->setText(a);
  // The selection follows the moved layer to its new number.
  Select(other);
}

void TfLayers::ColourClicked(int aTag)
{
  TKVNLayer* layer = Layer();
  if (fIntro || layer == nullptr) return;
  // The picker starts from the colour on the swatch. If it is cancelled, both swatch and layer
  // stay unchanged.
  unsigned color = fSwatches[aTag]->property("color").toUInt();
  if (!PickColor(color)) return;
  SetSwatch(fSwatches[aTag], color);
  if (aTag == 0) layer->SetBackColor(color);
  if (aTag == 1) layer->SetColor(color);
  if (aTag == 2) layer->SetFontColor(color);
}

void TfLayers::OptionToggled(int aOption, bool aOn)
{
  TKVNLayer* layer = Layer();
  if (fIntro || layer == nullptr) return;
  // The whole set is read, changed in one place and written back, so options without a box here,
  // such as lopMap, survive.
  TZOLayerOpts opts = layer->Options();
  opts.Set(kOptionOps[aOption], aOn);
  layer->SetOptions(opts);
}

bool TfLayers::AskYesNo(const QString& aText)
{
  return QMessageBox::question(this, windowTitle(), aText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfLayers::ShowMessage(const QString& aText) { QMessageBox::information(this, windowTitle(), aText); }

bool TfLayers::PickColor(unsigned& aColor) { return dlg::PickColor(this, aColor); }

// The margins reach the layer only when the dialog is accepted; a cancel returns false with
// nothing applied.
bool TfLayers::EditBackMargins(std::int32_t aLayer)
{
  TfBackMargins dialog(this);
  dialog.Ini(*fLabel, aLayer);
  if (dialog.exec() != QDialog::Accepted) return false;
  ApplyBackMargins(*fLabel, aLayer, dialog.Values());
  return true;
}

int TfLayers::RunMapDialog(QDialog& aDialog) { return aDialog.exec(); }

// The document's mapping serves as the working copy: the layer's stored map is loaded into it, the
// map dialog runs on the document, and the mapping's values are copied to the layer on OK.
void TfLayers::EditBackMap()
{
  if (fLabel == nullptr) return;
  TKVNLayer* layer = fSelRow >= 1 ? Layer() : fLabel->GetLayer(1);
  if (layer == nullptr) return;
  TKVNMapping& map = *fLabel->Mapping();
  try {
    // Only a layer with lopMap has map values stored by an earlier OK. For others the dialog
    // starts from what the mapping holds.
    if (layer->Options().Contains(TZOLayerOp::lopMap)) {
      map.SetProvider(layer->MapProvider());
      map.SetZoom(layer->MapZoom());
      map.SetLatitude(layer->MapLatitude());
      map.SetLongitude(layer->MapLongitude());
      map.SetShowCenter(layer->ShowMapCenter());
    }
  } catch (const EZORError& e) {
    // A layer whose stored map is out of range opens with the mapping's own.
    ShowMessage(e.Message());
  }
  const auto px = [this](TZORMeasureType aSize) { return PixelsAt96(fLabel->Measure()->GetSize(aSize, false)); };
  TfSelMap dialog(this);
  dialog.Ini(*fLabel, true, px(TZORMeasureType::mtLabelWidth), px(TZORMeasureType::mtLabelHeight));
  if (RunMapDialog(dialog) != QDialog::Accepted) return;
  // This option makes the next opening load the values stored below. The union keeps the layer's
  // other options.
  layer->SetOptions(layer->Options() | TZOLayerOpts{TZOLayerOp::lopMap});
  layer->SetFileImg(map.FileName());
  layer->SetMapProvider(map.Provider());
  layer->SetMapZoom(static_cast<std::int16_t>(map.Zoom()));
  layer->SetMapLatitude(map.Latitude());
  layer->SetMapLongitude(map.Longitude());
  layer->SetShowMapCenter(map.ShowCenter());
  if (dialog.AssignScale()) map.ApplyScale();
}
