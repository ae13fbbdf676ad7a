/*
 * Checks the JSON rows that describe properties for an inspector. The AddProp operations append
 * rows to an array, or complete or overwrite a row that is already there, so the order of calls
 * matters. A row announces N fields, and the keys of a field end in its number, such as Prop2 and
 * Value2. Pixel sizes depend on the global InspectorDPI, which the fixture sets, and captions on
 * the loaded text table. The first tests compare chosen rows in full; the last one builds a large
 * array and checks the structure of its rows.
 */
#include "foundation/json_utils.h"

#include "foundation/display_lists.h"
#include "foundation/msg.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using P = TZORInsProp;
using B = TZORInsTypeBase;
using TJson = TJSONValue;

// Compared without regard to key order.
nlohmann::json Plain(const TJson& aValue) { return nlohmann::json::parse(aValue.dump()); }
// Plain nlohmann::json sorts its keys, and Plain goes through text to reach that type. Numbers
// compare by value there, so a 5 in an expected text also matches 5.0.
nlohmann::json Expected(const char* aText) { return nlohmann::json::parse(aText); }

// Runs aChange and expects the rows to stay as they were.
template <typename F>
void ExpectUnchanged(const TJson& aRows, F aChange)
{
  // A copy is needed because aRows refers to the same array that aChange modifies.
  const TJson before = aRows;
  aChange();
  EXPECT_EQ(aRows, before);
}

// Gives each test an empty array and a known resolution. InspectorDPI is shared by the whole
// process, so the old value is put back afterwards and later tests are not affected.
class InspectorRows : public ::testing::Test {
protected:
  // exchange returns the old value while setting 96, the resolution for which the expected pixel
  // sizes are written.
  void SetUp() override { fSavedDpi = InspectorDPI.exchange(96); }
  void TearDown() override { InspectorDPI = fSavedDpi; }
  TJson jA = TJson::array();

private:
  int fSavedDpi = 0;
};

// ---------------------------------------------------------------- representative rows

TEST_F(InspectorRows, IdentifierRow)
{
  TJSONUtils::AddPropID(jA, QStringLiteral("Line007"));
  EXPECT_EQ(Plain(jA), Expected(R"([{"Kind":1,"Type":0,"N":1,"H":38,
      "Prop1":0,"Name1":"Identifier","P1":1,"C1":0,"Value1":"Line007","T1":0,"AT1":0,"TV1":14}])"));
}

TEST_F(InspectorRows, BorderCompletedByTheLineType)
{
  TJSONUtils::AddPropBorder(jA, 0.5f, 0xFF112233);
  TJSONUtils::AddPropLine(jA, TZOLineType::ii21, 4);
  // The line type adds no row of its own: it becomes field 3 of the border row and raises N from 2
  // to 3. The colour 0xFF112233 must stay unsigned, as 4279312947.
  const auto expected = Expected(R"([{"Kind":1,"Type":8,"N":3,"H":38,
      "Prop1":1,"Name1":"Pen Width","P1":1,"C1":3,"Value1":0.5,"T1":0,"AT1":1,"TV1":12,
        "F1":"0.00 mm","FE1":"0.00","M1":0,"X1":15,"I1":0.1,
      "Prop2":2,"Name2":"Color","P2":2,"C2":4,"Value2":4279312947,"T2":0,"AT2":1,"TV2":12,
      "Prop3":8,"Name3":"Line Type","P3":4,"C3":5,"Value3":3,"T3":0,"AT3":1,"TV3":12,"List3":2}])");
  EXPECT_EQ(Plain(jA), expected);
  // A second line type finds the row full.
  TJSONUtils::AddPropLine(jA, TZOLineType::ii0505, 9);
  EXPECT_EQ(Plain(jA), expected);

  // With no border row to complete, the line type is dropped and no row is made for it.
  TJson none = TJson::array();
  TJSONUtils::AddPropID(none, QStringLiteral("x"));
  ExpectUnchanged(none, [&] { TJSONUtils::AddPropLine(none, TZOLineType::ii21, 4); });
}

