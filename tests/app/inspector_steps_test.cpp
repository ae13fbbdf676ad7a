// Every inspector row of every item kind, edited as the inspector edits it:
// a row that changes what the file saves marks the document and is exactly
// one undo step (one Undo gives back the saved bytes of before, one Redo the
// bytes of after); a row that changes nothing saved records nothing. The
// same for one edit of several items of a kind in different states, made
// ones and those of the shipped samples. And the
// die notation's editor: a good notation is one step, a bad one is refused
// with the parser's message and leaves the box as it was.

#include "app/inspector.h"

#include "app/app_data.h"
#include "app/memo_dialog.h"
#include "component/korvane.h"
#include "component/support/saved_bytes.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/dataset.h"
#include "document/dim_style.h"
#include "document/item_record_cmd.h"
#include "document/layer.h"
#include "foundation/json_utils.h"
#include "items/barcode/barcode_item.h"
#include "items/geometry/base_nutri.h"
#include "items/geometry/base_package.h"
#include "items/geometry/base_link.h"
#include "items/geometry/base_rank.h"
#include "items/geometry/dimension.h"
#include "items/geometry/image.h"
#include "items/text/base_symbol.h"
#include "items/text/lib_symbol.h"
#include "items/text/paragraph.h"
#include "items/text/poly_text.h"
#include "items/text/text.h"
#include "items/table/table.h"
#include "support/test_data.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using enum TZORItemType;
using J = TJSONUtils;
using P = TZORInsProp;

