// The PDF417, DataMatrix and QR code items: defaults, module sizes coupled by
// the ratio, the settings that encode again, texts an encoder refuses, the
// box by alignment and quarter turn, records with paste and corrupt ordinals,
// loading that reports refused codes, data bound over CSV records, and the
// SVG rendered by rsvg-convert and read by zxing-cpp, sizes against zint.

#include "document/document_test_fixture.h"

#include "document/data.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/barcode/code_item_test_util.h"
#include "support/item_test_helpers.h"
#include "support/external_tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using enum TZORItemType;

namespace {

using CodeItemTest = DocumentTest;

// The default position of 10000 is 10 mm, as coordinates are thousandths of a millimetre. T must
// be the class of the item that aType makes, or a base of it such as TKVNBase2DCode: the cast is
// to a reference, so a mismatch throws std::bad_cast.
template <class T>
T& Add(TTestDocument& aDoc, TZORItemType aType, const QString& aCode, std::int64_t x = 10000, std::int64_t y = 10000)
{
  // Made as the tools make it: laid out when the batch closes.
  TKVNBaseItem* item = aDoc.Created([&] {
    // Two of the adders take Latin-1 bytes, so a character beyond Latin-1 would be lost before the
    // item sees it. Tests of such texts call SetCode with the QString instead. A type that is not
    // listed gives a QR code.
    switch (aType) {
      case itPDF417: return aDoc.AddBasePDF417(x, y, aCode.toLatin1());
      case itDataMatrix: return aDoc.AddBaseDataMatrix(x, y, aCode.toLatin1());
      default: return aDoc.AddBaseQRCode(x, y, aCode);
    }
  });
  return dynamic_cast<T&>(*item);
}

// The zxing format of each kind.
std::string Format(TZORItemType aType)
{
  return aType == itPDF417 ? "PDF417" : aType == itDataMatrix ? "DataMatrix" : "QRCode";
}

}  // namespace

TEST_F(CodeItemTest, NewItemsEncodeTheirDefaultCodes)
{
  auto& pdf = *TKVNBaseItem::Create<TTestPDF417>(doc, false);
  EXPECT_EQ(pdf.Code(), QStringLiteral("PdfCode"));
  EXPECT_EQ(pdf.BaseBarWidth(), 300);
  EXPECT_EQ(pdf.BaseBarHeight(), 600);
  EXPECT_EQ(pdf.BasePaddingX(), 3000);
  EXPECT_EQ(pdf.BasePaddingY(), 0);
  EXPECT_EQ(pdf.CorrectionLevel(), TZORPdf417CorrectionLevel::Auto);
  ASSERT_TRUE(pdf.IsValid());
  // Each data column is 17 modules wide. The other 69 are the start pattern and two row indicators
  // of 17 each and the stop pattern of 18. The 6000 is the padding of 3000 on both sides.
  EXPECT_EQ(pdf.CodeWidth(), 300 * (17 * pdf.XCount() + 69) + 6000);
  EXPECT_EQ(pdf.CodeHeight(), 600 * pdf.YCount());

  auto& dm = *TKVNBaseItem::Create<TTestDataMatrix>(doc, false);
  EXPECT_EQ(dm.Code(), QStringLiteral("DMatrix"));
  // Seven letters take seven codewords. A 12 x 12 symbol holds five and a 14 x 14 symbol eight, so
  // 14 is the smallest square that fits.
  EXPECT_EQ(dm.ModuleRows(), 14);
  EXPECT_EQ(dm.CodeWidth(), 8200);  // 14 x 0.3 mm + 2 x 2 mm
  EXPECT_EQ(dm.CodeHeight(), 8200);

  auto& qr = *TKVNBaseItem::Create<TTestQRCode>(doc, false);
  EXPECT_EQ(qr.Code(), QStringLiteral("QR"));
  // Both letters are capitals of the alphanumeric set, so the automatic choice needs no byte mode.
  // The text fits version 1 with its 21 modules: 21 x 300 + 2 x 2000 = 10300.
  EXPECT_EQ(qr.Result().Mode, TMode::qmAlphanumeric);
  EXPECT_EQ(qr.ModuleRows(), 21);
  EXPECT_EQ(qr.CodeWidth(), 10300);
  for (TKVNBase2DCode* item : {static_cast<TKVNBase2DCode*>(&pdf), static_cast<TKVNBase2DCode*>(&dm),
                               static_cast<TKVNBase2DCode*>(&qr)}) {
    EXPECT_FALSE(item->Resize());
    EXPECT_EQ(item->GetPoint(2).bX - item->GetPoint(1).bX, item->CodeWidth());
  }
}