TEST_F(InspectorRows, FontRowsOfATextItem)
{
  TJSONUtils::AddPropFont(jA, QStringLiteral("Arial"), 5.0f, 1.5f, 0xFF000000, true, false, true, 1, 1, 2, 2, 4, 5,
                          6);
  // The 2 after the two 1s chooses the second number: 2 gives Scale X from 0.4 to 2, 3 gives
  // Iterline from 0.2 to 4, and 0 gives none. The final 6 is the position of the underline box.
  EXPECT_EQ(Plain(jA), Expected(R"([
    {"Kind":1,"Type":2,"N":3,"H":40,
      "Prop1":1,"Name1":"Font Height","P1":1,"C1":3,"Value1":5.0,"T1":0,"AT1":1,"TV1":12,
        "F1":"0.00 mm","FE1":"0.00","I1":0.1,"M1":1,"X1":300,
      "Prop2":1,"Name2":"Scale X","P2":2,"C2":4,"Value2":1.5,"T2":0,"AT2":1,"TV2":12,
        "F2":"0.00","FE2":"0.00","I2":0.1,"M2":0.4,"X2":2,
      "Prop3":2,"Name3":"Color","P3":2,"C3":5,"Value3":4278190080,"T3":0,"AT3":1,"TV3":12},
    {"Kind":1,"Type":2,"N":4,"H":70,
      "Prop1":8,"Name1":"Font Name","P1":1,"C1":0,"Value1":"Arial","T1":0,"AT1":0,"TV1":14,"List1":4,
      "Prop2":3,"Name2":"Bold","P2":4,"C2":3,"Value2":true,"T2":36,"AT2":1,"TV2":48,
      "Prop3":3,"Name3":"Italic","P3":5,"C3":4,"Value3":false,"T3":36,"AT3":1,"TV3":48,
      "Prop4":3,"Name4":"Underline","P4":6,"C4":5,"Value4":true,"T4":36,"AT4":1,"TV4":48}])"));

  // Flowchart shapes: line spacing, and no underline box.
  TJson flow = TJson::array();
  // The final 0 leaves the underline out, so the second row keeps three fields: name, bold and
  // italic.
  TJSONUtils::AddPropFont(flow, QStringLiteral("Arial"), 5.0f, 1.0f, 0xFF000000, false, false, false, 1, 1, 3, 2, 4,
                          5, 0);
  EXPECT_EQ(flow[0]["Name2"], "Iterline");
  EXPECT_EQ(flow[0]["M2"], 0.2);
  EXPECT_EQ(flow[0]["X2"], 4);
  EXPECT_EQ(flow[1]["N"], 3);
  EXPECT_FALSE(flow[1].contains("Prop4"));
  // No second number: height and colour only.
  TJson plain = TJson::array();
  TJSONUtils::AddPropFont(plain, QStringLiteral("Arial"), 5.0f, 1.0f, 0xFF000000, false, false, false, 1, 1, 0, 2, 4,
                          5, 6);
  // With the second number gone, the colour moves up to field 2. The C codes change as well, from
  // 3, 4, 5 for three fields to 1 and 2 for two, so removing a field means renumbering its
  // neighbours.
  EXPECT_EQ(plain[0]["N"], 2);
  EXPECT_EQ(plain[0]["C1"], 1);
  EXPECT_EQ(plain[0]["Prop2"], static_cast<int>(P::ipColor));
  EXPECT_EQ(plain[0]["C2"], 2);
}

TEST_F(InspectorRows, PDF417Rows)
{
  TJSONUtils::AddPropPDF417(jA, QStringLiteral("ABC"), 3, 4, true, 0.25f, 0.5f, 1.5f);
  EXPECT_EQ(Plain(jA), Expected(R"([
    {"Kind":2,"Type":2,"N":1,"H":26,
      "Prop1":9,"Name1":"Code","P1":10,"C1":0,"Value1":"ABC","T1":-1,"TV1":4},
    {"Kind":2,"Type":2,"N":3,"H":36,
      "Prop1":1,"Name1":"Bar Width","P1":10,"C1":3,"Value1":0.25,"T1":0,"AT1":1,"TV1":12,
        "F1":"0.00 mm","FE1":"0.00","I1":0.01,"M1":0.1,"X1":10,
      "Prop2":1,"Name2":"Bar Height","P2":11,"C2":4,"Value2":0.5,"T2":0,"AT2":1,"TV2":12,
        "F2":"0.00 mm","FE2":"0.00","I2":0.01,"M2":0.5,"X2":10,
      "Prop3":1,"Name3":"Factor","P3":12,"C3":5,"Value3":1.5,"T3":0,"AT3":1,"TV3":12,
        "F3":"0.00","FE3":"0.00","I3":0.01,"M3":0,"X3":6}])"));

  TJson qr = TJson::array();
  TJSONUtils::AddPropQRCode(qr, QStringLiteral("ABC"), 0.25f, 0.5f, 1.5f);
  // The QR code rows number their positions from 12 and 16, where both PDF417 rows begin at 10.
  EXPECT_EQ(qr[0]["P1"], 12);
  EXPECT_EQ(qr[1]["P1"], 16);
  EXPECT_EQ(qr[1]["P3"], 18);
}

