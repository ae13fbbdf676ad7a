// Writes the sample documents the designer ships and the data they use, into
// a data folder (normally data/ of the checkout):
//
//   build/tests/ostrelle_make_samples data
//
// It writes wines.csv (invented wines with valid EAN-13 codes), the pictures
// in Images/ (drawn here), the shipping list Files/products.csv and the seven
// documents in Files/, built through the document's public operations. The
// symbol library Lybrary/Symbols.lyp must be there already (see
// make_symbol_library.cpp): the construction label places one of its
// symbols. Run it again whenever the file format changes and commit what it
// writes.

#include "app/app_data.h"

#include "component/korvane.h"
#include "document/data.h"
#include "document/dataset.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "items/barcode/barcode_item.h"
#include "items/geometry/image.h"
#include "items/table/table.h"
#include "items/table/table_cells.h"
#include "items/text/rich_text.h"
#include "render/table_renderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <memory>

namespace {

// The check digit of twelve digits, EAN-13 style.
QString WithEanCheck(const QString& aTwelve)
{
  // Weights alternate 1, 3, 1, 3 from the left. For 841000123401 the even indexes add up to 13 and
  // the odd ones to 11, so the sum is 13 + 33 = 46 and the check digit is 4. The argument must
  // hold at least twelve characters, all of them digits.
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (aTwelve[i].digitValue()) * (i % 2 == 0 ? 1 : 3);
  // The outer % 10 matters when the sum is a multiple of ten: 842000456001 sums to 50, 10 - 0
  // gives 10, and the digit appended must be 0, not the two characters "10".
  return aTwelve + QString::number((10 - sum % 10) % 10);
}

// Replaces an existing file. The file is opened without text mode, so "\n" stays a single byte on
// each platform and the output does not depend on where the program runs. A short write counts as
// a failure, just like a failed open.
void WriteText(const QString& aFile, const QByteArray& aText)
{
  QFile f(aFile);
  if (!f.open(QIODevice::WriteOnly) || f.write(aText) != aText.size())
    throw EZORError(QStringLiteral("Cannot write %1").arg(aFile));
}

// The format is named explicitly, so the file is PNG whatever its suffix says. QImage::save only
// returns false on failure; the throw turns that into the error main reports.
void SavePicture(const QImage& aImage, const QString& aFile)
{
  if (!aImage.save(aFile, "PNG")) throw EZORError(QStringLiteral("Cannot write %1").arg(aFile));
}

// A bottle on a coloured ground: the wines' pictures.
QImage BottlePicture(QColor aWine, QColor aGround)
{
  QImage img(240, 320, QImage::Format_RGB32);
  img.fill(aGround);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline runs clockwise from the top left of the neck and is symmetrical about x = 120, the
  // middle of the picture. The two curves widen the neck (105 to 135) into the body (65 to 175)
  // between y = 110 and y = 180; closing the path draws the left side of the neck.
  QPainterPath bottle;
  bottle.moveTo(105, 20);
  bottle.lineTo(135, 20);
  bottle.lineTo(135, 110);
  bottle.cubicTo(135, 140, 175, 140, 175, 180);
  bottle.lineTo(175, 300);
  bottle.lineTo(65, 300);
  bottle.lineTo(65, 180);
  bottle.cubicTo(65, 140, 105, 140, 105, 110);
  bottle.closeSubpath();
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(aWine);
  p.drawPath(bottle);
  // Only the brush changes: the paper label keeps the black 4 pixel pen of the bottle.
  p.setBrush(QColor(250, 245, 230));
  p.drawRect(75, 200, 90, 60);
  return img;
}

// A round seal with a tick: the certification logo.
QImage SealPicture()
{
  QImage img(300, 300, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Half of the 16 pixel pen lies outside the radius of 130, so the ring reaches 138 from the
  // centre and leaves 12 pixels to the picture's edge.
  p.setPen(QPen(QColor(0x1B, 0x5E, 0x20), 16));
  p.setBrush(QColor(0xC8, 0xE6, 0xC9));
  p.drawEllipse(QPointF(150, 150), 130, 130);
  p.setPen(QPen(QColor(0x1B, 0x5E, 0x20), 26, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(85, 155), QPointF(135, 205), QPointF(220, 100)}));
  return img;
}

// A stylised hill with vines: the plain wine label's vignette.
QImage HillPicture()
{
  QImage img(400, 240, QImage::Format_RGB32);
  img.fill(QColor(0xFF, 0xF8, 0xE1));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Sun and hill are plain fills without outlines. The vines below are lines and need a pen again,
  // so one is set before they are drawn.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF9, 0xA8, 0x25));
  p.drawEllipse(QPointF(300, 70), 40, 40);
  p.setBrush(QColor(0x55, 0x8B, 0x2F));
  QPainterPath hill;
  hill.moveTo(0, 240);
  hill.cubicTo(100, 90, 260, 110, 400, 170);
  hill.lineTo(400, 240);
  hill.closeSubpath();
  p.drawPath(hill);
  p.setPen(QPen(QColor(0x33, 0x69, 0x1E), 5));
  // Feet are 60 pixels apart but tips only 55, so the lean shrinks from left to right: the first
  // vine runs from (40, 235) to (70, 170), the last from (340, 235) to (345, 190).
  for (int i = 0; i < 6; ++i) p.drawLine(40 + i * 60, 235, 70 + i * 55, 170 + i * 4);
  return img;
}

// One wine: a row of wines.csv together with the two colours of its picture. main joins the texts
// with semicolons and adds no quotes, so none of them may contain a semicolon, a double quote or a
// line break.
struct TWine {
  const char* Product;
  const char* Code;  // twelve digits; the check digit is added
  // Text with a decimal comma, which the semicolon-separated file can hold unquoted.
  const char* Degrees;
  const char* Variety;
  const char* Origin;
  const char* Notes;
  // Bare file name. main saves the picture under Images/ and writes the same name with that folder
  // in front into the IMAGE column.
  const char* Picture;
  // Wine fills the bottle, Ground the background behind it.
  QColor Wine, Ground;
};

// The order here is the order of the rows in wines.csv. The first row's code is also the sample
// value of the barcode in Wines().
const TWine kWines[] = {
    {"Castell de Brumes 2019", "841000123401", "13,5", "Garnacha", "Priorat hills",
     "Dark fruit, a touch of slate and a long dry finish.", "wine_brumes.png", QColor(0x5D, 0x10, 0x1D),
     QColor(0xE8, 0xDC, 0xC8)},
    {"Vinya Alta Blanc 2022", "841000123402", "12", "Xarel-lo", "Upper Penedes",
     "Pear, white flowers and a fresh citrus edge.", "wine_alta.png", QColor(0xD8, 0xC8, 0x5A),
     QColor(0xDD, 0xE8, 0xD0)},
    {"Mas del Riu Rosat 2023", "841000123403", "12,5", "Trepat", "River terraces",
     "Strawberry and redcurrant, light and crisp.", "wine_riu.png", QColor(0xE0, 0x7A, 0x8A),
     QColor(0xF3, 0xE0, 0xE0)},
    {"Serra Negra Reserva 2017", "841000123404", "14", "Tempranillo", "North slopes",
     "Plum, cedar and vanilla from two years in oak.", "wine_serra.png", QColor(0x40, 0x08, 0x18),
     QColor(0xD8, 0xD0, 0xE0)},
};

// One text at (x, y) mm, in a font of aHeight mm, optionally bound.
TKVNBaseItem* Text(TKorvaneFMX& aDoc, float x, float y, const QString& aText, float aHeight, bool aBold = false,
                   TAlphaColor aColor = 0xFF000000)
{
  // The item is reached through its font and text interfaces, so AddText must give one that
  // implements both. Binding is left to Bound, which takes the returned item. Colours are
  // 0xAARRGGBB, and the default is opaque black.
  TKVNBaseItem* t = aDoc.AddText(x, y);
  auto* font = dynamic_cast<IZORFont*>(t);
  font->SetFontName(QStringLiteral("Arial"));
  font->SetFontHeight(aHeight);
  font->SetBold(aBold);
  font->SetFontColor(aColor);
  dynamic_cast<IZORText*>(t)->SetText(aText);
  return t;
}

// Ties an item to a field and hands the same item back, so a call can wrap the one that creates
// the item. Callers pass ftField for columns of the wines dataset and ftJson for members of JSON
// and CSV records. The item must implement IZORData.
TKVNBaseItem* Bound(TKVNBaseItem* aItem, TZORFillType aType, const QString& aField, const QString& aFormat = {})
{
  dynamic_cast<IZORData*>(aItem)->SetData(aType, aField, aFormat);
  return aItem;
}

// Makes a document of a single label: one row, one column, and paper exactly as large as the
// label. Sizes are in millimetres.
void Sheet(TKorvaneFMX& aDoc, float aWidth, float aHeight, const QString& aName)
{
  TKVNMeasure* m = aDoc.Measure();
  m->SetRows(1);
  m->SetColumns(1);
  m->SetLabelType(TKorvaneType::ltRect);
  m->SetContinousPaper(true);
  m->SetLabelSizeMM(aWidth, aHeight);
  m->SetPaperSizeMM(aWidth, aHeight);
  m->SetLabelName(aName);
}

TKVNBaseItem* Frame(TKorvaneFMX& aDoc, float x, float y, float w, float h, TAlphaColor aColor, float aPen = 0.5f)
{
  TKVNBaseItem* r = aDoc.AddRectangle(x, y, w, h);
  r->SetColor(aColor);
  r->SetPenWidth(aPen);
  return r;
}

// Border and background share one colour, so the thin border does not show as a line. Callers add
// the area before the texts that sit on it.
TKVNBaseItem* Filled(TKorvaneFMX& aDoc, float x, float y, float w, float h, TAlphaColor aColor)
{
  TKVNBaseItem* r = Frame(aDoc, x, y, w, h, aColor, 0.1f);
  dynamic_cast<IZORBack*>(r)->SetBackColor(aColor);
  dynamic_cast<IZORBack*>(r)->SetFilled(true);
  return r;
}

// A linear barcode with its number in 3 mm Arial under 12 mm bars.
TKVNBaseItem* Barcode(TKorvaneFMX& aDoc, float x, float y, const QByteArray& aCode, TZORBarType aType)
{
  auto* b = dynamic_cast<TKVNBaseBarcode*>(aDoc.AddBarcode(x, y, aCode, aType));
  b->SetFontName(QStringLiteral("Arial"));
  b->SetFontHeight(3);
  b->SetBarHeight(12);
  return b;
}

// Expects all thirteen digits; callers complete their twelve with WithEanCheck first.
TKVNBaseItem* Ean13(TKorvaneFMX& aDoc, float x, float y, const QByteArray& aCode)
{
  return Barcode(aDoc, x, y, aCode, TZORBarType::btEAN13);
}

// Borrowed from the unique_ptr in main, which sets it before the first document is made and
// outlives all of them. While it is null, NewDocument links no wines.
TKVNDataset* gWines = nullptr;

// Declared ahead because Save opens its second document through it.
std::unique_ptr<TKorvaneFMX> NewDocument(const QString& aData);

// Saves the document as the designer would save it after opening it: texts
// are laid out when a document is read, while a new one lays them out only
// when it is next drawn. Saved, read back and saved again, the shipped file
// is the one a load and save gives.
void Save(TKorvaneFMX& aDoc, const QString& aFile)
{
  aDoc.SaveToFile(aFile, TZORExt::lfBin);
  // Derives the data folder from the file's own place: for data/Files/food.eti the folder is
  // data/Files, and with "/.." cleaned up it becomes data. This holds only for files exactly one
  // level below the data folder.
  const QString data = QFileInfo(aFile).absolutePath() + QStringLiteral("/..");
  // The second document gets the same image folder, library folder and wines source as the first,
  // so the file is read back under the conditions it was made in.
  auto again = NewDocument(QDir::cleanPath(data));
  again->LoadFromFile(aFile);
  again->SaveToFile(aFile, TZORExt::lfBin);
  // Reached only after the second save, so an error on the way leaves the path unprinted.
  std::printf("%s\n", qPrintable(aFile));
}

// A fresh document set up as the designer sets up its own.
std::unique_ptr<TKorvaneFMX> NewDocument(const QString& aData)
{
  auto doc = std::make_unique<TKorvaneFMX>();
  doc->SetImageFolder(aData + QStringLiteral("/Images"));
  doc->SetLibraryFolder(aData + QStringLiteral("/Lybrary"));
  doc->SetOptions({TKorvaneOption::loUndoRedo});
  if (gWines) appdata::LinkWines(*doc, *gWines);
  return doc;
}

// Gives the document its JSON text and selects the records in it. aSource is the key of the
// outermost array, such as "food" or "invoice". The text is set before the selection that refers
// to it.
void JsonSource(TKorvaneFMX& aDoc, const char* aJson, const QString& aSource)
{
  TKVNData& d = *aDoc.Data();
  d.SetSaveJson(true);
  d.SetJson(QString::fromUtf8(aJson));
  d.SetLinkData(true);
  d.SetDataSel(aSource);
}

// The label fed by the wines dataset. The bound names must match the header line main writes to
// wines.csv; renaming a column there means renaming it here.
void Wines(const QString& aData)
{
  auto doc = NewDocument(aData);
  TKorvaneFMX& d = *doc;
  Sheet(d, 100, 70, QStringLiteral("Wines"));
  d.Data()->SetLinkData(true);
  d.Data()->SetDataSel(QStringLiteral("Wines"));
  Frame(d, 2, 2, 96, 66, 0xFF5D101D, 0.6f);
  // Added without a file, since the picture comes from the record: IMAGE holds paths such as
  // Images/wine_brumes.png, relative to the data folder.
  auto* picture = dynamic_cast<TKVNBaseImage*>(d.AddImage(5, 6, 28, 40, QString()));
  picture->SetAspectRatio(true);
  Bound(picture, TZORFillType::ftField, QStringLiteral("IMAGE"));
  Bound(Text(d, 38, 6, QStringLiteral("Product"), 5, true, 0xFF5D101D), TZORFillType::ftField,
        QStringLiteral("PRODUCT"));
  Bound(Text(d, 38, 16, QStringLiteral("Variety"), 4), TZORFillType::ftField, QStringLiteral("VARIETY"));
  Bound(Text(d, 38, 23, QStringLiteral("Origin"), 4), TZORFillType::ftField, QStringLiteral("ORIGIN"));
  Text(d, 38, 30, QStringLiteral("Alc. % vol."), 3.5f);
  Bound(Text(d, 62, 30, QStringLiteral("13,5"), 3.5f, true), TZORFillType::ftField, QStringLiteral("DEGREES"));
  Bound(Ean13(d, 50, 42, WithEanCheck(QStringLiteral("841000123401")).toLatin1()), TZORFillType::ftField,
        QStringLiteral("EAN13"));
  Save(d, aData + QStringLiteral("/Files/wines.eti"));
}

// %1 to %3 are filled by Food with completed EAN codes, so any other percent sign followed by a
// digit would be taken for a placeholder too. The nutrient lists differ in length (5, 4 and 3
// rows), which gives the detail table a varying number of rows.
const char* const kFood = R"({"food":[
{"PRODUCT":"Oat and honey biscuits","EAN13":"%1","WEIGHT":"250 g","BEST_BEFORE":"2027-03-31",
 "nutrients":[{"NUTRIENT":"Energy","PER100":"1980 kJ"},{"NUTRIENT":"Fat","PER100":"18 g"},
  {"NUTRIENT":"Carbohydrate","PER100":"66 g"},{"NUTRIENT":"Protein","PER100":"7 g"},{"NUTRIENT":"Salt","PER100":"0.6 g"}]},
{"PRODUCT":"Tomato and basil soup","EAN13":"%2","WEIGHT":"500 ml","BEST_BEFORE":"2027-06-30",
 "nutrients":[{"NUTRIENT":"Energy","PER100":"180 kJ"},{"NUTRIENT":"Fat","PER100":"1.5 g"},
  {"NUTRIENT":"Carbohydrate","PER100":"6 g"},{"NUTRIENT":"Salt","PER100":"0.7 g"}]},
{"PRODUCT":"Wholegrain rice","EAN13":"%3","WEIGHT":"1 kg","BEST_BEFORE":"2028-01-31",
 "nutrients":[{"NUTRIENT":"Energy","PER100":"1500 kJ"},{"NUTRIENT":"Carbohydrate","PER100":"75 g"},
  {"NUTRIENT":"Fibre","PER100":"3.5 g"}]}]})";