TEST_F(CodeItemTest, ModuleSizesAreCoupledByTheRatio)
{
  // Sizes are set in millimetres and expected in thousandths, and the ratio is height over width.
  // Sizes below a kind's minimum are raised to it: a PDF417 module is at least 200 by 260, a
  // DataMatrix module at least 190 wide.
  struct Case {
    TZORItemType type;
    float ratio, width, height;  // what is set, in this order (height < 0: not set)
    std::int32_t expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {itPDF417, 0, 0.1f, -1, 200, 600},
      {itPDF417, 0, 0.4f, 0.1f, 400, 260},
      {itPDF417, 3, 0.4f, -1, 400, 1200},
      {itDataMatrix, 0, 0.1f, -1, 190, 300},
      {itDataMatrix, 2, 0.5f, -1, 500, 1000},
      {itQRCode, 2, 0.5f, 3.0f, 1500, 3000},  // the height sets the width back
      {itQRCode, -1, 0.5f, -1, 500, 300},     // a negative ratio is 0: free sizes
  };
  for (const Case& c : cases) {
    TKVNBase2DCode& item = dynamic_cast<TKVNBase2DCode&>(*CreateTestItem(doc, c.type));
    // The ratio goes first so that the size setters find it in force. For the QR row with ratio 2,
    // a width of 0.5 mm gives a height of 1 mm; the height of 3 mm set next then gives a width of
    // 1.5 mm.
    item.SetRatio(c.ratio);
    item.SetBarWidth(c.width);
    if (c.height >= 0) item.SetBarHeight(c.height);
    EXPECT_EQ(item.BaseBarWidth(), c.expectedWidth) << Ord(c.type) << " " << c.width;
    EXPECT_EQ(item.BaseBarHeight(), c.expectedHeight) << Ord(c.type) << " " << c.width;
    EXPECT_GE(item.Ratio(), 0.0f);
    // The box must follow the size that was kept, not the one asked for, so this also holds for
    // the rows where the minimum applied.
    EXPECT_EQ(item.CodeWidth(), item.ModuleColumns() * item.BaseBarWidth() + 2 * item.BasePaddingX());
  }

  // The float undo commands put both sizes back; the same size again
  // records nothing.
  auto& qr = Add<TTestQRCode>(doc, itQRCode, QStringLiteral("undo"));
  // Making the item leaves undo entries of its own. They are dropped so that the counts below
  // belong to the setters alone.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  // 0.3 mm is already the height of a new QR module, so nothing changes and the undo stack must
  // stay empty.
  qr.SetBarHeight(0.3f);
  EXPECT_TRUE(doc.IsUndoEmpty());
  qr.SetBarWidth(0.5f);
  qr.SetBarHeight(0.7f);
  EXPECT_EQ(doc.UndoStack().size(), 2u);
  while (!doc.IsUndoEmpty()) doc.Undo();
  EXPECT_EQ(qr.BaseBarWidth(), 300);
  EXPECT_EQ(qr.BaseBarHeight(), 300);
  EXPECT_EQ(qr.CodeWidth(), 21 * 300 + 4000);
}

