// The label background and the print information: setters with their limits,
// notifications and records.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/back_surf.h"
#include "document/measure.h"
#include "document/print_info.h"

#include <QTemporaryDir>

#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum TZORBackStyle;

namespace {

// A picture file that exists for the length of a test.
class BackSurfTest : public DocumentTest {
protected:
  // The base fixture is set up first. A failed assertion in here keeps the test body from running,
  // so no test works with a picture path that was never created.
  void SetUp() override
  {
    DocumentTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    image = dir.filePath("back.png");
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three letters, not a real picture: these tests need the file to exist, not to be decodable.
    // The file is closed when f leaves the scope.
    f.write("png");
  }
  // Removes the directory and the picture when the fixture is destroyed, so the path in image is
  // valid no longer than that.
  QTemporaryDir dir;
  QString image;
};

}  // namespace

TEST_F(BackSurfTest, StylesFallBackWhenTheyDoNotFit)
{
  struct Case {
    const char* name;
    std::function<void(TTestDocument&)> prepare;
    // The style passed to SetStyle and the one Style returns afterwards; biNone is what remains
    // when the asked style does not suit the label shape or lacks its file.
    TZORBackStyle asked, stored;
  };
  const auto round = [](TTestDocument& d) { d.Measure()->SetLabelType(TKorvaneType::ltCircle); };
  const auto none = [](TTestDocument&) {};
  // The last case has no picture either, yet biImage is kept: while a component load is running,
  // SetStyle stores the style without the check that turns the first case into biNone.
  const Case cases[] = {
      {"an image style without a file", none, biImage, biNone},
      {"an image style with a file", [&](auto& d) { d.BackSurf()->SetFileImage(image); }, biImage, biImage},
      {"a horizontal gradient on a rectangle", none, biGradHor, biGradHor},
      {"a vertical gradient on a round label", round, biGradVer, biNone},
      {"a circular gradient on a rectangle", none, biGraCircle, biNone},
      {"a quarter on a round label", round, biQuarter, biQuarter},
      {"a half on a rectangle", none, biHalf2, biNone},
      {"while the host sets the document up", [](auto& d) { d.BeginComponentLoad(); }, biImage, biImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case, so that a round label or a picture from one case cannot decide
    // the next.
    TTestDocument d;
    c.prepare(d);
    d.BackSurf()->SetStyle(c.asked);
    EXPECT_EQ(d.BackSurf()->Style(), c.stored);
  }
}

TEST_F(BackSurfTest, ColoursGuidesAndImage)
{
  AttachAll();
  TKVNBackSurf& b = *doc.BackSurf();
  doc.SetModified(false);
  b.SetColor(0xFF112233);
  b.SetToColor(0xFF112233);
  b.SetColor(0xFF112233);  // unchanged: nothing
  // One code 1 for each of the two colours, none for the repeated one. Colour changes leave the
  // document unmodified, unlike the guide colour below.
  EXPECT_THAT(surface.Codes(), ElementsAre(1, 1));
  EXPECT_FALSE(doc.Modified());

  // Guides notify only while shown; a position is redrawn even unchanged.
  ForgetAll();
  b.SetAlignColor(0xFF00FF00);
  EXPECT_TRUE(doc.Modified());
  b.SetAlignX(10);
  EXPECT_THAT(surface.Codes(), IsEmpty());
  b.SetShowAlign(true);
  b.SetAlignX(100);  // beyond the 60 mm label
  b.SetAlignX(100);
  b.SetAlignY(-4);
  b.SetAlignColor(0xFF0000FF);
  // One code for showing the guides, two for the same X position set twice, one for Y and one for
  // the colour. The values were limited on the way in: 100 became the label width of 60 and -4
  // became 0.
  EXPECT_THAT(surface.Codes(), ElementsAre(2, 2, 2, 2, 2));
  EXPECT_FLOAT_EQ(b.AlignX(), 60.0f);
  EXPECT_FLOAT_EQ(b.AlignY(), 0.0f);
  // Written in the document unit, read back in millimetres for the large units.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.SetUnits(TZORUnits::unCM);
  b.SetAlignX(2);
  // Centimetres come back as written, whereas 0.02 written in metres comes back as 20, the same
  // distance in millimetres.
  EXPECT_FLOAT_EQ(b.AlignX(), 2.0f);
  doc.SetUnits(TZORUnits::unM);
  b.SetAlignY(0.02f);
  EXPECT_FLOAT_EQ(b.AlignY(), 20.0f);

  // A picture that does not exist is dropped.
  b.SetFileImage(dir.filePath("missing.png"));
  EXPECT_TRUE(b.FileImage().isEmpty());
  // Cleared beforehand, so that the flag found set below must come from SetFileImage.
  b.SetNeedPaint(false);
  b.SetFileImage(image);
  EXPECT_EQ(b.FileImage(), image);
  EXPECT_TRUE(b.NeedPaint());
}

TEST_F(BackSurfTest, BackSurfaceRecords)
{
  TKVNBackSurf& b = *doc.BackSurf();
  b.SetFileImage(image);
  b.SetColor(0x80102030);
  b.SetToColor(0xFF405060);
  b.SetStyle(biGradVer);
  b.SetPrint(true);
  // The byte layout is fixed here field by field: picture name, both colours, the style as a
  // 32-bit number, then the print flag. Changing order or width in WriteData would break the
  // reading of stored records.
  const QByteArray expected = Record([&](TZORBinaryWriter& w) {
    w.WriteString(image);
    w.WriteUInt32(0x80102030);
    w.WriteUInt32(0xFF405060);
    // The number stored for biGradVer; renumbering the styles would change what stored records
    // mean.
    w.WriteInt32(3);
    w.WriteBoolean(true);
  });
  EXPECT_EQ(Record([&](auto& w) { b.WriteData(w); }), expected);

  // Both readers keep a name whose file is not there.
  QByteArray missing = Record([&](TZORBinaryWriter& w) {
    w.WriteString("gone.png");
    w.WriteUInt32(1);
    w.WriteUInt32(2);
    w.WriteInt32(1);
    w.WriteBoolean(false);
  });
  TTestDocument d;
  TZORBinaryReader r(missing);
  // Unlike SetFileImage and SetStyle, reading does not look for the file, so both the name and the
  // image style survive its absence.
  d.BackSurf()->ReadData(3200, r);
  EXPECT_EQ(d.BackSurf()->FileImage(), "gone.png");
  EXPECT_EQ(d.BackSurf()->Style(), biImage);

  TJSONValue parent = TJSONValue::object();
  b.WriteJson(parent);
  // The order of the keys is checked too, and it differs from the binary record: the print flag
  // comes before the name and the style.
  EXPECT_EQ(Keys(parent["BackSurface"]), QStringList({"Color", "ToColor", "Print", "FileNameImg", "Style"}));
  TTestDocument j;
  j.BackSurf()->ReadJson(parent["BackSurface"]);
  // Compares the document read from JSON through its binary record, which covers all five fields
  // in one step.
  EXPECT_EQ(Record([&](auto& w) { j.BackSurf()->WriteData(w); }), expected);
  parent["BackSurface"]["FileNameImg"] = "gone.png";
  j.BackSurf()->ReadJson(parent["BackSurface"]);
  EXPECT_EQ(j.BackSurf()->FileImage(), "gone.png");

  // The record ends with four bytes of style and one byte for the flag, so size - 5 is the first
  // byte of the style, which goes from 1 to 8. Such a value makes the reader throw instead of
  // falling back to biNone.
  missing[missing.size() - 5] = 8;  // no such style
  TZORBinaryReader bad(missing);
  EXPECT_THROW(d.BackSurf()->ReadData(3200, bad), EZORReadError);
}

// ---------------------------------------------------------------- print information

namespace {

// Counts the calls of PrinterChanged, so a test can tell a real change of printer from setting the
// same index again.
class TPrinterDocument : public TTestDocument {
public:
  void PrinterChanged() override { ++fChanges; }
  int fChanges = 0;
};

}  // namespace

// Counts and positions start at 1, which is also the lowest value their setters accept, so an
// untouched document prints a single label from the first place on the sheet.
TEST_F(DocumentTest, ANewDocumentPrintsOneLabel)
{
  const TKVNBasePrintInfo& p = *doc.PrintInfo();
  EXPECT_EQ(p.NumLabs(), 1);
  EXPECT_EQ(p.Repetition(), 1);
  EXPECT_EQ(p.Copies(), 1);
  EXPECT_EQ(p.FirstRow(), 1);
  EXPECT_EQ(p.FirstCol(), 1);
  EXPECT_EQ(p.PrinterIndex(), -99);
  EXPECT_EQ(doc.BackSurf()->Color(), 0xFFFFFFFFu);
  EXPECT_EQ(doc.BackSurf()->AlignColor(), 0xFFFF0000u);
  EXPECT_FALSE(doc.BackSurf()->ShowAlign());
}

TEST_F(DocumentTest, PrintInformationLimitsAndCouplings)
{
  struct Case {
    const char* name;
    // Several setters in one case are joined by the comma operator, which runs them from left to
    // right. The couplings depend on that order, because the later call moves the value set by the
    // earlier one.
    std::function<void(TKVNBasePrintInfo&)> act;
    std::function<std::int32_t(const TKVNBasePrintInfo&)> read;
    std::int32_t expected;
  };
  using P = TKVNBasePrintInfo;
  // The default sheet has 7 rows of 3 columns, hence the limits 7 and 3 and the 21 labels per
  // page. Starting at row 3, column 2 leaves five rows of three less the one label skipped in the
  // first of them, which is 14. The current page is reported as 0 until a fill type such as a
  // counter is set.
  const Case cases[] = {
      {"first row at most the rows", [](P& p) { p.SetFirstRow(9); }, &P::FirstRow, 7},
      {"first row at least 1", [](P& p) { p.SetFirstRow(-2); }, &P::FirstRow, 1},
      {"first column at most the columns", [](P& p) { p.SetFirstCol(5); }, &P::FirstCol, 3},
      {"first column at least 1", [](P& p) { p.SetFirstCol(0); }, &P::FirstCol, 1},
      {"the first label pushes the last", [](P& p) { p.SetLastLab(5), p.SetFirstLab(10); }, &P::LastLab, 10},
      {"the last label pulls the first", [](P& p) { p.SetFirstLab(10), p.SetLastLab(4); }, &P::FirstLab, 4},
      {"last label at least 1", [](P& p) { p.SetLastLab(5), p.SetLastLab(0); }, &P::LastLab, 1},
      {"first label at least 1", [](P& p) { p.SetFirstLab(-1); }, &P::FirstLab, 1},
      {"labels at least 1", [](P& p) { p.SetNumLabs(0); }, &P::NumLabs, 1},
      {"repetitions at least 1", [](P& p) { p.SetRepetition(-3); }, &P::Repetition, 1},
      {"first page from row 3, column 2",
       [](P& p) { p.SetFirstRow(3), p.SetFirstCol(2); },
       &P::FirstPageLabels,
       3 * 5 - 2 + 1},
      {"first page from the start", [](P&) {}, &P::FirstPageLabels, 21},
      {"labels per page", [](P&) {}, &P::LabelsPerPage, 21},
      {"no page without data", [](P& p) { p.SetCurrentPage(4); }, &P::GetPage, 0},
      {"the page of a data run",
       [](P& p) { p.SetCurrentPage(4), p.SetFillType(TZORFillType::ftCounter); },
       &P::GetPage,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    c.act(*d.PrintInfo());
    EXPECT_EQ(c.read(*d.PrintInfo()), c.expected);
  }

  // One label on continuous paper.
  doc.Measure()->SetContinousPaper(true);
  doc.PrintInfo()->SetFirstRow(1);
  EXPECT_EQ(doc.PrintInfo()->FirstPageLabels(), 1);

  TPrinterDocument pd;
  pd.PrintInfo()->SetPrinterIndex(2);
  // The same index again must not notify, so the count below stays at 1.
  pd.PrintInfo()->SetPrinterIndex(2);
  EXPECT_EQ(pd.fChanges, 1);
  // Reset here so that the flag checked below comes from SetRepetition and not from the printer
  // index.
  pd.SetModified(false);
  pd.PrintInfo()->SetRepetition(3);
  EXPECT_TRUE(pd.Modified());
}

TEST_F(DocumentTest, PrintMarginsStayOnTheLabel)
{
  TKVNBasePrintInfo& p = *doc.PrintInfo();
  // Margins are in millimetres, the paper size in centimetres: 21.0 by 29.7 is an A4 sheet. The
  // limits for the margins come from the label, not from the paper, so 100 becomes 60 on the left
  // and 50 becomes 35 at the bottom.
  EXPECT_FLOAT_EQ(p.MarginLeft(), 15.0f);
  EXPECT_FLOAT_EQ(p.Width(), 21.0f);
  EXPECT_FLOAT_EQ(p.Height(), 29.7f);
  p.SetMarginLeft(100);  // the label is 60 mm wide
  p.SetMarginRight(-1);
  p.SetMarginBottom(50);  // and 35 mm high
  p.SetHeight(20);
  EXPECT_FLOAT_EQ(p.MarginLeft(), 60.0f);
  EXPECT_FLOAT_EQ(p.MarginRight(), 0.0f);
  EXPECT_FLOAT_EQ(p.MarginBottom(), 35.0f);
  EXPECT_FLOAT_EQ(p.Height(), 20.0f);
}

TEST_F(DocumentTest, PrintInformationRecords)
{
  TKVNBasePrintInfo& p = *doc.PrintInfo();
  p.SetRepetition(3);
  p.SetOrientation(TPrinterOrientation::poLandscape);
  p.SetCopies(2);
  // The two formats keep different fields: the label count appears in the JSON text at the end but
  // not in the binary record, and the number of copies the other way round.
  p.SetNumLabs(40);
  const QByteArray expected = Record([](TZORBinaryWriter& w) {
    w.WriteInt32(3);
    // Landscape is stored as 1 in a single byte, between two 32-bit counts.
    w.WriteUInt8(1);
    w.WriteInt32(2);
  });
  EXPECT_EQ(Record([&](auto& w) { p.WriteData(w); }), expected);
  TTestDocument d;
  TZORBinaryReader r(expected);
  d.PrintInfo()->ReadData(3200, r);
  EXPECT_EQ(d.PrintInfo()->Repetition(), 3);
  EXPECT_EQ(d.PrintInfo()->Orientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(d.PrintInfo()->Copies(), 2);

  // Page stepping divides by the repetition: a file cannot make it 0.
  TZORBinaryReader zero(Record([](TZORBinaryWriter& w) {
    w.WriteInt32(0);
    w.WriteUInt8(0);
    w.WriteInt32(1);
  }));
  // A repetition of 0 is raised to 1 without an error, the same limit SetRepetition applies.
  d.PrintInfo()->ReadData(3200, zero);
  EXPECT_EQ(d.PrintInfo()->Repetition(), 1);
  TZORBinaryReader bad(Record([](TZORBinaryWriter& w) {
    w.WriteInt32(1);
    // The orientation has no such fallback: 0 and 1 are accepted above, and 2 makes the reader
    // throw.
    w.WriteUInt8(2);
    w.WriteInt32(1);
  }));
  EXPECT_THROW(d.PrintInfo()->ReadData(3200, bad), EZORReadError);

  TJSONValue parent = TJSONValue::object();
  p.WriteJson(parent);
  // Compared as text, so the names, the order of the keys and the orientation written as a number
  // are all fixed.
  EXPECT_EQ(TJSONUtils::Dump(parent["PrintInfo"]), R"({"NumLabels":40,"Repetition":3,"PrinterOrientation":1})");
}
