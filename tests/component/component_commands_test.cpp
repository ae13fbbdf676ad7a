// The component's commands: images from a picked file, symbol definitions
// typed as JSON, and the dialog commands that do nothing in the wrong
// editor mode.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/base_lib_symbol.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

class TScriptedLabel : public TKorvaneFMX {
public:
  QString ImageFile;
  bool JsonOk = true;
  std::function<QString(const QString&)> Json;  // the text the user leaves, from the one shown
  QStringList Messages;
  int Modal = 0;

protected:
  int RunModal(QDialog&) override
  {
    ++Modal;
    return QDialog::Rejected;
  }
  QString AskImageFile() override { return ImageFile; }
  bool EditJson(QString& aText) override
  {
    if (!JsonOk) return false;
    if (Json) aText = Json(aText);
    return true;
  }
  void ShowMessage(const QString& aText) override { Messages << aText; }
};

}  // namespace

TEST(ComponentCommands, ImageFromAPickedFileOrNothingWhenCancelled)
{
  TScriptedLabel doc;
  doc.SetImageFolder(QFileInfo(TempPath(QStringLiteral("x"))).absolutePath());
  EXPECT_EQ(doc.AddBaseImage(0, 0, 20000, 10000, false, QString()), nullptr);
  EXPECT_EQ(doc.ItemsCount(), 0);
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  doc.ImageFile = TempPath(QStringLiteral("command-picture.png"));
  ASSERT_TRUE(picture.save(doc.ImageFile));
  TKVNBaseItem* item = doc.AddBaseImage(1000, 2000, 20000, 10000, false, QString());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ItemType(), TZORItemType::itImage);
  // A map asks the map dialog; cancelled, nothing is made.
  EXPECT_EQ(doc.AddBaseImage(0, 0, 50000, 30000, true, QString()), nullptr);
  EXPECT_EQ(doc.ItemsCount(), 1);
}

TEST(ComponentCommands, SymbolDefinitionFromTheTemplate)
{
  // The template, parsed by nlohmann/json: members in order, a fresh GUID
  // in the RFC 4122 text form with braces.
  const TJSONValue t = TJSONValue::parse(TKorvaneFMX::SymbolDefTemplate().toStdString());
  std::vector<std::string> keys;
  for (const auto& [k, v] : t.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"Version", "Name", "Category", "ID", "Units", "InsertX", "InsertY", "Def"}));
  EXPECT_EQ(t["Version"], 1);
  EXPECT_EQ(t["Units"], "mm");
  EXPECT_TRUE(t["Def"].is_array() && t["Def"].empty());
  const QRegularExpression guid(
      QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[1-5][0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$"),
      QRegularExpression::CaseInsensitiveOption);
  EXPECT_TRUE(guid.match(QString::fromStdString(t["ID"].get<std::string>())).hasMatch());
  EXPECT_NE(TKorvaneFMX::SymbolDefTemplate(), TKorvaneFMX::SymbolDefTemplate());

  TScriptedLabel doc;
  doc.JsonOk = false;
  EXPECT_FALSE(doc.AddSymbolDef());
  EXPECT_EQ(doc.SymbolCount(), 0);

  // A named definition is added once; the same GUID again is not.
  QString kept;
  doc.JsonOk = true;
  doc.Json = [&](const QString& aShown) {
    TJSONValue def = TJSONValue::parse(aShown.toStdString());
    def["Name"] = "Arrow";
    kept = QString::fromStdString(def.dump());
    return kept;
  };
  ASSERT_TRUE(doc.AddSymbolDef()) << doc.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(doc.SymbolCount(), 1);
  doc.Json = [&](const QString&) { return kept; };
  EXPECT_FALSE(doc.AddSymbolDef());
  EXPECT_EQ(doc.SymbolCount(), 1);

  // A definition the class refuses is shown and not added.
  doc.Json = [](const QString&) {
    return QStringLiteral(R"({"Version":1,"Category":"","ID":"{0}","Units":"mm","InsertX":0,"InsertY":0,"Def":[]})");
  };
  EXPECT_FALSE(doc.AddSymbolDef());
  EXPECT_EQ(doc.SymbolCount(), 1);
  EXPECT_EQ(doc.Messages, QStringList{QStringLiteral("Name property not defined")});
}

TEST(ComponentCommands, DialogsOnlyInTheirEditorModes)
{
  TScriptedLabel doc;
  for (TZOREditorMode mode : {TZOREditorMode::emLabelling, TZOREditorMode::emFlowChart}) {
    doc.SetEditorMode(mode);
    doc.EditDimStyles();
  }
  EXPECT_EQ(doc.Modal, 0);
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.EditDimStyles();
  EXPECT_EQ(doc.Modal, 1);
  doc.SetEditorMode(TZOREditorMode::emInteractive);
  doc.EditProperties();
  EXPECT_EQ(doc.Modal, 1);
  doc.EditLayers();
  doc.Preview();
  EXPECT_EQ(doc.Modal, 3);
}