TEST_F(InspectorRows, RankTakesTheBorderRowsThirdPlaceForItsGap)
{
  TJSONUtils::AddPropBorder(jA, 0.5f, 0xFF000000);
  TJSONUtils::AddPropLine(jA, TZOLineType::ii21, 4);
  // The border row is full here, with the line type as its third field. Because the flag before
  // the last argument is true, the gap of 2.5 takes that place, and the rank then appends three
  // rows of its own.
  TJSONUtils::AddPropRank(jA, 0x80FF0000, true, 5, 3, TZORRankType::rtStar, TZORRankPos::rpVertLeft,
                          QStringLiteral("~Stars"), true, 2.5f);
  ASSERT_EQ(jA.size(), 4u);
  const auto border = Plain(jA[0]);
  EXPECT_EQ(border["N"], 3);
  EXPECT_EQ(border["H"], 38);  // unchanged by the gap
  // The gap must bring a full set of number keys. Leftovers of the replaced field, such as List3,
  // have to go, since they would describe the gap as a list.
  const auto gap = Expected(R"({"Prop3":1,"Name3":"Gap","P3":10,"C3":5,"Value3":2.5,"T3":0,"AT3":1,"TV3":12,
      "F3":"0.00 mm","FE3":"0.00","I3":0.1,"M3":0,"X3":40})");
  for (const auto& [key, value] : gap.items()) EXPECT_EQ(border[key], value) << key;
  EXPECT_FALSE(border.contains("List3"));  // nothing of the line type is left

  // One colour argument fills two fields: 0x80FF0000 is 2164195328 as a whole, and its top byte
  // 0x80 gives the alpha of 128.
  EXPECT_EQ(Plain(jA[1]), Expected(R"({"Kind":2,"Type":9,"N":3,"H":36,
      "Prop1":2,"Name1":"Empty Color","P1":1,"C1":3,"Value1":2164195328,"T1":0,"AT1":1,"TV1":12,
      "Prop2":6,"Name2":"Alpha","P2":2,"C2":4,"Value2":128,"T2":0,"AT2":1,"TV2":12,
        "F2":"000","FE2":"000","M2":0,"X2":255,
      "Prop3":3,"Name3":"Draw","P3":3,"C3":5,"Value3":true,"T3":0,"AT3":1,"TV3":12})"));
  EXPECT_EQ(jA[2]["List3"], static_cast<int>(TZOListProp::lpRankPos));
  EXPECT_EQ(jA[2]["AT3"], 0);
  EXPECT_EQ(jA[3]["Value2"], "~Stars");

  // Without the flag, or without a border row, exactly three rows follow.
  TJson alone = TJson::array();
  // The gap has no row to go to here, so it is dropped even though the flag is true.
  TJSONUtils::AddPropRank(alone, 0, false, 5, 3, TZORRankType::rtStar, TZORRankPos::rpVertLeft, QString(), true, 1);
  EXPECT_EQ(alone.size(), 3u);
  TJson noFlag = TJson::array();
  TJSONUtils::AddPropBorder(noFlag, 0.5f, 0xFF000000);
  TJSONUtils::AddPropRank(noFlag, 0, false, 5, 3, TZORRankType::rtStar, TZORRankPos::rpVertLeft, QString(), false, 1);
  // The border row plus the three rows of the rank; the border row keeps its two fields.
  EXPECT_EQ(noFlag.size(), 4u);
  EXPECT_EQ(noFlag[0]["N"], 2);
}

TEST_F(InspectorRows, NutriScoreGradesAreLiteralLetters)
{
  TJSONUtils::AddPropNutri(jA, QStringLiteral("Nutri"), 1, 0.5f, 0.5f, 2, 1, 2, 3, 10, 11, 12, 13, 14, true, false);
  ASSERT_EQ(jA.size(), 5u);
  const TJson& grades = jA[1];
  EXPECT_EQ(grades["N"], 5);
  // A row of five has its own run of C codes, 10 to 14, and positions 5 to 9. The five values
  // passed in are also 10 to 14, so for grade 3 both C3 and Value3 are 12, and the name is C.
  for (int g = 1; g <= 5; ++g) {
    const std::string i = std::to_string(g);
    EXPECT_EQ(grades["Name" + i], std::string(1, char('A' + g - 1)));
    EXPECT_EQ(grades["C" + i], 9 + g);
    EXPECT_EQ(grades["P" + i], 4 + g);
    EXPECT_EQ(grades["Value" + i], 9 + g);
  }
}