// Adds a table over a list nested in the current record. aDetail is the key of that list, and each
// pair in aColumns holds a column title and the member shown under it.
TKVNTable& DetailTable(TKorvaneFMX& aDoc, float x, float y, float w, float h, const QString& aDetail,
                       const std::vector<std::pair<QString, QString>>& aColumns)
{
  auto& t = dynamic_cast<TKVNTable&>(*aDoc.AddTable(x, y, w, h));
  t.SetDetail(aDetail);
  for (const auto& [title, field] : aColumns) {
    TKVNColumn& c = *t.AddColumn(title, field);
    c.ColumnHead().SetHeight(6);
    c.ColumnHead().SetFontHeight(3.5f);
    c.ColumnRow().SetHeight(5);
    c.ColumnRow().SetFontHeight(3.2f);
  }
  // Recalculated once, after the last column, so that all heights and font sizes set above are
  // taken into account.
  t.Recalc(2);
  return t;
}

void Food(const QString& aData)
{
  auto doc = NewDocument(aData);
  TKorvaneFMX& d = *doc;
  Sheet(d, 100, 80, QStringLiteral("Food"));
  // Used twice, in the first JSON record and as the barcode's sample value, so the two agree:
  // 8420004560010.
  const QString first = WithEanCheck(QStringLiteral("842000456001"));
  // The three codes go in with one arg call, which replaces them in a single pass. The byte array
  // has to stay alive until JsonSource has decoded it into a string of its own.
  const QByteArray json = QString::fromUtf8(kFood)
                              .arg(first, WithEanCheck(QStringLiteral("842000456002")),
                                   WithEanCheck(QStringLiteral("842000456003")))
                              .toUtf8();
  JsonSource(d, json.constData(), QStringLiteral("food"));
  Filled(d, 0, 0, 100, 14, 0xFFFFE0B2);
  Bound(Text(d, 4, 4, QStringLiteral("Product"), 5, true), TZORFillType::ftJson, QStringLiteral("PRODUCT"));
  Text(d, 4, 17, QStringLiteral("Net"), 3.5f);
  Bound(Text(d, 14, 17, QStringLiteral("250 g"), 3.5f, true), TZORFillType::ftJson, QStringLiteral("WEIGHT"));
  Text(d, 40, 17, QStringLiteral("Best before"), 3.5f);
  Bound(Text(d, 62, 17, QStringLiteral("2027-03-31"), 3.5f, true), TZORFillType::ftJson,
        QStringLiteral("BEST_BEFORE"));
  DetailTable(d, 4, 24, 56, 44, QStringLiteral("nutrients"),
              {{QStringLiteral("Nutrient"), QStringLiteral("NUTRIENT")},
               {QStringLiteral("Per 100 g"), QStringLiteral("PER100")}});
  Bound(Ean13(d, 64, 48, first.toLatin1()), TZORFillType::ftJson, QStringLiteral("EAN13"));
  Save(d, aData + QStringLiteral("/Files/food.eti"));
}

