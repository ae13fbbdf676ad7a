// The sheet: setters with their limits and couplings, the drawing-scale
// guard, and the binary and JSON records.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/back_surf.h"
#include "document/measure.h"
#include "foundation/errors.h"

#include <functional>
#include <limits>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using enum TZORMeasureType;
using enum TZOREditorMode;
using enum TZORUnits;

namespace {

// Checks the label sheet through a document: defaults, setters with their limits and couplings,
// the drawing-scale guard, and the binary and JSON records. Sizes are stored as whole micrometres,
// so 60 mm reads as 60000, and this helper reads them unscaled because its second argument is
// false. The editor mode steers much of the behaviour: a drawing's label follows its paper and can
// have a scale, while a label sheet stays at 1:1. The record tests fill a drawing, compare its
// bytes with a record laid out by hand, and read that record back into fresh documents.
std::int64_t Size(TTestDocument& aDoc, TZORMeasureType aType) { return aDoc.Measure()->GetSize(aType, false); }

}  // namespace

// Later tests build on these defaults: the 60 mm label width caps the inner circle, the 297 mm
// paper height sets the largest drawing scale, and the label record repeats the numbers. A changed
// default has to be followed through there too.
TEST_F(DocumentTest, ANewSheetHasItsDefaults)
{
  const TKVNMeasure& m = *doc.Measure();
  EXPECT_EQ(Size(doc, mtLabelWidth), 60000);
  EXPECT_EQ(Size(doc, mtLabelHeight), 35000);
  EXPECT_EQ(m.Rows(), 7);
  EXPECT_EQ(m.Columns(), 3);
  EXPECT_EQ(Size(doc, mtMarginLeft), 5000);
  EXPECT_EQ(Size(doc, mtMarginTop), 10000);
  EXPECT_EQ(Size(doc, mtGapHorz), 4000);
  EXPECT_EQ(Size(doc, mtGapVert), 4000);
  EXPECT_EQ(Size(doc, mtPaperWidth), 210000);
  EXPECT_EQ(Size(doc, mtPaperHeight), 297000);
  EXPECT_EQ(m.PaperSize(), 9);
  EXPECT_EQ(m.PaperName(), "A4");
  EXPECT_EQ(m.DrawScale(), 1);
  EXPECT_EQ(m.LabelName(), "My label");
  EXPECT_TRUE(m.IncludeUnit());
  EXPECT_EQ(m.PlanNumber(), 1);
}