TEST_F(InspectorRows, SmallerGroups)
{
  TJSONUtils::AddPropAlignHV(jA, TZORHorzAlign::haRight, TZORVertAlign::vaBottom, 7);
  // One field carries two values: N is 1, yet Value2 holds the vertical alignment beside the
  // horizontal one in Value1. Code that copies or clears a row by counting to N would miss it.
  EXPECT_EQ(Plain(jA.back()), Expected(R"({"Kind":1,"Type":18,"N":1,"H":26,
      "Prop1":13,"Name1":"Align","P1":7,"C1":0,"Value1":2,"T1":-1,"AT1":1,"TV1":0,"Value2":2})"));

  TJSONUtils::AddPropAngle(jA, TZORAngle::ag90, QStringLiteral("t"), true, true, TZORNutriType::ntStyle2);
  EXPECT_EQ(Plain(jA.back()), Expected(R"({"Kind":1,"Type":9,"N":2,"H":38,
      "Prop1":8,"Name1":"Angle","P1":1,"C1":1,"Value1":1,"T1":0,"AT1":1,"TV1":12,"List1":8,
      "Prop2":8,"Name2":"Type","P2":6,"C2":2,"Value2":1,"T2":0,"AT2":1,"TV2":12,"List2":22})"));

  TJSONUtils::AddPropAngleData(jA, TZORAngle::ag180, QStringLiteral("~Name"), true, true);
  EXPECT_EQ(jA.back()["N"], 2);
  EXPECT_EQ(jA.back()["P2"], 10);
  const auto rows = jA.size();
  // With no text and both flags false there is nothing to show, so no empty row may appear.
  TJSONUtils::AddPropAngleData(jA, TZORAngle::ag180, QString(), false, false);
  EXPECT_EQ(jA.size(), rows);

  TJSONUtils::AddPropPolyText(jA, QString(), TZORPolyType::poQR, TZORBarType::btEAN13, 1, 1, 1, false, false,
                              TZORAngle::ag0);
  // The spin step depends on the kind of code: 0.01 for poQR and, in the same place below, 0.2 for
  // poDataMatrix. Both are read from the third row from the end.
  EXPECT_EQ(jA[jA.size() - 3]["I2"], 0.01);
  TJSONUtils::AddPropPolyText(jA, QString(), TZORPolyType::poDataMatrix, TZORBarType::btEAN13, 1, 1, 1, false,
                              false, TZORAngle::ag0);
  EXPECT_EQ(jA[jA.size() - 3]["I2"], 0.2);

  TJSONUtils::AddPropSector(jA, -90, 180);
  // The first angle may be negative and runs from -359 to 360, while the second starts at 0.
  EXPECT_EQ(jA.back()["M1"], -359);
  EXPECT_EQ(jA.back()["X1"], 360);
  EXPECT_EQ(jA.back()["M2"], 0);
  EXPECT_EQ(jA.back()["F1"], "0 \u00BA");
}

// ---------------------------------------------------------------- completing rows and scaling

// A radius of at most 50 mm.
void Radius(TJson& jA, float aValue, int aPos, B aGroup)
{
  // Limits are passed in base units, 1000 to the millimetre, so 50000 becomes the 50 seen in X3.
  TJSONUtils::AddPropRadio(jA, 0, 50000, aValue, aPos, 1, aGroup, TZORUnits::unMM);
}

TEST_F(InspectorRows, RadiusJoinsATwoFieldRowAsItsThird)
{
  TJSONUtils::AddPropBorder(jA, 0.5f, 0xFF000000);
  // The group argument decides which row is completed. The border row has two fields, so the
  // radius takes the free third place.
  Radius(jA, 2.5f, 3, B::iyBorder);
  ASSERT_EQ(jA.size(), 1u);
  EXPECT_EQ(jA[0]["N"], 3);
  EXPECT_EQ(Plain(jA[0])["Name3"], "Radio");
  EXPECT_EQ(jA[0]["C3"], 5);
  EXPECT_EQ(jA[0]["X3"], 50);
  // The row now has three fields, so another radius is dropped and neither replaces the first nor
  // starts a new row.
  ExpectUnchanged(jA, [&] { Radius(jA, 9, 3, B::iyBorder); });

  // Radius X and Y move aside for the radius.
  TJson radii = TJson::array();
  TJSONUtils::AddPropRadios(radii, 1, 2, 10000, 10000, 1, 2, 1, TZORUnits::unMM);
  // Same group as the row just made, so the radius joins it. The first two fields must change to
  // codes 3 and 4, those of a row of three.
  TJSONUtils::AddPropRadio(radii, 0, 10000, 3, 4, 1, B::iyRadio, TZORUnits::unMM);
  EXPECT_EQ(radii[0]["N"], 3);
  EXPECT_EQ(std::tuple(radii[0]["C1"], radii[0]["C2"], radii[0]["C3"]), std::tuple(3, 4, 5));
}

TEST_F(InspectorRows, RadiusRowOfItsOwnStaysOneField)
{
  // With no row of its group to join, the radius starts one.
  Radius(jA, 2.5f, 1, B::iyRadio);
  ASSERT_EQ(jA.size(), 1u);
  EXPECT_EQ(jA[0]["N"], 1);
  EXPECT_EQ(jA[0]["C1"], 1);
  // A second radius would leave the middle field undefined: nothing changes.
  ExpectUnchanged(jA, [&] { Radius(jA, 4, 1, B::iyRadio); });

  // The same holds for a border row that holds only a radius: neither the
  // line type nor a rank's gap completes it.
  TJson border = TJson::array();
  // The group is iyBorder but no border row exists, so this makes a border row whose one field is
  // the radius. A lookup by group finds it although it has no second field, so its field count
  // matters too.
  Radius(border, 2.5f, 3, B::iyBorder);
  ExpectUnchanged(border, [&] { TJSONUtils::AddPropLine(border, TZOLineType::ii21, 4); });
  const TJson radiusOnly = border[0];
  // The rank still appends its own rows, so the comparison below looks at the first row and not at
  // the whole array.
  TJSONUtils::AddPropRank(border, 0, false, 5, 3, TZORRankType::rtStar, TZORRankPos::rpVertLeft, QString(), true, 1);
  EXPECT_EQ(border[0], radiusOnly);
}

