// The document's side of variable data: the names the inspector offers for
// binding, the values bindings show, and where the document keeps pictures.

#include "document/base_label.h"

#include "document/counter.h"
#include "document/data.h"
#include "document/data_parse.h"
#include "document/layer.h"
#include "document/value_list.h"
#include "foundation/msg.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// The entry of the selected source, or nil.
const TKVNDatasetItem* SelectedSource(const TKVNData& aData)
{
  // With no source selected the result is nil. The list builders test for that and then leave the
  // source's fields out, so the rest of a list still fills.
  return aData.DataSel().isEmpty() ? nullptr : aData.GetDataset(aData.DataSel());
}

// How a field of a source (or a detail) binds: "~" dataset, "{" any other.
QString SourcePrefix(const TKVNDataItem& aEntry)
{
  // The mark comes from the entry, not from the field, so the plain fields of one source share one
  // prefix.
  return aEntry.DataType() == TZORDataType::dtyDataset ? QStringLiteral("~") : QStringLiteral("{");
}

// Both callers ask only after IsImageField has passed the type, so "[" ends up on ftBlobImg fields
// and "6" on ftBase64 ones.
QString ImagePrefix(TZORFieldType aType)
{
  return aType == TZORFieldType::ftBase64 ? QStringLiteral("6") : QStringLiteral("[");
}

bool IsImageField(TZORFieldType aType)
{
  return aType == TZORFieldType::ftBase64 || aType == TZORFieldType::ftBlobImg;
}

// The fields of the selected source whose type passes aTake, with the source
// prefix when aIncSymbol.
template <class Take>
void AddSourceFields(QStringList& aList, const TKVNData& aData, bool aIncSymbol, Take aTake)
{
  const TKVNDatasetItem* source = SelectedSource(aData);
  if (!source) return;
  // Worked out once, since it depends on the source alone. A field "Price" is listed as "~Price"
  // for a dataset, "{Price" for another kind of source, and plain "Price" without aIncSymbol.
  const QString prefix = aIncSymbol ? SourcePrefix(*source) : QString();
  for (const auto& f : source->Fields())
    if (aTake(f->FieldType())) aList << prefix + f->Caption();
}

// "?" and the name of every asked field whose type passes aTake.
template <class Take>
void AddAskedFields(QStringList& aList, const TKVNData& aData, Take aTake)
{
  // Questions are numbered from 1 to NumQuestions() inclusive. The "?" belongs to the entry here
  // and does not depend on a caller's IncSymbol.
  for (std::int32_t i = 1; i <= aData.NumQuestions(); ++i)
    if (aTake(aData.GetAskField(i)->AskType())) aList << QStringLiteral("?") + aData.GetAskField(i)->Name();
}

}  // namespace

// ---------------------------------------------------------------- names for binding

QString TKVNBaseLabel::UnassignEntry()
{
  // The lists that offer this row take it from here, so its text is the same in each of them.
  return QStringLiteral("-") + TKVNMsg::GetListValue(QStringLiteral("Unassign")) + QStringLiteral("-");
}

void TKVNBaseLabel::GetDataFields(QStringList& List, const QString& aData, bool AddCounters, bool /*OnlyBlob*/,
                                  bool /*OnlyBool*/, bool /*RemoveBlob*/) const
{
  List.clear();
  // Here and in GetImgFields the row for unbinding appears only when aData is not empty. The lists
  // that do not look at aData put it first every time.
  if (!aData.isEmpty()) List << UnassignEntry();
  AddSourceFields(List, *fData, true, [](TZORFieldType) { return true; });
  if (AddCounters)
    for (const auto& c : fCounters) List << QStringLiteral("@") + c->Name();
  // List values are numbered from 1 like the questions. After the source's fields and the
  // counters, each block keeps its own mark ("@", "=", "?"), so equal names from different blocks
  // stay apart.
  for (std::int32_t i = 1; i <= fData->NumListVal(); ++i) List << QStringLiteral("=") + fData->GetListVal(i)->Name();
  AddAskedFields(List, *fData, [](TZORAskType) { return true; });
}

void TKVNBaseLabel::GetImgFields(QStringList& List, const QString& aData, bool IncSymbol) const
{
  List.clear();
  if (!aData.isEmpty()) List << UnassignEntry();
  // AddSourceFields puts one shared prefix on all fields. Here the prefix follows each field's own
  // type, so the loop is written out.
  if (const TKVNDatasetItem* source = SelectedSource(*fData))
    for (const auto& f : source->Fields())
      if (IsImageField(f->FieldType())) List << (IncSymbol ? ImagePrefix(f->FieldType()) : QString()) + f->Caption();
}

