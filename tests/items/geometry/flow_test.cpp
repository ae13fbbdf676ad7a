// The flowchart shape: defaults, setters with their clamps and undo
// commands, the anchor table of every kind and the anchor pick, snaps,
// records (JSON, binary, paste, damaged counts), inspector rows and the text
// layout through a measuring renderer stand-in.

#include "document/document_test_fixture.h"

#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "support/item_test_helpers.h"

#include <cmath>
#include <functional>
#include <map>

using enum TZORFlowType;
using enum TZORItemType;

namespace {

// A flow whose font measures like a monospaced face: ascent 0.8 and descent
// 0.2 of the font height, every character 0.6 of it wide.
class TMeasuredFlow : public TTestFlow {
public:
  using TTestFlow::TTestFlow;

protected:
  bool MeasureFont(TZORFontMeasures& aMeasures) override
  {
    aMeasures = {fFontHeight * 4 / 5, fFontHeight / 5, fFontHeight / 10, fFontHeight, 1.25};
    return true;
  }
  std::int64_t TextWidth(const QString& aText) override { return aText.size() * fFontHeight * 3 / 5; }
};

class FlowTest : public DocumentTest {
protected:
  TTestFlow& Flow(TZORFlowType aType, std::int64_t x1 = 0, std::int64_t y1 = 0, std::int64_t x2 = 80000,
                  std::int64_t y2 = 40000)
  {
    return dynamic_cast<TTestFlow&>(*doc.AddBaseFlow(x1, y1, x2 - x1, y2 - y1, aType));
  }
};

struct XY {
  std::int64_t x, y;
  bool operator==(const XY&) const = default;
};

std::ostream& operator<<(std::ostream& os, const XY& p)
{
  return os << "(" << p.x << ", " << p.y << ")";
}

// The anchors a kind offers for the box (0, 0)-(80000, 40000), as the
// anchor tables give them; every other index is not offered.
std::map<int, XY> ExpectedAnchors(TZORFlowType aType)
{
  const std::map<int, XY> box{{1, {0, 0}},          {2, {20000, 0}},      {3, {40000, 0}},
                              {4, {60000, 0}},      {5, {80000, 0}},      {6, {80000, 10000}},
                              {7, {80000, 20000}},  {8, {80000, 30000}},  {9, {80000, 40000}},
                              {10, {60000, 40000}}, {11, {40000, 40000}}, {12, {20000, 40000}},
                              {13, {0, 40000}},     {14, {0, 30000}},     {15, {0, 20000}},
                              {16, {0, 10000}}};
  switch (aType) {
    case ftDecision:
      return {{1, {20000, 10000}},  {3, {40000, 0}},      {5, {60000, 10000}},  {7, {80000, 20000}},
              {9, {60000, 30000}},  {11, {40000, 40000}}, {13, {20000, 30000}}, {15, {0, 20000}}};
    case ftData:
      return {{2, {10000, 0}},      {3, {45000, 0}},      {5, {80000, 0}},  {7, {75000, 20000}},
              {10, {70000, 40000}}, {11, {35000, 40000}}, {13, {0, 40000}}, {15, {5000, 20000}}};
    case ftEllipse:
      // 40000 + Round(40000 cos a), 20000 + Round(20000 sin a) at a = -3pi/4,
      // -pi/4, pi/4, 3pi/4.
      return {{2, {11716, 5858}},   {3, {40000, 0}},      {4, {68284, 5858}},   {7, {80000, 20000}},
              {10, {68284, 34142}}, {11, {40000, 40000}}, {12, {11716, 34142}}, {15, {0, 20000}}};
    case ftStart:
      return {{2, {10000, 0}},      {3, {40000, 0}},      {4, {70000, 0}},      {7, {80000, 20000}},
              {10, {70000, 40000}}, {11, {40000, 40000}}, {12, {10000, 40000}}, {15, {0, 20000}}};
    case ftStep:
    case ftEnd:
      return {{1, {0, 0}},          {3, {40000, 0}},      {4, {70000, 0}},  {7, {80000, 20000}},
              {10, {70000, 40000}}, {11, {40000, 40000}}, {13, {0, 40000}}, {15, {10000, 20000}}};
    default: return box;
  }
}

}  // namespace