TEST_F(InspectorRows, PointRowIsReusedUnlessAdded)
{
  // The last argument decides between the two modes: false overwrites an existing point row, true
  // appends another one.
  const auto point = [&](float x, float y, bool add) {
    TJSONUtils::AddPropPoint(jA, x, y, 1, 2, 1, 0, 0, 100000, 50000, QStringLiteral("X1"), QStringLiteral("Y1"),
                             B::iyPoint, TZORUnits::unMM, add);
  };
  point(1, 2, false);
  point(3, 4, false);
  ASSERT_EQ(jA.size(), 1u);
  // The second call replaced 1 and 2 with 3 and 4. The numbers are wrapped in TJson because the
  // pair on the left holds JSON values.
  EXPECT_EQ(std::pair(jA[0]["Value1"], jA[0]["Value2"]), std::pair(TJson(3.0), TJson(4.0)));
  EXPECT_EQ(jA[0]["Name1"], "X1");  // literal captions
  EXPECT_EQ(jA[0]["X1"], 100);
  EXPECT_EQ(jA[0]["X2"], 50);
  point(5, 6, true);
  EXPECT_EQ(jA.size(), 2u);
  EXPECT_EQ(jA[1]["Value1"], 5.0);
}

TEST_F(InspectorRows, PixelSizesFollowTheInspectorResolution)
{
  // 144 is one and a half times 96, so the identifier row's height grows from 38 to 57 and its TV1
  // from 14 to 21.
  InspectorDPI = 144;
  TJSONUtils::AddPropPoint(jA, 0, 0, 1, 2, 1, 0, 0, 1000, 1000, QStringLiteral("X"), QStringLiteral("Y"),
                           B::iyPoint, TZORUnits::unMM, false);
  TJSONUtils::AddPropMemo(jA, QStringLiteral("Memo"), QStringLiteral("m"), 1);
  TJSONUtils::AddPropDim(jA, QStringLiteral("d"), true);
  TJSONUtils::AddPropID(jA, QStringLiteral("i"));
  // Lists just the keys to be compared. The -1 in T1 of the memo row is a marker and not a size,
  // so it must stay -1 and not be scaled.
  const auto expected = Expected(R"([
    {"H":54, "L1":2,"W1":177,"H1":36,"T1":0,"TV1":18, "L2":183,"W2":177,"H2":36},
    {"H":39, "T1":-1,"TV1":6},
    {"H":57, "TV1":12,"TV2":21},
    {"H":57, "TV1":21}])");
  for (std::size_t r = 0; r < expected.size(); ++r)
    for (const auto& [key, value] : expected[r].items()) EXPECT_EQ(Plain(jA[r])[key], value) << r << " " << key;
  // Codes never scale.
  EXPECT_EQ(jA[2]["C2"], 2);
  EXPECT_EQ(jA[2]["Kind"], 2);

  // Before any inspector exists every pixel size is 0.
  InspectorDPI = 0;
  TJson early = TJson::array();
  TJSONUtils::AddPropMemo(early, QStringLiteral("Memo"), QStringLiteral("m"), 1);
  EXPECT_EQ(std::tuple(early[0]["H"], early[0]["T1"], early[0]["TV1"]), std::tuple(0, -1, 0));
}