TEST_F(CodeItemTest, Pdf417SettingsEncodeAgainAtOnce)
{
  auto& pdf = Add<TTestPDF417>(doc, itPDF417, QStringLiteral("Settings change the symbol at once"));
  const int columns = pdf.XCount();

  // The counts are clamped to what PDF417 allows, 3 to 90 rows and up to 30 columns, and the
  // getters return the clamped value. No layout is run between a setter and its check: the symbol
  // must already be encoded again.
  pdf.SetRowCount(100);
  EXPECT_EQ(pdf.RowCount(), 90);
  pdf.SetRowCount(1);  // the format has at least three rows
  EXPECT_EQ(pdf.RowCount(), 3);
  EXPECT_EQ(pdf.YCount(), 3);
  // With only three rows the same text has to spread over more columns than the encoder chose by
  // itself.
  EXPECT_GT(pdf.XCount(), columns);
  // Zero leaves a count to the encoder, and a negative count is stored as zero. The rows are freed
  // here so that the column counts below can be met.
  pdf.SetRowCount(0);
  pdf.SetColCount(-1);
  EXPECT_EQ(pdf.ColCount(), 0);
  pdf.SetColCount(40);
  EXPECT_EQ(pdf.ColCount(), 30);
  EXPECT_EQ(pdf.XCount(), 30);
  pdf.SetColCount(4);

  pdf.SetCorrectionLevel(TZORPdf417CorrectionLevel::Level5);
  EXPECT_EQ(pdf.Symbol().fErrorLevel, 5);
  // Level n adds 2 to the power n + 1 correction codewords, so level 5 gives 2^6 = 64.
  EXPECT_EQ(pdf.Symbol().fNumErrorCWords, 64);
  EXPECT_EQ(pdf.CodeHeight(), pdf.YCount() * 600);

  const std::int32_t width = pdf.CodeWidth();
  // A truncated symbol has no right row indicator (17 modules) and a stop pattern of one module
  // instead of 18, which makes 17 + 17 = 34 modules less.
  pdf.SetTruncated(true);
  EXPECT_EQ(width - pdf.CodeWidth(), 34 * 300);  // 17 X + 69 becomes 17 X + 35 modules

  // Rows and columns too small for the text: refused, not cut.
  pdf.SetColCount(1);
  // One column by three rows has room for three codewords, while level 5 alone needs 64 for
  // correction. The item must report this and still keep a box with a size.
  pdf.SetRowCount(3);
  EXPECT_FALSE(pdf.IsValid());
  EXPECT_EQ(pdf.CodeProblem(), QStringLiteral("The code does not fit the set rows and columns"));
  EXPECT_EQ(pdf.CodeWidth(), 300 * (17 + 35) + 6000);  // one column by three rows
  EXPECT_EQ(pdf.CodeHeight(), 3 * 600);
  EXPECT_EQ(pdf.ModuleRows(), 0);
}

TEST_F(CodeItemTest, TextsTheEncodersCannotTakeAreRefused)
{
  struct Case {
    TZORItemType type;
    QString code;
    const char* says;
  };
  // Each row fails for its own reason: characters the symbol cannot carry, no text, or too much of
  // it. The lengths lie beyond the formats' limits; a QR code holds at most 7089 digits, so 7090
  // is the first length that is refused.
  const Case cases[] = {
      // The filter would drop ü and ß and print "Gre".
      {itPDF417, QStringLiteral("Grüße"), "only the characters 32 to 126, not \"üß\""},
      {itPDF417, QString(), "no character to encode"},
      {itPDF417, QString(2000, QLatin1Char('a')), "too long"},
      {itDataMatrix, QString::fromUtf8("\xCE\xA9mega"), "cannot carry: \"\xCE\xA9\""},
      {itDataMatrix, QString(3200, QLatin1Char('x')), "MakeCodeword Error"},
      {itQRCode, QString(7090, QLatin1Char('7')), "too long for a QR Code symbol"},
  };
  for (const Case& c : cases) {
    auto& item = dynamic_cast<TKVNBase2DCode&>(*CreateTestItem(doc, c.type));
    const std::int32_t width = item.CodeWidth();
    item.SetCode(c.code);
    doc.RecalcQueued();  // the deferred layout of the design surface
    EXPECT_FALSE(item.IsValid()) << c.says;
    EXPECT_THAT(item.CodeProblem().toStdString(), ::testing::HasSubstr(c.says));
    EXPECT_EQ(item.ModuleRows(), 0) << c.says;  // no symbol to show
    EXPECT_EQ(SvgOf(item), QString());
    // PDF417 is left out because a refused code may be given another box, as the one column by
    // three rows in the settings test shows.
    if (c.type != itPDF417) {
      EXPECT_EQ(item.CodeWidth(), width);  // the box stays
    }
    // A refused text is neither cut nor replaced by the last good one; the item keeps it as it was
    // set.
    EXPECT_EQ(item.Code(), c.code);
  }

  // An explicit QR mode that would drop characters.
  auto& qr = Add<TTestQRCode>(doc, itQRCode, QStringLiteral("12AB34"));
  ASSERT_TRUE(qr.IsValid());
  // Numeric mode carries only digits, so A and B would be lost and the whole text is refused.
  // Alphanumeric mode has digits and capitals, and the same text becomes valid again without being
  // set anew.
  qr.SetEncoding(TQRCodeEncoding::Numeric);
  EXPECT_FALSE(qr.IsValid());
  EXPECT_THAT(qr.CodeProblem().toStdString(), ::testing::HasSubstr("cannot carry every character"));
  qr.SetEncoding(TQRCodeEncoding::Alphanumeric);
  EXPECT_TRUE(qr.IsValid());

  // Accented vowels are replaced when set, kept when read.
  qr.SetEncoding(TQRCodeEncoding::Automatic);
  qr.SetCode(QStringLiteral("Canción"));
  doc.RecalcQueued();
  EXPECT_EQ(qr.Code(), QStringLiteral("Cancion"));
  // Reading must not alter the stored text, so the accent stays in Code here. The equal matrices
  // show that the vowel is still replaced when the symbol is encoded.
  auto& read = *TKVNBaseItem::Create<TTestQRCode>(doc, false);
  read.ReadJson(3200, TJSONValue{{"Type", 15}, {"Code", "Canción"}});
  EXPECT_EQ(read.Code(), QStringLiteral("Canción"));
  // The symbol is the one printing makes.
  EXPECT_EQ(read.Result().Matrix.Bytes, qr.Result().Matrix.Bytes);
}