// A label of fixed content with nothing bound. It needs the symbol library and seal.png, which
// main draws before calling it.
void Construct(const QString& aData)
{
  auto doc = NewDocument(aData);
  TKorvaneFMX& d = *doc;
  Sheet(d, 120, 80, QStringLiteral("Construction product"));
  Frame(d, 2, 2, 116, 76, 0xFF37474F, 0.6f);
  Filled(d, 2, 2, 116, 14, 0xFF37474F);
  Text(d, 6, 5, QStringLiteral("FIRMA TILE ADHESIVE C2TE"), 6, true, 0xFFFFFFFF);
  Text(d, 6, 20, QStringLiteral("Cement-based adhesive for ceramic tiles"), 3.5f);
  Text(d, 6, 27, QStringLiteral("Net weight 25 kg"), 3.5f);
  Text(d, 6, 34, QStringLiteral("Batch 24-117"), 3.5f);
  Text(d, 6, 46, QStringLiteral("Indoor emissions class"), 3.2f);
  const QString library = aData + QStringLiteral("/Lybrary/Symbols.lyp");
  // Loading comes first because AddBaseSymbol is given only a position, not a symbol name. A
  // library without the symbol stops the run instead of shipping a label that lacks it.
  if (!d.LoadSymbolByName(library, QStringLiteral("Recyclable")))
    throw EZORError(QStringLiteral("The library %1 has no symbol \"Recyclable\"").arg(library));
  // Thousandths of a millimetre, unlike the calls around it: 6 mm across, in line with the texts
  // above, and 52 mm down.
  d.AddBaseSymbol(6000, 52000);
  auto* logo = dynamic_cast<TKVNBaseImage*>(d.AddImage(88, 20, 26, 26, aData + QStringLiteral("/Images/seal.png")));
  logo->SetAspectRatio(true);
  Text(d, 88, 48, QStringLiteral("CERTIFIED"), 3.2f, true, 0xFF1B5E20);
  Ean13(d, 60, 56, WithEanCheck(QStringLiteral("843000789001")).toLatin1());
  Save(d, aData + QStringLiteral("/Files/construct.eti"));
}