TEST_F(InspectorRows, SpinFieldsByUnitAndScale)
{
  TJson row = TJson::object();
  // The second argument is the field number, and the upper limit comes before the lower one.
  // 150000 base units at 10000 to the centimetre give X2 = 15.
  TJSONUtils::SetSpinFields(row, 2, TZORUnits::unCM, 1, 150000, 0);
  EXPECT_EQ(Plain(row), Expected(R"({"F2":"0.00 cm","FE2":"0.00","M2":0,"X2":15,"I2":0.1})"));
  // An inch has 25400 base units: 254000 gives 10 and -25400 gives -1. The keys of field 2 are
  // left alone, as each call writes under its own number.
  TJSONUtils::SetSpinFields(row, 1, TZORUnits::unINCH, 1, 254000, -25400);
  EXPECT_EQ(row["F1"], "0.00 inch");
  EXPECT_EQ(row["M1"], -1);
  EXPECT_EQ(row["X1"], 10);

  using U = TZORUnits;
  struct Inc { U unit; std::int64_t scale; double inc; };
  // The scales sit on both sides of each limit. For unDM the step is 0.1 below 10, 0.2 up to 19,
  // 0.5 up to 49 and 1 from 50; for unM the limits are 50, 100 and 500. A limit moved by one would
  // fail here.
  const Inc incs[] = {
      {U::unMM, 5000, 0.1}, {U::unCM, 1, 0.1},   {U::unINCH, 300, 0.05}, {U::unDM, 9, 0.1},  {U::unDM, 10, 0.2},
      {U::unDM, 19, 0.2},   {U::unDM, 20, 0.5},  {U::unDM, 49, 0.5},     {U::unDM, 50, 1},   {U::unM, 49, 0.1},
      {U::unM, 50, 0.2},    {U::unM, 99, 0.2},   {U::unM, 100, 0.5},     {U::unM, 200, 0.5}, {U::unM, 499, 0.5},
      {U::unM, 500, 1},     {U::unFt, 500, 1},   {U::unYd, 1, 0.1},
  };
  for (const Inc& c : incs) {
    TJSONUtils::SetSpinFields(row, 3, c.unit, c.scale, 0, 0);
    EXPECT_EQ(row["I3"], c.inc) << int(c.unit) << " at " << c.scale;
  }
}

// ---------------------------------------------------------------- colours and lookups

TEST_F(InspectorRows, ColourObjectsAndLookups)
{
  // The bytes from the top are alpha, red, green and blue: 0x80, 0x11, 0x22 and 0x33 are 128, 17,
  // 34 and 51.
  EXPECT_EQ(Plain(TJSONUtils::SetAlphaColor(0x80112233)), Expected(R"({"R":17,"G":34,"B":51,"A":128})"));
  EXPECT_EQ(TJSONUtils::GetAlphaColor(TJSONUtils::SetAlphaColor(0x80112233)), 0x80112233u);
  // A missing member is 0, alpha included.
  EXPECT_EQ(TJSONUtils::GetAlphaColor(TJson::parse(R"({"R":1,"G":2,"B":3})")), 0x00010203u);
  // Only the low byte of a member counts: 300 is 0x12C, which leaves 0x2C and does not spill into
  // alpha.
  EXPECT_EQ(TJSONUtils::GetAlphaColor(TJson::parse(R"({"A":255,"R":300})")), 0xFF2C0000u);
  // A null value is accepted and gives 0 without throwing.
  EXPECT_EQ(TJSONUtils::GetAlphaColor(TJson()), 0u);
  // The older layout swaps red and blue and is always opaque.
  EXPECT_EQ(Plain(TJSONUtils::SetColor(0x000080FF)), Expected(R"({"R":255,"G":128,"B":0,"A":255})"));
  // Red sits in the lowest byte, 0xFF, and green above it, 0x80. The alpha of 255 is not carried
  // into the number.
  EXPECT_EQ(TJSONUtils::GetColor(TJson::parse(R"({"R":255,"G":128,"B":0,"A":255})")), 0x000080FFu);

  // -1 means that no row matches, and NotPropExists is the same question answered as a yes or no.
  EXPECT_EQ(TJSONUtils::PosProp(jA, 1, 0), -1);
  EXPECT_TRUE(TJSONUtils::NotPropExists(jA, 1, 0));
  TJSONUtils::AddPropID(jA, QStringLiteral("a"));
  TJSONUtils::AddPropSymbol(jA, 45, 1, 7, 8);
  TJSONUtils::AddPropID(jA, QStringLiteral("b"));
  // Two identifier rows are present, at 0 and 2, and the first one is returned.
  EXPECT_EQ(TJSONUtils::PosProp(jA, 1, 0), 0);
  EXPECT_EQ(TJSONUtils::PosProp(jA, 2, static_cast<int>(TZORInsType::iySymbol)), 1);
  EXPECT_EQ(TJSONUtils::PosProp(jA, 2, 0), -1);  // kind and group both count
  EXPECT_EQ(jA[1]["P1"], 1);                      // symbol positions are fixed
  EXPECT_EQ(jA[1]["P2"], 2);
}

// Texts come from the text table at the moment they are asked for.
TEST_F(InspectorRows, CaptionsAndListTextsFollowTheLoadedLanguage)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("es.ini"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Properties]\nproID=Identificador\n[List]\nlisNone=Ninguno\n");
  // Closed before loading, so that the buffered text is on disk when the file is read.
  f.close();

  TKVNMsg::LoadResources(file);
  // The three results are collected while the Spanish texts are loaded. They hold copies of the
  // texts and can be compared after the table has changed back.
  TJSONUtils::AddPropID(jA, QStringLiteral("a"));
  const QString none = ListPropItemText(TZOListProp::lpFrame, 0);
  QStringList grid;
  FillListProp(TZOListProp::lpGridType, grid);
  // The text table is shared by the process, so the default texts are restored before any check
  // runs and before other tests ask for captions.
  TKVNMsg::LoadResources(QString());

  EXPECT_EQ(jA[0]["Name1"], "Identificador");
  EXPECT_EQ(none, QStringLiteral("Ninguno"));
  EXPECT_EQ(grid.first(), QStringLiteral("Ninguno"));
  EXPECT_EQ(ListPropItemText(TZOListProp::lpFrame, 0), QStringLiteral("None"));
  EXPECT_EQ(ListPropItemText(TZOListProp::lpAngle, 1), QString::fromUtf16(u"90\u00BA"));  // literal
}