namespace {

std::string RowKey(const char* aKey, int aField)
{
  return aKey + std::to_string(aField);
}

// A value as the inspector sends it, in its one member.
TJSONValue Sent(const char* aMember, TJSONValue aValue)
{
  TJSONValue v = TJSONValue::object();
  v[aMember] = std::move(aValue);
  return v;
}

// What an item's record leaves to be worked out again, as the item holds it
// (a die's sizes and mirror, an arrow line's shown text).
QByteArray ExactState(TKVNBaseItem& aItem)
{
  TZORWriteBuffer record, exact;
  TKVNRecordCmd::Write(aItem, record, exact);
  return QByteArray(exact.Data(), static_cast<qsizetype>(exact.Size()));
}

// Marked as the window decides it: the document's flag or state, or an
// undo history other than the one it had when the document was clean.
bool Marked(const TKVNBaseLabel& aDoc, std::size_t aCleanUndo, std::size_t aCleanRedo)
{
  return aDoc.Modified() || aDoc.States().Contains(TKorvaneState::lsModified) ||
         aDoc.UndoStack().size() != aCleanUndo || aDoc.RedoStack().size() != aCleanRedo;
}

// A document for one kind: two layers painted in layer order, a second
// dimension style, a symbol definition, two flow boxes a connector can join,
// data fields to bind, and a picture folder of its own. The item under test
// is followed by an item of its layer and one of the second layer, so that
// a change of layer moves it in the paint order.
// The grips the document holds: kind, point, both corners.
std::vector<std::tuple<int, int, float, float, float, float>> Grips(const TKVNBaseLabel& aDoc)
{
  std::vector<std::tuple<int, int, float, float, float, float>> grips;
  for (std::int32_t i = 1; i <= aDoc.SelPointCount(); ++i) {
    const TZOSelectionValue g = aDoc.GetSelPoint(i);
    grips.emplace_back(static_cast<int>(g.SelType), g.Pos, g.X1, g.Y1, g.X2, g.Y2);
  }
  return grips;
}

struct TStepsDoc {
  explicit TStepsDoc(const QString& aFolder)
  {
    doc.SetImageFolder(aFolder);
    doc.AddLayer();
    doc.SetLayerZOrder(true);
    TKVNDimStyle::Create(doc, false);
    auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
    def->Rectangle(0, 0, 10, 6, 0).LinkPoint(0, 3).LinkPoint(10, 3);
    doc.AddSymbol(std::move(def));
    doc.Data()->SetJson(QStringLiteral(R"({"people":[{"name":"Ann","code":5,"pic":"dot.png"}]})"));
    doc.Data()->SetDataSel(QStringLiteral("people"));
    doc.Data()->SetLinkData(true);
    from = doc.AddBaseFlow(0, 60000, 20000, 10000, TZORFlowType::ftProcess);
    to = doc.AddBaseFlow(60000, 60000, 20000, 10000, TZORFlowType::ftProcess);
  }
  // A shipped sample as the designer opens it, aWines linked, its symbols
  // from the data folder aData and its pictures from aPictures (a copy: a
  // new picture goes into the document's folder).
  TStepsDoc(const QString& aData, const QString& aPictures, const QString& aSample, TKVNDataset& aWines)
  {
    doc.SetImageFolder(aPictures);
    doc.SetLibraryFolder(aData + QStringLiteral("/Lybrary"));
    appdata::LinkWines(doc, aWines);
    doc.LoadFromFile(aSample);
  }
  // Made as a tool makes it, then the items after it, then selected alone;
  // the history starts here.
  TKVNBaseItem* Make(const std::function<TKVNBaseItem*(TStepsDoc&)>& aCreate)
  {
    doc.BeginUpdate(true);
    TKVNBaseItem* item = aCreate(*this);
    doc.EndUpdate();
    doc.AddBasePoint(90000, 90000);
    doc.SetActiveLayer(2);
    doc.AddBasePoint(95000, 95000);
    doc.SetActiveLayer(1);
    doc.SetSelection(item, TZORItemState::isSelected);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    return item;
  }
  TKorvaneFMX doc;
  TKVNBaseItem* from = nullptr;
  TKVNBaseItem* to = nullptr;
};

using TCreate = std::function<TKVNBaseItem*(TStepsDoc&)>;

// One item of every kind, made as its tool makes it; a picture item shows
// aPicture.
std::map<TZORItemType, TCreate> KindCreators(const QString& aPicture)
{
  return {
      {itPoint, [](TStepsDoc& s) { return s.doc.AddBasePoint(1000, 1000); }},
      {itLine, [](TStepsDoc& s) { return s.doc.AddBaseLine(0, 0, 10000, 5000); }},
      {itArrowLine, [](TStepsDoc& s) { return s.doc.AddBaseArrowLine(0, 0, 10000, 5000); }},
      {itPolyLine, [](TStepsDoc& s) { return s.doc.AddBasePolyLine({0, 0, 5000, 5000, 10000, 0}); }},
      {itArc, [](TStepsDoc& s) { return s.doc.AddBaseArc(0, 0, 5000, 5000, 10000, 0); }},
      {itRectangle, [](TStepsDoc& s) { return s.doc.AddBaseRectangle(0, 0, 10000, 5000); }},
      {itPolygon, [](TStepsDoc& s) { return s.doc.AddBasePolygon({0, 0, 10000, 0, 5000, 8000}); }},
      {itCircle, [](TStepsDoc& s) { return s.doc.AddBaseCircle(5000, 5000, 3000); }},
      {itEllipse, [](TStepsDoc& s) { return s.doc.AddBaseEllipse(5000, 5000, 4000, 2000); }},
      {itText, [](TStepsDoc& s) { return s.doc.AddBaseText(1000, 1000); }},
      {itPara, [](TStepsDoc& s) { return s.doc.AddBaseParagraph(0, 0, 20000, 10000); }},
      {itBarcode, [](TStepsDoc& s) { return s.doc.AddBaseBarcode(0, 0, "4001234567892", TZORBarType::btEAN13); }},
      {itPDF417, [](TStepsDoc& s) { return s.doc.AddBasePDF417(0, 0, "PDF417"); }},
      {itDataMatrix, [](TStepsDoc& s) { return s.doc.AddBaseDataMatrix(0, 0, "DM-1"); }},
      {itQRCode, [](TStepsDoc& s) { return s.doc.AddBaseQRCode(0, 0, QStringLiteral("QR-1")); }},
      {itImage, [aPicture](TStepsDoc& s) { return s.doc.AddBaseImage(0, 0, 8000, 8000, false, aPicture); }},
      {itFlow, [](TStepsDoc& s) { return s.doc.AddBaseFlow(0, 20000, 20000, 10000, TZORFlowType::ftDecision); }},
      {itLink, [](TStepsDoc& s) { return s.doc.AddLink(s.from->ID(), s.to->ID(), 2, 4, TZOLinkType::ltDirLine); }},
      {itTable, [](TStepsDoc& s) { return s.doc.AddBaseTable(0, 0, 30000, 20000); }},
      {itPolyText, [](TStepsDoc& s) { return s.doc.AddBasePolyText(1000, 1000); }},
      {itRank, [](TStepsDoc& s) { return s.doc.AddBaseRank(0, 0, 30000, 10000); }},
      {itNutriScore, [](TStepsDoc& s) { return s.doc.AddBaseNutriScore(0, 0, 30000, 10000); }},
      {itLevel, [](TStepsDoc& s) { return s.doc.AddBaseLevel(5000, 5000, 3000); }},
      {itSymbol, [](TStepsDoc& s) { return s.doc.AddBaseSymbol(10000, 10000); }},
      {itBezier, [](TStepsDoc& s) { return s.doc.AddBaseBezier({0, 0, 3000, 6000, 7000, 6000, 10000, 0}); }},
      {itDim, [](TStepsDoc& s) { return s.doc.AddBaseDim(0, 0, 20000, 0, 10000, -5000); }},
      {itSector, [](TStepsDoc& s) { return s.doc.AddBaseSector(5000, 5000, 3000, 30, 90); }},
      {itPackage, [](TStepsDoc& s) { return s.doc.AddBasePackage(0, 0, 40000, 30000); }},
      {itRichText, [](TStepsDoc& s) { return s.doc.AddBaseRichText(0, 0, 20000, 10000); }},
  };
}

// A way an item may differ from the one its tool makes: applied to a new
// item of the kind, false where the kind has nothing it changes.
struct TItemState {
  const char* Name;
  std::function<bool(TStepsDoc&, TKVNBaseItem&)> Apply;
};

template <class T>
std::function<bool(TStepsDoc&, TKVNBaseItem&)> Of(std::function<void(TStepsDoc&, T&)> aApply)
{
  return [aApply](TStepsDoc& s, TKVNBaseItem& aItem) {
    auto* t = dynamic_cast<T*>(&aItem);
    if (t) aApply(s, *t);
    return t != nullptr;
  };
}

// The states every kind that has the feature is tried in, then those of
// single kinds: bound or not, turned, on another layer, styled, of another
// size, laid out from more text or other content.
std::vector<TItemState> ItemStates()
{
  return {
      {"turned", Of<IZORAngle>([](TStepsDoc&, IZORAngle& a) { a.SetAngle(TZORAngle::ag90); })},
      {"on the second layer", [](TStepsDoc& s, TKVNBaseItem& i) {
         i.SetLayer(s.doc.GetLayer(2));
         return true;
       }},
      {"bound to a data field", [](TStepsDoc&, TKVNBaseItem& i) {
         auto* d = dynamic_cast<IZORData*>(&i);
         if (d) d->SetData(TZORFillType::ftJson, i.ItemType() == itImage ? "pic" : "name", QString());
         return d != nullptr;
       }},
      {"styled", [](TStepsDoc&, TKVNBaseItem& i) {
         i.SetPenWidth(0.7f);
         i.SetColor(0xFF2040A0);
         if (auto* f = dynamic_cast<IZORFont*>(&i)) {
           f->SetFontName(QStringLiteral("DejaVu Serif"));
           f->SetFontHeight(7);
           f->SetBold(true);
           f->SetItalic(true);
         }
         if (auto* b = dynamic_cast<IZORBack*>(&i)) {
           b->SetBackColor(0xFFE0F0C0);
           b->SetFilled(true);
         }
         if (auto* st = dynamic_cast<IZORStyle*>(&i)) st->SetLineType(TZOLineType::ii22);
         if (auto* p = dynamic_cast<IZORPadding*>(&i)) {
           p->SetPaddingX(1.5f);
           p->SetPaddingY(1);
         }
         if (auto* r = dynamic_cast<IZORRadio*>(&i)) r->SetRadio(1);
         return true;
       }},
      // A round item twice its radius reaches over the label's edges.
      {"larger", [](TStepsDoc&, TKVNBaseItem& i) {
         auto* round = dynamic_cast<IZORRadio*>(&i);
         if (auto* wh = dynamic_cast<IZORWidthHeight*>(&i)) {
           wh->SetWidth(wh->GetWidth() * 2);
           wh->SetHeight(wh->GetHeight() * 1.5f);
         } else if (round && dynamic_cast<IZORCenter*>(&i)) {
           round->SetRadio(round->GetRadio() * 2);
         } else if (i.NumPoints() >= 2) {
           i.SetPointX(i.NumPoints(), i.GetPointX(i.NumPoints()) + 7);
         } else {
           return false;
         }
         return true;
       }},
      {"a longer text", Of<TKVNBaseText>([](TStepsDoc&, TKVNBaseText& t) {
         t.SetText(QStringLiteral("A text longer than one word"));
         t.SetScaleX(1.5f);
       })},
      {"bound, its width limited", Of<TKVNBaseText>([](TStepsDoc&, TKVNBaseText& t) {
         t.SetData(TZORFillType::ftJson, QStringLiteral("name"), QStringLiteral("0.00"));
         t.SetDispWidth(t.MeasuredWidth() / 2);
       })},
      {"growing with its text", Of<TKVNBasePara>([](TStepsDoc&, TKVNBasePara& p) {
         p.SetIncHeight(true);
         p.SetText(QStringLiteral("Several lines of text\nthat need more room\nthan the box has\nat first"));
       })},
      {"growing and shrinking with its text", Of<TKVNBasePara>([](TStepsDoc&, TKVNBasePara& p) {
         p.SetIncHeight(true);
         p.SetDecHeight(true);
         p.SetText(QStringLiteral("One line"));
       })},
      {"without a picture", Of<TKVNBaseImage>([](TStepsDoc&, TKVNBaseImage& i) {
         i.SetFileName(QString());
         i.SetFrame(TZORFrame::pfCircle);
         i.SetFilter(TZORImgFilter::ifGrayScale);
       })},
      {"embedding its picture", Of<TKVNBaseImage>([](TStepsDoc&, TKVNBaseImage& i) {
         i.SetEmbeded(true);
         i.SetAspectRatio(true);
       })},
      {"another symbology", Of<TKVNBaseBarcode>([](TStepsDoc&, TKVNBaseBarcode& b) {
         b.SetCodeType(TZORBarType::btCODE128B);
         b.SetBarCode(QByteArray("AB-12345"));
         b.SetShowNumber(false);
       })},
      {"more elements", Of<TKVNBasePoly>([](TStepsDoc&, TKVNBasePoly& p) {
         p.AddElement(QStringLiteral("second"), QString());
         p.AddElement(QString(), QStringLiteral("{name"));
       })},
      {"of a fixed size", Of<TKVNBaseTable>([](TStepsDoc&, TKVNBaseTable& t) {
         t.SetFixedSize(true);
         t.SetBottomFoot(true);
       })},
      {"ranked otherwise", Of<TKVNBaseRank>([](TStepsDoc&, TKVNBaseRank& r) {
         r.SetMaximum(7);
         r.SetPosition(3);
         r.SetGap(2);
       })},
      {"another grade", Of<TKVNBaseNutri>([](TStepsDoc&, TKVNBaseNutri& n) {
         n.SetValue(QChar(u'D'));
         n.SetShowTitle(false);
       })},
      {"scaled and turned", Of<TKVNBaseSymbol>([](TStepsDoc&, TKVNBaseSymbol& y) {
         y.SetScale(2);
         y.SetAngleDeg(30);
       })},
      {"in the second style with its own text", Of<TKVNBaseDim>([](TStepsDoc& s, TKVNBaseDim& d) {
         d.SetDimStyle(s.doc.GetDimStyle(s.doc.DimStylesCount()));
         d.SetText(QStringLiteral("<> mm"));
       })},
  };
}

// One field of one row, with the way the inspector sends it.
struct TFieldEdit {
  std::string Name;  // "row type/field position (editor kind)"
  std::function<bool()> Send;  // false: the inspector sent nothing
};

class InspectorSteps : public ::testing::Test {
protected:
  // The values a field is tried with, in order, until one changes the file.
  std::vector<TFieldEdit> EditsOf(TKVNInspector& aIns, int aRow, int aField)
  {
    const TJSONValue& row = aIns.Rows()[static_cast<std::size_t>(aRow)];
    const auto prop = static_cast<P>(J::GetInt(row, RowKey("Prop", aField)));
    const std::string name = std::to_string(J::GetInt(row, "Kind")) + "." + std::to_string(J::GetInt(row, "Type")) +
                             "/" + std::to_string(J::GetInt(row, RowKey("P", aField))) + " (prop " +
                             std::to_string(static_cast<int>(prop)) + ")";
    const std::string vk = RowKey("Value", aField);
    std::vector<TFieldEdit> edits;
    const auto commit = [&aIns, aRow, aField](const char* aMember, TJSONValue aValue) {
      return [&aIns, aRow, aField, aMember, aValue] { return aIns.Commit(aRow, aField, aMember, aValue); };
    };
    switch (prop) {
      case P::ipText: {
        const QString now = J::GetString(row, vk);
        edits.push_back({name, commit("txt", (now + QStringLiteral("Z")).toStdString())});
        break;
      }
      case P::ipCode:
        for (const char* code : {"5901234123457", "4001234567892"})
          edits.push_back({name, commit("txt", code)});
        break;
      case P::ipFloat: {
        const double now = J::GetFloat(row, vk);
        double step = J::Has(row, RowKey("I", aField)) ? J::GetFloat(row, RowKey("I", aField)) : 1.0;
        if (step <= 0) step = 1.0;
        for (double v : {now + step, now - step, now + 10 * step, now / 2})
          edits.push_back({name, commit("ext", v)});
        break;
      }
      case P::ipInt: {
        const std::int64_t now = J::GetInt64(row, vk);
        for (std::int64_t v : {now + 1, now - 1, now + 5}) edits.push_back({name, commit("int", v)});
        break;
      }
      case P::ipAlpha:
        for (std::int64_t v : {128, 64}) edits.push_back({name, commit("int", v)});
        break;
      case P::ipColor:
        for (std::int64_t v : {std::int64_t{0xFF123456}, std::int64_t{0x80FEDCBA}})
          edits.push_back({name, commit("i64", v)});
        break;
      case P::ipBool:
        // The toggle: the field's editor sends the other value.
        edits.push_back({name, [&aIns, aRow, aField] {
                           aIns.OpenFieldEditor(aRow, aField);
                           return true;
                         }});
        break;
      case P::ipMemo: {
        // The die's notation must parse; any other long text takes a letter.
        const bool notation = J::GetInt(row, "Type") == static_cast<int>(TZORInsTypeBase::iyData) &&
                              J::GetInt(row, RowKey("P", aField)) == 14;
        const QString text = notation ? QStringLiteral("w: 30\nl: 60\nh: 20") : J::GetString(row, vk) + "Z";
        edits.push_back({name, commit("txt", text.toStdString())});
        break;
      }
      case P::ipImage: edits.push_back({name, commit("txt", fPicture.toStdString())}); break;
      case P::ipAlignHorz:
      case P::ipAlignHorzVert:
        // The buttons, as a click on one sends it.
        for (int vertical = 0; vertical <= (prop == P::ipAlignHorzVert ? 1 : 0); ++vertical)
          for (int k = 0; k < 3; ++k)
            if (k != J::GetInt(row, vertical ? "Value2" : "Value1"))
              edits.push_back({name + (vertical ? " vertical " : " horizontal ") + std::to_string(k),
                               [&aIns, aRow, aField, vertical, k] {
                                 return aIns.CommitAlign(aRow, aField, vertical == 1, k);
                               }});
        break;
      case P::ipList: {
        // Each entry of the drop-down the field opens, as a user picks it.
        aIns.BeginEdit(aRow, aField);
        QComboBox* list = aIns.DropDown();
        const int count = list->isVisible() ? list->count() : 0;
        list->hidePopup();
        list->hide();
        for (int k = 0; k < count; ++k)
          edits.push_back({name + " entry " + std::to_string(k), [&aIns, aRow, aField, k] {
                             aIns.BeginEdit(aRow, aField);
                             QComboBox* l = aIns.DropDown();
                             if (!l->isVisible() || k >= l->count()) return false;
                             l->hidePopup();
                             emit l->activated(k);
                             return true;
                           }});
        break;
      }
      default: break;  // tables, poly-texts and ranks open item dialogs
    }
    return edits;
  }

