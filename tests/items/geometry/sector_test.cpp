// The sector item: angle limits, the drawing start of a turned sector, the
// centre clamp with its undo command, hits of the whole disc or circle line,
// the rubber band's corner rule, the extent, records and the SVG wedge with
// its arc flags checked against Python's math.

#include "document/document_test_fixture.h"

#include "document/undo.h"
#include "foundation/json_utils.h"
#include "support/item_test_helpers.h"

#include <QRegularExpression>

namespace {

using SectorTest = DocumentTest;

TTestSector& AddSector(TTestDocument& aDoc, std::int64_t cx, std::int64_t cy, std::int64_t r, float aStart = 0,
                       float aSweep = 90)
{
  return dynamic_cast<TTestSector&>(*aDoc.AddBaseSector(cx, cy, r, aStart, aSweep));
}

}  // namespace

TEST_F(SectorTest, AnglesAreClampedWhenSet)
{
  TTestSector& s = AddSector(doc, 20000, 15000, 5000, 0, 0);
  struct Step {
    bool start;
    float value, wantStart, wantSweep;
  };
  const Step steps[] = {{true, -400, -359, 0}, {true, 500, 360, 0},   {true, -90, -90, 0},
                        {false, 300, -90, 270}, {false, -5, -90, 0}, {false, 180, -90, 180}};
  for (const Step& st : steps) {
    if (st.start)
      s.SetStartAngle(st.value);
    else
      s.SetSweepAngle(st.value);
    EXPECT_EQ(s.StartAngle(), st.wantStart) << st.value;
    EXPECT_EQ(s.SweepAngle(), st.wantSweep) << st.value;
  }
  s.SetStartAngle(30);
  s.SetAngle(TZORAngle::ag90);
  EXPECT_EQ(s.CalcStart(), -60);
  s.RotateLeft();  // to ag180
  EXPECT_EQ(s.CalcStart(), -150);
}

TEST_F(SectorTest, CentreClampsToTheLabelAfterItsUndoCommand)
{
  TTestSector& s = AddSector(doc, 20000, 15000, 5000);  // label 60 x 35 mm
  doc.Clear({TZORClear::cleUndoRedo}, false);
  s.SetCenterX(2);  // the circle would cross the left edge
  EXPECT_EQ(s.BaseCenterX(), 5000);
  s.SetCenterX(58);
  EXPECT_EQ(s.BaseCenterX(), 55000);
  doc.Undo();
  EXPECT_EQ(s.BaseCenterX(), 5000);
  // The radius follows the X extent of the points alone.
  s.SetBase(2, s.GetPoint(2).bX, s.GetPoint(2).bY + 7000);
  s.CalcBounds();
  EXPECT_EQ(s.CachedRadio(), 5000);
}

TEST_F(SectorTest, HitsTheDiscOrTheCircleLineWhateverTheAngles)
{
  TTestSector& s = AddSector(doc, 20000, 15000, 5000, 0, 45);
  const std::int64_t outsideWedge[2] = {16000, 15000};  // left of the centre, opposite the wedge
  const std::int64_t onLine[2] = {15000, 15000};
  s.SetFilled(true);
  s.SetBackColor(0xFF00FF00);
  EXPECT_TRUE(s.HitTest(200, true, outsideWedge[0], outsideWedge[1]));
  s.SetBackColor(0x0000FF00);
  EXPECT_FALSE(s.HitTest(200, true, outsideWedge[0], outsideWedge[1]));
  EXPECT_TRUE(s.HitTest(200, true, onLine[0], onLine[1]));

  // Crossing selection: a band corner inside the circle picks it even when
  // the band misses the wedge; window selection needs the bounds inside.
  const TZORRect band{14000, 14000, 16000, 16000};
  EXPECT_TRUE(s.InRect(band, true));
  EXPECT_FALSE(s.InRect(band, false));
  EXPECT_TRUE(s.InRect({14000, 9000, 26000, 21000}, false));
}

TEST_F(SectorTest, ExtentHoldsTheCentreAndTheArcEnds)
{
  TTestSector& s = AddSector(doc, 20000, 15000, 5000, 0, 90);
  std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
  s.GetExtent(minX, maxX, minY, maxY);
  EXPECT_EQ((std::vector<std::int64_t>{minX, maxX, minY, maxY}), (std::vector<std::int64_t>{20000, 25000, 15000, 20000}));
  s.SetSweepAngle(360);
  minX = maxX = minY = maxY = -1;
  s.GetExtent(minX, maxX, minY, maxY);
  EXPECT_EQ((std::vector<std::int64_t>{minX, maxX, minY, maxY}), (std::vector<std::int64_t>{15000, 25000, 10000, 20000}));
}

TEST_F(SectorTest, RecordsRoundTrip)
{
  TTestSector& s = AddSector(doc, 20000, 15000, 5000, -30, 120.5f);
  s.SetLineType(TZOLineType::ii21);
  s.SetAngle(TZORAngle::ag270);
  TTestSector& fromJson = AddSector(doc, 0, 0, 1);
  fromJson.ReadJson(3200, s.WriteJson());
  TTestSector& fromData = AddSector(doc, 0, 0, 1);
  ReadInto(fromData, RecordOf(s), TZORReadType::rdNormal);
  for (TTestSector* b : {&fromJson, &fromData}) {
    EXPECT_EQ(b->StartAngle(), -30);
    EXPECT_EQ(b->SweepAngle(), 120.5f);
    EXPECT_EQ(b->LineType(), TZOLineType::ii21);
    EXPECT_EQ(b->CalcStart(), -30 - 270);
    EXPECT_EQ(b->BaseCenterX(), 20000);
    EXPECT_EQ(b->CachedRadio(), 5000);
  }
}

TEST_F(SectorTest, SvgWedgeEndsAndFlagsAgreeWithPythonMath)
{
  // End points from Python: cx + r*cos(radians(a)), cy + r*sin(radians(a))
  // with cx 20, cy 15, r 5 (millimetres).
  struct Case {
    float start, sweep;
    const char* startPt;
    const char* endPt;
    const char* flag;
  };
  const Case cases[] = {
      {0, 90, "25,15", "20,20", "0"},
      {30, 180, "24.33,17.50", "15.67,12.50", "0"},
      {30, 180.5f, "24.33,17.50", "15.69,12.46", "1"},
      {-90, 270, "20,10", "15,15", "1"},
  };
  TTestSector& s = AddSector(doc, 20000, 15000, 5000);
  for (const Case& c : cases) {
    s.SetStartAngle(c.start);
    s.SetSweepAngle(0);
    s.SetSweepAngle(c.sweep);
    const QString svg = SvgOf(s);
    SCOPED_TRACE(svg.toStdString());
    EXPECT_TRUE(svg.startsWith(QStringLiteral("<path d=\"M20,15 L") + QString::fromLatin1(c.startPt) +
                               QStringLiteral(" A5,5 0 ") + QString::fromLatin1(c.flag) + QStringLiteral(",1 ") +
                               QString::fromLatin1(c.endPt) + QStringLiteral(" Z\"")));
  }
  s.SetStartAngle(0);
  s.SetSweepAngle(360);
  EXPECT_TRUE(SvgOf(s).startsWith(QStringLiteral("<circle cx=\"20\" cy=\"15\" r=\"5\"")));
  s.SetSweepAngle(359.9f);
  EXPECT_TRUE(SvgOf(s).startsWith(QStringLiteral("<path")));
  s.SetFilled(false);
  s.SetPenWidth(0);
  EXPECT_TRUE(SvgOf(s).isEmpty());
}