// ---------------------------------------------------------------- every group

// Calls every row operation once.
TJson AllRows()
{
  using U = TZORUnits;
  // The calls build on each other, so their order is part of the data: the line type needs the
  // border row just before it, and the rank further down replaces it with its gap. In the finished
  // array that field is therefore the gap.
  TJson jA = TJson::array();
  TJSONUtils::AddPropID(jA, QStringLiteral("Line007"));
  TJSONUtils::AddPropLayer(jA, 2);
  TJSONUtils::AddPropFont(jA, QStringLiteral("Arial"), 5, 1, 0xFF000000, true, true, true, 1, 1, 2, 2, 4, 5, 6);
  TJSONUtils::AddPropFont(jA, QStringLiteral("Arial"), 5, 1, 0xFF000000, true, true, true, 1, 1, 3, 2, 4, 5, 0);
  TJSONUtils::AddPropBack(jA, 0x80FFFFFF, true, 1, 2, 3);
  TJSONUtils::AddPropPoint(jA, 1, 2, 1, 2, 1, 0, 0, 1000, 1000, QStringLiteral("X"), QStringLiteral("Y"), B::iyPoint,
                           U::unMM, false);
  TJSONUtils::AddPropBorder(jA, 0.5f, 0xFF000000);
  TJSONUtils::AddPropLine(jA, TZOLineType::iiSolid, 4);
  TJSONUtils::AddPropAngle(jA, TZORAngle::ag0, QStringLiteral("t"), true, false, TZORNutriType::ntStyle1);
  TJSONUtils::AddPropAngleData(jA, TZORAngle::ag0, QStringLiteral("d"), true, true);
  TJSONUtils::AddPropData(jA, QStringLiteral("~F"), QStringLiteral("0.00"), TZOListProp::lpField, 1, 2);
  TJSONUtils::AddPropDataPackage(jA, QStringLiteral("~F"), QStringLiteral("W100"), TZOListProp::lpField, 1, 2);
  TJSONUtils::AddPropDataNutri(jA, QStringLiteral("~F"), 1, 2, 3);
  TJSONUtils::AddPropRadios(jA, 1, 2, 1000, 1000, 1, 2, 1, U::unCM);
  // Joins the Radius X and Y row made by the call before it, so the checks also cover a row
  // completed later.
  TJSONUtils::AddPropRadio(jA, 0, 1000, 1, 3, 1, B::iyRadio, U::unCM);
  TJSONUtils::AddPropRadio(jA, 0, 1000, 1, 1, 1, B::iyCenter, U::unCM);
  TJSONUtils::AddPropRadioAngle(jA, 1, 0.5f, 1000, 0.5f, TZORAngle::ag90);
  TJSONUtils::AddPropCenter(jA, 1, 2, 1000, 1000, 1, 2, 1, U::unM);
  TJSONUtils::AddPropMemo(jA, QStringLiteral("Memo"), QStringLiteral("m"), 1);
  TJSONUtils::AddPropPadding(jA, 1, 2);
  TJSONUtils::AddPropAlignHV(jA, TZORHorzAlign::haLeft, TZORVertAlign::vaTop, 1);
  TJSONUtils::AddPropSize(jA, 1, 2, 1, 2);
  TJSONUtils::AddPropWidthHeight(jA, 1, 2, 1, 0, 0, 1000, 1000, U::unMM);
  TJSONUtils::AddPropBackBarcode(jA, 0xFF000000, 0xFFFFFFFF, true);

  TJSONUtils::AddPropBarcode(jA, QStringLiteral("123"), QString(), QStringLiteral("Arial"), TZORBarType::btEAN13, 0.3f,
                             10, 3, 1, true, true, TZORAngle::ag0, TZORHorzAlign::haCenter);
  TJSONUtils::AddPropPDF417(jA, QStringLiteral("a"), 0, 0, false, 1, 1, 1);
  TJSONUtils::AddPropDataMatrix(jA, QStringLiteral("a"), 1, 1, 1);
  TJSONUtils::AddPropQRCode(jA, QStringLiteral("a"), 1, 1, 1);
  TJSONUtils::AddPropImage(jA, QStringLiteral("a.png"), QString(), true, false, TZORImgFilter::ifNone,
                           TZORFrame::pfCircle, 10, 10);
  TJSONUtils::AddPropLink(jA, TZORTermType::ttNone, TZORTermType::ttArrow, 0xFF000000, 0xFF000000, 1, 2, 3, 4);
  TJSONUtils::AddPropTable(jA, QString(), TKVNGrid::gtBoth, false, 0.2f, 0xFF000000);
  TJSONUtils::AddPropTableTitle(jA, QStringLiteral("T"), QStringLiteral("Arial"), true, true, true, false, false,
                                0xFF000000, 0xFFFFFFFF, 5, 3);
  TJSONUtils::AddPropPolyText(jA, QString(), TZORPolyType::poText, TZORBarType::btEAN13, 1, 1, 1, true, true,
                              TZORAngle::ag0);
  TJSONUtils::AddPropRank(jA, 0xFF000000, true, 5, 3, TZORRankType::rtStar, TZORRankPos::rpHorzLeft, QString(), true,
                          1);
  TJSONUtils::AddPropLevel(jA, 0xFF0000FF, 10, 100, 50, TZORLevelType::ltRadialHorz);
  TJSONUtils::AddPropNutri(jA, QStringLiteral("N"), 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, true, true);
  TJSONUtils::AddPropArrowLine(jA, TZORTextPos::tpAbove, QStringLiteral("t"), true);
  TJSONUtils::AddPropSymbol(jA, 0, 1, 1, 2);
  TJSONUtils::AddPropSector(jA, 0, 90);
  TJSONUtils::AddPropDim(jA, QStringLiteral("d"), false);
  TJSONUtils::AddPropDimStyle(jA, 0);
  TJSONUtils::AddPropFontsPackage(jA, 3, 4);
  TJSONUtils::AddPropSizePackage(jA, 100, 200, 50, QStringLiteral("W"), QStringLiteral("L"), QStringLiteral("H"));
  TJSONUtils::AddPropColsPackage(jA, 0xFF000000, 0xFFFF0000, TZORPackageStyle::psWireFrameDim,
                                 QStringLiteral("0"));
  return jA;
}

