// The undo step of an inspector edit of many items, as undo and redo swap
// each item's record with the item as it stands: any number of undos and
// redos in a row give back the file before and the file of the edit, also
// when a record grows or shrinks on the way, when one command keeps an item
// twice, and when the items change layer. An undo or redo whose record
// cannot be read part-way is taken back whole and can be tried again. The
// steps keep no copy of a picture the edit leaves as it was, and a record
// larger than the blocks a step before left to the next ones is kept
// whole. And the answer of an edit: the value the last item holds.

#include "document/document_test_fixture.h"

#include "document/layer.h"
#include "document/prop_edit.h"
#include "document/record_helpers.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "items/geometry/image.h"
#include "support/item_test_helpers.h"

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
    EditRow(aProp, 1, static_cast<int>(aType), aPos, aMember, std::move(aValue));
  }
  // A row of the base group (aKind 1) or of a kind's own (2).
  void EditRow(TZORInsProp aProp, int aKind, int aType, int aPos, const char* aMember, TJSONValue aValue)
  {
    TJSONValue v = TJSONValue::object();
    v[aMember] = std::move(aValue);
    doc.UpdateProp(aProp, aKind, aType, aPos, v);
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

// An image item embedding a picture of a few megabytes, edited row by row as
// the inspector edits it (the last edit turns Embedded off): each step keeps
// the picture the item holds rather than a copy of it, so every Undo and
// Redo hands the item back the very bytes it held, and each gives back
// exactly the file a save wrote before and after its edit.
TEST_F(PropSteps, EditsOfAnImageKeepItsPictureWithoutACopy)
{
  TKVNBaseItem* item = doc.CreateItemOfType(TZORItemType::itImage);
  item->AssignPoints({{0, 0}, {40000, 30000}});
  auto& image = dynamic_cast<TKVNBaseImage&>(*item);
  QByteArray picture(4 << 20, Qt::Uninitialized);
  for (qsizetype i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 131) >> 7);
  image.LoadStream(picture);
  const char* const held = image.Bytes().constData();
  Select({item});
  const auto kindRow = [](TZORInsType aRow) { return static_cast<int>(aRow); };
  struct Row {
    const char* what;
    TZORInsProp prop;
    int kind, type, pos;
    const char* member;
    TJSONValue value;
  };
  std::vector<Row> rows;
  for (int k = 1; k <= 10; ++k)
    rows.push_back({"X1", ipFloat, 1, static_cast<int>(B::iyTwoPoint), 1, "ext", 2.0 * k});
  rows.push_back({"pen width", ipFloat, 1, static_cast<int>(B::iyBorder), 1, "ext", 0.6});
  rows.push_back({"angle", ipList, 1, static_cast<int>(B::iyAngle), 1, "int", 1});
  rows.push_back({"aspect", ipBool, 2, kindRow(TZORInsType::iyImage), 1, "bol", false});
  rows.push_back({"filter", ipList, 2, kindRow(TZORInsType::iyImage), 4, "int", 2});
  rows.push_back({"embedded", ipBool, 2, kindRow(TZORInsType::iyImage), 2, "bol", false});
  std::vector<QByteArray> files = {DocumentBytes(doc)};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EditRow(row.prop, row.kind, row.type, row.pos, row.member, row.value);
    files.push_back(DocumentBytes(doc));
    ASSERT_FALSE(files.back() == files[files.size() - 2]) << "the edit changed nothing";
    ASSERT_EQ(image.Bytes().constData(), held);
  }
  ASSERT_EQ(doc.UndoStack().size(), rows.size());
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (std::size_t k = rows.size(); k-- > 0;) {
      SCOPED_TRACE(testing::Message() << "undo of " << rows[k].what);
      doc.Undo();
      EXPECT_TRUE(DocumentBytes(doc) == files[k]) << "Undo does not give the file back";
      EXPECT_EQ(image.Bytes().constData(), held) << "the picture put back is a copy";
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "redo of " << rows[k].what);
      doc.Redo();
      EXPECT_TRUE(DocumentBytes(doc) == files[k + 1]) << "Redo does not give the edit back";
      // Not embedded, its record holds no picture, and reading it the item
      // lets its bytes go, as a load does.
      if (k + 1 < rows.size()) {
        EXPECT_EQ(image.Bytes().constData(), held) << "the picture put back is a copy";
      }
    }
  }
  EXPECT_TRUE(image.Bytes().isEmpty());
  doc.Undo();
  EXPECT_EQ(image.Bytes(), picture);
}

// A step of many items fills blocks of the full size, which go on to the
// next steps once it goes. A record that alone passes such a block (a
// polyline of thousands of points) is then kept whole all the same, and its
// Undo and Redo give the files back exactly, round after round, also when
// the record grows past its room. (The AddressSanitizer tree runs this: a
// record written past its block is found there at once.)
TEST_F(PropSteps, ARecordLargerThanABlockLeftByAStepBeforeIsKeptWhole)
{
  std::vector<TKVNBaseItem*> boxes;
  for (int k = 0; k < 2000; ++k) boxes.push_back(doc.AddBaseRectangle(k * 10, 0, 800, 500));
  Select(boxes);
  Edit(ipFloat, B::iyBorder, 1, "ext", 0.5);
  doc.Clear({TZORClear::cleUndoRedo}, false);

  std::vector<std::int64_t> xy;
  for (int k = 0; k < 6000; ++k) xy.insert(xy.end(), {k * 10, (k % 7) * 1000});
  TKVNBaseItem* poly = doc.AddBasePolyLine(xy);
  ASSERT_GT(RecordOf(*poly).size(), 64 * 1024);
  Select({poly});
  std::vector<QByteArray> files = {DocumentBytes(doc)};
  Edit(ipFloat, B::iyBorder, 1, "ext", 0.7);
  files.push_back(DocumentBytes(doc));
  // A longer name: the record of the edit after it is larger than the one
  // it puts back.
  Edit(ipText, B::iyID, 1, "txt", std::string(300, 'p'));
  files.push_back(DocumentBytes(doc));
  ASSERT_FALSE(files[1] == files[0]);
  ASSERT_FALSE(files[2] == files[1]);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    doc.Undo();
    EXPECT_TRUE(DocumentBytes(doc) == files[1]);
    doc.Undo();
    EXPECT_TRUE(DocumentBytes(doc) == files[0]) << "Undo does not give the file back";
    doc.Redo();
    EXPECT_TRUE(DocumentBytes(doc) == files[1]) << "Redo does not give the edit back";
    doc.Redo();
    EXPECT_TRUE(DocumentBytes(doc) == files[2]);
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