void CsvProducts(const QString& aData)
{
  const QString csv = aData + QStringLiteral("/Files/products.csv");
  // Written before the document is set up, so the file exists when SetCsvData names it. The header
  // names are the ones bound below.
  WriteText(csv,
            "ref;name;customer;city;repe\n"
            "SH-1001;Desk lamp;Nordvik Interiors;Bergen;2\n"
            "SH-1002;Garden hose 25 m;Casa Verde;Valencia;1\n"
            "SH-1003;Wall clock;Atelier Morel;Lyon;3\n");
  auto doc = NewDocument(aData);
  TKorvaneFMX& d = *doc;
  Sheet(d, 100, 60, QStringLiteral("Shipping"));
  // Named relative to the data folder, the designer's working folder (and
  // this program's while it runs).
  TKVNData& data = *d.Data();
  data.SetCsvData(QStringLiteral("Files/products.csv"), true, TZORCsvSep::scvSemicolon,
                  TZORCsvQuote::scqDoubleQuotes);
  data.SetLinkData(true);
  // The caption is read from the dataset rather than spelled out here. The loop does not stop at a
  // match, so with several CSV datasets the last one stays selected.
  for (const auto& entry : data.Datasets())
    if (entry->DataType() == TZORDataType::dtyCsv) data.SetDataSel(entry->Caption());
  // Names the column that holds 2, 1 and 3 in the rows above; no item on the label shows it.
  data.SetFieldRepeat(QStringLiteral("repe"));
  Frame(d, 2, 2, 96, 56, 0xFF000000, 0.5f);
  // Columns of a CSV source are bound as the field lists offer them, as
  // members of the current record, like JSON members.
  Text(d, 5, 5, QStringLiteral("SHIP TO"), 3.2f, true);
  Bound(Text(d, 5, 11, QStringLiteral("Customer"), 5, true), TZORFillType::ftJson, QStringLiteral("customer"));
  Bound(Text(d, 5, 19, QStringLiteral("City"), 4.5f), TZORFillType::ftJson, QStringLiteral("city"));
  Bound(Text(d, 5, 27, QStringLiteral("Contents"), 3.5f), TZORFillType::ftJson, QStringLiteral("name"));
  // Code 128, because references such as SH-1001 contain letters and a hyphen, which EAN-13 cannot
  // encode.
  Bound(Barcode(d, 5, 36, "SH-1001", TZORBarType::btCODE128B), TZORFillType::ftJson, QStringLiteral("ref"));
  Save(d, aData + QStringLiteral("/Files/csvproducts.eti"));
}

