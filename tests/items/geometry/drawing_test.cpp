// A small drawing of lines and rectangles on the default 60 x 35 mm label,
// worked through the document: picking, snapping, editing and undoing,
// arranging, records, quarter turns, and its SVG read by an XML parser and
// rendered by rsvg-convert.

#include "document/document_test_fixture.h"

#include "foundation/binary_stream.h"
#include "support/external_tool.h"
#include "support/png_pixels.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <nlohmann/json.hpp>

using enum TZORItemType;

namespace {

// Builds the same four items before each test: a filled box, an unfilled rounded one, a thick line
// and a dashed one. Rectangles are given as corner, width and height, lines by their two ends. The
// pointers refer to items held by the document.
class DrawingTest : public DocumentTest {
protected:
  void SetUp() override
  {
    // The base fixture has to be set up before the document is used.
    DocumentTest::SetUp();
    solid = Rect(doc.AddBaseRectangle(5000, 5000, 20000, 15000));
    solid->SetBackColor(0xFF00FF00);
    solid->SetPenWidth(0.5f);
    rounded = Rect(doc.AddBaseRectangle(30000, 5000, 25000, 25000));
    rounded->SetFilled(false);
    rounded->SetRadio(2);
    rounded->SetColor(0xFFFF0000);
    rounded->SetPenWidth(0.3f);
    bar = Line(doc.AddBaseLine(5000, 28000, 25000, 28000));
    bar->SetColor(0xFF0000FF);
    bar->SetPenWidth(1);
    dashed = Line(doc.AddBaseLine(2000, 33000, 58000, 33000));
    dashed->SetLineType(TZOLineType::ii21);
    dashed->SetPenWidth(1);
    // Without this, undoing until the stack is empty would also take back the building of the
    // drawing, and the items the pointers refer to.
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }

  // A wrong type gives null here, not an exception as a cast to a reference would.
  static TTestRectangle* Rect(TKVNBaseItem* aItem) { return dynamic_cast<TTestRectangle*>(aItem); }
  static TTestLine* Line(TKVNBaseItem* aItem) { return dynamic_cast<TTestLine*>(aItem); }

  // The drawing as one SVG document in millimetres.
  QByteArray SvgDocument()
  {
    // One unit of the view box is a millimetre, so the items' numbers need no further scaling.
    QStringList svg{QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60mm\" height=\"35mm\" "
                                   "viewBox=\"0 0 60 35\">")};
    QStringList defs;
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
      doc.GetItem(i)->WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, true);
    svg << QStringLiteral("</svg>");
    return svg.join(QStringLiteral("\r\n")).toUtf8();
  }

  TTestRectangle* solid = nullptr;
  TTestRectangle* rounded = nullptr;
  TTestLine* bar = nullptr;
  TTestLine* dashed = nullptr;
};

}  // namespace

TEST_F(DrawingTest, PickAndSnap)
{
  const std::int32_t gap = 500;
  EXPECT_TRUE(doc.PickItem(solid, 15000, 12500, gap, true));
  EXPECT_FALSE(doc.PickItem(rounded, 42500, 17500, gap, true));  // inside an unfilled box
  // The point is 300 inside the left edge at x = 30000, near enough to the outline to count.
  EXPECT_TRUE(doc.PickItem(rounded, 30300, 17500, gap, true));
  EXPECT_TRUE(doc.PickItem(bar, 15000, 28300, gap, true));
  // This is 1000 below the line's axis, where the gap no longer reaches.
  EXPECT_FALSE(doc.PickItem(bar, 15000, 29000, gap, true));

  TZORRef ref;
  ASSERT_TRUE(doc.SearchPoint(5200, 4900, gap, TZORSnap::snEnd, ref, false));
  EXPECT_EQ(ref.bX, 5000);
  EXPECT_EQ(ref.bY, 5000);
  TZORRef none;
  // A corner radius of 2 mm leaves no sharp corner at (30000, 5000), so there is no end point to
  // offer.
  EXPECT_FALSE(doc.SearchPoint(30100, 5100, gap, TZORSnap::snEnd, none, false));  // rounded corner
  TZORRef middle;
  ASSERT_TRUE(doc.SearchPoint(15300, 28000, gap, TZORSnap::snMiddle, middle, false));
  EXPECT_EQ(middle.bX, 15000);
  EXPECT_EQ(middle.bY, 28000);
}

TEST_F(DrawingTest, EditsAndArrangementUndoToTheSameItems)
{
  // The image holds the written bytes of the items, so comparing it later covers fields that no
  // check names.
  const QByteArray before = ItemsImage(doc);
  bar->ResizeMove(TZORMoveOpt::moAll, true, 2000, -3000, 0, 0);
  EXPECT_EQ(bar->BoundsRect(), TZORRect::Create(7000, 25000, 27000, 25000));
  solid->ResizeMove(TZORMoveOpt::moAll, true, 1000, 1000, 0, 0);
  rounded->SetRadio(4);
  rounded->SetLineType(TZOLineType::ii44);
  // Point 2 of the dashed line goes to 20 mm while point 1 stays, so the undo also has to restore
  // a single end.
  dashed->SetPointY(2, 20.0f);
  solid->SetWidth(30);

  doc.ClearSelection(false);
  for (TKVNBaseItem* item : {static_cast<TKVNBaseItem*>(rounded), static_cast<TKVNBaseItem*>(bar),
                             static_cast<TKVNBaseItem*>(solid)})
    doc.AddToSelection(item, false);
  // The bar ended at 27000 and the filled box at 6000 + 30000 = 36000. Both move to 55000, the
  // right edge of the rounded box, which is the rightmost of the three.
  doc.AlignObjects(TZORObjectAlign::oaRight);
  EXPECT_EQ(bar->BoundsRect().Right, 55000);
  EXPECT_EQ(solid->BoundsRect().Right, 55000);
  // Makes sure that the edits did change something; otherwise the comparison after the undo would
  // prove nothing.
  ASSERT_NE(ItemsImage(doc), before);

  while (!doc.IsUndoEmpty()) doc.Undo();
  EXPECT_EQ(ItemsImage(doc), before);
  // The box is asked of the item itself, through the pointer from the setup: undo restores the
  // same object and its cached bounds, not just equal bytes.
  EXPECT_EQ(bar->BoundsRect(), TZORRect::Create(5000, 28000, 25000, 28000));
}