TEST_F(DocumentTest, SheetSettersClampAndCouple)
{
  // One row runs one action on a fresh document and then looks at a single size, often not the one
  // that was set, which is how a coupling shows. Several effects of the same action therefore need
  // several rows.
  struct Case {
    const char* name;
    TZOREditorMode mode;
    std::function<void(TKVNMeasure&)> act;
    TZORMeasureType what;
    std::int64_t expected;
    std::vector<std::uint8_t> codes;  // heard by a design surface
  };
  const auto continuous = [](TKVNMeasure& m) { m.SetContinousPaper(true); };
  // Expected sizes are micrometres, so SetWidth(80) in millimetres must give 80000. The codes are
  // compared in order and number: {3, 3} asks for two notifications, and an empty list asks for
  // silence.
  const Case cases[] = {
      {"a 2 mm label is 5 mm", emLabelling, [](auto& m) { m.SetWidth(2); }, mtLabelWidth, 5000, {3}},
      {"separate labels leave the paper", emLabelling, [](auto& m) { m.SetWidth(80); }, mtPaperWidth, 210000, {3}},
      {"continuous paper follows the label",
       emLabelling,
       [&](auto& m) { continuous(m), m.SetWidth(80); },
       mtPaperWidth,
       80000,
       {3}},
      {"a round label is as high as wide",
       emLabelling,
       [](auto& m) { m.SetLabelType(TKorvaneType::ltCircle), m.SetWidth(50); },
       mtLabelHeight,
       50000,
       {3}},
      {"drawing sheets take millimetres whatever the unit",
       emDrawing,
       [](auto& m) { m.SetHeight(100); },
       mtPaperHeight,
       100000,
       {3}},
      {"separate labels: a paper change is silent",
       emLabelling,
       [](auto& m) { m.SetPaperWidth(300); },
       mtPaperWidth,
       300000,
       {}},
      {"separate labels: the label stays", emLabelling, [](auto& m) { m.SetPaperWidth(300); }, mtLabelWidth, 60000, {}},
      {"a drawing's label is its paper", emDrawing, [](auto& m) { m.SetPaperWidth(420); }, mtLabelWidth, 420000, {3}},
      {"paper at least 5 mm", emLabelling, [](auto& m) { m.SetPaperHeight(-1); }, mtPaperHeight, 5000, {}},
      {"both label sides from millimetres",
       emLabelling,
       [](auto& m) { m.SetLabelSizeMM(50, 2); },
       mtLabelHeight,
       2000,
       {3}},
      {"label and paper sides from millimetres on continuous paper",
       emLabelling,
       [&](auto& m) { continuous(m), m.SetLabelSizeMM(50, 30); },
       mtPaperHeight,
       30000,
       {3, 3}},
      {"paper from millimetres", emDrawing, [](auto& m) { m.SetPaperSizeMM(594, 841); }, mtLabelHeight, 841000, {3, 3}},
      {"margins at least -5 mm", emLabelling, [](auto& m) { m.SetMarginLeft(-10); }, mtMarginLeft, -5000, {}},
      {"margins in the unit", emLabelling, [](auto& m) { m.SetMarginTop(0.5f); }, mtMarginTop, 500, {}},
      {"gaps at least 0", emLabelling, [](auto& m) { m.SetGapRows(-1); }, mtGapHorz, 0, {}},
      {"column gap", emLabelling, [](auto& m) { m.SetGapColumns(2.5f); }, mtGapVert, 2500, {}},
      {"continuous paper clears the margins", emLabelling, continuous, mtMarginTop, 0, {}},
      {"continuous paper clears the gaps", emLabelling, continuous, mtGapVert, 0, {}},
      {"continuous paper takes the paper size", emLabelling, continuous, mtLabelHeight, 297000, {}},
      {"A4 by name, any case",
       emLabelling,
       [](auto& m) { m.SetPaperWidth(100), m.SetPaperName("a4"); },
       mtPaperWidth,
       210000,
       {3}},
      {"letter by name", emLabelling, [](auto& m) { m.SetPaperName("Letter"); }, mtPaperHeight, 279400, {3}},
      {"the user size sets no size", emLabelling, [](auto& m) { m.SetPaperName("user"); }, mtPaperWidth, 210000, {}},
      {"an unknown name sets nothing", emLabelling, [](auto& m) { m.SetPaperName("Napkin"); }, mtPaperWidth, 210000, {}},
      {"a drawing's paper by name resizes the label",
       emDrawing,
       [](auto& m) { m.SetPaperName("A3"); },
       mtLabelWidth,
       297000,
       {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingObserver view{TZOObserverKind::okSurface};
    TTestDocument d;
    d.SetEditorMode(c.mode);
    // Drawing rows run in centimetres to show that their size setters ignore the unit:
    // SetHeight(100) must store 100000, where a conversion from centimetres would store 1000000.
    if (c.mode != emLabelling) d.SetUnits(unCM);
    // Clearing the flag after the mode and unit are set ties the Modified check at the end to the
    // row's action alone.
    d.SetModified(false);
    d.Attach(&view);
    // Drops whatever the surface heard up to now, so that the codes compared below come from the
    // action only.
    view.Forget();
    c.act(*d.Measure());
    EXPECT_EQ(d.Measure()->GetSize(c.what, false), c.expected);
    EXPECT_EQ(view.Codes(), c.codes);
    // Holds for every row, including the unknown paper name, which leaves the paper width alone
    // and notifies nobody but still marks the document as modified.
    EXPECT_TRUE(d.Modified());
  }
}

TEST_F(DocumentTest, SheetValuesInTheDocumentUnit)
{
  TKVNMeasure& m = *doc.Measure();
  doc.SetUnits(unINCH);
  // One inch is 25.4 mm, stored as 25400 micrometres; Width() converts back to the unit.
  m.SetWidth(1);
  EXPECT_EQ(Size(doc, mtLabelWidth), 25400);
  EXPECT_FLOAT_EQ(m.Width(), 1.0f);
  // Drawing sheets: sizes in millimetres, margins in the unit with the large
  // units counting as millimetres.
  TTestDocument d;
  d.SetEditorMode(emDrawing);
  d.SetUnits(unM);
  // With metres as the unit, 3 is taken as 3 mm and stored as 3000, not as 3 m.
  d.Measure()->SetMarginLeft(3);
  EXPECT_EQ(Size(d, mtMarginLeft), 3000);
  EXPECT_FLOAT_EQ(d.Measure()->PaperWidth(), 210.0f);
  // At 1:1000 the 210 mm paper stands for 210000 × 1000 = 210000000 micrometres, which is 210 m.
  // PaperWidth() stays with the sheet itself, while WidthUnits() gives this scaled size.
  d.Measure()->SetDrawScale(1000);
  // The real-world size a drawing stands for is scaled and in the unit.
  EXPECT_FLOAT_EQ(d.Measure()->WidthUnits(), 210.0f);
  EXPECT_FLOAT_EQ(d.Measure()->HeightUnits(), 297.0f);
}

TEST_F(DocumentTest, RowsColumnsInnerCircleAndOutline)
{
  TKVNMeasure& m = *doc.Measure();
  m.SetRows(0);
  m.SetColumns(-3);
  EXPECT_EQ(m.Rows(), 1);
  EXPECT_EQ(m.Columns(), 1);

  // Attached after the row and column setters, so the surface hears just the two inner circle
  // calls: one code 3 each, even though both values are clamped.
  AttachAll();
  m.SetInnerCircle(100);  // beyond the 60 mm label
  EXPECT_FLOAT_EQ(m.InnerCircle(), 60.0f);
  m.SetInnerCircle(-1);
  EXPECT_FLOAT_EQ(m.InnerCircle(), 0.0f);
  EXPECT_THAT(surface.Codes(), ElementsAre(3, 3));

  // A round label has no horizontal or vertical gradient; a rectangular one
  // no inner circle and no circular or partial background.
  TKVNBackSurf& back = *doc.BackSurf();
  back.SetStyle(TZORBackStyle::biGradHor);
  m.SetLabelType(TKorvaneType::ltCircle);
  EXPECT_EQ(back.Style(), TZORBackStyle::biNone);
  // The height was 35000 and takes over the width of 60000 as soon as the label becomes round.
  EXPECT_EQ(Size(doc, mtLabelHeight), 60000);
  // The inner circle and the half background are set while the label is round, so that the change
  // to a rectangle has both of them to clear.
  m.SetInnerCircle(20);
  back.SetStyle(TZORBackStyle::biHalf1);
  EXPECT_EQ(back.Style(), TZORBackStyle::biHalf1);
  m.SetLabelType(TKorvaneType::ltRect);
  EXPECT_EQ(back.Style(), TZORBackStyle::biNone);
  EXPECT_FLOAT_EQ(m.InnerCircle(), 0.0f);
}

TEST_F(DocumentTest, DrawingSheetsStayOnContinuousPaper)
{
  doc.SetEditorMode(emDrawing);
  // The request is ignored without an error; the drawing keeps its continuous paper.
  doc.Measure()->SetContinousPaper(false);
  EXPECT_TRUE(doc.Measure()->ContinousPaper());
}

TEST_F(DocumentTest, TheDrawingScaleGuard)
{
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  TKVNMeasure& m = *doc.Measure();
  // Label sheets keep scale 1 whatever is asked.
  m.SetDrawScale(50);
  EXPECT_EQ(m.DrawScale(), 1);

  doc.SetEditorMode(emDrawing);
  // The longer paper side decides. Division rounds down, so 297000 × most still fits in 64 bits
  // and 297000 × (most + 1) does not.
  const std::int64_t most = kMax / 297000;
  EXPECT_EQ(m.MaxDrawScale(), most);
  // Paper without any size sets no limit and must not lead to a division by zero.
  EXPECT_EQ(TKVNMeasure::MaxScaleForPaper(0, 0), kMax);
  // The size of a side counts, not its sign: -400000 limits the scale as 400000 would, and the 3
  // plays no part beside it.
  EXPECT_EQ(TKVNMeasure::MaxScaleForPaper(-400000, 3), kMax / 400000);
  m.SetDrawScale(50);
  EXPECT_EQ(m.GetSize(mtPaperWidth, true), 50 * 210000);
  EXPECT_EQ(m.GetSize(mtGapHorz, false), 0);  // drawings have no gaps

  // Both ends of the range are tried: zero, a negative scale, and the first value above the limit.
  // After each refusal the earlier scale of 50 must still be there.
  for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-5}, most + 1}) {
    SCOPED_TRACE(bad);
    try {
      m.SetDrawScale(bad);
      ADD_FAILURE() << "accepted";
    } catch (const EArgumentOutOfRange& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Drawing scale must be between 1:1 and 1:%1 for the current paper size")
                                 .arg(most));
    }
    EXPECT_EQ(m.DrawScale(), 50);
  }

  // At the largest scale a larger paper is refused before anything changes.
  m.SetDrawScale(most);
  // Products past 32 bits (and up to 64) come out whole.
  EXPECT_EQ(m.GetSize(mtPaperHeight, true), 297000 * most);
  // A paper of 400 mm allows at most kMax / 400000, which is less than the current scale. Here the
  // paper is at fault, not the scale argument, so the exception type differs from that of
  // SetDrawScale.
  try {
    m.SetPaperWidth(400);
    ADD_FAILURE() << "accepted";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Drawing scale 1:%1 cannot be represented with Int64 base coordinates for "
                                          "this paper size; maximum is 1:%2")
                               .arg(most)
                               .arg(kMax / 400000));
  }
  EXPECT_EQ(Size(doc, mtPaperWidth), 210000);
  // A drawing's label is its paper, so the label setter and the millimetre setter must meet the
  // same guard and leave both sizes alone.
  EXPECT_THROW(m.SetWidth(400), EInvalidOperation);
  EXPECT_THROW(m.SetPaperSizeMM(400, 100), EInvalidOperation);
  EXPECT_EQ(Size(doc, mtLabelWidth), 210000);
  // The height of 297 mm remains the longer side, so the limit does not move and the scale stays
  // valid.
  m.SetPaperWidth(200);  // smaller is fine
  EXPECT_EQ(Size(doc, mtLabelWidth), 200000);
}