TEST_F(CodeItemTest, BoxByAlignmentAndQuarterTurn)
{
  auto& dm = Add<TTestDataMatrix>(doc, itDataMatrix, QStringLiteral("DMatrix"), 20000, 20000);
  // 8.2 mm square, left and top aligned: the anchor is the top-left corner.
  EXPECT_EQ(dm.BoundsRect(), TZORRect::Create(20000, 20000, 28200, 28200));
  dm.SetPaddingX(1);  // 6.2 mm wide, 8.2 mm high
  dm.SetHorzAlign(TZORHorzAlign::haRight);
  dm.SetVertAlign(TZORVertAlign::vaCenter);
  // The anchor at 20000 is now the middle of the right edge: 20000 - 6200 = 13800 on the left, and
  // 4100 above and below it, 15900 to 24100.
  EXPECT_EQ(dm.BoundsRect(), TZORRect::Create(13800, 15900, 20000, 24100));
  // A quarter turn: the code stands above and right of the anchor.
  dm.SetHorzAlign(TZORHorzAlign::haLeft);
  dm.SetVertAlign(TZORVertAlign::vaTop);
  dm.SetAngle(TZORAngle::ag90);
  // The turn swaps the sides, so the box is 8200 wide and 6200 high, and its bottom-left corner is
  // the anchor: 20000 - 6200 = 13800 at the top.
  EXPECT_EQ(dm.BoundsRect(), TZORRect::Create(20000, 13800, 28200, 20000));
  EXPECT_EQ(dm.CenterPoint().X, 24100);
  // The first module's corner is the box's bottom-left moved in by the
  // paddings; the code's columns run upward.
  const TCodeFrame frame = dm.FrameMM();
  // Map takes millimetres in the unturned code. The horizontal padding of 1 mm now runs upward and
  // the vertical one of 2 mm to the right, so the corner (20, 20) becomes (22, 19). One more
  // millimetre along the columns lowers Y to 18.
  const TPointF first = frame.Map(1, 2);
  EXPECT_FLOAT_EQ(first.X, 22.0f);
  EXPECT_FLOAT_EQ(first.Y, 19.0f);
  EXPECT_FLOAT_EQ(frame.Map(2, 2).Y, 18.0f);

  dm.RotateLeft();  // on the default label of 60 x 35 mm  // (x, y) -> (y, 35 mm - x)
  EXPECT_EQ(dm.Angle(), TZORAngle::ag180);
  EXPECT_EQ(dm.GetPoint(1), (TZORPto{20000, 15000}));
  // At a half turn the box lies left of and above its anchor and has its unturned sides again,
  // 6200 by 8200.
  EXPECT_EQ(dm.BoundsRect(), TZORRect::Create(20000 - 6200, 15000 - 8200, 20000, 15000));

  // With the stack cleared, the single undo below can only take back the angle. The box has to
  // return with it.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  dm.SetAngle(TZORAngle::ag270);
  doc.Undo();
  EXPECT_EQ(dm.Angle(), TZORAngle::ag180);
  EXPECT_EQ(dm.BoundsRect(), TZORRect::Create(20000 - 6200, 15000 - 8200, 20000, 15000));
}