TEST_F(FlowTest, NewFlowHasTheDocumentedDefaults)
{
  TTestFlow& f = *TKVNBaseItem::Create<TTestFlow>(doc, false);
  EXPECT_EQ(f.FlowType(), ftTerminator);
  EXPECT_EQ(f.GetFontName(), QStringLiteral("Arial"));
  EXPECT_FLOAT_EQ(f.GetFontHeight(), 5.0f);
  EXPECT_EQ(f.GetFontColor(), 0xFF000000u);
  EXPECT_FLOAT_EQ(f.GetInterline(), 1.0f);
  EXPECT_FLOAT_EQ(f.GetPaddingX(), 0.0f);
  EXPECT_EQ(f.ShadowColor(), 0xFFC0C0C0u);
  EXPECT_EQ(f.Gradient(), TZORGradient::grNone);
  EXPECT_EQ(f.HorzAlign(), TZORHorzAlign::haCenter);
  EXPECT_EQ(f.VertAlign(), TZORVertAlign::vaTop);
  EXPECT_TRUE(f.Text().isEmpty());
  EXPECT_TRUE(f.TextLines().empty());
}

TEST_F(FlowTest, SettersClampAndRecordTheirUndoCommands)
{
  TTestFlow& f = Flow(ftProcess);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  f.SetFontHeight(0.5f);
  EXPECT_EQ(f.BaseFontHeight(), 1000);
  f.SetInterline(7);
  EXPECT_FLOAT_EQ(f.GetInterline(), 4.0f);
  f.SetInterline(0);
  EXPECT_FLOAT_EQ(f.GetInterline(), 0.2f);
  f.SetInterline(std::nanf(""));
  EXPECT_FLOAT_EQ(f.GetInterline(), 0.2f);
  f.SetPaddingX(-3);
  EXPECT_EQ(f.BasePaddingX(), 0);
  f.SetShadowDX(-1.5f);  // shadows may lie on either side
  EXPECT_FLOAT_EQ(f.ShadowDX(), -1.5f);
  f.SetFlowType(ftDecision);
  EXPECT_TRUE(doc.IsUndoEmpty());  // none of these records a command

  struct Case {
    const char* what;
    std::function<void()> set;
    std::int32_t kind, index;
  };
  const Case cases[] = {
      {"line type", [&] { f.SetLineType(TZOLineType::ii21); }, 6, 0},
      {"bold", [&] { f.SetBold(true); }, 5, 2},
      {"italic", [&] { f.SetItalic(true); }, 5, 3},
      {"underline", [&] { f.SetUnderline(true); }, 5, 4},
      {"font name", [&] { f.SetFontName(QStringLiteral("DejaVu Sans")); }, 10, 1},
      {"font colour", [&] { f.SetFontColor(0xFF0000FF); }, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    const QByteArray before = RecordOf(f);
    c.set();
    c.set();  // an equal value records nothing more
    ASSERT_EQ(doc.UndoStack().size(), 1u);
    EXPECT_EQ(doc.UndoStack().back()->Kind(), c.kind);
    EXPECT_EQ(doc.UndoStack().back()->Index(), c.index);
    doc.Undo();
    EXPECT_EQ(RecordOf(f), before);
  }
}

// ---------------------------------------------------------------- anchors

TEST_F(FlowTest, EveryKindOffersTheAnchorsOfItsTable)
{
  for (int t = 0; t <= Ord(ftEnd); ++t) {
    const auto type = static_cast<TZORFlowType>(t);
    SCOPED_TRACE(t);
    TTestFlow& f = Flow(type);
    const std::map<int, XY> expected = ExpectedAnchors(type);
    for (std::uint16_t k = 0; k <= 17; ++k) {
      TZORBase p{-7, -7};
      const bool offered = f.AnchorPoint(k, p);
      const auto it = expected.find(k);
      EXPECT_EQ(offered, it != expected.end()) << "anchor " << k;
      if (it != expected.end()) {
        EXPECT_EQ((XY{p.X, p.Y}), it->second) << "anchor " << k;
      }
      if (offered) {
        EXPECT_EQ((XY{f.LinkPoint(k).X, f.LinkPoint(k).Y}), (XY{p.X, p.Y}));
      }
    }
  }
}

TEST_F(FlowTest, AnchorsDivideInTheWrittenOrderAndTruncate)
{
  // W = 80003, H = 40005 on a box that does not start at the origin.
  TTestFlow& data = Flow(ftData, 1000, 2000, 81003, 42005);
  TZORBase p;
  ASSERT_TRUE(data.AnchorPoint(3, p));
  EXPECT_EQ((XY{p.X, p.Y}), (XY{1000 + 80003 / 16 * 9, 2000}));  // 45000, not 45001
  ASSERT_TRUE(data.AnchorPoint(7, p));
  EXPECT_EQ((XY{p.X, p.Y}), (XY{81003 - 5000, 2000 + 20002}));
  TTestFlow& process = Flow(ftProcess, 1000, 2000, 81003, 42005);
  ASSERT_TRUE(process.AnchorPoint(8, p));
  EXPECT_EQ((XY{p.X, p.Y}), (XY{81003, 42005 - 10001}));
}

TEST_F(FlowTest, AnIndexTheKindLacksStillEndsAtTheShape)
{
  TTestFlow& decision = Flow(ftDecision);
  TZORBase p;
  EXPECT_FALSE(decision.AnchorPoint(2, p));
  EXPECT_EQ((XY{decision.LinkPoint(2).X, decision.LinkPoint(2).Y}), (XY{20000, 0}));  // its place on the box
  EXPECT_EQ((XY{decision.LinkPoint(0).X, decision.LinkPoint(0).Y}), (XY{40000, 20000}));  // the centre
  EXPECT_EQ((XY{decision.LinkPoint(51).X, decision.LinkPoint(51).Y}), (XY{40000, 20000}));
}

TEST_F(FlowTest, AnchorPickFindsTheZoneUnderThePoint)
{
  struct Case {
    TZORFlowType type;
    std::int64_t x, y;
    int index;  // -1: nothing picked
    XY at;
  };
  const Case cases[] = {
      {ftProcess, 41000, 500, 3, {40000, 0}},
      {ftProcess, 81500, 0, -1, {}},          // beyond the 1 mm margin
      {ftProcess, 80999, 0, 5, {80000, 0}},   // inside it
      {ftProcess, 79999, 19999, 7, {80000, 20000}},
      {ftProcess, 40000, 20000, -1, {}},      // the middle of the box is no anchor
      {ftTerminator, 0, 0, -1, {}},           // corners are no terminator anchors
      {ftTerminator, 61000, 39000, 10, {60000, 40000}},
      {ftDatabase, 60000, 0, -1, {}},         // no anchor 4 on a database
      {ftDatabase, 80000, 30000, 8, {80000, 30000}},
      {ftStart, 20000, 0, -1, {}},            // a start shape offers 3, 7 and 15 only
      {ftStart, 0, 21000, 15, {0, 20000}},
      {ftDecision, 20000, 10000, 1, {20000, 10000}},
      {ftDecision, 55000, 34000, 9, {60000, 30000}},
      {ftDecision, 55000, 35000, 11, {40000, 40000}},  // zones exclude their bottom edge
      {ftDecision, 70000, 20000, 7, {80000, 20000}},  // the tip's zone is twice as large
      {ftData, 10000, 0, 2, {10000, 0}},      // the slanted top-left vertex
      {ftData, 46000, 0, 3, {45000, 0}},
      {ftData, 76000, 21000, 7, {75000, 20000}},
      {ftData, 35000, 40000, 11, {35000, 40000}},
      {ftStep, 69000, 1000, 4, {70000, 0}},
      {ftStep, 10000, 20000, 15, {10000, 20000}},
      {ftEllipse, 68000, 6000, 4, {68284, 5858}},
      {ftEllipse, 12000, 34000, 12, {11716, 34142}},
      {ftEllipse, 0, 0, -1, {}},
  };
  for (const Case& c : cases) {
    doc.Clear({TZORClear::cleAll}, false);
    TTestFlow& f = Flow(c.type);
    TZOLink link;
    link.bX = -5;
    const bool picked = f.CheckLink(c.x, c.y, link);
    EXPECT_EQ(picked, c.index >= 0) << Ord(c.type) << " at " << c.x << "," << c.y;
    if (!picked) {
      EXPECT_EQ(link.bX, -5);  // untouched
      EXPECT_EQ(link.PosFrom, -1);
      continue;
    }
    EXPECT_EQ(link.PosFrom, c.index) << Ord(c.type) << " at " << c.x << "," << c.y;
    EXPECT_EQ((XY{link.bX, link.bY}), c.at);
    EXPECT_EQ(link.ID, f.InID());
    EXPECT_TRUE(link.draw);
  }
}

TEST_F(FlowTest, PickFillsTheStartThenTheEndAndStays64Bit)
{
  // A shape far beyond the 32-bit range of micrometres (a large-scale drawing).
  const std::int64_t far = 6'000'000'000;
  TTestFlow& f = Flow(ftProcess, far, far, far + 80000, far + 40000);
  TZOLink link;
  ASSERT_TRUE(f.CheckLink(far + 41000, far + 500, link));
  EXPECT_EQ(link.PosFrom, 3);
  EXPECT_EQ(link.PosTo, -1);
  EXPECT_EQ((XY{link.bX, link.bY}), (XY{far + 40000, far}));
  ASSERT_TRUE(f.CheckLink(far + 80000, far + 20000, link));
  EXPECT_EQ(link.PosFrom, 3);
  EXPECT_EQ(link.PosTo, 7);

  // The document's search asks the topmost item first.
  TZOLink found;
  ASSERT_TRUE(doc.SearchLink(far + 80000, far + 20000, found));
  EXPECT_EQ(found.ID, f.InID());
  EXPECT_EQ(found.bY, far + 20000);
}

TEST_F(FlowTest, SnapsToTheCentreAndTheSideMiddlesOnTheOutline)
{
  TTestFlow& f = Flow(ftData);
  TZORRef ref;
  ASSERT_TRUE(f.SnapPoint(300, TZORSnap::snCenter, 40100, 19900, ref));
  EXPECT_EQ((XY{ref.bX, ref.bY}), (XY{40000, 20000}));
  ASSERT_TRUE(f.SnapPoint(300, TZORSnap::snMiddle, 75200, 20000, ref));
  EXPECT_EQ((XY{ref.bX, ref.bY}), (XY{75000, 20000}));  // the slanted side, not the box
  EXPECT_FALSE(f.SnapPoint(300, TZORSnap::snMiddle, 80000, 20000, ref));
  EXPECT_FALSE(f.SnapPoint(300, TZORSnap::snEnd, 0, 40000, ref));
  const TZORBase centre = Flow(ftProcess, 0, 0, 10001, 5001).CenterPoint();
  EXPECT_EQ((XY{centre.X, centre.Y}), (XY{5000, 2500}));
}

// ---------------------------------------------------------------- records

TEST_F(FlowTest, RecordsKeepEveryFieldAndPasteMovesTheCopy)
{
  TTestFlow& f = Flow(ftMultiDocument, 3000, 4000, 53000, 34000);
  f.SetLineType(TZOLineType::ii33);
  f.SetPaddingX(1.5f);
  f.SetPaddingY(0.75f);
  f.SetShadowDX(2);
  f.SetShadowDY(-1);
  f.SetShadowColor(0xFF102030);
  f.SetGradient(TZORGradient::grVert);
  f.SetGradientToColor(0xFF405060);
  f.SetFontName(QStringLiteral("DejaVu Sans"));
  f.SetFontHeight(3.5f);
  f.SetFontColor(0xFF0000FF);
  f.SetBold(true);
  f.SetUnderline(true);
  f.SetStrikeout(true);
  f.SetInterline(1.5f);
  f.SetText(QStringLiteral("Invoice\r\n& report"));
  f.SetBackColor(0x80FFEEDD);

  // The binary record round-trips without the setters: a font height below
  // the setters' minimum stays as stored, the text lines come back.
  QByteArray record = RecordOf(f);
  TTestFlow& copy = *TKVNBaseItem::Create<TTestFlow>(doc, false);
  ReadInto(copy, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(copy).mid(4 + 4), record.mid(4 + 4));  // all but the internal id
  EXPECT_EQ(copy.Text(), f.Text());
  EXPECT_EQ(copy.BasePaddingX(), 1500);

  // The JSON record round-trips too, lengths in millimetres.
  doc.SetUnits(TZORUnits::unINCH);
  TTestFlow& fromJson = *TKVNBaseItem::Create<TTestFlow>(doc, false);
  fromJson.ReadJson(3200, f.WriteJson());
  EXPECT_EQ(fromJson.WriteJson(), f.WriteJson());
  EXPECT_EQ(fromJson.BasePaddingY(), 750);
  EXPECT_EQ(f.WriteJson()["PaddingX"], 1.5);
  EXPECT_EQ(f.WriteJson()["Font"]["FontHeight"], 3.5);

  // Pasting moves the copy 2 mm right and down and selects it.
  doc.SetUnits(TZORUnits::unMM);
  TTestFlow& pasted = *TKVNBaseItem::Create<TTestFlow>(doc, false);
  ReadInto(pasted, record, TZORReadType::rdPaste);
  EXPECT_EQ(pasted.GetPoint(1), (TZORPto{5000, 6000}));
  EXPECT_EQ(pasted.GetPoint(2), (TZORPto{55000, 36000}));
  EXPECT_TRUE(doc.IsSelected(&pasted));
}

TEST_F(FlowTest, TextLinesStay64BitInBothRecords)
{
  TMeasuredFlow& f = *TKVNBaseItem::Create<TMeasuredFlow>(doc, false);
  f.SetBase(2, 60000, 30000);
  f.SetFlowType(ftProcess);
  f.SetText(QStringLiteral("one two"));
  f.Recalc(2);
  ASSERT_FALSE(f.TextLines().empty());
  TJSONValue j = f.WriteJson();
  const std::int64_t far = 9'000'000'000;
  j["TextPos"][0]["BaseX"] = far;
  TTestFlow& read = *TKVNBaseItem::Create<TTestFlow>(doc, false);
  read.ReadJson(3200, j);
  EXPECT_EQ(read.TextLines()[0].bX, far);
  TTestFlow& again = *TKVNBaseItem::Create<TTestFlow>(doc, false);
  ReadInto(again, RecordOf(read), TZORReadType::rdNormal);
  EXPECT_EQ(again.TextLines()[0].bX, far);
}

TEST_F(FlowTest, MissingJsonKeysKeepTheDefaultsOfANewFlow)
{
  TTestFlow& f = Flow(ftProcess);
  TJSONValue j = f.WriteJson();
  j.erase("Interline");
  j.erase("Font");
  TTestFlow& read = *TKVNBaseItem::Create<TTestFlow>(doc, false);
  read.ReadJson(3200, j);
  EXPECT_FLOAT_EQ(read.GetInterline(), 1.0f);
  EXPECT_EQ(read.GetFontName(), QStringLiteral("Arial"));
  EXPECT_FLOAT_EQ(read.GetFontHeight(), 5.0f);
  EXPECT_EQ(read.GetFontColor(), 0xFF000000u);
  // Present values still pass the setters' clamps.
  j["Interline"] = 9;
  j["PaddingX"] = -4;
  read.ReadJson(3200, j);
  EXPECT_FLOAT_EQ(read.GetInterline(), 4.0f);
  EXPECT_EQ(read.BasePaddingX(), 0);
  // An ordinal beyond the kinds is a damaged record.
  j["FlowType"] = 15;
  EXPECT_THROW(read.ReadJson(3200, j), EZORReadError);
}

TEST_F(FlowTest, DamagedBinaryRecordsFailCleanly)
{
  TTestFlow& f = Flow(ftProcess);
  f.SetText(QStringLiteral("x"));
  const QByteArray record = RecordOf(f);
  // The text-line count is the last Int32 of a record without lines.
  const auto withCount = [&](std::int32_t aCount) {
    QByteArray r = record.left(record.size() - 4);
    TZORBinaryWriter w(&r);
    w.WriteInt32(aCount);
    return r;
  };
  TTestFlow& read = *TKVNBaseItem::Create<TTestFlow>(doc, false);
  EXPECT_THROW(ReadInto(read, withCount(100'000'000), TZORReadType::rdNormal), EZORReadError);
  EXPECT_THROW(ReadInto(read, withCount(-1), TZORReadType::rdNormal), EZORReadError);
  EXPECT_THROW(ReadInto(read, record.left(record.size() - 9), TZORReadType::rdNormal), EZORReadError);
  ReadInto(read, withCount(0), TZORReadType::rdNormal);
  EXPECT_EQ(read.Text(), QStringLiteral("x"));
}

// ---------------------------------------------------------------- inspector

TEST_F(FlowTest, InspectorShowsTheFlowsRows)
{
  TTestFlow& f = Flow(ftProcess);
  f.SetInterline(1.234f);
  f.SetText(QStringLiteral("Go"));
  TZORInpectorBaseTypes base = TZORInpectorBaseTypes::FromBits(0xFFFFFFFF);
  TZORInpectorTypes items = TZORInpectorTypes::FromBits(0xFFFFFFFF);
  f.CheckProp(base, items);
  using enum TZORInsTypeBase;
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iyFont, iy2D, iyBack, iyTwoPoint, iyBorder, iyMemo,
                                         iyPadding, iyWidthHeight}));
  EXPECT_EQ(items, TZORInpectorTypes{TZORInsType::iyLine});
  TJSONValue rows = TJSONValue::array();
  f.JsonInspector(base, items, rows);
  for (const TZORInsTypeBase group : {iyPadding, iyWidthHeight, iyFont, iyMemo})
    EXPECT_GE(TJSONUtils::PosProp(rows, 1, Ord(group)), 0) << Ord(group);
  // The dash pattern joins the border row as its third field.
  const int border = TJSONUtils::PosProp(rows, 1, Ord(TZORInsTypeBase::iyBorder));
  ASSERT_GE(border, 0);
  EXPECT_EQ(rows[static_cast<std::size_t>(border)]["N"], 3);
  // The interline rides in the font row, rounded to two decimals.
  EXPECT_NE(rows.dump().find("1.23"), std::string::npos);
  EXPECT_NE(rows.dump().find("\"Go\""), std::string::npos);
}

