// Every window path that writes the document, driven in the designer's
// window as a user would: a change made there is unsaved work (the title
// shows the mark and quitting asks), and the same path left without a change
// or cancelled is none. One table: each row opens its path from a document
// just opened from disk, acts in the dialogs that show, and says whether the
// document must now count as changed.

#include "app/inspector.h"
#include "app/main_window.h"
#include "app/memo_dialog.h"
#include "app/poly_text_dialog.h"
#include "app/table_dialog.h"
#include "component/color_picker.h"
#include "component/dim_styles_dialog.h"
#include "component/drawing_dialog.h"
#include "component/json_data_dialog.h"
#include "component/korvane.h"
#include "component/labelling_dialog.h"
#include "component/layers_dialog.h"
#include "component/map_composer.h"
#include "component/map_dialog.h"
#include "component/support/tile_server.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/layer.h"
#include "document/map_services.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "editor/sel_symbol.h"
#include "editor/view_library.h"
#include "foundation/act.h"
#include "foundation/json_utils.h"
#include "items/table/table.h"
#include "items/text/poly_text.h"
#include "render/support/render_test_support.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace windowchanges {

using B = TZORInsTypeBase;

class TQuietWindow : public TFMainFMX {
public:
  QString OpenFile;
  QStringList Messages;
  int AskedToSave = 0;

protected:
  QString AskOpenFile() override { return OpenFile; }
  QString AskSaveFile() override { return {}; }
  void ShowMessage(const QString& aText) override { Messages << aText; }
  int AskSaveChanges() override
  {
    ++AskedToSave;
    return QMessageBox::Discard;
  }
};

template <class W>
W* Find(QWidget* aParent, const char* aName)
{
  W* w = aParent->findChild<W*>(QLatin1String(aName));
  EXPECT_NE(w, nullptr) << aName;
  return w;
}

// One dialog the path shows, in the order they show: what the user does in
// it, closing it included. A step that opens another dialog waits for it to
// close (the next step acts there) and goes on.
struct TStep {
  std::function<bool(QWidget*)> Is;
  std::function<void(QWidget*)> Act;
};

template <class D>
TStep In(std::function<void(D&)> aAct)
{
  return {[](QWidget* w) { return dynamic_cast<D*>(w) != nullptr; },
          [aAct](QWidget* w) { aAct(*dynamic_cast<D*>(w)); }};
}

// Plays the steps on the modal dialogs as they show. Each step acts from a
// call of its own, so that a dialog it opens is answered by the next step;
// a message box that no step expects fails the row and is closed.
class TDialogScript {
public:
  explicit TDialogScript(std::vector<TStep> aSteps) : fSteps(std::move(aSteps))
  {
    QObject::connect(&fPoll, &QTimer::timeout, [this] { Tick(); });
    fPoll.start(10);
  }
  bool Done() const { return fNext == fSteps.size() && !fActing; }

private:
  void Tick()
  {
    QWidget* modal = QApplication::activeModalWidget();
    if (fPending || modal == nullptr || !modal->isVisible()) return;
    if (fNext < fSteps.size() && fSteps[fNext].Is(modal)) {
      const TStep step = fSteps[fNext++];
      fPending = true;
      QTimer::singleShot(0, modal, [this, step, modal] {
        fPending = false;
        ++fActing;
        step.Act(modal);
        --fActing;
      });
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
      box->reject();
    }
  }

  std::vector<TStep> fSteps;
  std::size_t fNext = 0;
  bool fPending = false;
  int fActing = 0;
  QTimer fPoll;
};

// A drawing on disk with something for every path: a second layer without
// a background and a third with a picture, a rectangle, a paragraph, a
// poly-text and a table bound to JSON detail data.
QString DrawingOnDisk(const QString& aFolder)
{
  TKorvaneFMX doc;
  doc.SetImageFolder(aFolder + QStringLiteral("/Images"));
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetPaperSizeMM(120, 90);
  doc.Data()->SetJson(
      QStringLiteral(R"({"orders": [{"id": 7, "name": "bolt", "lines": [{"sku": "A1", "qty": 3}]}]})"));
  doc.Data()->SetDataSel(QStringLiteral("orders"));
  doc.Data()->SetSaveJson(true);
  doc.AddLayer()->SetName(QStringLiteral("Marks"));
  TKVNLayer* picture = doc.AddLayer();
  picture->SetName(QStringLiteral("Picture"));
  picture->SetOptions(picture->Options() | TZOLayerOpts{TZOLayerOp::lopImage});
  picture->SetFileImg(TestDataPath(QStringLiteral("images/two.png")));
  // Its bytes are in the file already, as after its first drawing.
  QFile png(TestDataPath(QStringLiteral("images/two.png")));
  EXPECT_TRUE(png.open(QIODevice::ReadOnly));
  picture->SetImageBytes(png.readAll());
  doc.AddBaseRectangle(10000, 10000, 20000, 10000);
  doc.AddBaseParagraph(40000, 10000, 30000, 20000);
  auto* poly = dynamic_cast<TKVNBasePoly*>(doc.AddBasePolyText(10000, 40000));
  poly->AddElement(QStringLiteral("Lot "), QString());
  auto* table = dynamic_cast<TKVNBaseTable*>(doc.AddBaseTable(10000, 55000, 60000, 20000));
  table->SetDetail(QStringLiteral("lines"));
  table->AddColumn(QStringLiteral("sku"), QStringLiteral("sku"));
  const QString file = aFolder + QStringLiteral("/drawing.eti");
  doc.SaveToFile(file, TZORExt::lfBin);
  return file;
}