// Amounts and total are plain texts that nothing here computes. They agree as they stand (125.00 +
// 756.00 + 78.00 + 87.50 = 1,046.50), so a change to a line must be carried into AMOUNT and TOTAL
// by hand.
const char* const kInvoice = R"({"invoice":[{"NUMBER":"INV-2031","DATE":"2026-11-04","CUSTOMER":"Harbour Books Ltd.",
"ADDRESS":"12 Quay Street, Portwell","TOTAL":"1,046.50",
"lines":[{"ITEM":"Label printer ribbons","QTY":"10","PRICE":"12.50","AMOUNT":"125.00"},
{"ITEM":"Thermal labels 100x70, roll","QTY":"40","PRICE":"18.90","AMOUNT":"756.00"},
{"ITEM":"Barcode scanner stand","QTY":"2","PRICE":"39.00","AMOUNT":"78.00"},
{"ITEM":"Delivery","QTY":"1","PRICE":"87.50","AMOUNT":"87.50"}]}]})";

void Invoice(const QString& aData)
{
  auto doc = NewDocument(aData);
  TKorvaneFMX& d = *doc;
  Sheet(d, 210, 297, QStringLiteral("Invoice"));
  JsonSource(d, kInvoice, QStringLiteral("invoice"));
  Filled(d, 0, 0, 210, 30, 0xFF0D47A1);
  Text(d, 15, 9, QStringLiteral("OSTRELLE SUPPLIES"), 8, true, 0xFFFFFFFF);
  Text(d, 150, 10, QStringLiteral("INVOICE"), 8, true, 0xFFFFFFFF);
  Text(d, 15, 40, QStringLiteral("Bill to"), 4);
  Bound(Text(d, 15, 47, QStringLiteral("Customer"), 5, true), TZORFillType::ftJson, QStringLiteral("CUSTOMER"));
  Bound(Text(d, 15, 55, QStringLiteral("Address"), 4), TZORFillType::ftJson, QStringLiteral("ADDRESS"));
  Text(d, 140, 40, QStringLiteral("Number"), 4);
  Bound(Text(d, 165, 40, QStringLiteral("INV"), 4, true), TZORFillType::ftJson, QStringLiteral("NUMBER"));
  Text(d, 140, 47, QStringLiteral("Date"), 4);
  Bound(Text(d, 165, 47, QStringLiteral("Date"), 4, true), TZORFillType::ftJson, QStringLiteral("DATE"));
  // The table takes y = 70 to 220, which keeps it clear of the total at 230.
  DetailTable(d, 15, 70, 180, 150, QStringLiteral("lines"),
              {{QStringLiteral("Item"), QStringLiteral("ITEM")},
               {QStringLiteral("Qty"), QStringLiteral("QTY")},
               {QStringLiteral("Price"), QStringLiteral("PRICE")},
               {QStringLiteral("Amount"), QStringLiteral("AMOUNT")}});
  Text(d, 130, 230, QStringLiteral("Total"), 5, true);
  Bound(Text(d, 160, 230, QStringLiteral("0.00"), 5, true), TZORFillType::ftJson, QStringLiteral("TOTAL"));
  Text(d, 15, 270, QStringLiteral("Payment within 30 days. Thank you for your order."), 3.5f);
  Save(d, aData + QStringLiteral("/Files/invoice.eti"));
}