TEST_F(CodeItemTest, TheAnchorIsTheReferencePointOfTheBoxAtEveryTurnAndAlignment)
{
  for (const TZORItemType type : {itPDF417, itDataMatrix, itQRCode}) {
    auto& code = Add<TKVNBase2DCode>(doc, type, QStringLiteral("Anchor"), 17003, 13007);
    // One item passes through all 36 combinations of turn and alignment, and each starts from the
    // state the last one left. Its position must agree with the reference point the document works
    // out from the current box.
    for (int a = 0; a < 4; ++a)
      for (int h = 0; h < 3; ++h)
        for (int v = 0; v < 3; ++v) {
          SCOPED_TRACE(testing::Message() << Ord(type) << " turn " << a << " align " << h << ' ' << v);
          code.SetAngle(static_cast<TZORAngle>(a));
          code.SetHorzAlign(static_cast<TZORHorzAlign>(h));
          code.SetVertAlign(static_cast<TZORVertAlign>(v));
          const TZORRect& box = code.BoundsRect();
          EXPECT_FLOAT_EQ(code.GetPosX(), doc.GetRefX(box, code.Angle(), code.HorzAlign(), code.VertAlign()));
          EXPECT_FLOAT_EQ(code.GetPosY(), doc.GetRefY(box, code.Angle(), code.HorzAlign(), code.VertAlign()));
        }
  }
}

