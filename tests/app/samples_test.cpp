// The sample documents the designer ships, opened as the designer opens
// them (the "Wines" data linked, the data folder as the working folder):
// - each prints to PDF with one page per label of its data, every bound
//   text of a record is on that record's page (pdftotext -bbox), every
//   barcode decodes (zxing-cpp, from a pdftoppm raster) to the record's
//   value and a bound picture is the record's;
// - loading, saving and loading again gives the same bytes, in both forms.

#include "app/app_data.h"

#include "component/korvane.h"
#include "document/dataset.h"
#include "render/support/render_test_support.h"
#include "support/barcode_oracle.h"
#include "support/external_tool.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

struct TSamplePage {
  QStringList Words;  // texts on the page, each one word of pdftotext
  QString Code;       // the barcode's value
  QRgb Picture = 0;   // a colour of the record's picture, when it has one
};

// Where the wine label puts the picture of its IMAGE field, millimetres.
const QRectF kSampleWinePicture(5, 6, 28, 40);

struct TSampleCase {
  const char* File;
  const char* Symbology;  // zxing-cpp format name
  std::vector<TSamplePage> Pages;
};

const std::vector<TSampleCase>& SampleCases()
{
  static const std::vector<TSampleCase> kCases = {
      {"wines.eti",
       "EAN13",
       {{{"Brumes", "Garnacha", "Priorat", "13.5"}, "8410001234014", qRgb(0x5D, 0x10, 0x1D)},
        {{"Alta", "Xarel-lo", "Penedes", "12"}, "8410001234021", qRgb(0xD8, 0xC8, 0x5A)},
        {{"Rosat", "Trepat", "terraces", "12.5"}, "8410001234038", qRgb(0xE0, 0x7A, 0x8A)},
        {{"Serra", "Tempranillo", "slopes", "14"}, "8410001234045", qRgb(0x40, 0x08, 0x18)}}},
      {"food.eti",
       "EAN13",
       {{{"biscuits", "250", "2027-03-31", "Energy", "1980", "Protein", "Salt"}, "8420004560010"},
        {{"soup", "500", "2027-06-30", "180", "1.5", "0.7"}, "8420004560027"},
        {{"rice", "2028-01-31", "1500", "Fibre", "3.5"}, "8420004560034"}}},
      {"construct.eti", "EAN13", {{{"FIRMA", "ADHESIVE", "CERTIFIED"}, "8430007890014"}}},
      {"csvproducts.eti",
       "Code128",
       {{{"Nordvik", "Bergen", "lamp"}, "SH-1001"},
        {{"Nordvik", "Bergen", "lamp"}, "SH-1001"},
        {{"Casa", "Valencia", "hose"}, "SH-1002"},
        {{"Morel", "Lyon", "clock"}, "SH-1003"},
        {{"Morel", "Lyon", "clock"}, "SH-1003"},
        {{"Morel", "Lyon", "clock"}, "SH-1003"}}},
      {"invoice.eti",
       "",
       {{{"INV-2031", "2026-11-04", "Harbour", "Quay", "ribbons", "756.00", "78.00", "87.50", "1,046.50"}, ""}}},
      {"valdoria.eti", "EAN13", {{{"VALDORIA", "2020"}, "8410001234991"}}},
      {"computers.eti",
       "Code128",
       {{{"Brisa", "Intel", "512", "BR14-000731"}, "BR14-000731"},
        {{"Torre", "Ryzen", "Wi-Fi", "TP-002198"}, "TP-002198"},
        {{"Cube", "ARM", "fanless", "MC-010044"}, "MC-010044"}}},
  };
  return kCases;
}