// ---------------------------------------------------------------- records

namespace {

// A drawing sheet with a value of its own in every stored field.
void FillDrawing(TTestDocument& aDoc)
{
  // The mode comes first: on a label sheet SetDrawScale would leave the scale at 1, and the paper
  // size would not carry over to the label.
  aDoc.SetEditorMode(emDrawing);
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPaperSizeMM(420, 297);
  m.SetDrawScale(250);
  m.SetLabelName("Bracket");
  m.SetAuthor("Ana");
  m.SetNote("rev. B");
  m.SetPromoter("Acme");
  m.SetProject("Line 4");
  m.SetTitle("Mount");
  m.SetDate("2024-05-01");
  m.SetPlanNumber(12);
  m.SetFormat("0.0");
  m.SetIncludeUnit(false);
  // Must follow SetPaperSizeMM, because the name brings its own size: 420 by 297 mm becomes 297 by
  // 420, and the paper number becomes 8.
  m.SetPaperName("A3");
  m.SetMarginLeft(1);
  m.SetGapColumns(2);
}

// The record laid out as documents store it.
QByteArray DrawingRecord(std::int32_t aVersion)
{
  return Record([&](TZORBinaryWriter& w) {
    w.WriteString("Bracket");
    w.WriteString("Ana");
    w.WriteString("rev. B");
    w.WriteInt32(297000);  // the A3 name turned the drawing upright
    w.WriteInt32(420000);
    w.WriteInt32(1000);  // margins
    w.WriteInt32(0);
    w.WriteInt32(1);  // rows, columns
    w.WriteInt32(1);
    w.WriteInt32(0);  // gaps
    w.WriteInt32(2000);
    w.WriteInt32(297000);  // paper
    w.WriteInt32(420000);
    w.WriteInt16(8);
    w.WriteString("A3");
    // The scale takes four bytes before version 3200 and eight from then on. The rest of the
    // layout is the same in both.
    if (aVersion < 3200)
      w.WriteInt32(250);
    else
      w.WriteInt64(250);
    w.WriteBoolean(true);
    w.WriteUInt8(0);
    w.WriteInt32(0);
    w.WriteString("0.0");
    w.WriteBoolean(false);
    // From here on the fields belong to drawings only; a label sheet's record stops after the flag
    // above.
    w.WriteString("Acme");
    w.WriteString("Line 4");
    w.WriteString("Mount");
    w.WriteString("2024-05-01");
    w.WriteInt32(12);
  });
}

// Shared by the reads of both binary versions and of the JSON object, so all three must lead to
// the same sheet.
void ExpectDrawingValues(TTestDocument& aDoc)
{
  const TKVNMeasure& m = *aDoc.Measure();
  EXPECT_EQ(m.LabelName(), "Bracket");
  EXPECT_EQ(m.Note(), "rev. B");
  EXPECT_EQ(m.GetSize(mtPaperWidth, false), 297000);
  EXPECT_EQ(m.GetSize(mtLabelHeight, false), 420000);
  EXPECT_EQ(m.GetSize(mtGapVert, false), 2000);
  EXPECT_EQ(m.PaperSize(), 8);
  EXPECT_EQ(m.DrawScale(), 250);
  EXPECT_EQ(m.Format(), "0.0");
  EXPECT_FALSE(m.IncludeUnit());
  EXPECT_EQ(m.Promoter(), "Acme");
  EXPECT_EQ(m.Date(), "2024-05-01");
  EXPECT_EQ(m.PlanNumber(), 12);
}

}  // namespace