TEST_F(CodeItemTest, RecordsReadBackWithPaste)
{
  for (TZORItemType type : {itPDF417, itDataMatrix, itQRCode}) {
    SCOPED_TRACE(Format(type));
    auto& item = dynamic_cast<TKVNBase2DCode&>(*CreateTestItem(doc, type));
    item.SetBase(1, 4000, 6000);
    item.SetCode(QStringLiteral("Record 42"));
    item.SetAngle(TZORAngle::ag90);
    // Ratio before width again: 0.4 mm at 1.5 gives a height of 0.6 mm, so the record holds sizes
    // that differ from the defaults.
    item.SetRatio(1.5f);
    item.SetBarWidth(0.4f);
    item.SetPaddingY(0.5f);
    item.SetHorzAlign(TZORHorzAlign::haCenter);
    item.SetVertAlign(TZORVertAlign::vaBottom);
    item.SetData(TZORFillType::ftNone, QStringLiteral("?lot"), QString());
    if (auto* pdf = dynamic_cast<TTestPDF417*>(&item)) pdf->SetTruncated(true);
    if (auto* qr = dynamic_cast<TTestQRCode*>(&item)) qr->SetEncoding(TQRCodeEncoding::ISO88591);
    doc.RecalcQueued();

    // The record is taken after the queued layout, once the box fits the new text. Comparing whole
    // records also catches a field that has no check of its own below.
    const QByteArray record = RecordOf(item);
    auto& copy = dynamic_cast<TKVNBase2DCode&>(*CreateTestItem(doc, type));
    ReadInto(copy, record, TZORReadType::rdNormal);
    EXPECT_EQ(RecordOf(copy), record);
    EXPECT_EQ(copy.Angle(), TZORAngle::ag90);
    EXPECT_EQ(copy.BoundsRect(), item.BoundsRect());
    EXPECT_EQ(copy.WriteJson(), item.WriteJson());

    auto& fromJson = dynamic_cast<TKVNBase2DCode&>(*CreateTestItem(doc, type));
    // JSON must carry everything the binary record does: an item filled from JSON has to write the
    // same bytes.
    fromJson.ReadJson(3200, item.WriteJson());
    EXPECT_EQ(RecordOf(fromJson), record);

    doc.ClearSelection(false);
    auto& pasted = dynamic_cast<TKVNBase2DCode&>(*CreateTestItem(doc, type));
    ReadInto(pasted, record, TZORReadType::rdPaste);
    // Pasting shifts the item by 2 mm both ways, from (4000, 6000) to (6000, 8000), and selects
    // it. The selection was cleared before so that the last check means something.
    EXPECT_EQ(pasted.GetPoint(1), (TZORPto{6000, 8000}));
    EXPECT_TRUE(doc.IsSelected(&pasted));

    // Deleted and brought back by undo: the same item from its record.
    const std::int32_t id = item.InID();
    doc.DeleteItem(&item, true);
    doc.Undo();
    TKVNBaseItem* back = doc.SearchItem(id, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(RecordOf(*back), record);
  }

  // The QR record stores the module height before the width.
  auto& qr = Add<TTestQRCode>(doc, itQRCode, QStringLiteral("x"));
  qr.SetBarHeight(0.6f);
  QByteArray box;
  TZORBinaryWriter bW(&box);
  // The qualified call writes only the part of the base class, which gives its length. The item's
  // own fields start after that part and the four bytes in front of it, so the offset stays right
  // if the base part grows.
  qr.TKVN2DItem::WriteData(bW);
  TZORBinaryReader bR(RecordOf(qr).mid(4 + box.size()));
  bR.ReadInt16();
  EXPECT_EQ(bR.ReadInt32(), 600);
  EXPECT_EQ(bR.ReadInt32(), 300);
}

TEST_F(CodeItemTest, OrdinalsOutOfRangeAreRefused)
{
  // The numbers are the stored types: 13 is PDF417, 14 DataMatrix and 15 the QR code. An ordinal
  // of 40 is beyond every one of these enumerations and must throw, not be cast to a value that
  // does not exist.
  const std::pair<int, const char*> cases[] = {
      {13, "CorrecLevel"}, {14, "DMSize"}, {14, "DMShape"}, {15, "Encoding"}, {13, "HorzAlign"}, {15, "VertAlign"}};
  for (const auto& [type, key] : cases) {
    TKVNBaseItem* item = CreateTestItem(doc, static_cast<TZORItemType>(type));
    EXPECT_THROW(item->ReadJson(3200, TJSONValue{{"Type", type}, {key, 40}}), EZORReadError) << key;
  }
  // JSON without sizes: the smallest modules.
  auto& pdf = *TKVNBaseItem::Create<TTestPDF417>(doc, false);
  // Counts are treated unlike ordinals: 500 rows become 90 and -3 columns become 0, and the item
  // loads. A missing size gives the minimum of 200, not the 300 of a new item.
  pdf.ReadJson(3200, TJSONValue{{"Type", 13}, {"Code", "A"}, {"Rows", 500}, {"Cols", -3}});
  EXPECT_EQ(pdf.BaseBarWidth(), 200);
  EXPECT_EQ(pdf.RowCount(), 90);
  EXPECT_EQ(pdf.ColCount(), 0);
  EXPECT_TRUE(pdf.IsValid());

  // A corrupt error correction level in a binary record.
  QByteArray record = RecordOf(pdf);
  QByteArray box;
  TZORBinaryWriter bW(&box);
  pdf.TKVN2DItem::WriteData(bW);
  // The correction level is the first byte after the base part, so this overwrites only that
  // field.
  record[4 + box.size()] = 12;
  EXPECT_THROW(ReadInto(*TKVNBaseItem::Create<TTestPDF417>(doc, false), record, TZORReadType::rdNormal),
               EZORReadError);
}

TEST_F(CodeItemTest, LoadingReportsRefusedCodesOnce)
{
  Add<TTestQRCode>(doc, itQRCode, QStringLiteral("fine"));
  auto& bad = Add<TTestDataMatrix>(doc, itDataMatrix, QStringLiteral("ok"));
  auto& bar = dynamic_cast<TTestBarcode&>(*doc.AddBaseBarcode(1000, 1000, "12", TZORBarType::btEAN13));
  // The names are taken now because each warning must start with the ID of its item.
  const QString dmName = bad.ID();
  const QString barName = bar.ID();
  bad.SetCode(QString(3200, QLatin1Char('x')));
  doc.RecalcQueued();
  ASSERT_FALSE(bad.IsValid());
  for (TZORExt form : {TZORExt::lfBin, TZORExt::lfJSON}) {
    QByteArray bytes;
    if (form == TZORExt::lfJSON) {
      bytes = TJSONUtils::Dump(doc.GetJson());
    } else {
      TZORBinaryWriter w(&bytes);
      doc.WriteDocument(w);
    }
    TTestDocument loaded;
    const QStringList warnings = loaded.LoadDocument(bytes, form, QStringLiteral("codes"));
    ASSERT_EQ(loaded.ItemsCount(), 3);
    // There is one warning for each refused item, in the order the items were added, and none for
    // the valid QR code. The refused items are loaded all the same, as the count of three shows.
    ASSERT_EQ(warnings.size(), 2) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].startsWith(dmName + QStringLiteral(": The code does not fit")));
    EXPECT_TRUE(warnings[1].startsWith(barName + QStringLiteral(": \"12\" is not a valid EAN13 code")));
  }
}

