/*
 * Finds the designer's data folder, lists the sample documents and provides the in-memory wine
 * data that feeds them. CreateWines builds a dataset from a table of fields and fills it from a
 * delimited text file, and LinkWines describes the same fields to a document, so both sides agree
 * on names and order. The caller owns the dataset that CreateWines returns; LinkWines passes on
 * only its address.
 */
#include "app/app_data.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/data_csv.h"
#include "document/data_entries.h"
#include "document/dataset.h"
#include "foundation/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace appdata {

// The list is built on the first call and lives until the program ends, so the returned reference
// can be kept.
const std::vector<TSample>& Samples()
{
  static const std::vector<TSample> kSamples = {
      {QStringLiteral("wines.eti"),
       QStringLiteral("Label linked to the designer's own dataset (Data Source = Wines), which we select from the "
                      "Data tab of the properties editor. We can link image type fields: each wine shows its "
                      "bottle.")},
      {QStringLiteral("food.eti"),
       QStringLiteral("Label linked to a Json (Data Source = food) that is saved in the file itself (check Save Json), "
                      "we insert a table type element that is linked to some detail data linked to the main data, in "
                      "the case of the Json they are an array within the main array.")},
      {QStringLiteral("construct.eti"),
       QStringLiteral("Product label with insertion of a predefined symbol from the symbol library and a "
                      "certification logo.")},
      {QStringLiteral("csvproducts.eti"),
       QStringLiteral("Shipping labels with data extracted from a csv, with a \"repe\" field that indicates the number "
                      "of labels to print for each one. See the Data tab in label properties.")},
      {QStringLiteral("invoice.eti"),
       QStringLiteral("Using as report engine for one page layout, in this case an invoice linked to json data "
                      "(included in file).")},
      {QStringLiteral("valdoria.eti"), QStringLiteral("Wine label sample.")},
      {QStringLiteral("computers.eti"),
       QStringLiteral("Label linked to a Json (Data Source = computers) that is saved in the file itself (check Save "
                      "Json), we insert the new RichText element to represent formated text.")},
  };
  return kSamples;
}

QString DataFolder()
{
  const QString env = qEnvironmentVariable("OSTRELLE_DATA");
  // An empty variable counts as unset. A relative path is resolved against the working folder and
  // an absolute one is kept; cleanPath then folds the dots, so from /opt/app/build/bin the
  // fallback below gives /opt/app/Data.
  if (!env.isEmpty()) return QDir::cleanPath(QDir::current().absoluteFilePath(env));
  return QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("../../Data")));
}

QString SampleFolder() { return DataFolder() + QStringLiteral("/Files"); }
QString ImageFolder() { return DataFolder() + QStringLiteral("/Images"); }
QString LibraryFolder() { return DataFolder() + QStringLiteral("/Lybrary"); }

namespace {

// Kind is what the dataset stores and Type is what the document is told about the same field, so
// the two must be changed together.
struct TWineField {
  const char* Name;
  TKVNFieldKind Kind;
  TZORFieldType Type;
};

constexpr TWineField kWineFields[] = {
    {"PRODUCT", TKVNFieldKind::fkString, TZORFieldType::ftString},
    {"EAN13", TKVNFieldKind::fkString, TZORFieldType::ftString},
    {"DEGREES", TKVNFieldKind::fkFloat, TZORFieldType::ftFloat},
    {"VARIETY", TKVNFieldKind::fkString, TZORFieldType::ftString},
    {"ORIGIN", TKVNFieldKind::fkString, TZORFieldType::ftString},
    {"NOTES", TKVNFieldKind::fkString, TZORFieldType::ftString},
    {"IMAGE", TKVNFieldKind::fkGraphic, TZORFieldType::ftBlobImg},
};

}  // namespace

