// The undo step of an inspector edit of many items, as undo and redo swap
// each item's record with the item as it stands: any number of undos and
// redos in a row give back the file before and the file of the edit, also
// when a record grows or shrinks on the way, when one command keeps an item
// twice, and when the items change layer. An undo or redo whose record
// cannot be read part-way is taken back whole and can be tried again. And
// the answer of an edit: the value the last item holds.

#include "document/document_test_fixture.h"

#include "document/layer.h"
#include "document/prop_edit.h"
#include "document/record_helpers.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <vector>

using enum TZORInsProp;
using B = TZORInsTypeBase;

namespace {

class PropSteps : public DocumentTest {
protected:
  void Select(const std::vector<TKVNBaseItem*>& aItems)
  {
    doc.ClearSelection(false);
    for (TKVNBaseItem* item : aItems) doc.AddToSelection(item, false);
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }
  void Edit(TZORInsProp aProp, B aType, int aPos, const char* aMember, TJSONValue aValue)
  {
    TJSONValue v = TJSONValue::object();
    v[aMember] = std::move(aValue);
    doc.UpdateProp(aProp, 1, static_cast<int>(aType), aPos, v);
  }
};

// A box whose record cannot be read back the next FailingReads times: it
// reads it, then raises, as a damaged record or a full memory would
// half-way.
class TUnreadableBox : public TFakeBox {
public:
  using TFakeBox::TFakeBox;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override
  {
    TFakeBox::ReadData(aVersion, bR, aReadType);
    if (FailingReads > 0) {
      --FailingReads;
      throw EZORError(QStringLiteral("the record cannot be read"));
    }
  }
  int FailingReads = 0;
};

}  // namespace