// Items bound to a CSV column take each record's value; the code drawn is
// the record's.
TEST_F(CodeItemTest, BoundCodesFollowCsvRecords)
{
  REQUIRE_RSVG();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("labels.csv"));
  {
    // The inner block closes the file, and so writes it out, before the data source opens it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sku;lot\r\nA-100;L1\r\nB-205;L22\r\nC-310;L333\r\n");
  }
  TKVNData& data = *doc.Data();
  ASSERT_TRUE(data.SetCsvData(file, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("CsvFile"));
  std::vector<TKVNBase2DCode*> items;
  for (TZORItemType type : {itPDF417, itDataMatrix, itQRCode}) {
    auto& item = dynamic_cast<TKVNBase2DCode&>(*CreateTestItem(doc, type));
    item.SetBase(1, 5000, 5000);
    item.SetData(TZORFillType::ftNone, QStringLiteral("~sku"), QString());
    items.push_back(&item);
  }
  data.PrepareData();
  data.FirstRecord();
  for (const char* expected : {"A-100", "B-205", "C-310"}) {
    for (TKVNBase2DCode* item : items) {
      ASSERT_TRUE(item->GetIsData());
      EXPECT_EQ(item->CurrentCode(), QString::fromLatin1(expected));
      // The bound value is already the record's, but the symbol has to be refreshed before it is
      // drawn, or the SVG could still show the previous one.
      item->RefreshData();
      // All three items have the same anchor and would overlap, so each gets a page of its own.
      const auto read = codetest::ReadSvg({item}, Format(item->ItemType()), 60, 60);
      ASSERT_TRUE(read[0].has_value()) << expected;
      EXPECT_EQ(read[0]->text, expected);
    }
    data.NextRecord();
  }
}