TEST_F(DrawingTest, RecordsReadBackThroughTheFactory)
{
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) {
    TKVNBaseItem& item = *doc.GetItem(i);
    SCOPED_TRACE(item.ID().toStdString());
    QByteArray record;
    {
      TZORBinaryWriter bW(&record);
      // The reading side expects the version number in front of the item, which Write does not put
      // there.
      bW.WriteInt32(3200);
      item.Write(bW);
    }
    QBuffer stream(&record);
    stream.open(QIODevice::ReadOnly);
    TTestDocument copy;
    // The item's class is not passed in: it has to be found from the record, which is what sets
    // this apart from reading into an item made beforehand.
    copy.CreateElementFromStream(stream);
    ASSERT_EQ(copy.ItemsCount(), 1);
    // The first four bytes are the version number, which the image of the items does not contain.
    EXPECT_EQ(ItemsImage(copy), record.mid(4));

    // The copy's JSON record makes a fresh item alike.
    TKVNBaseItem* fresh = CreateTestItem(copy, item.ItemType());
    fresh->ReadJson(3200, copy.GetItem(1)->WriteJson());
    EXPECT_EQ(fresh->WriteJson(), item.WriteJson());
  }
}

TEST_F(DrawingTest, QuarterTurnsKeepBoxesNormalisedAndLinesDirected)
{
  // The corners (5000, 5000) and (25000, 20000) turn into (5000, 30000) and (20000, 10000). The
  // box then sorts them, so point 1 is again the upper left one.
  solid->RotateLeft();  // (x, y) -> (y, 35 mm - x)
  EXPECT_EQ(solid->GetPoint(1), (TZORPto{5000, 10000}));
  EXPECT_EQ(solid->GetPoint(2), (TZORPto{20000, 30000}));
  EXPECT_EQ(solid->Angle(), TZORAngle::ag90);
  EXPECT_EQ(solid->CenterPoint().X, 12500);
  bar->RotateLeft();
  // A line keeps its direction: its start turns into (28000, 30000) and stays point 1 although it
  // now lies below point 2. Sorting as for a box would swap its two ends.
  EXPECT_EQ(bar->GetPoint(1), (TZORPto{28000, 30000}));
  EXPECT_EQ(bar->GetPoint(2), (TZORPto{28000, 10000}));
  EXPECT_EQ(bar->AxisFlags(), 1);  // now upright: it spaces along X
}

TEST_F(DrawingTest, SvgParsesAndRendersWhereTheItemsAre)
{
  const QByteArray svg = SvgDocument();
  QXmlStreamReader xml(svg);
  QStringList elements;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement) elements << xml.name().toString();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(elements, QStringList({"svg", "rect", "rect", "line", "line"}));

  REQUIRE_TOOL(reftool::Available(QStringLiteral("rsvg-convert")), "rsvg-convert is not installed");
  const auto png = reftool::RenderSvg(svg, 600, 350);
  ASSERT_TRUE(png.has_value());
  const auto img = pngpix::Decode(*png);
  ASSERT_TRUE(img.has_value());
  ASSERT_EQ(img->width, 600);  // 10 pixels to the millimetre
  ASSERT_EQ(img->height, 350);

  struct Probe {
    const char* what;
    int x, y;
    std::uint32_t argb;
  };
  // The dashed line starts at x = 2 mm with dashes of 2 mm and gaps of 1 mm. The first dash covers
  // 2 to 4 mm and the gap 4 to 5, so pixels 30 and 45 fall into one each. The corner probe sits
  // exactly on the box's corner, which the rounding cuts away.
  const Probe probes[] = {
      {"filled box centre", 150, 125, 0xFF00FF00},
      {"unfilled box centre", 425, 175, 0},
      {"rounded corner cut off", 300, 50, 0},
      {"thick line", 150, 280, 0xFF0000FF},
      {"dash", 30, 330, 0xFF000000},
      {"gap between dashes", 45, 330, 0},
      {"outside everything", 20, 20, 0},
  };
  for (const Probe& p : probes) EXPECT_EQ(img->At(p.x, p.y), p.argb) << p.what;
  const std::uint32_t edge = img->At(300, 175);  // the red outline, antialiased
  // Blended edge pixels have no exact colour to expect, so it is enough that something is drawn
  // and that red outweighs blue.
  EXPECT_GT(edge >> 24, 0u);
  EXPECT_GT((edge >> 16) & 0xFF, edge & 0xFF);
}