// A label on disk that keeps its JSON data in the file, laid out over
// several lines as the samples keep theirs.
QString LabelOnDisk(const QString& aFolder)
{
  TKorvaneFMX doc;
  doc.Data()->SetSaveJson(true);
  doc.Data()->SetJson(QStringLiteral("{\r\n  \"orders\": [\r\n    { \"id\": 7 }\r\n  ]\r\n}"));
  doc.AddBaseRectangle(10000, 10000, 20000, 10000);
  const QString file = aFolder + QStringLiteral("/label.eti");
  doc.SaveToFile(file, TZORExt::lfBin);
  return file;
}

TKVNBaseItem* FirstOfType(TKorvaneFMX& aDoc, TZORItemType aType)
{
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (aDoc.GetItem(i)->ItemType() == aType) return aDoc.GetItem(i);
  return nullptr;
}

void ClickField(TKVNInspector& aInspector, B aRow, int aField)
{
  const int row = TJSONUtils::PosProp(aInspector.Rows(), 1, static_cast<int>(aRow));
  ASSERT_GE(row, 0);
  QTest::mouseClick(&aInspector, Qt::LeftButton, {}, aInspector.ValueRect(row, aField).center().toPoint());
}

void ClickLabel(TKVNEditor& aEditor, std::int64_t x, std::int64_t y)
{
  TKVNBackEditor* canvas = aEditor.BackEditor();
  const QPoint p(canvas->BaseToScreenX(x), canvas->BaseToScreenY(y));
  QTest::mouseMove(canvas, p);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, p);
}

// A path: what it starts from (the drawing on disk, or the label), the item it works on, how it is opened, and the dialogs it shows.
struct TPath {
  std::string Name;
  bool Changed;
  std::vector<TStep> Steps;
  std::function<void(TQuietWindow&)> Open;
  std::optional<TZORItemType> Selected = std::nullopt;
  bool Label = false;  // the label rather than the drawing
};

void Close(QDialog& d) { d.reject(); }
void Ok(QDialog& d) { Find<QPushButton>(&d, "butOK")->click(); }
void Cancel(QDialog& d) { Find<QPushButton>(&d, "butCancel")->click(); }

// The map dialog asks the tile server for its picture; OK once it is there.
void RequestMap(TfSelMap& d)
{
  auto* ok = Find<QPushButton>(&d, "butOK");
  Find<QPushButton>(&d, "butGetMap")->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 20000));
}

// The three rows of a dialog D that writes back on OK: a change confirmed
// is unsaved work; OK alone and a change cancelled are none. aBefore are the
// steps in the dialogs that open D.
template <class D>
void AddConfirmed(std::vector<TPath>& aPaths, const TPath& aPath, std::vector<TStep> aBefore,
                  std::function<void(D&)> aChange, std::function<void(D&)> aOk = Ok,
                  std::function<void(D&)> aCancel = Cancel)
{
  const auto row = [&](const char* aWhat, bool aChanged, std::function<void(D&)> aAct) {
    TPath path = aPath;
    path.Name += aWhat;
    path.Changed = aChanged;
    path.Steps = aBefore;
    path.Steps.push_back(In<D>(aAct));
    aPaths.push_back(path);
  };
  row(": a change, OK", true, [aChange, aOk](D& d) {
    aChange(d);
    aOk(d);
  });
  row(": OK", false, aOk);
  row(": a change, cancelled", false, [aChange, aCancel](D& d) {
    aChange(d);
    aCancel(d);
  });
}