  // The item's picture, dot.png, and the one a picture row is given,
  // other.png (fPicture).
  void SetUp() override
  {
    ASSERT_TRUE(fDir.isValid());
    for (const char* file : {"dot.png", "other.png"}) {
      QImage dot(4, 4, QImage::Format_ARGB32);
      dot.fill(file[0] == 'd' ? Qt::darkGreen : Qt::red);
      ASSERT_TRUE(dot.save(fDir.filePath(QString::fromLatin1(file))));
    }
    fPicture = fDir.filePath(QStringLiteral("other.png"));
  }

  // Every field of every row the inspector shows for the selection, tried
  // with its values until one changes the file: that one marks the document
  // and is one undo step, one Undo giving back the saved bytes of before (the
  // binary file and the JSON form), one Redo the bytes of after; a value
  // that changes nothing saved records and marks nothing. The document goes
  // back to where it was before the next field. True when any field changed
  // the file.
  bool EveryRowIsOneStep(TKorvaneFMX& aDoc, TKVNInspector& aIns)
  {
    const auto json = [&aDoc] { return aDoc.GetJsonString(true); };
    const TJSONValue rows = aIns.Rows();
    EXPECT_FALSE(rows.empty());
    bool anyChanged = false;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      for (int f = 1; f <= J::GetInt(rows[static_cast<std::size_t>(r)], "N"); ++f) {
        for (const TFieldEdit& edit : EditsOf(aIns, r, f)) {
          SCOPED_TRACE(edit.Name);
          const QByteArray before = SavedBytes(aDoc);
          const QString beforeJson = json();
          const std::size_t undoBefore = aDoc.UndoStack().size();
          const std::size_t redoBefore = aDoc.RedoStack().size();
          aDoc.SetModified(false);
          aDoc.ExcludeState(TKorvaneState::lsModified);
          if (!edit.Send()) continue;
          const QByteArray after = SavedBytes(aDoc);
          if (after == before) {
            // Nothing saved changed: no step that Undo would seem to skip,
            // nothing to ask about.
            EXPECT_EQ(aDoc.UndoStack().size(), undoBefore);
            EXPECT_FALSE(Marked(aDoc, undoBefore, redoBefore));
            continue;
          }
          anyChanged = true;
          const QString afterJson = json();
          EXPECT_TRUE(Marked(aDoc, undoBefore, redoBefore)) << "the document is not marked";
          if (aDoc.UndoStack().size() <= undoBefore) {
            ADD_FAILURE() << "no undo step";
            break;
          }
          aDoc.Undo();
          EXPECT_EQ(aDoc.UndoStack().size(), undoBefore) << "more than one undo step";
          EXPECT_TRUE(SavedBytes(aDoc) == before) << "one Undo does not give the file back";
          EXPECT_TRUE(json() == beforeJson) << "one Undo does not give the JSON form back";
          aDoc.Redo();
          EXPECT_TRUE(SavedBytes(aDoc) == after) << "Redo does not give the edit back";
          EXPECT_TRUE(json() == afterJson) << "Redo does not give the JSON form of the edit back";
          // Back to the start for the next value.
          while (aDoc.UndoStack().size() > undoBefore) aDoc.Undo();
          aDoc.Clear({TZORClear::cleUndoRedo}, false);
          aIns.RefreshRows();
          if (aIns.NumRows() != static_cast<int>(rows.size())) {
            ADD_FAILURE() << "the rows changed with the undo";
            return anyChanged;
          }
          break;
        }
      }
    }
    return anyChanged;
  }