void TKVNBaseLabel::GetIntFields(QStringList& List, const QString& /*aData*/, bool IncSymbol, bool AddCounters) const
{
  List.clear();
  List << UnassignEntry();
  // Only whole-number fields pass. Counters follow when AddCounters is set, and of the asked
  // fields those answered with an integer.
  AddSourceFields(List, *fData, IncSymbol,
                  [](TZORFieldType t) { return t == TZORFieldType::ftInt || t == TZORFieldType::ftInt64; });
  if (AddCounters)
    for (const auto& c : fCounters) List << (IncSymbol ? QStringLiteral("@") : QString()) + c->Name();
  AddAskedFields(List, *fData, [](TZORAskType t) { return t == TZORAskType::atInteger; });
}

void TKVNBaseLabel::GetNumFields(QStringList& List, const QString& /*aData*/, bool IncSymbol, bool AddCounters) const
{
  List.clear();
  List << UnassignEntry();
  // Takes what GetIntFields takes and adds ftFloat fields, with atNumber among the asked fields
  // below.
  AddSourceFields(List, *fData, IncSymbol, [](TZORFieldType t) {
    return t == TZORFieldType::ftInt || t == TZORFieldType::ftInt64 || t == TZORFieldType::ftFloat;
  });
  if (AddCounters)
    for (const auto& c : fCounters) List << (IncSymbol ? QStringLiteral("@") : QString()) + c->Name();
  AddAskedFields(List, *fData, [](TZORAskType t) { return t == TZORAskType::atInteger || t == TZORAskType::atNumber; });
}

void TKVNBaseLabel::GetTxtFields(QStringList& List, const QString& /*aData*/, bool IncSymbol) const
{
  List.clear();
  List << UnassignEntry();
  AddSourceFields(List, *fData, IncSymbol, [](TZORFieldType t) { return t == TZORFieldType::ftString; });
  // Asked fields of every type fit a text, because DataValue hands an answer back as a string
  // whatever its type.
  AddAskedFields(List, *fData, [](TZORAskType) { return true; });
}

void TKVNBaseLabel::GetDetailFields(QStringList& List, const QString& /*aData*/, const QString& dName) const
{
  List.clear();
  List << UnassignEntry();
  // The captions carry no prefix. When there is no such detail the list holds just the unassign
  // row.
  if (const TKVNDetailItem* detail = fData->GetDetail(dName))
    for (const auto& f : detail->Fields()) List << f->Caption();
}

void TKVNBaseLabel::GetDetails(QStringList& List, bool IncSymbol) const
{
  List.clear();
  // Each detail gets the prefix of its own data type, so "~" and "{" can be mixed in one list. No
  // unassign row is added here.
  if (const TKVNDatasetItem* source = SelectedSource(*fData))
    for (const auto& d : source->DataDetails()) List << (IncSymbol ? SourcePrefix(*d) : QString()) + d->Caption();
}

void TKVNBaseLabel::GetDataDetails(QStringList& List, const QString& /*aData*/, bool IncSymbol) const
{
  List.clear();
  List << UnassignEntry();
  if (fData->DataSel().isEmpty()) return;
  // With IncSymbol the entries have the form GetMasterDetailFields takes: "¬" and the selected
  // source first, then ":" and each detail, such as "¬Orders" and ":Lines".
  List << (IncSymbol ? QStringLiteral("¬") : QString()) + fData->DataSel();
  if (const TKVNDatasetItem* source = SelectedSource(*fData))
    for (const auto& d : source->DataDetails()) List << (IncSymbol ? QStringLiteral(":") : QString()) + d->Caption();
}

void TKVNBaseLabel::GetMasterDetailFields(QStringList& List, const QString& dSymName, bool IncSymbol,
                                          bool ExcludeImg) const
{
  List.clear();
  // The first character of dSymName decides. After "¬" the fields come from the selected source,
  // and the name behind the mark is not looked at. Otherwise mid(1) drops the first character and
  // the rest names a detail, so a name must arrive with its mark: ":Lines" looks up "Lines".
  if (!dSymName.startsWith(QStringLiteral("¬"))) {
    if (const TKVNDetailItem* detail = fData->GetDetail(dSymName.mid(1)))
      for (const auto& f : detail->Fields()) List << f->Caption();
    return;
  }
  const TKVNDatasetItem* source = SelectedSource(*fData);
  if (!source) return;
  for (const auto& f : source->Fields()) {
    const bool image = IsImageField(f->FieldType());
    if (image && ExcludeImg) continue;
    // An image field is marked by its own type and any other field by its source, so one list can
    // hold "[Photo" next to "~Name".
    const QString prefix = !IncSymbol ? QString() : image ? ImagePrefix(f->FieldType()) : SourcePrefix(*source);
    List << prefix + f->Caption();
  }
}