// The words pdftotext finds on one page.
QStringList SamplePageWords(const QString& aPdf, int aPage)
{
  const QString page = QString::number(aPage);
  const auto out = reftool::Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), page,
                                                              QStringLiteral("-l"), page, aPdf, QStringLiteral("-")});
  QStringList words;
  if (!out) return words;
  const QRegularExpression re(QStringLiteral(R"re(<word [^>]*>([^<]*)</word>)re"));
  for (auto it = re.globalMatch(QString::fromUtf8(*out)); it.hasNext();) words << it.next().captured(1);
  return words;
}

// Prints aDoc to PDF and checks every page against c: one page per label,
// each with its record's words (pdftotext -bbox), its picture and its
// barcode (zxing-cpp, from a pdftoppm raster).
void ExpectPrintedPages(TKorvaneFMX& aDoc, const TSampleCase& c)
{
  const QString pdf = TempPath(QStringLiteral("samples/%1.pdf").arg(QString::fromLatin1(c.File)));
  QDir().mkpath(QFileInfo(pdf).absolutePath());
  ASSERT_NO_THROW(aDoc.PrintToPdf(pdf));
  EXPECT_TRUE(aDoc.PrintProblems().isEmpty()) << aDoc.PrintProblems().join(QLatin1Char('\n')).toStdString();
  const std::optional<QString> info = PdfInfo(pdf);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.Pages.size()))))
      << info->toStdString();
  for (std::size_t p = 0; p < c.Pages.size(); ++p) {
    const int page = static_cast<int>(p) + 1;
    const QStringList words = SamplePageWords(pdf, page);
    for (const QString& w : c.Pages[p].Words)
      EXPECT_TRUE(words.contains(w)) << "page " << page << " lacks " << w.toStdString() << ": "
                                     << words.join(QLatin1Char(' ')).toStdString();
    const std::optional<QImage> raster = RasterisePdf(pdf, 300, page);
    ASSERT_TRUE(raster);
    if (c.Pages[p].Picture != 0) {
      // The record's own picture fills its place: its colour covers a good
      // part of it, another record's colour (only at blended edges) little.
      const double px = 300 / 25.4;
      const QRect place(QPointF(kSampleWinePicture.topLeft() * px).toPoint(),
                        QPointF(kSampleWinePicture.bottomRight() * px).toPoint());
      std::map<QRgb, int> near;
      for (const TSamplePage& other : c.Pages) near[other.Picture] = 0;
      for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
          for (auto& [colour, n] : near) {
            const QRgb v = raster->pixel(x, y);
            if (std::abs(qRed(v) - qRed(colour)) + std::abs(qGreen(v) - qGreen(colour)) +
                    std::abs(qBlue(v) - qBlue(colour)) < 30)
              ++n;
          }
      const int own = near[c.Pages[p].Picture];
      EXPECT_GT(own, place.width() * place.height() / 20) << "page " << page;
      for (const auto& [colour, n] : near)
        if (colour != c.Pages[p].Picture) EXPECT_LT(n * 10, own) << "page " << page << " shows another picture";
    }
    if (c.Pages[p].Code.isEmpty()) continue;
    const auto decoded = DecodeRegion(*raster, raster->rect(), c.Symbology);
    ASSERT_TRUE(decoded) << "page " << page << ": no " << c.Symbology;
    EXPECT_EQ(decoded->text, c.Pages[p].Code.toStdString()) << "page " << page;
  }
}

// A document opened as the designer opens a sample.
class SamplesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    fData = ShippedDataPath(QString());
    fOldCurrent = QDir::currentPath();
    // A sample names its CSV file relative to the data folder.
    ASSERT_TRUE(QDir::setCurrent(fData));
    QString problem;
    fWines = appdata::CreateWines(fData + QStringLiteral("/wines.csv"), problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(fWines->RecordCount(), 4);
  }
  void TearDown() override { QDir::setCurrent(fOldCurrent); }

  std::unique_ptr<TKorvaneFMX> Open(const QString& aFile)
  {
    auto doc = std::make_unique<TKorvaneFMX>();
    doc->SetImageFolder(fData + QStringLiteral("/Images"));
    doc->SetLibraryFolder(fData + QStringLiteral("/Lybrary"));
    appdata::LinkWines(*doc, *fWines);
    if (!aFile.isEmpty()) doc->LoadFromFile(aFile);
    return doc;
  }
  QString SamplePath(const char* aFile) const { return fData + QStringLiteral("/Files/") + QString::fromLatin1(aFile); }

  QString fData, fOldCurrent;
  std::unique_ptr<TKVNDataset> fWines;
};