  // Runs aCheck on an item of every kind, each made in a document of its
  // own and shown alone in an inspector on screen.
  void ForEveryKind(const std::function<void(TStepsDoc&, TKVNInspector&, TKVNBaseItem&)>& aCheck)
  {
    for (const auto& [type, create] : KindCreators(fDir.filePath(QStringLiteral("dot.png")))) {
      SCOPED_TRACE(testing::Message() << "item type " << static_cast<int>(type));
      TStepsDoc s(fDir.path());
      TKVNInspector ins;
      ins.resize(240, 4000);
      ins.SetKorvane(&s.doc);
      ins.show();
      if (TKVNBaseItem* item = s.Make(create))
        aCheck(s, ins, *item);
      else
        ADD_FAILURE() << "no item";
      ins.SetKorvane(nullptr);
    }
  }

  QTemporaryDir fDir;
  QString fPicture;
};

TEST_F(InspectorSteps, EveryRowThatChangesTheFileMarksItAndIsOneUndoStep)
{
  ForEveryKind([&](TStepsDoc& s, TKVNInspector& ins, TKVNBaseItem&) { EXPECT_TRUE(EveryRowIsOneStep(s.doc, ins)); });
}

// One edit of several items of a kind whose states differ is one undo step
// that gives every item back: for every row of every kind, the first item
// as its tool makes it and then one in each state of ItemStates the kind
// has; and the items of each kind of every shipped sample, as users leave
// them, edited together.
TEST_F(InspectorSteps, AnEditOfItemsOfAKindInDifferentStatesIsOneUndoStep)
{
  const std::vector<TItemState> states = ItemStates();
  for (const auto& [type, create] : KindCreators(fDir.filePath(QStringLiteral("dot.png")))) {
    SCOPED_TRACE(testing::Message() << "item type " << static_cast<int>(type));
    TStepsDoc s(fDir.path());
    const auto make = [&] {
      s.doc.BeginUpdate(true);
      TKVNBaseItem* item = create(s);
      s.doc.EndUpdate();
      return item;
    };
    std::vector<TKVNBaseItem*> items = {make()};
    std::string made = "plain";
    for (const TItemState& state : states) {
      TKVNBaseItem* item = make();
      s.doc.BeginUpdate(true);
      const bool applies = state.Apply(s, *item);
      s.doc.EndUpdate();
      if (applies) {
        items.push_back(item);
        made += std::string(", ") + state.Name;
      } else {
        s.doc.DeleteItem(item, true);
      }
    }
    SCOPED_TRACE(made);
    ASSERT_GE(items.size(), 3u);
    // Items after them on both layers, so that a change of layer moves
    // them in the paint order.
    s.doc.AddBasePoint(90000, 90000);
    s.doc.SetActiveLayer(2);
    s.doc.AddBasePoint(95000, 95000);
    s.doc.SetActiveLayer(1);
    TKVNInspector ins;
    ins.resize(240, 4000);
    ins.SetKorvane(&s.doc);
    ins.show();
    s.doc.SetSelection(items.front(), TZORItemState::isSelected);
    for (std::size_t k = 1; k < items.size(); ++k) s.doc.AddToSelection(items[k], false);
    s.doc.Clear({TZORClear::cleUndoRedo}, false);
    ins.RefreshRows();
    EXPECT_TRUE(EveryRowIsOneStep(s.doc, ins));
    ins.SetKorvane(nullptr);
  }

  // The samples as the designer opens them, the "Wines" data linked and
  // the data folder the working folder (they name their data files from
  // it). Each kind's items go after a plain one made by its tool.
  const QString data = ShippedDataPath(QString());
  struct TBack {
    QString Folder;
    ~TBack() { QDir::setCurrent(Folder); }
  } back{QDir::currentPath()};
  ASSERT_TRUE(QDir::setCurrent(data));
  QString problem;
  const std::unique_ptr<TKVNDataset> wines = appdata::CreateWines(data + QStringLiteral("/wines.csv"), problem);
  ASSERT_TRUE(wines) << problem.toStdString();
  const std::map<TZORItemType, TCreate> creators = KindCreators(fDir.filePath(QStringLiteral("dot.png")));
  const QString pictures = fDir.filePath(QStringLiteral("samples"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  for (const QString& picture : QDir(data + QStringLiteral("/Images")).entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("/Images/") + picture, pictures + QLatin1Char('/') + picture));
  const QStringList samples = QDir(data + QStringLiteral("/Files")).entryList({QStringLiteral("*.eti")});
  ASSERT_FALSE(samples.isEmpty());
  for (const QString& file : samples) {
    SCOPED_TRACE(file.toStdString());
    TStepsDoc s(data, pictures, data + QStringLiteral("/Files/") + file, *wines);
    ASSERT_GT(s.doc.ItemsCount(), 0);
    std::map<TZORItemType, std::vector<TKVNBaseItem*>> kinds;
    for (std::int32_t i = 1; i <= s.doc.ItemsCount(); ++i)
      kinds[s.doc.GetItem(i)->ItemType()].push_back(s.doc.GetItem(i));
    TKVNInspector ins;
    ins.resize(240, 4000);
    ins.SetKorvane(&s.doc);
    ins.show();
    for (const auto& [type, items] : kinds) {
      SCOPED_TRACE(testing::Message() << items.size() << " items of type " << static_cast<int>(type));
      s.doc.BeginUpdate(true);
      TKVNBaseItem* plain = creators.at(type)(s);
      s.doc.EndUpdate();
      ASSERT_TRUE(plain);
      s.doc.SetSelection(plain, TZORItemState::isSelected);
      for (TKVNBaseItem* item : items) s.doc.AddToSelection(item, false);
      s.doc.Clear({TZORClear::cleUndoRedo}, false);
      ins.RefreshRows();
      EXPECT_TRUE(EveryRowIsOneStep(s.doc, ins));
      s.doc.DeleteItem(plain, true);
    }
    ins.SetKorvane(nullptr);
  }
}

// One edit of two items of a kind in states that make the same setters do
// other things, in either selection order: the second end of a level
// dimension and of a sloping one set further along (the sloping one turns,
// its line and text moving with it), a text given to an arrow line
// with a text and one without, and the pen of a flow box and of the
// connector ending on it (the connector kept twice, for its pen and for its
// route). One Undo gives back the
// saved bytes of before, one Redo those of the edit.
TEST_F(InspectorSteps, AnEditOfTwoItemsInOtherStatesIsUndoneWholeInEitherOrder)
{
  struct TCase {
    const char* name;
    std::function<std::pair<TKVNBaseItem*, TKVNBaseItem*>(TKorvaneFMX&)> make;
    std::function<void(TKorvaneFMX&)> edit;
  };
  const auto text = [](TKVNBaseItem* aLine) {
    dynamic_cast<IZORSText&>(*aLine).SetText(QStringLiteral("Inlet"));
    return aLine;
  };
  const std::vector<TCase> cases = {
      {"dimensions, X2 := 49",
       [](TKorvaneFMX& d) {
         return std::pair{d.AddBaseDim(10000, 30000, 30000, 30000, 20000, 25000),
                          d.AddBaseDim(45000, 50000, 55000, 58000, 50000, 55000)};
       },
       [](TKorvaneFMX& d) {
         d.UpdateProp(P::ipFloat, 1, static_cast<int>(TZORInsTypeBase::iyTwoPoint), 3, Sent("ext", 49.0));
       }},
      {"arrow lines, Text := Z",
       [&](TKorvaneFMX& d) {
         return std::pair{d.AddBaseArrowLine(0, 10000, 30000, 15000), text(d.AddBaseArrowLine(0, 30000, 30000, 25000))};
       },
       [](TKorvaneFMX& d) {
         d.UpdateProp(P::ipText, 2, static_cast<int>(TZORInsType::iyArrowLine), 1, Sent("txt", "Z"));
       }},
      // The connector is kept twice in the one command: for its own pen,
      // then once more, as the first edit left it, when it is routed again
      // for the box it ends on.
      {"a flow box and the connector ending on it, pen width := 0.6",
       [](TKorvaneFMX& d) {
         TKVNBaseItem* box = d.AddBaseFlow(0, 10000, 20000, 10000, TZORFlowType::ftProcess);
         TKVNBaseItem* other = d.AddBaseFlow(50000, 30000, 20000, 10000, TZORFlowType::ftProcess);
         return std::pair{box, d.AddLink(box->ID(), other->ID(), 7, 15, TZOLinkType::ltStepLineTwoPto)};
       },
       [](TKorvaneFMX& d) {
         d.UpdateProp(P::ipFloat, 1, static_cast<int>(TZORInsTypeBase::iyBorder), 1, Sent("ext", 0.6));
       }},
  };
  for (const TCase& c : cases) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (reversed ? ", the second selected first" : ""));
      TStepsDoc s(fDir.path());
      // Made as tools make them, laid out when the batch closes.
      s.doc.BeginUpdate(true);
      auto [a, b] = c.make(s.doc);
      s.doc.EndUpdate();
      ASSERT_TRUE(a && b);
      if (reversed) std::swap(a, b);
      s.doc.SetSelection(a, TZORItemState::isSelected);
      s.doc.AddToSelection(b, false);
      s.doc.Clear({TZORClear::cleUndoRedo}, false);
      const QByteArray before = SavedBytes(s.doc);
      c.edit(s.doc);
      const QByteArray after = SavedBytes(s.doc);
      ASSERT_FALSE(after == before);
      s.doc.Undo();
      EXPECT_TRUE(s.doc.IsUndoEmpty()) << "more than one step";
      EXPECT_TRUE(SavedBytes(s.doc) == before) << "one Undo does not give the file back";
      s.doc.Redo();
      EXPECT_TRUE(SavedBytes(s.doc) == after) << "Redo does not give the edit back";
    }
  }
}