TEST_F(DocumentTest, SheetBinaryRecord)
{
  FillDrawing(doc);
  const QByteArray written = Record([&](auto& w) { doc.Measure()->WriteData(w); });
  // Comparing with bytes laid out by hand keeps writer and reader from drifting together, which a
  // plain round trip would not notice.
  EXPECT_EQ(written, DrawingRecord(3200));

  TTestDocument back;
  // The record does not hold the mode, yet its length depends on it, so the mode has to be set
  // before reading.
  back.SetEditorMode(emDrawing);
  TZORBinaryReader r(written);
  back.Measure()->ReadData(3200, r);
  EXPECT_TRUE(r.AtEnd());
  ExpectDrawingValues(back);

  // Older files kept the scale in 32 bits.
  TTestDocument old;
  old.SetEditorMode(emDrawing);
  TZORBinaryReader r3100(DrawingRecord(3100));
  // The version passed here must match the record: reading eight bytes for a four-byte scale would
  // shift every field after it.
  old.Measure()->ReadData(3100, r3100);
  EXPECT_TRUE(r3100.AtEnd());
  ExpectDrawingValues(old);
}

TEST_F(DocumentTest, ALabelSheetRecordEndsAfterIncludeUnit)
{
  doc.Measure()->SetNote("n");
  const QByteArray expected = Record([](TZORBinaryWriter& w) {
    w.WriteString("My label");
    w.WriteString("");
    w.WriteString("n");
    // The order is label sides, margins, rows and columns, gaps, then paper sides.
    for (std::int32_t v : {60000, 35000, 5000, 10000, 7, 3, 4000, 4000, 210000, 297000}) w.WriteInt32(v);
    w.WriteInt16(9);
    w.WriteString("A4");
    // The binary record of a label sheet still carries a scale, always 1, although its JSON object
    // leaves the key out.
    w.WriteInt64(1);
    w.WriteBoolean(false);
    w.WriteUInt8(0);
    w.WriteInt32(0);
    w.WriteString("");
    w.WriteBoolean(true);
  });
  EXPECT_EQ(Record([&](auto& w) { doc.Measure()->WriteData(w); }), expected);
  TTestDocument d;
  TZORBinaryReader r(expected);
  d.Measure()->ReadData(3200, r);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(d.Measure()->Note(), "n");
}

