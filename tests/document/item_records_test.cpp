// The common item records: JSON keys, the binary record with its read modes
// and checks, and the inspector rows of the base groups.

#include "document/document_test_fixture.h"

#include "document/layer.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/units.h"
#include "support/item_test_helpers.h"

using enum TZORItemType;

namespace {

using ItemRecordsTest = DocumentTest;

// The common record by hand: fields 1 to 9 with the given point count and
// points.
QByteArray CommonRecord(std::int32_t inID, const QString& id, std::int16_t layer, std::int32_t angle, std::int16_t count,
                  const std::vector<std::int64_t>& xy)
{
  QByteArray data;
  TZORBinaryWriter bW(&data);
  bW.WriteInt32(Ord(itLine));
  bW.WriteInt32(inID);
  bW.WriteString(id);
  bW.WriteInt16(layer);
  bW.WriteUInt32(0xFF102030);
  bW.WriteInt32(250);
  bW.WriteInt32(angle);
  bW.WriteInt32(0xF);
  bW.WriteInt16(count);
  for (std::int64_t v : xy) bW.WriteInt64(v);
  return data;
}

}  // namespace

TEST_F(ItemRecordsTest, LineJsonCarriesTheCommonKeysInOrder)
{
  TFakeItem* line = doc.AddFakeAt(itLine, {10000, 20000, 30000, 20000});
  const TJSONValue j = line->WriteJson();
  EXPECT_EQ(j.dump(),
            R"({"Type":2,"TypeName":"Line","InID":1,"ID":"Line001","Layer":0,"Angle":0,)"
            R"("Color":{"R":0,"G":0,"B":0,"A":255},"PenWidth":0.1,)"
            R"("Options":{"Visible":true,"Print":true,"Selectable":true,"Export":true},)"
            R"("Points":[{"X":10.0,"Y":20.0},{"X":30.0,"Y":20.0}]})");
  TFakeItem* symbol = doc.AddFake(itSymbol);
  const TJSONValue s = symbol->WriteJson();
  EXPECT_FALSE(s.contains("Angle") || s.contains("Color") || s.contains("PenWidth"));
}

TEST_F(ItemRecordsTest, JsonReadsBackAndMissingKeysTakeDefaults)
{
  doc.AddLayer();
  TFakeBox* box = doc.AddBox(itRectangle, 1000, 2000, 31000, 22000);
  box->SetLayer(doc.GetLayer(2));
  box->SetPenWidth(0.25f);
  box->SetBackColor(0x80112233);
  box->SetFilled(false);
  box->SetAngle(TZORAngle::ag180);
  const TJSONValue j = box->WriteJson();

  TTestDocument other;
  other.AddLayer();
  TFakeBox* copy = other.AddBox(itRectangle, 0, 0, 0, 0);
  copy->ReadJson(3200, j);
  EXPECT_EQ(RecordOf(*copy), RecordOf(*box));

  TFakeItem* bare = other.AddFake(itLine);
  bare->ReadJson(3200, TJSONValue::parse(R"({"InID":40,"Layer":7})"));
  EXPECT_TRUE(bare->Options().Empty());  // no "Options": invisible
  EXPECT_EQ(bare->Layer(), other.GetLayer(1));
  EXPECT_EQ(bare->InID(), 40);
  EXPECT_EQ(other.NextID(), 40);  // raised to the id; the load's end adds one

  EXPECT_THROW(bare->ReadJson(3200, TJSONValue::parse(R"({"Angle":9})")), EZORReadError);
  EXPECT_THROW(bare->ReadJson(3200, TJSONValue::parse(R"({"Points":[{"X":1e30,"Y":0}]})")), EZORReadError);
}

TEST_F(ItemRecordsTest, JsonPointsResizeFreeKinds)
{
  TFakeItem* poly = doc.AddFake(itPolyLine);
  poly->ReadJson(3200, TJSONValue::parse(R"({"Points":[{"X":1,"Y":2},{"X":3,"Y":4},{"X":5.5,"Y":6}]})"));
  ASSERT_EQ(poly->NumPoints(), 3);
  EXPECT_EQ(poly->GetPoint(3), (TZORPto{5500, 6000}));
  TFakeItem* line = doc.AddFake(itLine);
  line->ReadJson(3200, TJSONValue::parse(R"({"Points":[{"X":1,"Y":2},{"X":3,"Y":4},{"X":5,"Y":6}]})"));
  EXPECT_EQ(line->NumPoints(), 2);
  EXPECT_EQ(line->GetPoint(2), (TZORPto{3000, 4000}));
}