// The caller gets a dataset with all its fields on every return, if need be without records. A
// missing file is no problem and leaves aProblem untouched; a file that cannot be opened or parsed
// sets it.
std::unique_ptr<TKVNDataset> CreateWines(const QString& aCsvFile, QString& aProblem)
{
  auto wines = std::make_unique<TKVNDataset>(QStringLiteral("CDWines"));
  for (const auto& f : kWineFields) wines->AddField(QString::fromLatin1(f.Name), f.Kind);
  if (aCsvFile.isEmpty() || !QFileInfo::exists(aCsvFile)) return wines;

  QFile file(aCsvFile);
  if (!file.open(QIODevice::ReadOnly)) {
    aProblem = QStringLiteral("The sample data \"%1\" cannot be read: %2").arg(aCsvFile, file.errorString());
    return wines;
  }
  csv::TFile records;
  try {
    records.SetBytes(file.readAll(), QLatin1Char(';'), QLatin1Char('"'), aCsvFile);
  } catch (const EZORError& e) {
    aProblem = e.Message();
    return wines;
  }
  if (records.RecordCount() == 0) return wines;
  csv::TFields fields;
  records.ReadFields(0, fields);
  std::vector<int> columns;  // dataset field of each column, -1 for none
  // The header decides which column feeds which field, so the columns may come in another order
  // than kWineFields. Names are trimmed first, and a column with an unknown name is skipped below.
  for (const QString& name : fields.ToList()) columns.push_back(wines->FindField(name.trimmed()));
  for (qsizetype i = 1; i < records.RecordCount(); ++i) {
    // A blank line, such as one at the end of the file, must not become an empty record.
    if (records.Record(i).trimmed().isEmpty()) continue;
    records.ReadFields(i, fields);
    const QStringList values = fields.ToList();
    wines->AppendRecord();
    // Bounded by both counts: a short line leaves its remaining fields unset, and values beyond
    // the header's columns are ignored.
    for (qsizetype c = 0; c < values.size() && c < static_cast<qsizetype>(columns.size()); ++c) {
      const int field = columns[static_cast<std::size_t>(c)];
      if (field < 0) continue;
      const TKVNFieldKind kind = wines->Field(field).Kind;
      if (kind == TKVNFieldKind::fkFloat) {
        bool ok = false;
        // Accepts a decimal comma: "13,5" becomes 13.5. A text such as "1.234,5" turns into
        // "1.234.5", does not parse, and the field stays unset.
        const double v = QString(values[c]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok) wines->SetValue(field, v);
      } else if (kind == TKVNFieldKind::fkGraphic) {
        // A picture named by its file, next to the data.
        QFile picture(QFileInfo(aCsvFile).dir().filePath(values[c]));
        // The name is taken relative to the folder of the text file, and the picture's bytes are
        // stored. An empty name or a file that does not open leaves the field unset and reports
        // nothing.
        if (!values[c].isEmpty() && picture.open(QIODevice::ReadOnly)) wines->SetValue(field, picture.readAll());
      } else {
        wines->SetValue(field, values[c]);
      }
    }
  }
  // Appending leaves the dataset on its last record, so it is put back to the first for whoever
  // reads it next.
  wines->First();
  return wines;
}

void LinkWines(TKVNBaseLabel& aLabel, TKVNDataset& aWines)
{
  TKVNDatasetItem& entry = aLabel.Data()->Datasets().Add();
  entry.SetCaption(QStringLiteral("Wines"));
  entry.SetDataset(&aWines);
  entry.SetDataType(TZORDataType::dtyDataset);
  // Name and caption equal, with the kinds of the designer's data module.
  entry.Fields().Clear();
  // Same table and order as in CreateWines, so the names given to the document are those the
  // dataset was built with.
  for (const auto& f : kWineFields) {
    TKVNFieldItem& field = entry.Fields().Add();
    field.SetName(QString::fromLatin1(f.Name));
    field.SetCaption(QString::fromLatin1(f.Name));
    field.SetFieldType(f.Type);
  }
}

QStringList FontList() { return {QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Verdana")}; }

// Looks at the file name alone, whatever the folder: "/tmp/SYMBOLS.LYP" passes and "Symbols2.lyp"
// does not.
bool IsSymbolLibrary(const QString& aFile)
{
  return QFileInfo(aFile).fileName().compare(QStringLiteral("Symbols.lyp"), Qt::CaseInsensitive) == 0;
}

}  // namespace appdata