// ---------------------------------------------------------------- values

QString TKVNBaseLabel::DataValue(const QString& aName, const QString& aFormat, TZORFillType aType) const
{
  // aFormat reaches fields, asked values and lists, but not counters. A fill type without a case
  // gives an empty string.
  switch (aType) {
    case TZORFillType::ftField:
    case TZORFillType::ftJson: return fData->DataValue(aName, aFormat);
    case TZORFillType::ftCounter: {
      QString text;
      CounterValue(aName, text);
      return text;
    }
    case TZORFillType::ftAsk: return fData->DataAsk(aName, aFormat);
    case TZORFillType::ftList: return fData->DataList(aName, aFormat);
    default: return {};
  }
}

std::int32_t TKVNBaseLabel::DataIntValue(const QString& aName, TZORFillType aType) const
{
  switch (aType) {
    case TZORFillType::ftField:
    case TZORFillType::ftJson:
    case TZORFillType::ftCounter: {
      bool ok = false;
      // The whole text must be an integer that fits 32 bits: " 42 " gives 42, while "3.7", "abc"
      // and an empty text give 0. A caller cannot tell such a 0 from a real one.
      const std::int32_t v = DataValue(aName, QString(), aType).trimmed().toInt(&ok);
      return ok ? v : 0;
    }
    case TZORFillType::ftAsk: return fData->DataAskInt(aName);
    default: return 0;
  }
}

float TKVNBaseLabel::DataNumValue(const QString& aName, TZORFillType aType) const
{
  switch (aType) {
    case TZORFillType::ftField:
    case TZORFillType::ftJson:
    case TZORFillType::ftCounter: {
      double v = 0;
      // The text is read with the document's own format settings, and a text that cannot be read
      // counts as 0. The value is read as a double and narrowed to float only on return.
      return TryReadFloat(DataValue(aName, QString(), aType), fData->FormatSettings(), v) ? static_cast<float>(v)
                                                                                          : 0.0f;
    }
    // The answer as the number it is: an integer answer, or a number with
    // its fraction (a gauge bound to an asked number shows 2.5, not 2).
    case TZORFillType::ftAsk: return fData->DataAskNum(aName);
    default: return 0;
  }
}

bool TKVNBaseLabel::DataGraphic(const QString& aName, QByteArray& aBytes) const
{
  return fData->DataGraphic(aName, aBytes);
}

// ---------------------------------------------------------------- pictures

QString TKVNBaseLabel::GetAbsoluteImagePath() const
{
  // An absolute folder is used as it stands. A relative one is placed under the application's data
  // folder, or under the current directory when the platform names no such folder.
  if (QDir::isAbsolutePath(fImageFolder)) return QDir::cleanPath(fImageFolder);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (data.isEmpty()) return QDir::cleanPath(QDir::current().absoluteFilePath(fImageFolder));
  return QDir::cleanPath(QDir(data).absoluteFilePath(fImageFolder));
}

QString TKVNBaseLabel::ImageFilePath(const QString& aFileName) const
{
  // An empty result means that the name is refused. Whether the file exists is not checked here.
  if (aFileName.isEmpty() || QDir::isAbsolutePath(aFileName)) return {};
  const QString folder = GetAbsoluteImagePath();
  // cleanPath resolves "." and ".." before the comparison below. With the folder "/data/img",
  // "a/../logo.png" becomes "/data/img/logo.png" and passes, while "../logo.png" becomes
  // "/data/logo.png" and is refused.
  const QString path = QDir::cleanPath(folder + QLatin1Char('/') + aFileName);
  // The closing slash matters: without it "/data/img2/a.png" would count as lying inside
  // "/data/img". A root folder already ends in one and must not get a second.
  const QString inside = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  return path.startsWith(inside) ? path : QString();
}

bool TKVNBaseLabel::HasBackMargins() const
{
  // Layers are numbered from 1, so a lower index means there is no back layer. The layer is used
  // without a test for nil, so fIdxBack must otherwise name an existing one.
  if (fIdxBack < 1) return false;
  const TKVNLayer* layer = GetLayer(fIdxBack);
  return layer->ImgMarLeft() > 0 || layer->ImgMarTop() > 0 || layer->ImgMarRight() > 0 || layer->ImgMarBottom() > 0;
}