TEST_F(DocumentTest, SheetRecordsFromFilesKeepDivisorsValid)
{
  // Rows, columns and the scale divide; a file cannot make them 0.
  QByteArray bytes = DrawingRecord(3200);
  // Each string is one length byte and its characters, followed by four 32-bit numbers for the
  // label sides and margins: 19 + 16 = 35. The eight bytes replaced there are rows and columns
  // together.
  const int rowsAt = 1 + 7 + 1 + 3 + 1 + 6 + 4 * 4;
  bytes.replace(rowsAt, 8, QByteArray(8, '\0'));
  // Past rows and columns lie four 32-bit gaps and paper sides, the 16-bit paper number, and "A3"
  // with its length byte: 35 + 8 + 16 + 2 + 3 = 64. A change to any earlier field moves both
  // offsets.
  const int scaleAt = rowsAt + 8 + 4 * 4 + 2 + 1 + 2;
  bytes.replace(scaleAt, 8, QByteArray(8, '\0'));
  TTestDocument d;
  d.SetEditorMode(emDrawing);
  TZORBinaryReader r(bytes);
  d.Measure()->ReadData(3200, r);
  EXPECT_EQ(d.Measure()->Rows(), 1);
  EXPECT_EQ(d.Measure()->Columns(), 1);
  EXPECT_EQ(d.Measure()->DrawScale(), 1);

  // A label outline that does not exist is a broken file.
  QByteArray bad = DrawingRecord(3200);
  // After the eight scale bytes and the one-byte continuous paper flag comes the label type.
  bad[scaleAt + 8 + 1] = 2;
  TZORBinaryReader rb(bad, "sheet.eti");
  EXPECT_THROW(d.Measure()->ReadData(3200, rb), EZORReadError);

  // A scale the paper cannot be drawn at would put every item beyond the
  // drawing range: refused as the setter refuses it, in both forms.
  QByteArray huge = DrawingRecord(3200);
  // The document already holds the same A3 paper as the record, so its limit is kMax / 420000, and
  // one more is the smallest scale to refuse.
  const std::int64_t far = d.Measure()->MaxDrawScale() + 1;
  huge.replace(scaleAt, 8, QByteArray(reinterpret_cast<const char*>(&far), 8));
  TZORBinaryReader rh(huge, "sheet.eti");
  try {
    d.Measure()->ReadData(3200, rh);
    ADD_FAILURE() << "a scale beyond the paper's largest was read";
  } catch (const EZORReadError& e) {
    EXPECT_THAT(std::string(e.what()), HasSubstr("beyond the largest scale"));
  }
  // A label is never drawn to scale: whatever scale its record holds, the
  // items of a label measure themselves at 1:1.
  TTestDocument label;
  TZORBinaryReader rl(huge, "label.eti");
  label.Measure()->ReadData(3200, rl);
  EXPECT_EQ(label.Measure()->DrawScale(), 1);
  FillDrawing(doc);
  TJSONValue parent = TJSONValue::object();
  doc.Measure()->WriteJson(parent);
  // The number fits in 64 bits but lies far above the limit for A3 paper, about 2.2 × 10^13.
  parent["Measures"]["DrawScale"] = 10977524091715634LL;
  TTestDocument back;
  back.SetEditorMode(emDrawing);
  EXPECT_THROW(back.Measure()->ReadJson(parent["Measures"]), EZORReadError);
}