std::vector<TPath> Paths()
{
  const auto command = [](const char* aName) {
    return [name = QString::fromLatin1(aName)](TQuietWindow& w) { w.Command(name)->trigger(); };
  };
  const auto layers = command("ButLayers");
  const auto styles = command("MenuDimStyles");
  const auto sheet = command("ButProp");
  const auto editItem = command("ActEditItem");
  // The layers dialog on layer aRow (1: no background, 2: a picture), with
  // aButton clicked there.
  const auto onLayer = [](int aRow, const char* aButton) {
    return In<TfLayers>([aRow, aButton](TfLayers& d) {
      Find<QListWidget>(&d, "lbLayers")->setCurrentRow(aRow);
      Find<QPushButton>(&d, aButton)->click();
      Close(d);
    });
  };
  const auto topMargin = [](TfBackMargins& d) { Find<QDoubleSpinBox>(&d, "seMarginTop")->setValue(5); };
  const auto otherRed = [](TfSelColor& d) { d.Red()->setValue((d.Red()->value() + 0x40) % 256); };
  const auto symbols = [](TQuietWindow& w) {
    w.Command(QStringLiteral("ButSymbol"))->trigger();
    ClickLabel(*w.Editor(), 60000, 60000);
  };
  const auto pickSymbol = [](TfSelSymbol& d) {
    ASSERT_GT(d.tvCategory->topLevelItemCount(), 0);
    d.tvCategory->setCurrentItem(d.tvCategory->topLevelItem(0)->child(0));
    TKVNViewLibrary* view = d.ZORViewLibrary;
    int x = 0, y = 0;
    symlib::CellOrigin(view->Params(), view->Layout(), 1, x, y);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x + 40, y + 40));
    d.butOK->click();
  };
  // A field of the inspector opened, its text selected and aText typed.
  const auto typedIn = [](B aRow, const char* aText) {
    return [aRow, text = QString::fromLatin1(aText)](TQuietWindow& w) {
      TKVNInspector& in = *w.Inspector();
      ClickField(in, aRow, 1);
      ASSERT_TRUE(in.Editing());
      QTest::mouseDClick(&in, Qt::LeftButton, {}, in.EditorRect().center());
      QTest::keyClicks(&in, text);
    };
  };
  const auto widthTyped = typedIn(B::iyWidthHeight, "25");
  // The identifier keeps no undo step: its typing marks the document itself.
  const auto idTyped = typedIn(B::iyID, "Box");

  std::vector<TPath> paths = {
      // The layers dialog applies every change at once.
      {"layers: rename a layer and untick Print", true,
       {In<TfLayers>([](TfLayers& d) {
         QTest::keyClicks(Find<QLineEdit>(&d, "edName"), QStringLiteral("2"));
         Find<QCheckBox>(&d, "ckPrint")->click();
         Close(d);
       })},
       layers},
      {"layers: opened and closed", false, {In<TfLayers>(Close)}, layers},
      // An option unticked and ticked again, in one session or in two, leaves
      // the layer as the file has it.
      {"layers: Print unticked and ticked again", false,
       {In<TfLayers>([](TfLayers& d) {
         Find<QCheckBox>(&d, "ckPrint")->click();
         Find<QCheckBox>(&d, "ckPrint")->click();
         Close(d);
       })},
       layers},
      {"layers: Print unticked, ticked again in a second session", false,
       {In<TfLayers>([](TfLayers& d) {
          Find<QCheckBox>(&d, "ckPrint")->click();
          Close(d);
        }),
        In<TfLayers>([](TfLayers& d) {
          Find<QCheckBox>(&d, "ckPrint")->click();
          Close(d);
        })},
       [layers](TQuietWindow& w) {
         layers(w);
         EXPECT_TRUE(w.IsDocumentModified()) << "unticked";
         layers(w);
       }},
      {"layers: another layer looked at", false,
       {In<TfLayers>([](TfLayers& d) {
         Find<QListWidget>(&d, "lbLayers")->setCurrentRow(1);
         Close(d);
       })},
       layers},
      // So does the dimension-styles dialog.
      {"dimension styles: a suffix and bold", true,
       {In<TfDimStls>([](TfDimStls& d) {
         QTest::keyClicks(Find<QLineEdit>(&d, "edSuffix"), QStringLiteral(" mm"));
         Find<QCheckBox>(&d, "ckBold")->click();
         Close(d);
       })},
       styles},
      {"dimension styles: opened and closed", false, {In<TfDimStls>(Close)}, styles},
      // The margins of a layer without a background: its file keeps none.
      {"back margins: a margin, OK, on a layer without a picture", false,
       {onLayer(1, "butBackMargins"), In<TfBackMargins>([topMargin](TfBackMargins& d) {
          topMargin(d);
          Ok(d);
        })},
       layers},
      // The map dialog: the composed map becomes the layer's background on
      // OK; a map requested and cancelled leaves the document alone.
      {"map: requested, OK", true,
       {onLayer(1, "butBackMap"), In<TfSelMap>([](TfSelMap& d) {
          RequestMap(d);
          Ok(d);
        })},
       layers},
      {"map: requested, cancelled", false,
       {onLayer(1, "butBackMap"), In<TfSelMap>([](TfSelMap& d) {
          RequestMap(d);
          Cancel(d);
        })},
       layers},
      // The symbol choice: a symbol chosen is placed with the next click.
      {"symbol choice: chosen and placed", true, {In<TfSelSymbol>(pickSymbol)}, symbols},
      {"symbol choice: cancelled", false, {In<TfSelSymbol>([](TfSelSymbol& d) { d.reject(); })}, symbols},
      // The paint order is saved with the items; the rectangle lies at the
      // bottom.
      {"arrange: the rectangle brought to the front", true, {}, command("ButBringToFront"),
       TZORItemType::itRectangle},
      {"arrange: the rectangle at the back sent to the back", false, {}, command("ButSendToBack"),
       TZORItemType::itRectangle},
      // A field of the inspector: typed and closed with Enter or Esc, or
      // opened and closed with Esc.
      {"inspector: a width typed, Enter", true, {},
       [widthTyped](TQuietWindow& w) {
         widthTyped(w);
         QTest::keyClick(w.Inspector(), Qt::Key_Return);
       },
       TZORItemType::itRectangle},
      // Undo gives back the document as the file has it; Redo the change.
      {"inspector: a width typed, Enter, Undo", false, {},
       [widthTyped](TQuietWindow& w) {
         widthTyped(w);
         QTest::keyClick(w.Inspector(), Qt::Key_Return);
         w.Command(QStringLiteral("ButUndo"))->trigger();
       },
       TZORItemType::itRectangle},
      {"inspector: a width typed, Enter, Undo, Redo", true, {},
       [widthTyped](TQuietWindow& w) {
         widthTyped(w);
         QTest::keyClick(w.Inspector(), Qt::Key_Return);
         w.Command(QStringLiteral("ButUndo"))->trigger();
         w.Command(QStringLiteral("ButRedo"))->trigger();
       },
       TZORItemType::itRectangle},
      {"inspector: a width typed, Esc", false, {},
       [widthTyped](TQuietWindow& w) {
         widthTyped(w);
         EXPECT_TRUE(w.IsDocumentModified()) << "the item follows the typing";
         QTest::keyClick(w.Inspector(), Qt::Key_Escape);
       },
       TZORItemType::itRectangle},
      {"inspector: an identifier typed, Esc", false, {},
       [idTyped](TQuietWindow& w) {
         idTyped(w);
         EXPECT_TRUE(w.IsDocumentModified()) << "the item follows the typing";
         QTest::keyClick(w.Inspector(), Qt::Key_Escape);
       },
       TZORItemType::itRectangle},
      {"inspector: Esc in a field", false, {},
       [](TQuietWindow& w) {
         TKVNInspector& in = *w.Inspector();
         ClickField(in, B::iyWidthHeight, 1);
         ASSERT_TRUE(in.Editing());
         QTest::keyClick(&in, Qt::Key_Escape);
         EXPECT_FALSE(in.Editing());
       },
       TZORItemType::itRectangle},
  };
  // The dialogs that write back on OK: the margins of a layer with a
  // picture, the drawing sheet, the inspector's colour picker, the item
  // editors and the label sheet's JSON data.
  AddConfirmed<TfBackMargins>(paths, {"back margins", {}, {}, layers}, {onLayer(2, "butBackMargins")}, topMargin);
  AddConfirmed<TfDrawing>(paths, {"drawing sheet", {}, {}, sheet}, {},
                          [](TfDrawing& d) { Find<QLineEdit>(&d, "edTitle")->setText(QStringLiteral("Bracket")); });
  AddConfirmed<TfSelColor>(
      paths, {"colour picker", {}, {}, [](TQuietWindow& w) { ClickField(*w.Inspector(), B::iyBack, 1); },
              TZORItemType::itRectangle},
      {}, otherRed);
  AddConfirmed<TfMem>(paths, {"paragraph", {}, {}, editItem, TZORItemType::itPara}, {},
                      [](TfMem& d) { d.MemText()->setPlainText(QStringLiteral("Two\nlines")); });
  AddConfirmed<TfEdPoly>(
      paths, {"poly-text", {}, {}, editItem, TZORItemType::itPolyText}, {},
      [](TfEdPoly& d) { d.TextEdit()->setText(QStringLiteral("Batch ")); },
      [](TfEdPoly& d) { d.OkButton()->click(); }, [](TfEdPoly& d) { d.CancelButton()->click(); });
  AddConfirmed<TfEdTable>(paths, {"table", {}, {}, editItem, TZORItemType::itTable}, {},
                          [](TfEdTable& d) { Find<QCheckBox>(&d, "ckHeadFill")->click(); });
  AddConfirmed<TfJsonData>(paths, {"JSON data", {}, {}, sheet, std::nullopt, true},
                           {In<TfLabelling>([](TfLabelling& d) {
                             Find<QPushButton>(&d, "butJson")->click();
                             Ok(d);
                           })},
                           [](TfJsonData& d) { d.Memo()->setPlainText(QStringLiteral(R"({"boxes": [{"n": 1}]})")); });
  // The same data laid out otherwise are no change.
  paths.push_back({"JSON data: the same data in one line, OK",
                   false,
                   {In<TfLabelling>([](TfLabelling& d) {
                      Find<QPushButton>(&d, "butJson")->click();
                      Ok(d);
                    }),
                    In<TfJsonData>([](TfJsonData& d) {
                      d.Memo()->setPlainText(QStringLiteral(R"({"orders":[{"id":7}]})"));
                      Ok(d);
                    })},
                   sheet,
                   std::nullopt,
                   true});
  return paths;
}

class WindowChangesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    ASSERT_TRUE(fData.isValid());
    ASSERT_TRUE(fTiles.Running()) << "no loopback port for the tile server";
    QDir().mkpath(fData.path() + QStringLiteral("/Files"));
    QDir().mkpath(fData.path() + QStringLiteral("/Lybrary"));
    ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("Lybrary/Symbols.lyp")),
                            fData.path() + QStringLiteral("/Lybrary/Symbols.lyp")));
    qputenv("OSTRELLE_DATA", fData.path().toUtf8());
    TKVNMapServices hosts;
    hosts.OpenStreetMap = fTiles.Base(QStringLiteral("plain"));
    TKVNMapServices::SetCurrent(hosts);
    fCache = kvnmap::TileCacheFolder();
    kvnmap::SetTileCacheFolder(QString());
  }
  void TearDown() override
  {
    TKVNMapServices::SetCurrent(TKVNMapServices());
    kvnmap::SetTileCacheFolder(fCache);
    qunsetenv("OSTRELLE_DATA");
    TAct::Reset();
  }

  QTemporaryDir fData;
  TTileServer fTiles;
  QString fCache;
};

}  // namespace windowchanges

using windowchanges::WindowChangesTest;

TEST_F(WindowChangesTest, AChangeIsUnsavedWorkAndNoChangeIsNone)
{
  using namespace windowchanges;
  const QString drawing = DrawingOnDisk(fData.path());
  const QString label = LabelOnDisk(fData.path());
  for (const TPath& path : Paths()) {
    SCOPED_TRACE(path.Name);
    TAct::Reset();
    TQuietWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.OpenFile = path.Label ? label : drawing;
    w.OpenDocument();
    ASSERT_EQ(w.Label().EditorMode(), path.Label ? TZOREditorMode::emLabelling : TZOREditorMode::emDrawing);
    if (path.Selected) {
      TKVNBaseItem* item = FirstOfType(w.Label(), *path.Selected);
      ASSERT_NE(item, nullptr);
      w.Label().SelectItem(item);
    }
    // The commands that follow the document and its selection (Dimension
    // styles, Edit item) are offered as the Edit menu opens.
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
      if (menu->title() == QStringLiteral("&Edit")) emit menu->aboutToShow();
    ASSERT_FALSE(w.IsDocumentModified());
    {
      TDialogScript script(path.Steps);
      path.Open(w);
      EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 30000)) << "a dialog did not show";
    }
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.IsDocumentModified(), path.Changed);
    EXPECT_EQ(w.isWindowModified(), path.Changed);
    if (!path.Changed) {
      // Not only the window's view: the document itself holds no mark.
      EXPECT_FALSE(w.Label().Modified());
      EXPECT_FALSE(w.Label().States().Contains(TKorvaneState::lsModified));
    }
    w.Command(QStringLiteral("ActQuit"))->trigger();
    EXPECT_EQ(w.AskedToSave, path.Changed ? 1 : 0) << "quitting asks about unsaved work";
    EXPECT_FALSE(w.isVisible());
  }
}