TEST_F(CodeItemTest, SvgDecodesAtEveryQuarterTurn)
{
  REQUIRE_RSVG();
  struct Case {
    TZORItemType type;
    QString code;
    std::string expected;
    bool truncated;
  };
  const Case cases[] = {
      {itPDF417, QStringLiteral("PDF417 item, 0123456789012345"), "PDF417 item, 0123456789012345", false},
      {itPDF417, QStringLiteral("Truncated"), "Truncated", true},
      {itDataMatrix, QStringLiteral("DataMatrix 2024 Größe"), "DataMatrix 2024 Größe", false},
      {itQRCode, QStringLiteral("https://example.org/label?id=42"), "https://example.org/label?id=42", false},
      {itQRCode, QStringLiteral("Größe 7"), "Größe 7", false},
  };
  constexpr TZORAngle kTurns[] = {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270};
  for (const Case& c : cases) {
    std::vector<TKVNBaseItem*> items;
    for (int k = 0; k < 4; ++k) {
      auto& item = dynamic_cast<TKVNBase2DCode&>(*CreateTestItem(doc, c.type));
      // The four turns stand at (30, 30), (90, 30), (30, 90) and (90, 90) mm, the centres of the
      // quarters of a 120 mm page. Centre alignment keeps each item around its point at every
      // turn, so the crops do not run into each other.
      item.SetBase(1, 30000 + 60000 * (k % 2), 30000 + 60000 * (k / 2));
      item.SetCode(c.code);
      item.SetHorzAlign(TZORHorzAlign::haCenter);
      item.SetVertAlign(TZORVertAlign::vaCenter);
      item.SetFilled(!c.truncated);
      if (auto* pdf = dynamic_cast<TTestPDF417*>(&item)) pdf->SetTruncated(c.truncated);
      item.SetAngle(kTurns[k]);
      doc.RecalcQueued();
      ASSERT_TRUE(item.IsValid()) << item.CodeProblem().toStdString();
      items.push_back(&item);
    }
    // The reads come back in the order of the items, so index k is also the quarter turn. Each
    // crop is turned upright by the item's own angle; a wrong angle shows as a code that is drawn
    // and reported differently.
    const auto reads = codetest::ReadSvg(items, Format(c.type), 120, 120);
    for (int k = 0; k < 4; ++k) {
      ASSERT_TRUE(reads[k].has_value()) << c.expected << " at " << 90 * k;
      EXPECT_EQ(reads[k]->text, c.expected);
    }
  }
}

// Symbol sizes equal zint's for the same text and options.
TEST_F(CodeItemTest, SymbolSizesEqualZint)
{
  REQUIRE_TOOL(reftool::Available(QStringLiteral("zint")), "zint is not installed");
  // Rows padded to whole hexadecimal digits can end in light modules that are not part of the
  // symbol. A PDF417 row ends in a dark bar, so cutting the trailing zeros leaves its true width.
  const auto trimmed = [](std::string aRow) {
    while (!aRow.empty() && aRow.back() == '0') aRow.pop_back();
    return aRow.size();
  };
  for (const char* text : {"DMatrix", "123456", "0123456789012345678901234567890123456789"}) {
    auto& dm = Add<TTestDataMatrix>(doc, itDataMatrix, QString::fromLatin1(text));
    // Without the square option zint may choose a rectangular symbol, and the row counts could not
    // be compared.
    const auto rows = reftool::ZintRows(
        {QStringLiteral("--barcode=DATAMATRIX"), QStringLiteral("--square"), QStringLiteral("--data=") + text});
    ASSERT_FALSE(rows.empty());
    // zint dumps rows in whole hexadecimal digits: the rows count.
    EXPECT_EQ(dm.ModuleRows(), static_cast<int>(rows.size())) << text;
    EXPECT_EQ(dm.ModuleColumns(), dm.ModuleRows()) << text;
  }
  for (const char* text : {"QR", "HELLO WORLD 123", "0123456789012345678901234567890123456789012"}) {
    auto& qr = Add<TTestQRCode>(doc, itQRCode, QString::fromLatin1(text));
    // Secure level 1 is error correction L. The 43 digits exceed the 41 that version 1 holds at
    // that level, so the last text also covers a larger symbol.
    const auto rows = reftool::ZintRows(
        {QStringLiteral("--barcode=QRCODE"), QStringLiteral("--secure=1"), QStringLiteral("--data=") + text});
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(qr.ModuleRows(), static_cast<int>(rows.size())) << text;
  }
  for (const char* text : {"PDF417", "HELLO WORLD", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG"}) {
    auto& pdf = Add<TTestPDF417>(doc, itPDF417, QString::fromLatin1(text));
    // The level and the columns are taken from the item, so zint settles only the number of rows.
    // The width is then compared for the same number of columns.
    const auto rows = reftool::ZintRows({QStringLiteral("--barcode=PDF417"),
                                         QStringLiteral("--secure=%1").arg(pdf.Symbol().fErrorLevel),
                                         QStringLiteral("--cols=%1").arg(pdf.XCount()),
                                         QStringLiteral("--data=") + text});
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(pdf.YCount(), static_cast<int>(rows.size())) << text;
    EXPECT_EQ(pdf.ModuleColumns(), static_cast<int>(trimmed(rows.front()))) << text;
  }
}