void Valdoria(const QString& aData)
{
  auto doc = NewDocument(aData);
  TKorvaneFMX& d = *doc;
  Sheet(d, 90, 110, QStringLiteral("Valdoria"));
  // Covers the whole sheet, so it is added before the two frames, the picture and the texts.
  Filled(d, 0, 0, 90, 110, 0xFFFFF8E1);
  Frame(d, 4, 4, 82, 102, 0xFF6D4C41, 0.8f);
  Frame(d, 6, 6, 78, 98, 0xFF6D4C41, 0.3f);
  Text(d, 18, 12, QStringLiteral("VALDORIA"), 10, true, 0xFF4E342E);
  Text(d, 28, 26, QStringLiteral("Estate Red 2020"), 4, false, 0xFF4E342E);
  // hill.png is 400 by 240 pixels, the same 5:3 as this 60 by 36 box, so it fills the box with its
  // proportions kept.
  auto* hill = dynamic_cast<TKVNBaseImage*>(d.AddImage(15, 34, 60, 36, aData + QStringLiteral("/Images/hill.png")));
  hill->SetAspectRatio(true);
  Text(d, 14, 76, QStringLiteral("Hand picked on the south hills"), 3.5f, false, 0xFF4E342E);
  Text(d, 30, 84, QStringLiteral("750 ml  -  13,5% vol"), 3.5f, true, 0xFF4E342E);
  Ean13(d, 25, 90, WithEanCheck(QStringLiteral("841000123499")).toLatin1());
  Save(d, aData + QStringLiteral("/Files/valdoria.eti"));
}