TEST_F(SamplesTest, TheListedSamplesAreShipped)
{
  ASSERT_EQ(appdata::Samples().size(), SampleCases().size());
  for (std::size_t i = 0; i < SampleCases().size(); ++i) {
    EXPECT_EQ(appdata::Samples()[i].File, QString::fromLatin1(SampleCases()[i].File));
    EXPECT_TRUE(QFile::exists(SamplePath(SampleCases()[i].File))) << SampleCases()[i].File;
  }
}

TEST_F(SamplesTest, EverySamplePrintsItsRecordsWithTextsAndBarcodes)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  REQUIRE_DECODER();
  for (const TSampleCase& c : SampleCases()) {
    SCOPED_TRACE(c.File);
    ExpectPrintedPages(*Open(SamplePath(c.File)), c);
  }
}

// The shipping labels from a list as a spreadsheet writes it, an address
// over two lines in quotes (CR LF in one, LF in another) and a name with
// quotes and a separator in it: one label per record, every field in its
// place and every barcode the record's reference.
TEST_F(SamplesTest, TheShippingLabelsTakeAQuotedAddressOverSeveralLines)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  REQUIRE_DECODER();
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("Files")));
  QFile list(work.filePath(QStringLiteral("Files/products.csv")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("ref;name;customer;city;repe\r\n"
             "SH-1001;Desk lamp;\"Nordvik Interiors\r\nKaigaten 4\";Bergen;1\r\n"
             "SH-1002;\"Garden hose \"\"25 m\"\"; green\";\"Casa Verde\nCalle Mayor 3\";Valencia;2\r\n"
             "SH-1003;Wall clock;Atelier Morel;Lyon;1\r\n");
  list.close();
  // The sample names its list relative to the working folder.
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  const TSampleCase shipping = {"csvproducts.eti",
                                "Code128",
                                {{{"Nordvik", "Kaigaten", "Bergen", "lamp"}, "SH-1001"},
                                 {{"Casa", "Mayor", "Valencia", "hose", "green"}, "SH-1002"},
                                 {{"Casa", "Mayor", "Valencia", "hose", "green"}, "SH-1002"},
                                 {{"Morel", "Lyon", "clock"}, "SH-1003"}}};
  ExpectPrintedPages(*Open(SamplePath(shipping.File)), shipping);
}

TEST_F(SamplesTest, LoadingAndSavingAgainKeepsEveryByteInBothForms)
{
  for (const TSampleCase& c : SampleCases()) {
    SCOPED_TRACE(c.File);
    QFile shipped(SamplePath(c.File));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();
    for (const auto& [ext, form] : {std::pair{"eti", TZORExt::lfBin}, std::pair{"json", TZORExt::lfJSON}}) {
      const QString first = TempPath(QStringLiteral("resave/%1.1.%2").arg(QString::fromLatin1(c.File), ext));
      const QString second = TempPath(QStringLiteral("resave/%1.2.%2").arg(QString::fromLatin1(c.File), ext));
      QDir().mkpath(QFileInfo(first).absolutePath());
      Open(SamplePath(c.File))->SaveToFile(first, form);
      Open(first)->SaveToFile(second, form);
      QFile a(first), b(second);
      ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
      const QByteArray bytes = a.readAll();
      EXPECT_EQ(bytes, b.readAll()) << ext;
      // The shipped file is what the current format writes.
      if (form == TZORExt::lfBin) EXPECT_EQ(bytes, original);
    }
  }
}

}  // namespace
