/*
 * Builds ready-to-print documents whose contents can be worked out from a record number alone.
 * SheetOnPage runs the whole chain: records go to a CSV file, paper and data source are set up,
 * items are added and bound by field name, then the print data is checked and a page chosen. The
 * cell and region helpers use the same constants as the paper setup, so a test can find a label's
 * codes in a raster. DetailSheet stands apart, with its own paper and JSON data.
 */
#include "component/support/label_sheet.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "items/table/table.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/render_frame.h"

#include <QFile>

namespace labelsheet {

// Columns step by label width plus gap, 66 mm, and rows by the height alone, matching the zero row
// gap in SetUpPaper. CellMM(2, 3) starts at 7.25 + 2 * 66 = 139.25 mm and 12.9 + 33.9 = 46.8 mm.
QRectF CellMM(int aRow, int aCol)
{
  return QRectF(kLeft + (aCol - 1) * (kLabelW + kGapCol), kTop + (aRow - 1) * kLabelH, kLabelW, kLabelH);
}

namespace {

QRect Region(const QRectF& aCellMM, double aPx, QPoint aOrigin, double aX, double aY, double aW, double aH)
{
  // Starting 1 mm before the code takes in the quiet zone, and the casts drop fractions of a
  // pixel. The EAN-13 of cell (1, 1) at 8 pixels per mm starts at 10.25 * 8 = 82 and 23.9 * 8 =
  // 191.2, so 191, and measures 320 x 168.
  return QRect(aOrigin.x() + static_cast<int>((aCellMM.left() + aX - 1) * aPx),
               aOrigin.y() + static_cast<int>((aCellMM.top() + aY - 1) * aPx), static_cast<int>(aW * aPx),
               static_cast<int>(aH * aPx));
}

}  // namespace

QRect EanRegion(const QRectF& aCellMM, double aPxPerMM, QPoint aOrigin)
{
  return Region(aCellMM, aPxPerMM, aOrigin, kEanX, kEanY, 40, 21);
}

QRect QrRegion(const QRectF& aCellMM, double aPxPerMM, QPoint aOrigin)
{
  return Region(aCellMM, aPxPerMM, aOrigin, kQrX, kQrY, 19, 28);
}

QString Code(int aRecord) { return QString::number(1000 + aRecord); }

QString Name(int aRecord) { return QStringLiteral("Rec%1").arg(aRecord, 2, 10, QChar('0')); }

QString Ean(int aRecord)
{
  const QString digits = QStringLiteral("400123%1").arg(aRecord, 6, 10, QChar('0'));
  int sum = 0;
  // Weights 1 and 3 alternate from the first digit. Record 1, 400123000001, sums to 4 + 3 + 2 + 9
  // + 3 = 21, so its check digit is 9; the outer % 10 turns 10 into 0 when the sum is a multiple
  // of ten.
  for (int i = 0; i < 12; ++i) sum += digits[i].digitValue() * (i % 2 == 0 ? 1 : 3);
  return digits + QString::number((10 - sum % 10) % 10);
}

bool WriteRecords(const QString& aPath, int aRecords)
{
  // AddLabelItems binds to these header names and SetUpSheet asks for this separator, so they must
  // change together.
  QByteArray text = "code;name;ean\r\n";
  for (int i = 1; i <= aRecords; ++i)
    text += (Code(i) + QLatin1Char(';') + Name(i) + QLatin1Char(';') + Ean(i) + QStringLiteral("\r\n")).toUtf8();
  QFile f(aPath);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// The figures fill A4 exactly: 2 * 7.25 + 3 * 63.5 + 2 * 2.5 = 210 and 2 * 12.9 + 8 * 33.9 = 297.
void SetUpPaper(TKorvaneFMX& aDoc)
{
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPaperSizeMM(210, 297);
  m.SetLabelSizeMM(static_cast<float>(kLabelW), static_cast<float>(kLabelH));
  m.SetRows(kRows);
  m.SetColumns(kColumns);
  m.SetMarginLeft(static_cast<float>(kLeft));
  m.SetMarginTop(static_cast<float>(kTop));
  m.SetGapColumns(static_cast<float>(kGapCol));
  m.SetGapRows(0);
}

void SetUpCells(TKVNBaseLabel& aDoc, double aWidth, double aHeight, int aColumns, int aRows)
{
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPaperSizeMM(static_cast<float>(aWidth * aColumns), static_cast<float>(aHeight * aRows));
  m.SetLabelSizeMM(static_cast<float>(aWidth), static_cast<float>(aHeight));
  m.SetColumns(aColumns);
  m.SetRows(aRows);
  m.SetMarginLeft(0);
  m.SetMarginTop(0);
  m.SetGapColumns(0);
  m.SetGapRows(0);
}

bool SetUpSheet(TKorvaneFMX& aDoc, const QString& aCsvFile)
{
  SetUpPaper(aDoc);
  TKVNData& data = *aDoc.Data();
  if (!data.SetCsvData(aCsvFile, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes)) return false;
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("csvfile"));
  return true;
}

TPrintedField::TPrintedField(TKVNBaseLabel& aOwner, const QString& aName, std::int64_t aX, std::int64_t aY)
    : TBoundFake(aOwner, TZORFillType::ftJson, aName), fX(aX), fY(aY)
{
}

void TPrintedField::Print(TKVNBaseDraw& aDraw)
{
  TKVNDraw& d = KvnDraw(aDraw);
  d.pC->Font.Family = QStringLiteral("DejaVu Sans");
  d.pC->Font.Size = 10;
  d.pC->Fill.Color = 0xFF000000;
  const QPointF at = d.PrinterPoint(TZORPto{fX, fY});
  d.pC->FillText(QRectF(at, QSizeF(2000, 400)), ZOLab().DataValue(fName, QString(), fFill), false, 1,
                 TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
  // The value is already on the canvas when this throws, and prints count only while fFailAt is
  // positive. With fFailAt 3 the third print throws and the fourth goes through.
  if (fFailAt > 0 && ++fPrints == fFailAt) throw EZORError(QStringLiteral("ink ran out"));
}

namespace {

void Bind(TKVNBaseItem* aItem, const QString& aField)
{
  // A reference cast throws std::bad_cast for an item without IZORData, so a wrong item kind fails
  // here.
  dynamic_cast<IZORData&>(*aItem).SetData(TZORFillType::ftJson, aField, QString());
}

std::int64_t Um(double aMM) { return static_cast<std::int64_t>(aMM * 1000); }

}  // namespace

TLabelItems AddLabelItems(TKorvaneFMX& aDoc, bool aFake)
{
  using enum TZORItemType;
  TLabelItems items;
  // One batch, as an edit of the user's: the items are laid out (their
  // fonts measured) when it closes, and print as the preview shows them.
  aDoc.BeginUpdate(false);
  // 61.5 x 31.9 mm is the label less 1 mm on each side.
  aDoc.AddBaseRectangle(1000, 1000, 61500, 31900)->SetPenWidth(0.5f);
  if (aFake) {
    items.Field = TKVNBaseItem::Create<TPrintedField>(aDoc, QStringLiteral("name"), 4000, 4000);
  } else {
    TKVNBaseItem* name = aDoc.AddBaseText(4000, 4000);
    dynamic_cast<IZORFont&>(*name).SetFontName(QStringLiteral("DejaVu Sans"));
    dynamic_cast<IZORFont&>(*name).SetFontHeight(3.5f);
    Bind(name, QStringLiteral("name"));
  }
  // The kinds below join once their renderers exist; the factory must then
  // be able to make them.
  if (kvnrender::HasRenderer(itText)) {
    TKVNBaseItem* text = aDoc.AddBaseText(4000, 20000);
    dynamic_cast<IZORFont&>(*text).SetFontHeight(4);
    Bind(text, QStringLiteral("code"));
    items.Text = true;
  }
  Bind(aDoc.AddBaseBarcode(Um(kEanX), Um(kEanY), Ean(1).toLatin1(), TZORBarType::btEAN13), QStringLiteral("ean"));
  Bind(aDoc.AddBaseQRCode(Um(kQrX), Um(kQrY), Code(1)), QStringLiteral("code"));
  aDoc.EndUpdate();
  return items;
}

bool SheetOnPage(TKorvaneFMX& aDoc, const QString& aCsvFile, int aPage, bool aFake, int aRecords)
{
  // The file must exist before SetUpSheet reads it, and a failed write skips the setup. With 50
  // records the 24 cells of a page give pages of 24, 24 and 2 labels.
  if (!WriteRecords(aCsvFile, aRecords) || !SetUpSheet(aDoc, aCsvFile)) return false;
  AddLabelItems(aDoc, aFake);
  aDoc.CheckPrintData();
  aDoc.GoToPage(aPage, true, false);
  return true;
}

TKVNBaseTable& DetailSheet(TKorvaneFMX& aDoc)
{
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPaperSizeMM(200, 80);
  m.SetLabelSizeMM(100, 80);
  m.SetRows(1);
  m.SetColumns(2);
  m.SetMarginLeft(0);
  m.SetMarginTop(0);
  m.SetGapColumns(0);
  m.SetGapRows(0);
  QString lines;
  // The comma goes before every element but the first, which keeps the array valid JSON.
  for (int i = 1; i <= 14; ++i)
    lines += QStringLiteral("%1{\"sku\":\"r%2\"}").arg(i > 1 ? QStringLiteral(",") : QString()).arg(i, 2, 10, QChar('0'));
  TKVNData& d = *aDoc.Data();
  d.SetSaveJson(true);
  d.SetJson(QStringLiteral(R"({"orders":[{"id":1,"lines":[%1]},{"id":2,"lines":[{"sku":"s1"},{"sku":"s2"}]}]})")
                .arg(lines));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("orders"));
  auto& t = dynamic_cast<TKVNBaseTable&>(*aDoc.AddBaseTable(10000, 10000, 80000, 30000));
  t.SetDetail(QStringLiteral("lines"));
  TKVNColumn& sku = *t.AddColumn(QStringLiteral("Sku"), QStringLiteral("sku"));
  // Fourteen rows of 5 mm need 70 mm, more than the label can hold below the table's top, so label
  // 1 overflows while label 2 fits.
  sku.ColumnHead().SetHeight(6);
  sku.ColumnHead().SetFontHeight(4);
  sku.ColumnRow().SetHeight(5);
  sku.ColumnRow().SetFontHeight(3.5f);
  sku.ColumnFoot().SetHeight(6);
  sku.ColumnFoot().SetFontHeight(4);
  sku.ColumnFoot().SetFooter(TZORFooter::foCount);
  return t;
}

}  // namespace labelsheet