// SPEC carries rich-text markup inside JSON. In the raw string the backslash before the inch mark
// reaches the JSON parser, which turns the pair into a plain quote; without it the value would end
// early.
const char* const kComputers = R"({"computers":[
{"MODEL":"Brisa 14 Laptop","SERIAL":"BR14-000731","SPEC":"<B>Intel Core i5</B>, 16 GB RAM<BR><FC:1565C0>512 GB SSD</FC>, 14\" display"},
{"MODEL":"Torre Pro Desktop","SERIAL":"TP-002198","SPEC":"<B>AMD Ryzen 7</B>, 32 GB RAM<BR><FC:1565C0>1 TB SSD</FC>, <I>Wi-Fi 6</I>"},
{"MODEL":"Mini Cube","SERIAL":"MC-010044","SPEC":"<B>ARM 8 cores</B>, 8 GB RAM<BR><FC:1565C0>256 GB SSD</FC>, <U>fanless</U>"}]})";

void Computers(const QString& aData)
{
  auto doc = NewDocument(aData);
  TKorvaneFMX& d = *doc;
  Sheet(d, 100, 60, QStringLiteral("Computers"));
  JsonSource(d, kComputers, QStringLiteral("computers"));
  Frame(d, 2, 2, 96, 56, 0xFF263238, 0.5f);
  Bound(Text(d, 5, 5, QStringLiteral("Model"), 5, true), TZORFillType::ftJson, QStringLiteral("MODEL"));
  // A rich-text item, because the bound SPEC holds tags that a plain text item is not meant for.
  // The sample value set below uses the same kind of markup.
  auto* spec = dynamic_cast<TKVNBaseRichText*>(d.AddRichText(5, 14, 90, 18));
  dynamic_cast<IZORFont*>(spec)->SetFontName(QStringLiteral("Arial"));
  dynamic_cast<IZORFont*>(spec)->SetFontHeight(4);
  spec->SetRichTextValue(QStringLiteral("<B>Processor</B>, memory<BR>storage"));
  Bound(spec, TZORFillType::ftJson, QStringLiteral("SPEC"));
  Text(d, 5, 36, QStringLiteral("S/N"), 3.5f);
  Bound(Text(d, 15, 36, QStringLiteral("Serial"), 3.5f, true), TZORFillType::ftJson, QStringLiteral("SERIAL"));
  // SERIAL is bound twice, here as bars and above as readable text, so both follow the same
  // record.
  Bound(Barcode(d, 5, 42, "BR14-000731", TZORBarType::btCODE128B), TZORFillType::ftJson, QStringLiteral("SERIAL"));
  Save(d, aData + QStringLiteral("/Files/computers.eti"));
}

}  // namespace