// Edits after which an item shows what a read of its record alone would
// not give back, or what its setter leaves to be laid out: an arrow line
// with a text bound to a field (it shows the field's name, its gap laid out
// for it), the height of a mirrored die whose notation gives another and
// whose width was set by hand too (the die keeps the sizes set and its
// mirror), the height of a flow box given a text (its lines laid
// out in the new box), a picture made to embed its file (the bytes are taken in at its
// next read). Undo gives back
// the saved bytes of before and the item's state beside them, Redo those of
// the edit.
TEST_F(InspectorSteps, RedoGivesBackWhatAnEditLeftBesideTheRecord)
{
  struct TCase {
    const char* name;
    std::function<TKVNBaseItem*(TStepsDoc&)> make;
    std::function<void(TKorvaneFMX&)> edit;
  };
  const QString picture = fDir.filePath(QStringLiteral("dot.png"));
  const std::vector<TCase> cases = {
      {"an arrow line with a text bound to a field",
       [](TStepsDoc& s) {
         TKVNBaseItem* line = s.doc.AddBaseArrowLine(0, 10000, 40000, 15000);
         dynamic_cast<IZORSText&>(*line).SetText(QStringLiteral("Inlet"));
         return line;
       },
       [](TKorvaneFMX& d) {
         d.UpdateProp(P::ipList, 1, static_cast<int>(TZORInsTypeBase::iyData), 1, Sent("txt", "{name"));
       }},
      // Mirrored, its width set by hand: a read of its record alone gives
      // the width of its notation.
      {"the height of a mirrored die with a notation and a width of its own",
       [](TStepsDoc& s) {
         auto* die = dynamic_cast<TKVNBasePackage*>(s.doc.AddBasePackage(0, 0, 40000, 30000));
         die->SetData(QStringLiteral("w: 30\nl: 60\nh: 20\nf: 1"));
         die->SetSizeWidth(45);
         return die;
       },
       [](TKorvaneFMX& d) {
         d.UpdateProp(P::ipFloat, 2, static_cast<int>(TZORInsType::iyPackage), 3, Sent("ext", 10.0));
       }},
      {"the height of a flow box given a text",
       [](TStepsDoc& s) {
         s.doc.SetSelection(s.to, TZORItemState::isSelected);
         s.doc.UpdateProp(P::ipMemo, 1, static_cast<int>(TZORInsTypeBase::iyMemo), 2, Sent("txt", "Z"));
         return s.to;
       },
       [](TKorvaneFMX& d) {
         d.UpdateProp(P::ipFloat, 1, static_cast<int>(TZORInsTypeBase::iyWidthHeight), 2, Sent("ext", 16.0));
       }},
      {"a picture made to embed its file",
       [&picture](TStepsDoc& s) {
         auto* image = dynamic_cast<TKVNBaseImage*>(s.doc.AddBaseImage(0, 0, 8000, 8000, false, picture));
         image->SetEmbeded(false);
         return image;
       },
       [](TKorvaneFMX& d) {
         d.UpdateProp(P::ipBool, 2, static_cast<int>(TZORInsType::iyImage), 2, Sent("bol", true));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStepsDoc s(fDir.path());
    TKVNBaseItem* item = s.Make(c.make);
    ASSERT_TRUE(item);
    const QByteArray before = SavedBytes(s.doc);
    const QByteArray stateBefore = ExactState(*item);
    c.edit(s.doc);
    const QByteArray after = SavedBytes(s.doc);
    const QByteArray stateAfter = ExactState(*item);
    ASSERT_FALSE(after == before);
    s.doc.Undo();
    EXPECT_TRUE(SavedBytes(s.doc) == before) << "one Undo does not give the file back";
    EXPECT_TRUE(ExactState(*item) == stateBefore) << "one Undo does not give the item's state back";
    s.doc.Redo();
    EXPECT_TRUE(SavedBytes(s.doc) == after) << "Redo does not give the edit back";
    EXPECT_TRUE(ExactState(*item) == stateAfter) << "Redo does not give the item's state of the edit back";
  }
}

// Random inspector edits of random selections: items of every kind, made
// plain and in the states of ItemStates, beside the states the undo steps
// once got wrong (dimensions standing on either side of what they measure,
// arrow lines with a text and without, items reaching over the label's
// edge, connectors ending on flow boxes, points, polylines and symbols, an
// arc's apex moved by hand), selected a few at a time in a random order, kinds
// mixed, some of them or their layers not shown; a random field of a random
// row sent as the inspector sends it.
// Every edit that changes the file is one undo step: Undo gives back the
// saved bytes of before, Redo the bytes of the edit; the document then goes
// on from one or the other, so that later edits meet what earlier ones did.
TEST_F(InspectorSteps, RandomEditsOfMixedSelectionsAreUndoneAndRedoneExactly)
{
  TStepsDoc s(fDir.path());
  std::mt19937 random(20240611);
  const auto pick = [&random](std::size_t aCount) {
    return std::uniform_int_distribution<std::size_t>(0, aCount - 1)(random);
  };
  const std::vector<TItemState> states = ItemStates();
  std::vector<TKVNBaseItem*> items{s.from, s.to};
  s.doc.BeginUpdate(true);
  for (const auto& [type, create] : KindCreators(fDir.filePath(QStringLiteral("dot.png")))) {
    for (int k = 0; k < 3; ++k) {
      TKVNBaseItem* item = create(s);
      if (item == nullptr) continue;
      items.push_back(item);
      // The first as its tool makes it, the others in one or two states.
      for (int n = 0; k > 0 && n < k; ++n) states[pick(states.size())].Apply(s, *item);
    }
  }
  for (const std::int64_t side : {-5000, 5000}) {
    items.push_back(s.doc.AddBaseDim(10000, 30000, 40000, 30000, 25000, 30000 + side));
    items.push_back(s.doc.AddBaseDim(60000, 10000, 60000, 40000, 60000 + side, 25000));
  }
  TKVNBaseItem* spoken = s.doc.AddBaseArrowLine(0, 40000, 20000, 45000);
  dynamic_cast<IZORSText&>(*spoken).SetText(QStringLiteral("Inlet"));
  items.push_back(spoken);
  items.push_back(s.doc.AddBaseArrowLine(0, 50000, 20000, 42000));
  for (TKVNBaseItem* item : {s.doc.AddBaseRectangle(10000, 10000, 30000, 20000), s.doc.AddBaseCircle(20000, 20000, 8000),
                             s.doc.AddBaseText(5000, 5000), s.doc.AddBasePolyLine({0, 0, 20000, 10000, 30000, 0})}) {
    item->Move(85, 0, TZORMoveOpt::moAll);
    items.push_back(item);
  }
  // Connectors: between the two flow boxes and onto a point, a polyline and
  // a symbol, of every kind of route.
  TKVNBaseItem* point = s.doc.AddBasePoint(50000, 70000);
  TKVNBaseItem* poly = s.doc.AddBasePolyLine({70000, 60000, 80000, 75000, 90000, 60000});
  TKVNBaseItem* symbol = s.doc.AddBaseSymbol(30000, 80000);
  items.insert(items.end(), {point, poly, symbol});
  const std::vector<TKVNBaseItem*> ends = {s.from, s.to, point, poly, symbol};
  const std::vector<std::tuple<TKVNBaseItem*, TKVNBaseItem*, std::int16_t, std::int16_t, TZOLinkType>> links = {
      {s.from, s.to, 7, 15, TZOLinkType::ltStepLineTwoPto}, {s.from, s.to, 3, 11, TZOLinkType::ltArc},
      {s.from, point, 11, 0, TZOLinkType::ltRoundCorner},  {point, poly, 0, 1, TZOLinkType::ltLeftRightTopBottom},
      {s.to, symbol, 11, 51, TZOLinkType::ltTopBottomLeftRight}, {symbol, poly, 52, 3, TZOLinkType::ltDirLine}};
  for (const auto& [a, b, ia, ib, kind] : links)
    if (TKVNBaseItem* link = s.doc.AddLink(a->ID(), b->ID(), ia, ib, kind)) items.push_back(link);
  s.doc.EndUpdate();
  // An arc's apex moved by hand, as a drag of its point leaves it: routed
  // again, the arc keeps it.
  TKVNBaseLink* arc = nullptr;
  for (TKVNBaseItem* item : items)
    if (auto* link = dynamic_cast<TKVNBaseLink*>(item); link && link->LinkType() == TZOLinkType::ltArc) arc = link;
  ASSERT_TRUE(arc != nullptr && arc->NumLinkPoints() == 1);
  arc->SetBasePoint(1, arc->GetLinkPoint(1).bX + 3000, arc->GetLinkPoint(1).bY + 2000, true);

  TKVNInspector ins;
  ins.resize(240, 4000);
  ins.SetKorvane(&s.doc);
  ins.show();
  s.doc.Clear({TZORClear::cleUndoRedo}, false);
  int steps = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<TKVNBaseItem*> chosen = items;
    std::shuffle(chosen.begin(), chosen.end(), random);
    chosen.resize(1 + pick(4));
    // A third of the rounds start from an item connectors end on.
    if (pick(3) == 0) chosen.front() = ends[pick(ends.size())];
    std::string names;
    for (TKVNBaseItem* item : chosen) names += item->ID().toStdString() + " ";
    SCOPED_TRACE(testing::Message() << "round " << round << ", selected " << names);
    s.doc.SetSelection(chosen.front(), TZORItemState::isSelected);
    for (std::size_t k = 1; k < chosen.size(); ++k) s.doc.AddToSelection(chosen[k], false);
    // Some rounds edit items or connectors that are not shown, still
    // selected: a layer's view turned off (in a quarter of the rounds each),
    // and now and then an item's own Visible option turned off or on again.
    const auto toggled = [](TZOLayerOpts aOptions, bool aShown) {
      if (aShown)
        aOptions.Include(TZOLayerOp::lopVisible);
      else
        aOptions.Exclude(TZOLayerOp::lopVisible);
      return aOptions;
    };
    for (std::int16_t k = 1; k <= 2; ++k)
      s.doc.GetLayer(k)->SetOptions(toggled(s.doc.GetLayer(k)->Options(), pick(4) != 0));
    if (pick(8) == 0) {
      TKVNBaseItem* item = items[pick(items.size())];
      item->SetOptions(toggled(item->Options(), !item->Options().Contains(TZOLayerOp::lopVisible)));
    }
    ins.RefreshRows();
    if (ins.NumRows() == 0) continue;
    const int row = static_cast<int>(pick(static_cast<std::size_t>(ins.NumRows())));
    const int fields = J::GetInt(ins.Rows()[static_cast<std::size_t>(row)], "N");
    if (fields <= 0) continue;
    const std::vector<TFieldEdit> edits = EditsOf(ins, row, 1 + static_cast<int>(pick(static_cast<std::size_t>(fields))));
    if (edits.empty()) continue;
    const TFieldEdit& edit = edits[pick(edits.size())];
    SCOPED_TRACE(edit.Name);
    const QByteArray before = SavedBytes(s.doc);
    const std::size_t undoBefore = s.doc.UndoStack().size();
    if (!edit.Send()) continue;
    const QByteArray after = SavedBytes(s.doc);
    if (s.doc.UndoStack().size() == undoBefore) {
      EXPECT_TRUE(after == before) << "a change that is no undo step";
      continue;
    }
    if (after != before) ++steps;
    s.doc.Undo();
    ASSERT_EQ(s.doc.UndoStack().size(), undoBefore) << "more than one undo step";
    ASSERT_TRUE(SavedBytes(s.doc) == before) << "Undo does not give the file back";
    s.doc.Redo();
    ASSERT_TRUE(SavedBytes(s.doc) == after) << "Redo does not give the edit back";
    if (pick(3) == 0) s.doc.Undo();
  }
  EXPECT_GT(steps, 100) << "too few edits changed the file to say anything";
  ins.SetKorvane(nullptr);
}

// Every field typed into in place, of every row of every kind, typed key by
// key over its whole text as a user types it: every key is taken, the
// editor staying open on its field, and once Enter closes it the items hold
// what was typed. Text fields take a date format, code fields a code every
// symbology carries, number fields a number. What the keys leave is one
// edit, the one the value sent whole from where the field opened gives: one
// Undo takes it back, and the value sent whole saves the same bytes.
TEST_F(InspectorSteps, EveryTypedFieldKeepsWhatWasTypedKeyByKey)
{
  ForEveryKind([&](TStepsDoc& s, TKVNInspector& ins, TKVNBaseItem&) {
    const TJSONValue rows = ins.Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const TJSONValue& row = rows[static_cast<std::size_t>(r)];
      for (int f = 1; f <= J::GetInt(row, "N"); ++f) {
        const auto prop = static_cast<P>(J::GetInt(row, RowKey("Prop", f)));
        QString typed;
        switch (prop) {
          case P::ipText: typed = QStringLiteral("dd/mm/yyyy"); break;
          case P::ipCode: typed = QStringLiteral("4006381333931"); break;
          case P::ipFloat:
          case P::ipInt:
          case P::ipAlpha: typed = QStringLiteral("12"); break;
          default: continue;
        }
        SCOPED_TRACE(testing::Message() << J::GetInt(row, "Kind") << "." << J::GetInt(row, "Type") << "/"
                                        << J::GetInt(row, RowKey("P", f)) << " "
                                        << J::GetString(row, RowKey("Name", f)).toStdString());
        ins.RefreshRows();
        ASSERT_EQ(ins.NumRows(), static_cast<int>(rows.size()));
        const QByteArray before = SavedBytes(s.doc);
        QTest::mouseClick(&ins, Qt::LeftButton, {}, ins.ValueRect(r, f).center().toPoint());
        ASSERT_TRUE(ins.Editing());
        QTest::mouseDClick(&ins, Qt::LeftButton, {}, ins.EditorRect().center());
        ASSERT_TRUE(ins.Typing().Selected());
        for (qsizetype k = 0; k < typed.size(); ++k) {
          QTest::keyClicks(&ins, typed.mid(k, 1));
          if (!ins.Editing() || ins.Typing().State().fApos != r || ins.Typing().State().fAnum != f) {
            ADD_FAILURE() << "the field closed after \"" << typed.left(k + 1).toStdString() << "\"";
            break;
          }
          // The grips follow every key: a key fills them once, as its value
          // left the item.
          const std::vector<std::tuple<int, int, float, float, float, float>> shown = Grips(s.doc);
          s.doc.FillSelPoints();
          EXPECT_TRUE(Grips(s.doc) == shown) << "stale grips after \"" << typed.left(k + 1).toStdString() << "\"";
        }
        QTest::keyClick(&ins, Qt::Key_Return);
        const QByteArray typedBytes = SavedBytes(s.doc);
        if (typedBytes != before) {
          s.doc.Undo();
          EXPECT_TRUE(SavedBytes(s.doc) == before) << "one Undo does not take the typing back";
          ins.RefreshRows();
          if (prop == P::ipText || prop == P::ipCode)
            ins.Commit(r, f, "txt", typed.toStdString());
          else if (prop == P::ipFloat)
            ins.Commit(r, f, "ext", 12.0);
          else
            ins.Commit(r, f, "int", 12);
          EXPECT_TRUE(SavedBytes(s.doc) == typedBytes) << "typed key by key is not the value sent whole";
        }
        ins.RefreshRows();
        const TJSONValue& now = ins.Rows()[static_cast<std::size_t>(r)];
        if (prop == P::ipText || prop == P::ipCode) {
          EXPECT_EQ(J::GetString(now, RowKey("Value", f)).toStdString(), typed.toStdString());
        } else {
          // What the items make of the number is theirs to decide (a radius
          // held to the box, a factor to its range): typed key by key, it is
          // what they make of it sent whole.
          const double stored = J::GetFloat(now, RowKey("Value", f));
          ASSERT_TRUE(prop == P::ipFloat ? ins.Commit(r, f, "ext", 12.0) : ins.Commit(r, f, "int", 12));
          ins.RefreshRows();
          EXPECT_NEAR(stored, J::GetFloat(ins.Rows()[static_cast<std::size_t>(r)], RowKey("Value", f)), 1e-3);
        }
      }
    }
  });
}

