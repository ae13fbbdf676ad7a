// The document object of the JSON document form: what the document writes
// and reads itself, in the order of the binary form.

#include "document/back_surf.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/base_lib_symbol.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/dim_style.h"
#include "document/document_format.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/settings.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/ordinals.h"

using namespace kvn::docfmt;

// Turns the document into one JSON object and fills the document back from such an object. Writing
// goes from GetJson through JsonBytes to GetJsonString, each building on the one before, while the
// measures, back surface, settings, print info and data put their own parts into the shared root
// object. ReadJson works on the live document in a fixed order, since the version and editor mode
// it reads first decide how later parts are read. It stops after the counters and leaves the Items
// array that GetJson writes untouched.
TJSONValue TKVNBaseLabel::GetJson()
{
  TJSONValue j = TJSONValue::object();
  j["Version"] = kDocumentVersion;
  j["EditorMode"] = Ord(fEditorMode);
  j["Units"] = Ord(fUnits);
  j["Angle"] = Ord(fAngle);
  fMeasure->WriteJson(j);
  fBackSurf->WriteJson(j);
  fSettings->WriteJson(j);
  fPrintInfo->WriteJson(j);
  fData->WriteJson(j);
  TJSONValue symbols = TJSONValue::array();
  fSymbols.ForEach([&symbols](TKVNBaseLibSymbol& aSymbol) { symbols.push_back(aSymbol.WriteJson()); });
  j["Symbols"] = std::move(symbols);
  TJSONValue layers = TJSONValue::array();
  for (const auto& layer : fLayers) layer->WriteJson(layers);
  j["Layers"] = std::move(layers);
  if (KeepsDimStyles(fEditorMode)) {
    TJSONValue styles = TJSONValue::array();
    for (const auto& style : fDimStyles) style->WriteJson(styles);
    j["DimStyles"] = std::move(styles);
  }
  TJSONValue counters = TJSONValue::array();
  for (const auto& counter : fCounters) counter->WriteJson(counters);
  j["Counters"] = std::move(counters);
  TJSONValue items = TJSONValue::array();
  for (const auto& item : fItems) items.push_back(item->WriteJson());
  j["Items"] = std::move(items);
  return j;
}

// A compact dump passes indent -1, which puts everything on one line; otherwise each level is
// indented by 2 spaces.
QByteArray TKVNBaseLabel::JsonBytes(bool aCompact)
{
  // Texts come from QString and are valid UTF-8; a foreign byte would be
  // replaced rather than stop the save.
  const std::string text = GetJson().dump(aCompact ? -1 : 2, ' ', false, TJSONValue::error_handler_t::replace);
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString TKVNBaseLabel::GetJsonString(bool Compact)
{
  return QString::fromUtf8(JsonBytes(Compact));
}

// The document is cleared before the input is checked, so a read that throws does not bring the
// earlier content back. Problems with single symbols do not throw; their messages are collected
// and returned.
QStringList TKVNBaseLabel::ReadJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  ClearForRead();
  if (!aJson.is_object()) throw EZORReadError(QStringLiteral("the document is not a JSON object"));
  fReadedVer = U::GetInt(aJson, "Version");
  if (const QString problem = VersionProblem(fReadedVer, kDocumentVersion); !problem.isEmpty())
    throw EZORReadError(problem);
  // Must be set before the styles are handled: KeepsDimStyles tests it here and again at the
  // DimStyles array, as GetJson does when it decides whether to write that array.
  fEditorMode = JsonOrdinal(aJson, "EditorMode", TZOREditorMode::emInteractive);
  if (KeepsDimStyles(fEditorMode)) Clear({TZORClear::cleBaseStyle}, true);
  fUnits = JsonOrdinal(aJson, "Units", TZORUnits::unYd);
  // Below kAngleVersion the key is not looked at and the angle is ag0.
  fAngle = fReadedVer >= kAngleVersion ? JsonOrdinal(aJson, "Angle", TZORAngle::ag270) : TZORAngle::ag0;
  fMeasure->ReadJson(U::GetObject(aJson, "Measures"));
  fBackSurf->ReadJson(U::GetObject(aJson, "BackSurface"));
  fSettings->ReadJson(U::GetObject(aJson, "Settings"));
  fPrintInfo->ReadJson(U::GetObject(aJson, "PrintInfo"));
  fData->ReadJson(fReadedVer, U::GetObject(aJson, "Data"));
  QStringList messages;
  for (const TJSONValue& element : U::GetArray(aJson, "Symbols")) {
    std::unique_ptr<TKVNBaseLibSymbol> symbol = CreateLibSymbol();
    QString message;
    // A failed parse adds a message and the loop goes on.
    if (!symbol->ParseJson(element, message)) messages << message;
    // If two elements share a Guid, AddSymbol keeps the first and drops the second. Each call also
    // makes its symbol current, so the last element decides the current one.
    AddSymbol(std::move(symbol));
  }
  for (const TJSONValue& element : U::GetArray(aJson, "Layers")) TKVNLayer::Create(*this)->ReadJson(element);
  if (KeepsDimStyles(fEditorMode))
    for (const TJSONValue& element : U::GetArray(aJson, "DimStyles"))
      TKVNDimStyle::Create(*this, false)->ReadJson(element);
  for (const TJSONValue& element : U::GetArray(aJson, "Counters")) TKVNCounter::Create(*this)->ReadJson(element);
  return messages;
}