// Prepares the CSV file and the pictures, then builds the documents that use them. Returns 0 on
// success, 1 after an EZORError and 2 for a wrong call. Files written before an error stay on
// disk.
int main(int argc, char** argv)
{
  // Must come before QApplication, which picks its platform plugin when constructed. Offscreen
  // lets the program run without a display; a value already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Checked after QApplication is built, which removes the options it recognises from argc and
  // argv.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  // Made absolute before the working folder changes, since a relative path would afterwards be
  // resolved from the wrong place.
  const QString data = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  try {
    // Relative names such as Files/products.csv and Images/wine_riu.png resolve from here. The
    // data folder itself must exist; only its subfolders are created.
    if (!QDir::setCurrent(data)) throw EZORError(QStringLiteral("No folder %1").arg(data));
    for (const char* sub : {"Files", "Images"})
      if (!QDir(data).mkpath(QString::fromLatin1(sub))) throw EZORError(QStringLiteral("Cannot make %1").arg(sub));
    QByteArray csv = "PRODUCT;EAN13;DEGREES;VARIETY;ORIGIN;NOTES;IMAGE\n";
    for (const TWine& w : kWines) {
      SavePicture(BottlePicture(w.Wine, w.Ground), data + QStringLiteral("/Images/") + QString::fromLatin1(w.Picture));
      // One row, for example: Vinya Alta Blanc 2022;8410001234021;12;Xarel-lo;Upper Penedes, then
      // the notes and Images/wine_alta.png. The field order must follow the header line above.
      csv += QStringLiteral("%1;%2;%3;%4;%5;%6;Images/%7\n")
                 .arg(QString::fromUtf8(w.Product), WithEanCheck(QString::fromLatin1(w.Code)),
                      QString::fromLatin1(w.Degrees), QString::fromUtf8(w.Variety), QString::fromUtf8(w.Origin),
                      QString::fromUtf8(w.Notes), QString::fromLatin1(w.Picture))
                 .toUtf8();
    }
    WriteText(data + QStringLiteral("/wines.csv"), csv);
    SavePicture(SealPicture(), data + QStringLiteral("/Images/seal.png"));
    SavePicture(HillPicture(), data + QStringLiteral("/Images/hill.png"));

    QString problem;
    // Reports trouble through the problem text, which is thrown as an EZORError so that it ends in
    // the same handler as the other failures.
    const std::unique_ptr<TKVNDataset> wines = appdata::CreateWines(data + QStringLiteral("/wines.csv"), problem);
    if (!problem.isEmpty()) throw EZORError(problem);
    // Every document is made, as in the designer, with the "Wines" source.
    gWines = wines.get();
    Wines(data);
    Food(data);
    Construct(data);
    CsvProducts(data);
    Invoice(data);
    Valdoria(data);
    Computers(data);
  } catch (const EZORError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