// The die's notation through the Field "..." box, as a user types it: a
// good notation is one undo step; a typo is refused with the parser's
// message shown over the box, which stays open on what was typed, and
// cancelling it leaves the die as it was, with nothing recorded or marked.
TEST_F(InspectorSteps, ABadDieNotationIsRefusedWithItsMessageAndChangesNothing)
{
  ASSERT_TRUE(fDir.isValid());
  TStepsDoc s(fDir.path());
  TKVNInspector ins;
  ins.resize(240, 4000);
  ins.SetKorvane(&s.doc);
  ins.show();
  auto* die = dynamic_cast<TKVNBasePackage*>(
      s.Make([](TStepsDoc& d) { return d.doc.AddBasePackage(0, 0, 40000, 30000); }));
  ASSERT_TRUE(die);
  int row = -1, field = 0;
  ASSERT_TRUE(ins.FindField(1, 14, static_cast<int>(TZORInsTypeBase::iyData), row, field));

  // Answers the dialogs as they come, each after the answer's own tick has
  // returned (a message shown by the memo's OK is answered by a later tick):
  // each text in turn is typed into the memo and OK pressed; a message is
  // kept and closed; once the texts are used up the memo is cancelled. A
  // dialog still open after the ceiling is closed and fails the test.
  QStringList texts, messages, shownAgain;
  QPointer<QDialog> memoShown;
  QElapsedTimer waited;
  QTimer answer;
  answer.setInterval(10);
  const auto later = [](QPushButton* aButton) {
    QMetaObject::invokeMethod(aButton, &QPushButton::click, Qt::QueuedConnection);
  };
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (modal == nullptr) return;
    if (waited.elapsed() > testwait::kCeilingMs) {
      ADD_FAILURE() << "a dialog was left open";
      modal->reject();
    } else if (modal->property("answered").toBool()) {
      return;
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      box->setProperty("answered", true);
      // The memo that showed it is shown again.
      if (memoShown) memoShown->setProperty("answered", false);
      QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
    } else if (auto* memo = dynamic_cast<TfMem*>(modal)) {
      if (!messages.isEmpty()) shownAgain << memo->Text();
      memo->setProperty("answered", true);
      memoShown = memo;
      if (texts.isEmpty()) {
        later(memo->CancelButton());
      } else {
        memo->MemText()->setPlainText(texts.takeFirst());
        later(memo->OkButton());
      }
    } else {
      modal->reject();
    }
  });
  answer.start();
  const auto edit = [&](QStringList aTexts) {
    texts = std::move(aTexts);
    messages.clear();
    shownAgain.clear();
    waited.start();
    ins.OpenFieldEditor(row, field);
  };

  const QByteArray before = SavedBytes(s.doc);
  edit({QStringLiteral("w: 30\nl: 60\nh: 20")});
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(die->SizeLength(), 60.0f);
  EXPECT_EQ(s.doc.UndoStack().size(), 1u) << "the notation is no undo step";
  const QByteArray good = SavedBytes(s.doc);

  s.doc.SetModified(false);
  s.doc.ExcludeState(TKorvaneState::lsModified);
  edit({QStringLiteral("w: 30\nwx: 60\nh: 20")});
  EXPECT_EQ(messages, QStringList{QStringLiteral("Error at line 2: invalid width variable \"wx\"")});
  EXPECT_EQ(shownAgain, QStringList{QStringLiteral("w: 30\nwx: 60\nh: 20")}) << "the box did not stay open";
  EXPECT_TRUE(SavedBytes(s.doc) == good) << "the die changed";
  EXPECT_EQ(die->SizeLength(), 60.0f);
  EXPECT_EQ(die->SizeHeight(), 20.0f);
  EXPECT_EQ(s.doc.UndoStack().size(), 1u);
  EXPECT_FALSE(Marked(s.doc, 1, 0));

  // Put right in the box that stayed open, it is taken as one step.
  edit({QStringLiteral("w: 30\nwx: 60\nh: 20"), QStringLiteral("w: 30\nl: 70\nh: 20")});
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(die->SizeLength(), 70.0f);
  EXPECT_EQ(s.doc.UndoStack().size(), 2u);

  s.doc.Undo();
  EXPECT_TRUE(SavedBytes(s.doc) == good);
  s.doc.Undo();
  EXPECT_TRUE(SavedBytes(s.doc) == before) << "the undo of the notation took more than the notation";
  EXPECT_EQ(s.doc.ItemsCount(), 5);  // the two flows, the die and the two points after it
  s.doc.Redo();
  EXPECT_TRUE(SavedBytes(s.doc) == good);
  ins.SetKorvane(nullptr);
}

}  // namespace
