#pragma once
// What the designer brings along: its data folder (sample documents, images,
// symbol libraries), the sample documents with their descriptions and the
// "Wines" client dataset that feeds the samples.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TKVNBaseLabel;
class TKVNDataset;

namespace appdata {

struct TSample {
  QString File;
  QString Description;
};

// The seven sample documents, in the order the window lists them.
const std::vector<TSample>& Samples();

// The data folder: the environment variable OSTRELLE_DATA when it is set,
// else "../../Data" from the working folder.
QString DataFolder();
QString SampleFolder();   // <data>/Files
QString ImageFolder();    // <data>/Images
QString LibraryFolder();  // <data>/Lybrary

// The "Wines" dataset with its seven fields (PRODUCT, EAN13, DEGREES,
// VARIETY, ORIGIN, NOTES, IMAGE). Its records come from the text file
// "wines.csv" of the data folder when there is one (a header line naming
// the fields, then one record a line, ";" between values); otherwise it is
// empty. A file that cannot be read leaves it empty and answers why in
// aProblem.
std::unique_ptr<TKVNDataset> CreateWines(const QString& aCsvFile, QString& aProblem);

// Links the dataset to the document as its data source "Wines".
void LinkWines(TKVNBaseLabel& aLabel, TKVNDataset& aWines);

// The font list the window offers in the inspector.
QStringList FontList();

// Whether a symbol library file is the one the designer reads: its file
// name is "Symbols.lyp" in any letter case.
bool IsSymbolLibrary(const QString& aFile);

}  // namespace appdata