// ---------------------------------------------------------------- layout through the renderer's measuring

TEST_F(FlowTest, RecalculationWrapsTheTextInsideThePaddings)
{
  TMeasuredFlow& f = *TKVNBaseItem::Create<TMeasuredFlow>(doc, false);
  f.SetBase(2, 40000, 30000);
  f.SetFlowType(ftProcess);
  f.SetFontHeight(5);  // characters 3 mm wide, lines 5 mm high
  f.SetPaddingX(5);    // a text area 30 mm wide: ten characters
  f.SetText(QStringLiteral("alpha beta gamma"));
  f.Recalc(2);
  ASSERT_EQ(f.TextLines().size(), 2u);
  EXPECT_EQ(f.TextLines()[0].txF, 1);
  EXPECT_EQ(f.TextLines()[0].txT, 11);  // "alpha beta " just fills the 30 mm
  EXPECT_EQ(f.TextLines()[0].bX, 0);
  EXPECT_EQ(f.TextLines()[1].txF, 12);
  EXPECT_EQ(f.TextLines()[1].txT, 5);
  EXPECT_EQ(f.TextLines()[1].bX, (30000 - 5 * 3000) / 2);
  EXPECT_EQ(f.FontMeasures().Ascent, 4000);

  // A model class alone cannot measure: its table stays.
  TTestFlow& plain = Flow(ftProcess);
  plain.SetText(QStringLiteral("abc"));
  plain.Recalc(2);
  EXPECT_TRUE(plain.TextLines().empty());
}