TEST_F(PropSteps, UndoAndRedoGiveTheFilesBackHoweverOftenTheyRun)
{
  struct Case {
    const char* what;
    std::function<void()> setUp;  // makes and selects the items
    std::function<void()> edit;
  };
  const std::vector<Case> cases = {
      {"a font name that grows, the texts' records with it",
       [&] { Select({doc.AddBaseText(0, 0), doc.AddBaseText(0, 5000), doc.AddBaseText(0, 10000)}); },
       [&] { Edit(ipList, B::iyFont, 1, "txt", "A Font Family Whose Name Is Far Longer Than Any Default"); }},
      {"a font name that shrinks",
       [&] {
         std::vector<TKVNBaseItem*> texts;
         for (std::int64_t y : {0, 5000, 10000}) {
           texts.push_back(doc.AddBaseText(0, y));
           dynamic_cast<IZORFont&>(*texts.back()).SetFontName(QStringLiteral("A Font Family Whose Name Is Far Longer"));
         }
         Select(texts);
       },
       [&] { Edit(ipList, B::iyFont, 1, "txt", "F"); }},
      {"the pen of a flow box and of the connector ending on it, the connector kept twice",
       [&] {
         TKVNBaseItem* from = doc.AddBaseFlow(10000, 20000, 20000, 10000, TZORFlowType::ftProcess);
         TKVNBaseItem* to = doc.AddBaseFlow(60000, 45000, 20000, 10000, TZORFlowType::ftProcess);
         TKVNBaseItem* link = doc.AddLink(from->ID(), to->ID(), 7, 15, TZOLinkType::ltStepLineTwoPto);
         ASSERT_TRUE(link);
         Select({link, from});
       },
       [&] { Edit(ipFloat, B::iyBorder, 1, "ext", 0.7); }},
      {"the layer of two items",
       [&] {
         doc.AddLayer();
         Select({doc.AddBaseRectangle(0, 0, 5000, 3000), doc.AddBaseLine(0, 0, 9000, 4000)});
       },
       [&] { Edit(ipList, B::iyLayer, 1, "int", 1); }},
      {"the pen of every other one of twenty items",
       [&] {
         std::vector<TKVNBaseItem*> items;
         for (int k = 0; k < 20; ++k) {
           items.push_back(k % 2 ? doc.AddBaseRectangle(k * 1000, 0, 800, 500)
                                 : doc.AddBaseLine(k * 1000, 0, k * 1000 + 800, 500));
           if (k % 2) items.back()->SetPenWidth(0.5f);
         }
         Select(items);
       },
       [&] { Edit(ipFloat, B::iyBorder, 1, "ext", 0.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.Clear({TZORClear::cleItems}, false);
    c.setUp();
    const QByteArray before = DocumentBytes(doc);
    c.edit();
    const QByteArray after = DocumentBytes(doc);
    ASSERT_FALSE(after == before) << "the edit changed nothing";
    const std::size_t steps = doc.UndoStack().size();
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      doc.Undo();
      EXPECT_TRUE(doc.IsUndoEmpty()) << "more than one step";
      EXPECT_TRUE(DocumentBytes(doc) == before) << "Undo does not give the file back";
      doc.Redo();
      EXPECT_EQ(doc.UndoStack().size(), steps);
      EXPECT_TRUE(doc.IsRedoEmpty());
      EXPECT_TRUE(DocumentBytes(doc) == after) << "Redo does not give the edit back";
    }
  }
}

// Three items, the one in the middle of the step unreadable: the undo (and
// then the redo) that meets it raises, and every item is as the attempt
// found it, both stacks too, so that the step runs whole once the record
// reads again. A record that cannot be read as the attempt is taken back
// either leaves no history that fits the items: both stacks go, and the
// error says so.
TEST_F(PropSteps, AStepWhoseRecordCannotBeReadIsTakenBackWholeOrClearsTheHistory)
{
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "unreadable as it is taken back too" : "unreadable once");
    doc.Clear({TZORClear::cleItems}, false);
    TKVNBaseItem* first = doc.AddBaseLine(0, 0, 9000, 4000);
    auto* box = TKVNBaseItem::Create<TUnreadableBox>(doc, TZORItemType::itRectangle);
    box->AssignPoints({{1000, 1000}, {6000, 4000}});
    TKVNBaseItem* last = doc.AddBaseRectangle(2000, 2000, 5000, 3000);
    Select({first, box, last});
    const QByteArray before = DocumentBytes(doc);
    Edit(ipFloat, B::iyBorder, 1, "ext", 0.7);
    const QByteArray after = DocumentBytes(doc);
    ASSERT_FALSE(after == before);
    for (const bool redo : {false, true}) {
      SCOPED_TRACE(redo ? "redo" : "undo");
      const std::size_t undos = doc.UndoStack().size(), redos = doc.RedoStack().size();
      box->FailingReads = again ? 2 : 1;
      try {
        redo ? doc.Redo() : doc.Undo();
        ADD_FAILURE() << "the step ran although a record could not be read";
      } catch (const EZORError& e) {
        EXPECT_EQ(e.Message().contains(QStringLiteral("could not be taken back")), again) << e.Message().toStdString();
      }
      box->FailingReads = 0;
      if (again) {
        EXPECT_TRUE(doc.IsUndoEmpty());
        EXPECT_TRUE(doc.IsRedoEmpty());
        break;
      }
      EXPECT_TRUE(DocumentBytes(doc) == (redo ? before : after)) << "the attempt is not taken back whole";
      EXPECT_EQ(doc.UndoStack().size(), undos);
      EXPECT_EQ(doc.RedoStack().size(), redos);
      redo ? doc.Redo() : doc.Undo();
      EXPECT_TRUE(DocumentBytes(doc) == (redo ? after : before)) << "the step tried again";
    }
  }
}

// The answer of an edit is what the last item holds, however many items
// before it answered the same or another value, a negative zero too.
TEST(PropEditAnswer, IsTheValueTheLastItemHolds)
{
  TTestDocument doc;
  const std::vector<std::vector<float>> answers = {
      {1.5f, 2.5f, 1.5f}, {1.5f, 2.5f, 2.5f}, {1.5f, 1.5f, 1.5f}, {0.0f, -0.0f}, {-0.0f, 0.0f}, {3.0f}};
  for (const std::vector<float>& held : answers) {
    TJSONValue request = TJSONValue::object();
    request["ext"] = 9.0;
    TJSONValue result = TJSONValue::object();
    TKVNPropEdit edit(doc, ipFloat, B::iyBorder, 1, request, result);
    std::vector<float> asked;
    for (const float value : held) {
      float item = value;
      edit.NumberField(
          item, [&](float&, float aValue) { asked.push_back(aValue); }, [](float& aItem) { return aItem; });
    }
    const float last = held.back();
    ASSERT_TRUE(result["ext"].is_number_float());
    const double answered = result["ext"].get<double>();
    EXPECT_EQ(answered, last);
    EXPECT_EQ(std::signbit(answered), std::signbit(last)) << "a negative zero answered as a zero, or the other way";
    EXPECT_EQ(asked, std::vector<float>(held.size(), 9.0f)) << "each item is asked the value requested";
  }
}
