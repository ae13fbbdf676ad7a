// The component's commands: symbol-definition insertion, the image file
// dialog, and the document's dialogs.

#include "component/korvane.h"

#include "component/dialog_helpers.h"
#include "component/dim_styles_dialog.h"
#include "component/drawing_dialog.h"
#include "component/labelling_dialog.h"
#include "component/layers_dialog.h"
#include "component/map_dialog.h"
#include "component/preview_form.h"
#include "component/sheet_setup.h"
#include "document/mapping.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/text/lib_symbol.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

// Runs the component's modal dialogs and carries their outcome into the document. A dialog is
// built on the stack, filled from the document by Ini and shown through RunModal; the property
// sheets write their values back only on Accepted. A new symbol instead passes as JSON text from
// template to editor to parser, and joins the document only after both parsing steps succeed.
QString TKorvaneFMX::SymbolDefTemplate()
{
  TJSONValue def = TJSONValue::object();
  def["Version"] = 1;
  def["Name"] = "";
  def["Category"] = "";
  def["ID"] = TKVNLibSymbol::NewGuid().toStdString();
  def["Units"] = "mm";
  def["InsertX"] = 0;
  def["InsertY"] = 0;
  def["Def"] = TJSONValue::array();
  return QString::fromStdString(def.dump());
}

bool TKorvaneFMX::AddSymbolDef()
{
  QString text = SymbolDefTemplate();
  // A refused edit ends here, before anything is parsed and without a message.
  if (!EditJson(text)) return false;
  TJSONValue json;
  if (!TJSONUtils::TryParse(text.toStdString(), json) || !json.is_object()) {
    ShowMessage(QStringLiteral("The symbol definition is not a JSON object."));
    return false;
  }
  auto symbol = std::make_unique<TKVNLibSymbol>();
  QString msg;
  if (!symbol->ParseJson(json, msg)) {
    ShowMessage(msg);
    return false;
  }
  // The address is taken before the move empties symbol. Only this same pointer coming back from
  // AddSymbol counts as success; any other result returns false.
  const TKVNBaseLibSymbol* added = symbol.get();
  return AddSymbol(std::move(symbol)) == added;
}

void TKorvaneFMX::EditProperties()
{
  switch (EditorMode()) {
    case TZOREditorMode::emLabelling: {
      TfLabelling dialog;
      dialog.Ini(*this);
      if (RunModal(dialog) == QDialog::Accepted) ApplyLabelSheet(*this, dialog.Values());
      break;
    }
    case TZOREditorMode::emFlowChart:
    case TZOREditorMode::emDrawing: {
      TfDrawing dialog;
      dialog.Ini(*this);
      if (RunModal(dialog) == QDialog::Accepted) ApplyDrawingSheet(*this, dialog.Values());
      break;
    }
    // This mode has no property sheet, so the command does nothing.
    case TZOREditorMode::emInteractive: break;
  }
}

void TKorvaneFMX::EditLayers()
{
  {
    // The inner block destroys the dialog before Refresh runs, which happens whether the dialog
    // was accepted or cancelled.
    TfLayers dialog;
    dialog.Ini(*this);
    RunModal(dialog);
  }
  Refresh();
}

void TKorvaneFMX::RunDimStylesDialog()
{
  TfDimStls dialog;
  dialog.Ini(*this);
  RunModal(dialog);
}

void TKorvaneFMX::Preview()
{
  TfPreview form;
  form.Ini(*this);
  RunModal(form);
}

// Blocks until the dialog closes, so callers can read a local dialog's values afterwards.
int TKorvaneFMX::RunModal(QDialog& aDialog) { return aDialog.exec(); }

bool TKorvaneFMX::EditJson(QString& aText) { return dlg::EditJson(nullptr, aText); }

QString TKorvaneFMX::AskImageFile()
{
  return QFileDialog::getOpenFileName(nullptr, QString(), OpenImgFolder(), dlg::ImageFileFilter());
}

QString TKorvaneFMX::AskMapFile(std::int32_t aWidth, std::int32_t aHeight)
{
  TfSelMap dialog(QApplication::activeWindow());
  dialog.Ini(*this, false, aWidth, aHeight);
  // The name is read from the document's mapping, not from the dialog; anything but Accepted gives
  // an empty string.
  return RunModal(dialog) == QDialog::Accepted ? Mapping()->FileName() : QString();
}

void TKorvaneFMX::ShowMessage(const QString& aText) { QMessageBox::information(nullptr, QString(), aText); }