// Every field a row announces is complete, its caption resolves in the text
// table, and its value has the JSON type of its editor kind.
TEST_F(InspectorRows, EveryGroupWritesWholeFieldsWithResolvedCaptions)
{
  const TJson jA = AllRows();
  // NaN is written as null, so a value that is not a proper number would come back different, and
  // text that is not valid UTF-8 would make dump throw.
  ASSERT_EQ(TJson::parse(jA.dump()), jA);  // plain JSON, read back the same
  int fields = 0;
  for (std::size_t r = 0; r < jA.size(); ++r) {
    const TJson& row = jA[r];
    // at throws when the key is missing, which fails the test; operator[] on a const object must
    // not be given a missing key.
    const int n = row.at("N").get<int>();
    ASSERT_TRUE(n >= 1 && n <= 5) << r;
    EXPECT_TRUE(row.at("H").is_number_integer());
    for (int i = 1; i <= n; ++i) {
      const std::string k = std::to_string(i);
      SCOPED_TRACE("row " + std::to_string(r) + " field " + k);
      // Stops the whole test at the first incomplete field, since the lines below read these keys.
      ASSERT_TRUE(row.contains("Prop" + k) && row.contains("P" + k) && row.contains("C" + k) &&
                  row.contains("Value" + k) && row.contains("TV" + k));
      const std::string caption = row.at("Name" + k).get<std::string>();
      // This is the text that a failed lookup in the text table gives.
      EXPECT_NE(caption, "not found");
      const auto prop = static_cast<P>(row.at("Prop" + k).get<int>());
      const TJson& v = row.at("Value" + k);
      switch (prop) {
        // A whole number such as 5.0 must still be stored as floating point. Comparisons by value,
        // as in the tests above, would not notice an integer 5.
        case P::ipFloat: EXPECT_TRUE(v.is_number_float()); break;
        case P::ipBool: EXPECT_TRUE(v.is_boolean()); break;
        // These kinds share the integer check below. A JSON boolean does not count as an integer,
        // so a flag stored by mistake is caught.
        case P::ipColor:
        case P::ipAlpha:
        case P::ipInt:
        case P::ipAlignHorz:
        case P::ipAlignHorzVert: EXPECT_TRUE(v.is_number_integer()); break;
        // A list holds either the index of its choice, as the line type does with 3, or the chosen
        // text, as the font name does with Arial.
        case P::ipList: EXPECT_TRUE(v.is_number_integer() || v.is_string()); break;
        default: EXPECT_TRUE(v.is_string()); break;
      }
      // Without this key nothing would say which list the value belongs to; the angle field, for
      // example, carries List1 = 8.
      if (prop == P::ipList) EXPECT_TRUE(row.contains("List" + k));
      ++fields;
    }
  }
  // The loops would pass without checking anything if the array were empty or its rows were lost,
  // so a minimum number of visited fields is required.
  EXPECT_GT(fields, 100);
}

}  // namespace