TEST_F(DocumentTest, SheetJsonObject)
{
  FillDrawing(doc);
  // Changing the unit after filling leaves the stored sizes alone and affects only how they are
  // written: the gap of 2000 micrometres becomes 0.2 cm.
  doc.SetUnits(unCM);
  TJSONValue parent = TJSONValue::object();
  doc.Measure()->WriteJson(parent);
  const TJSONValue& j = parent["Measures"];
  // The lists are compared in order, so a key that moves fails the test just as a missing one
  // does.
  EXPECT_EQ(Keys(j), QStringList({"LabelName",   "Author",     "Note",       "LabelWidth", "LabelHeight",
                                  "MarginLeft",  "MarginTop",  "Rows",       "Columns",    "RowGap",
                                  "ColumnGap",   "PaperWidth", "PaperHeight", "PaperSize", "PaperName",
                                  "DrawScale",   "ContinousPaper", "LabelType", "InnerCircle", "Format",
                                  "IncludeUnit", "Promoter",   "Project",    "Title",      "Date",
                                  "PlanNumber"}));
  // Drawing sheets travel in millimetres whatever the unit.
  EXPECT_EQ(j["LabelWidth"], 297.0);
  EXPECT_EQ(j["ColumnGap"], 0.2);  // cm
  EXPECT_EQ(j["DrawScale"], 250);

  TTestDocument back;
  back.SetEditorMode(emDrawing);
  // The object names no unit, so the reading document must already use the same one: 0.2 taken as
  // millimetres would give a gap of 200 instead of 2000.
  back.SetUnits(unCM);
  back.Measure()->ReadJson(j);
  ExpectDrawingValues(back);
  EXPECT_EQ(back.Measure()->GetSize(mtMarginLeft, false), 1000);

  // A label sheet writes no scale and no title block.
  TTestDocument label;
  TJSONValue lp = TJSONValue::object();
  label.Measure()->WriteJson(lp);
  EXPECT_FALSE(TJSONUtils::Has(lp["Measures"], "DrawScale"));
  EXPECT_FALSE(TJSONUtils::Has(lp["Measures"], "Promoter"));
}

TEST_F(DocumentTest, SheetJsonWithMissingKeys)
{
  TTestDocument d;
  // An empty object is no error: every value falls back to something usable.
  d.Measure()->ReadJson(TJSONValue::object());
  // A side the object lacks is the smallest side.
  EXPECT_EQ(Size(d, mtLabelWidth), 5000);
  EXPECT_EQ(Size(d, mtPaperHeight), 5000);
  // Rows and columns divide: a missing count is one row, one column.
  EXPECT_EQ(d.Measure()->Rows(), 1);
  EXPECT_EQ(d.Measure()->Columns(), 1);
  EXPECT_EQ(d.Measure()->DrawScale(), 1);

  // Missing keys alone are accepted, as shown above, so the refusal can only come from the label
  // type.
  TJSONValue bad = {{"LabelType", 5}};
  EXPECT_THROW(d.Measure()->ReadJson(bad), EZORReadError);
}