// Points of a large drawing come back to the micrometre from JSON, in any
// unit that keeps them to a thousandth.
TEST_F(ItemRecordsTest, JsonKeepsFarPointsExact)
{
  const std::vector<std::int64_t> xy = {4'205'000'123, -1'485'000'001, 123'456'789'012, 7};
  for (TZORUnits units : {TZORUnits::unMM, TZORUnits::unM}) {
    doc.SetEditorMode(TZOREditorMode::emDrawing);
    doc.SetUnits(units);
    TFakeItem* far = doc.AddFakeAt(itLine, xy);
    TFakeItem* copy = doc.AddFake(itLine);
    copy->ReadJson(3200, far->WriteJson());
    if (units == TZORUnits::unMM) {
      EXPECT_EQ(copy->GetPoint(1), far->GetPoint(1));
      EXPECT_EQ(copy->GetPoint(2), far->GetPoint(2));
    } else {  // three decimals of a metre: the nearest millimetre
      EXPECT_EQ(copy->GetPoint(1), (TZORPto{4'205'000'000, -1'485'000'000}));
      EXPECT_EQ(copy->GetPoint(2), (TZORPto{123'456'789'000, 0}));
    }
  }
}

TEST_F(ItemRecordsTest, BinaryRecordRoundTripsEveryField)
{
  doc.AddLayer();
  TFakeBox* box = doc.AddBox(itEllipse, -5, 7, 123456789012LL, -98765);
  box->SetLayer(doc.GetLayer(2));
  box->SetColor(0x12345678);
  box->SetPenWidth(0.25f);
  box->SetOptions({TZOLayerOp::lopVisible, TZOLayerOp::lopExportBack});
  box->SetFilled(false);
  box->SetID(QStringLiteral("Ellipse ü"));
  const QByteArray record = RecordOf(*box);

  TTestDocument other;
  other.AddLayer();
  TFakeBox* copy = other.AddBox(itEllipse, 0, 0, 0, 0);
  ReadInto(*copy, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(*copy), record);
  EXPECT_EQ(copy->BasePenWidth(), 250);
  EXPECT_EQ(copy->WriteJson()["PenWidth"], 0.25);
}

TEST_F(ItemRecordsTest, ReadModesDecideTheIdentity)
{
  const QByteArray record = CommonRecord(3, QStringLiteral("Frame"), 5, 1, 2, {1, 2, 3, 4});
  for (int i = 1; i < 12; ++i) doc.NextID();  // the next id is 12
  TFakeItem* pasted = doc.AddFake(itLine);
  const std::int32_t next = doc.NextID() + 1;
  ReadInto(*pasted, record, TZORReadType::rdPaste);
  EXPECT_EQ(pasted->InID(), next);
  EXPECT_EQ(pasted->ID(), QStringLiteral("Line%1").arg(next, 3, 10, QLatin1Char('0')));
  EXPECT_EQ(pasted->Layer(), doc.GetLayer(1));  // layer 5 of a one-layer document
  EXPECT_EQ(pasted->Angle(), TZORAngle::ag90);

  TTestDocument loading;
  loading.IncludeState(TKorvaneState::lsReading);
  TFakeItem* a = loading.AddFake(itLine);
  TFakeItem* b = loading.AddFake(itLine);
  ReadInto(*a, CommonRecord(5, QStringLiteral("A"), 0, 0, 2, {1, 2, 3, 4}), TZORReadType::rdNormal);
  ReadInto(*b, CommonRecord(9, QStringLiteral("B"), 0, 0, 2, {1, 2, 3, 4}), TZORReadType::rdNormal);
  loading.ExcludeState(TKorvaneState::lsReading);
  EXPECT_EQ(b->ID(), "B");
  EXPECT_EQ(loading.NextID(), 9);  // and the load's end adds one
}

// A name equal to the one a new item of its kind and id gets is kept as that
// default; every other name as stored. Either way the item reads, writes,
// and is found by its name as before.
TEST_F(ItemRecordsTest, NamesReadAsStoredWhetherTheDefaultOrNot)
{
  const QString names[] = {QStringLiteral("Line007"),  QStringLiteral("Line7"),   QStringLiteral("Line0007"),
                           QStringLiteral("line007"),  QStringLiteral("Line008"), QStringLiteral("Rectangle007"),
                           QString::fromUtf8("L\xC3\xAFne007"), QString(),     QStringLiteral("Line007 ")};
  for (const QString& name : names) {
    TTestDocument loading;
    loading.IncludeState(TKorvaneState::lsReading);
    TFakeItem* item = loading.AddFake(itLine);
    TFakeItem* again = loading.AddFake(itLine);
    ReadInto(*item, CommonRecord(7, name, 0, 0, 2, {1, 2, 3, 4}), TZORReadType::rdNormal);
    const QByteArray written = RecordOf(*item);
    ReadInto(*again, written, TZORReadType::rdNormal);
    loading.ExcludeState(TKorvaneState::lsReading);
    EXPECT_EQ(item->ID(), name);
    EXPECT_EQ(RecordOf(*again), written) << name.toStdString();
    EXPECT_EQ(again->ID(), name);
    EXPECT_EQ(item->WriteJson()["ID"], name.toStdString());
    if (!name.isEmpty()) {
      EXPECT_EQ(loading.SearchItem(name.toUpper(), false), item) << name.toStdString();
    }
    // The record carries the name's bytes right after the type and the id.
    EXPECT_EQ(written.mid(9, name.toUtf8().size()), name.toUtf8()) << name.toStdString();
  }

  // The default name of a large id, and a default name given up and taken
  // back by the user.
  TTestDocument loading;
  loading.IncludeState(TKorvaneState::lsReading);
  TFakeItem* item = loading.AddFake(itLine);
  ReadInto(*item, CommonRecord(2147483646, QStringLiteral("Line2147483646"), 0, 0, 2, {1, 2, 3, 4}), TZORReadType::rdNormal);
  loading.ExcludeState(TKorvaneState::lsReading);
  EXPECT_EQ(item->ID(), "Line2147483646");
  item->SetID(QStringLiteral("Frame"));
  EXPECT_EQ(item->ID(), "Frame");
  EXPECT_EQ(loading.SearchItem(QStringLiteral("line2147483646"), false), nullptr);
  item->SetID(QStringLiteral("Line2147483646"));
  EXPECT_EQ(loading.SearchItem(QStringLiteral("LINE2147483646"), false), item);
}

TEST_F(ItemRecordsTest, BadCountsAndOrdinalsFailCleanly)
{
  struct Case {
    const char* what;
    QByteArray record;
  };
  const Case cases[] = {
      {"negative point count", CommonRecord(1, "L", 0, 0, -1, {})},
      {"more points than bytes", CommonRecord(1, "L", 0, 0, 30000, {1, 2, 3, 4})},
      {"angle past ag270", CommonRecord(1, "L", 0, 4, 2, {1, 2, 3, 4})},
      {"negative angle", CommonRecord(1, "L", 0, -1, 2, {1, 2, 3, 4})},
      {"truncated point", CommonRecord(1, "L", 0, 0, 2, {1, 2, 3})},
      // Sums and differences of such coordinates would overflow 64 bits.
      {"point near the 64-bit limit", CommonRecord(1, "L", 0, 0, 2, {1, 2, INT64_MAX - 5, 4})},
      {"point just beyond the drawing range", CommonRecord(1, "L", 0, 0, 2, {-kMaxCoordinate - 1, 2, 3, 4})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFakeItem* line = doc.AddFake(itLine);
    EXPECT_THROW(ReadInto(*line, c.record, TZORReadType::rdNormal), EZORReadError);
  }
}

TEST_F(ItemRecordsTest, AnItemHoldsNoMorePointsThanItsRecordCounts)
{
  constexpr std::int32_t kMax = TKVNBaseItem::kMaxPoints;
  ASSERT_EQ(kMax, INT16_MAX);
  TFakeItem* poly = doc.AddFake(itPolyLine);
  poly->SetPointCount(kMax);
  poly->SetBase(kMax, 7, 9);
  // One more is refused with a message that says why; nothing changes.
  try {
    poly->InsertPointAt(2, {1, 1});
    ADD_FAILURE() << "a point past the limit was added";
  } catch (const EZORError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("32767"))) << e.what();
  }
  EXPECT_THROW(poly->SetPointCount(kMax + 1), EZORError);
  ASSERT_EQ(poly->NumPoints(), kMax);
  EXPECT_EQ(poly->GetPoint(2), (TZORPto{}));

  // The fullest item reads back in both forms.
  const QByteArray record = RecordOf(*poly);
  TFakeItem* fromBinary = doc.AddFake(itPolyLine);
  ReadInto(*fromBinary, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(*fromBinary), record);
  TJSONValue json = poly->WriteJson();
  TFakeItem* fromJson = doc.AddFake(itPolyLine);
  fromJson->ReadJson(3200, json);
  ASSERT_EQ(fromJson->NumPoints(), kMax);
  EXPECT_EQ(fromJson->GetPoint(kMax), (TZORPto{7, 9}));

  // A JSON record with more is refused whole, not cut short.
  json["Points"].push_back(json["Points"][0]);
  EXPECT_THROW(fromJson->ReadJson(3200, json), EZORReadError);
  EXPECT_EQ(fromJson->NumPoints(), kMax);

  // Should an item ever hold more, neither writer wraps the count.
  struct TOverfull : TFakeItem {
    using TFakeItem::TFakeItem;
    void Force(std::size_t aCount) { fPoints.resize(aCount); }
  };
  auto* over = TKVNBaseItem::Create<TOverfull>(doc, itPolyLine);
  over->Force(static_cast<std::size_t>(kMax) + 1);
  EXPECT_THROW(RecordOf(*over), EZORError);
  EXPECT_THROW(over->WriteJson(), EZORError);
  over->Force(2);
}

TEST_F(ItemRecordsTest, SurplusPointsOfFixedKindsAreSkippedInStep)
{
  QByteArray record = CommonRecord(1, "L", 0, 0, 3, {1, 2, 3, 4, 5, 6});
  {
    TZORBinaryWriter bW(&record);
    bW.WriteInt32(0x5EED);  // what the kind writes after the common fields
  }
  TFakeItem* line = doc.AddFake(itLine);
  TZORBinaryReader bR(record);
  bR.ReadInt32();
  line->ReadData(3200, bR, TZORReadType::rdNormal);
  EXPECT_EQ(line->NumPoints(), 2);
  EXPECT_EQ(line->GetPoint(2), (TZORPto{3, 4}));
  EXPECT_EQ(bR.ReadInt32(), 0x5EED);

  TFakeItem* poly = doc.AddFake(itPolyLine);
  ReadInto(*poly, record, TZORReadType::rdNormal);
  EXPECT_EQ(poly->NumPoints(), 3);
}

TEST_F(ItemRecordsTest, PastedPointsMoveByTheOffsetAndJoinTheSelection)
{
  TTestPoint* point = doc.AddTestPoint(1000, 1000);
  const QByteArray record = RecordOf(*point);
  AttachAll();
  TTestPoint* pasted = doc.AddTestPoint(0, 0);
  ReadInto(*pasted, record, TZORReadType::rdPaste);
  EXPECT_EQ(pasted->GetPoint(1), (TZORPto{3000, 3000}));
  EXPECT_EQ(pasted->BoundsRect(), TZORRect::Create(2500, 2500, 3500, 3500));
  EXPECT_TRUE(doc.IsSelected(pasted));
  EXPECT_EQ(inspector.Count(8), 0);
}

TEST_F(ItemRecordsTest, BaseInspectorRowsAppearOncePerGroup)
{
  using enum TZORInsTypeBase;
  TFakeBox* a = doc.AddBox(itRectangle, 1000, 2000, 3000, 4000);
  TFakeBox* b = doc.AddBox(itRectangle, 0, 0, 1000, 1000);
  const TZORInpectorBaseTypes groups{iyID, iyLayer, iyTwoPoint, iyBorder, iyBack};
  doc.AddToSelection(a, false);
  TJSONValue rows = TJSONValue::array();
  a->FillInspector(groups, {}, rows);
  ASSERT_EQ(rows.size(), 6u);  // ID, layer, two point rows, border, back
  EXPECT_EQ(rows[0]["Type"], Ord(iyID));
  EXPECT_EQ(rows[2]["Value1"], 1.0);
  EXPECT_EQ(rows[3]["Value2"], 4.0);

  doc.AddToSelection(b, false);
  TJSONValue both = TJSONValue::array();
  a->FillInspector(groups, {}, both);
  b->FillInspector(groups, {}, both);
  EXPECT_EQ(both.size(), 5u);  // no ID row for two items, and each group once

  TJSONValue point = TJSONValue::array();
  TAct::LinkPos1 = 2;
  a->PointInspector({iyPoint}, point);
  ASSERT_EQ(point.size(), 1u);
  EXPECT_EQ(point[0]["Value1"], 3.0);
  TAct::LinkPos1 = 0;
}
