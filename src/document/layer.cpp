/*
 * Holds the drawing defaults of one layer of a label (colours, pen, font, options) and its
 * optional picture or map background, pushes the defaults to the items on the layer, and saves and
 * loads the layer in binary and JSON. Most setters go through Store or StoreBack, which mark the
 * owning label modified when a value really changes. Resetting, assigning and reading write most
 * fields directly instead. Lengths are held as integer base units and converted at the accessors.
 * The options decide which background blocks are written, so both readers must restore them before
 * they reach a background.
 */
#include "document/layer.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/image_files.h"
#include "document/measure.h"
#include "document/store_changed.h"
#include "foundation/base64.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <memory>

TKVNLayer::TKVNLayer(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

TKVNLayer* TKVNLayer::Create(TKVNBaseLabel& aOwner)
{
  // The colours go in as arguments because the other overload applies them after ResetValues,
  // which sets both itself.
  return Create(aOwner, TKVNMsg::GetPropValue(QStringLiteral("Default")), 0xFF000000, 0xFFFFFFFF);
}

// The label owns the new layer, which joins the end of its list; the returned pointer is only
// borrowed and dies with the list entry. The label is not marked modified here, so a caller adding
// a layer as an edit has to see to that.
TKVNLayer* TKVNLayer::Create(TKVNBaseLabel& aOwner, const QString& aName, TAlphaColor aColor, TAlphaColor bColor)
{
  std::unique_ptr<TKVNLayer> layer(new TKVNLayer(aOwner));
  // The counter only goes up here, so a layer removed or moved in the list does not pass its key
  // on to the next one created. Undo records name a layer by this key, as its position may change.
  layer->fKey = ++aOwner.fLayerKeys;
  layer->fName = aName;
  // Has to run before the two colours are set, since it would overwrite them.
  layer->ResetValues();
  layer->fColor = aColor;
  layer->fBackColor = bColor;
  TKVNLayer* raw = layer.get();
  aOwner.fLayers.push_back(std::move(layer));
  return raw;
}

// Writes the fields directly: the label is neither marked modified nor asked to look for its
// background layer again. Owner and key are left alone, so the layer keeps its identity.
void TKVNLayer::ResetValues()
{
  fColor = 0xFF000000;
  fBackColor = 0xFFFFFFFF;
  fLineType = TZOLineType::iiSolid;
  fOptions = kDefaultLayerOpts;
  fZPos = 0;
  fPenWidth = 100;
  fBold = fItalic = fUnderline = false;
  fFontName = QStringLiteral("Arial");
  fFontHeight = 10000;
  fFontColor = 0xFF000000;
  fFill = true;
  fFileImg.clear();
  fImageType = TZORImgType::itNone;
  fEmbeded = true;
  fPrintImg = false;
  fImgMarLeft = fImgMarTop = fImgMarBottom = fImgMarRight = 0;
  fZoom = 0;
  fMapProvider = TZORMapProvider::mpOpenStreetMap;
  fLatitude = fLongitude = 0;
  fShowMapCenter = false;
}

// Copies settings from another layer but not its key or owner, so undo records that name this
// layer by key still find it. Nothing is marked modified and FindBackImageLayer is not called,
// although the options, and with them the background, may change.
void TKVNLayer::Assign(const TKVNLayer& aSource)
{
  if (&aSource == this) return;
  fName = aSource.fName;
  fColor = aSource.fColor;
  fBackColor = aSource.fBackColor;
  fZPos = aSource.fZPos;
  fOptions = aSource.fOptions;
  fPenWidth = aSource.fPenWidth;
  fBold = aSource.fBold;
  fItalic = aSource.fItalic;
  fUnderline = aSource.fUnderline;
  fFontHeight = aSource.fFontHeight;
  fFontName = aSource.fFontName;
  fFontColor = aSource.fFontColor;
  fFill = aSource.fFill;
  fLineType = aSource.fLineType;
  fFileImg = aSource.fFileImg;
  fEmbeded = aSource.fEmbeded;
  fZoom = aSource.fZoom;
  fMapProvider = aSource.fMapProvider;
  fPrintImg = aSource.fPrintImg;
  fImgMarLeft = aSource.fImgMarLeft;
  fImgMarTop = aSource.fImgMarTop;
  fImgMarBottom = aSource.fImgMarBottom;
  fImgMarRight = aSource.fImgMarRight;
  fLatitude = aSource.fLatitude;
  fLongitude = aSource.fLongitude;
  fShowMapCenter = aSource.fShowMapCenter;
}

// ---------------------------------------------------------------- setters

template <typename T>
void TKVNLayer::Store(T& aField, const T& aValue)
{
  // Setting the value a field already has leaves the label's modified state alone.
  if (kvn::StoreChanged(aField, aValue)) fOwner->SetModified(true);
}

// For fields that matter only while the layer shows a picture or a map. Without either option the
// new value is kept, but the label does not count as modified, as WriteData and WriteJson would
// leave the field out.
template <typename T>
void TKVNLayer::StoreBack(T& aField, const T& aValue)
{
  // StoreChanged has to stand first: with the operands swapped, the short circuit would skip the
  // store itself on a layer without a background.
  if (kvn::StoreChanged(aField, aValue) && KeepsBackground()) fOwner->SetModified(true);
}

bool TKVNLayer::KeepsBackground() const
{
  return fOptions.Contains(TZOLayerOp::lopImage) || fOptions.Contains(TZOLayerOp::lopMap);
}

// An empty name raises before anything is stored. Only this setter checks that; the readers take
// the name as the file has it.
void TKVNLayer::SetName(const QString& aValue)
{
  if (aValue.isEmpty()) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("EmptyText")));
  Store(fName, aValue);
}

// Picture and map exclude each other because they share the file name, type, margin and byte
// fields. The check comes before the store, so a refused set leaves the old options in force.
void TKVNLayer::SetOptions(TZOLayerOpts aValue)
{
  if (aValue.Contains(TZOLayerOp::lopImage) && aValue.Contains(TZOLayerOp::lopMap))
    throw EInvalidOperation(QStringLiteral("You cannot select lopImage and lopMap simultaneously"));
  Store(fOptions, aValue);
  // Runs even when the options stayed the same; Image or Map may just have been switched on or
  // off, which changes which layer can supply the background.
  fOwner->FindBackImageLayer();
}

void TKVNLayer::SetZPos(std::uint16_t aValue) { Store(fZPos, aValue); }
void TKVNLayer::SetLineType(TZOLineType aValue) { Store(fLineType, aValue); }
void TKVNLayer::SetFill(bool aValue) { Store(fFill, aValue); }
void TKVNLayer::SetFontName(const QString& aValue) { Store(fFontName, aValue); }
void TKVNLayer::SetBold(bool aValue) { Store(fBold, aValue); }
void TKVNLayer::SetItalic(bool aValue) { Store(fItalic, aValue); }
void TKVNLayer::SetUnderline(bool aValue) { Store(fUnderline, aValue); }
void TKVNLayer::SetStrikeout(bool aValue) { Store(fStrikeout, aValue); }
void TKVNLayer::SetImageType(TZORImgType aValue) { StoreBack(fImageType, aValue); }
void TKVNLayer::SetEmbeded(bool aValue) { StoreBack(fEmbeded, aValue); }
void TKVNLayer::SetImageBytes(const QByteArray& aValue) { StoreBack(fArrayB, aValue); }
void TKVNLayer::SetPrintImg(bool aValue) { StoreBack(fPrintImg, aValue); }
void TKVNLayer::SetMapProvider(TZORMapProvider aValue) { StoreBack(fMapProvider, aValue); }
void TKVNLayer::SetMapZoom(std::int16_t aValue) { StoreBack(fZoom, aValue); }
void TKVNLayer::SetMapLatitude(double aValue) { StoreBack(fLatitude, aValue); }
void TKVNLayer::SetMapLongitude(double aValue) { StoreBack(fLongitude, aValue); }
void TKVNLayer::SetShowMapCenter(bool aValue) { StoreBack(fShowMapCenter, aValue); }

float TKVNLayer::PenWidth() const { return BaseToMM(fPenWidth); }
float TKVNLayer::FontHeight() const { return BaseToMM(fFontHeight); }

// The comparison in Store is made after conversion, so a change in millimetres too small to reach
// another base unit counts as none. The clamp keeps a huge value from wrapping when narrowed to 32
// bits.
void TKVNLayer::SetPenWidth(float aValue) { Store(fPenWidth, num::ClampToInt32(MMToBase(aValue))); }
void TKVNLayer::SetFontHeight(float aValue) { Store(fFontHeight, num::ClampToInt32(MMToBase(aValue))); }

// ---------------------------------------------------------------- pushing defaults to items

template <typename F>
void TKVNLayer::PushToItems(F aPush)
{
  // One update scope spans the whole loop, so the changes to many items are handled as one batch.
  // Item indexes run from 1 to ItemsCount inclusive.
  TKVNUpdateScope batch(*fOwner);
  for (std::int32_t i = 1; i <= fOwner->ItemsCount(); ++i) {
    TKVNBaseItem* item = fOwner->GetItem(i);
    if (item->Layer() == this) aPush(*item);
  }
}

// With UpdateItems, items on the layer are recoloured even if the layer already had this colour,
// which brings back items coloured on their own. The layer's field is stored first because the
// pushed function reads it.
void TKVNLayer::SetColor(TAlphaColor aValue, bool UpdateItems)
{
  Store(fColor, aValue);
  if (UpdateItems) PushToItems([this](TKVNBaseItem& aItem) { aItem.SetColor(fColor); });
}

void TKVNLayer::SetBackColor(TAlphaColor aValue, bool UpdateItems)
{
  Store(fBackColor, aValue);
  if (!UpdateItems) return;
  PushToItems([this](TKVNBaseItem& aItem) {
    // Only items with an area have a back colour; lines and other kinds fail the cast and are
    // passed over.
    if (auto* box = dynamic_cast<TKVN2DItem*>(&aItem)) box->SetBackColor(fBackColor);
  });
}

void TKVNLayer::SetFontColor(TAlphaColor aValue, bool UpdateItems)
{
  Store(fFontColor, aValue);
  if (!UpdateItems) return;
  PushToItems([this](TKVNBaseItem& aItem) {
    if (auto* font = dynamic_cast<IZORFont*>(&aItem)) font->SetFontColor(fFontColor);
  });
}

// Gives the items on this layer its current defaults in one batch. Pen width and back colour go
// straight into the items' fields in base units, past the setters, while the main colour and the
// font go through setters.
void TKVNLayer::SetValues()
{
  PushToItems([this](TKVNBaseItem& aItem) {
    aItem.SetColor(fColor);
    aItem.fPenWidth = fPenWidth;
    if (auto* box = dynamic_cast<TKVN2DItem*>(&aItem)) box->fBackColor = fBackColor;
    if (auto* font = dynamic_cast<IZORFont*>(&aItem)) {
      font->SetFontColor(fFontColor);
      font->SetFontName(fFontName);
      // The font interface is given millimetres, so the converted accessor is used here rather
      // than fFontHeight, which is in base units.
      font->SetFontHeight(FontHeight());
      font->SetBold(fBold);
      font->SetItalic(fItalic);
      font->SetUnderline(fUnderline);
    }
  });
}

// ---------------------------------------------------------------- background

void TKVNLayer::SetFileImg(const QString& aValue)
{
  // An empty path is ignored and does not remove the picture. The comparison is with the stored
  // name, which is what ImportImageFile returned and need not equal the path passed in.
  if (aValue.isEmpty() || aValue == fFileImg) return;
  // The copy comes first: when it fails, the layer keeps its picture and
  // embedded bytes.
  TZORImgType type = TZORImgType::itNone;
  const QString name = ImportImageFile(*fOwner, aValue, type);
  // The bytes belong to the previous picture and would otherwise be saved under the new file name.
  StoreBack(fArrayB, QByteArray());
  StoreBack(fFileImg, name);
  StoreBack(fImageType, type);
  fOwner->FindBackImageLayer();
}

// Sizes the byte buffer without marking the label modified. Bytes added by growing are
// uninitialised, so the caller has to fill them before they are read or saved.
void TKVNLayer::SetFileImgSize(std::uint32_t aSize)
{
  fArrayB.resize(static_cast<qsizetype>(aSize));
}

float TKVNLayer::ImgMarLeft() const { return fOwner->GetVal(fImgMarLeft, true); }
float TKVNLayer::ImgMarTop() const { return fOwner->GetVal(fImgMarTop, true); }
float TKVNLayer::ImgMarRight() const { return fOwner->GetVal(fImgMarRight, true); }
float TKVNLayer::ImgMarBottom() const { return fOwner->GetVal(fImgMarBottom, true); }
void TKVNLayer::SetImgMarLeft(float aValue) { SetImgMargin(aValue, fImgMarLeft, TZORMeasureType::mtLabelWidth); }
void TKVNLayer::SetImgMarRight(float aValue) { SetImgMargin(aValue, fImgMarRight, TZORMeasureType::mtLabelWidth); }
void TKVNLayer::SetImgMarTop(float aValue) { SetImgMargin(aValue, fImgMarTop, TZORMeasureType::mtLabelHeight); }
void TKVNLayer::SetImgMarBottom(float aValue) { SetImgMargin(aValue, fImgMarBottom, TZORMeasureType::mtLabelHeight); }

// Takes a margin in the label's unit and keeps it between 0 and the label's side. A negative value
// becomes 0 and one beyond the side becomes half of it: with a side of 50000 base units, 60000 is
// stored as 25000, while exactly 50000 stays.
void TKVNLayer::SetImgMargin(float aValue, std::int32_t& aField, TZORMeasureType aSide)
{
  const std::int64_t b = fOwner->SetVal(aValue, true);
  if (b == aField) return;
  const std::int64_t side = fOwner->Measure()->GetSize(aSide, false);
  StoreBack(aField, num::ClampToInt32(b < 0 ? 0 : b > side ? side / 2 : b));
}

// ---------------------------------------------------------------- persistence

namespace {

// The keys of the options in the order of their bits.
constexpr std::array<const char*, 9> kOptionKeys = {"Visible", "Print",  "Selectable", "Export",    "Box",
                                                     "Image",   "Map",    "PrintBack",  "ExportBack"};

}  // namespace

kvn::TFontRecord TKVNLayer::Font() const
{
  // Filled by position, so the order must match the members of TFontRecord; swapping two of the
  // flags there would still compile. The height is in base units.
  return {fBold, fItalic, fUnderline, fStrikeout, fFontHeight, fFontName, fFontColor};
}

void TKVNLayer::SetFont(const kvn::TFontRecord& aFont)
{
  fBold = aFont.Bold;
  fItalic = aFont.Italic;
  fUnderline = aFont.Underline;
  fStrikeout = aFont.Strikeout;
  fFontHeight = aFont.Height;
  fFontName = aFont.Name;
  fFontColor = aFont.Color;
}

// The field order and widths are the file format and must mirror ReadImageBlock: the type takes 16
// bits, the provider 32, and the map fields sit between the margins and the bytes. The byte field
// is written even when empty, so the reader can always expect it.
void TKVNLayer::WriteImageBlock(TZORBinaryWriter& aWriter, bool aMap) const
{
  aWriter.WriteString(fFileImg);
  aWriter.WriteBoolean(fPrintImg);
  aWriter.WriteInt16(static_cast<std::int16_t>(fImageType));
  aWriter.WriteBoolean(fEmbeded);
  aWriter.WriteInt32(fImgMarLeft);
  aWriter.WriteInt32(fImgMarTop);
  aWriter.WriteInt32(fImgMarBottom);
  aWriter.WriteInt32(fImgMarRight);
  if (aMap) {
    aWriter.WriteInt16(fZoom);
    aWriter.WriteInt32(Ord(fMapProvider));
    aWriter.WriteDouble(fLatitude);
    aWriter.WriteDouble(fLongitude);
    aWriter.WriteBoolean(fShowMapCenter);
  }
  // Bytes of a picture that is not embedded are not stored.
  aWriter.WriteBytes(fEmbeded ? fArrayB : QByteArray());
}

void TKVNLayer::ReadImageBlock(TZORBinaryReader& aReader, bool aMap)
{
  fFileImg = aReader.ReadString();
  fPrintImg = aReader.ReadBoolean();
  // The last argument before the text is the highest enum value expected. A member appended after
  // itGif needs this bound moved, here and in ReadImageJson; the same goes for the map provider
  // below.
  fImageType = CheckedOrdinal(aReader, aReader.ReadInt16(), TZORImgType::itGif, "image type");
  fEmbeded = aReader.ReadBoolean();
  // Margins are taken as stored, without the limits of SetImgMargin, so they do not depend on the
  // label's size being known yet.
  fImgMarLeft = aReader.ReadInt32();
  fImgMarTop = aReader.ReadInt32();
  fImgMarBottom = aReader.ReadInt32();
  fImgMarRight = aReader.ReadInt32();
  if (aMap) {
    fZoom = aReader.ReadInt16();
    fMapProvider = CheckedOrdinal(aReader, aReader.ReadInt32(), TZORMapProvider::mpCartoVoyager, "map provider");
    fLatitude = aReader.ReadDouble();
    fLongitude = aReader.ReadDouble();
    fShowMapCenter = aReader.ReadBoolean();
  }
  QByteArray bytes = aReader.ReadBytes();
  // An empty block leaves the bytes already held in place instead of clearing them.
  if (!bytes.isEmpty()) fArrayB = std::move(bytes);
}

void TKVNLayer::WriteData(TZORBinaryWriter& aWriter) const
{
  aWriter.WriteString(fName);
  aWriter.WriteUInt32(fColor);
  aWriter.WriteUInt32(fBackColor);
  Font().Write(aWriter);
  aWriter.WriteInt32(static_cast<std::int32_t>(fOptions.ToBits()));
  aWriter.WriteUInt16(fZPos);
  aWriter.WriteInt32(fPenWidth);
  aWriter.WriteInt32(Ord(fLineType));
  aWriter.WriteBoolean(fFill);
  // With both options set, the shared fields are written twice, picture block first. ReadData has
  // to test the same options in the same order or it loses its place in the stream.
  if (fOptions.Contains(TZOLayerOp::lopImage)) WriteImageBlock(aWriter, false);
  if (fOptions.Contains(TZOLayerOp::lopMap)) WriteImageBlock(aWriter, true);
}

// Fields are set directly, past the setters, so an option set with both Image and Map loads
// without raising. The version is not used: every record is read in the one layout WriteData
// produces.
void TKVNLayer::ReadData(std::int32_t /*aVersion*/, TZORBinaryReader& aReader)
{
  fName = aReader.ReadString();
  fColor = aReader.ReadUInt32();
  fBackColor = aReader.ReadUInt32();
  SetFont(kvn::TFontRecord::Read(aReader));
  // The set is 16 bits wide.
  fOptions = TZOLayerOpts::FromBits(static_cast<std::uint32_t>(aReader.ReadInt32()) & 0xFFFFu);
  fZPos = aReader.ReadUInt16();
  fPenWidth = aReader.ReadInt32();
  fLineType = CheckedOrdinal(aReader, aReader.ReadInt32(), TZOLineType::ii411, "line type");
  fFill = aReader.ReadBoolean();
  if (fOptions.Contains(TZOLayerOp::lopImage)) ReadImageBlock(aReader, false);
  if (fOptions.Contains(TZOLayerOp::lopMap)) ReadImageBlock(aReader, true);
}

TJSONValue TKVNLayer::ImageJson(bool aMap) const
{
  // Margins go out in the label's unit rounded to three decimals, unlike the binary record, which
  // keeps exact base units.
  const auto margin = [this](std::int32_t aValue) { return num::RoundTo(fOwner->GetVal(aValue, true), 3); };
  TJSONValue j = TJSONValue::object();
  j["File"] = fFileImg.toStdString();
  j["ImageType"] = Ord(fImageType);
  j["PrintImage"] = fPrintImg;
  j["Embeded"] = fEmbeded;
  if (aMap) {
    j["Provider"] = Ord(fMapProvider);
    j["Zoom"] = fZoom;
    // Eight decimals of a degree is about a millimetre on the ground, so the map centre does not
    // visibly move.
    j["Latitude"] = num::RoundTo(fLatitude, 8);
    j["Longitude"] = num::RoundTo(fLongitude, 8);
    j["ShowMapCenter"] = fShowMapCenter;
  }
  j["ImgMarLeft"] = margin(fImgMarLeft);
  j["ImgMarTop"] = margin(fImgMarTop);
  j["ImgMarBottom"] = margin(fImgMarBottom);
  j["ImgMarRight"] = margin(fImgMarRight);
  if (fEmbeded) j["Img"] = b64::Encode(fArrayB).toStdString();
  return j;
}

// The margins pass through SetImgMargin, which limits them by the label's current size, so the
// label's measure must be loaded before its layers. Those setters can also mark the label
// modified.
void TKVNLayer::ReadImageJson(const TJSONValue& aJson, bool aMap)
{
  using U = TJSONUtils;
  const auto len = [&](const char* aKey) { return static_cast<float>(U::GetFloat(aJson, aKey)); };
  fFileImg = U::GetString(aJson, "File");
  fImageType = JsonOrdinal(aJson, "ImageType", TZORImgType::itGif);
  fPrintImg = U::GetBool(aJson, "PrintImage");
  fEmbeded = U::GetBool(aJson, "Embeded");
  if (aMap) {
    fMapProvider = JsonOrdinal(aJson, "Provider", TZORMapProvider::mpCartoVoyager);
    fZoom = static_cast<std::int16_t>(U::GetInt(aJson, "Zoom"));
    fLatitude = U::GetFloat(aJson, "Latitude");
    fLongitude = U::GetFloat(aJson, "Longitude");
    fShowMapCenter = U::GetBool(aJson, "ShowMapCenter");
  }
  SetImgMarLeft(len("ImgMarLeft"));
  SetImgMarTop(len("ImgMarTop"));
  SetImgMarBottom(len("ImgMarBottom"));
  SetImgMarRight(len("ImgMarRight"));
  // Without embedding, the bytes already held stay as they are.
  if (fEmbeded) fArrayB = b64::Decode(U::GetString(aJson, "Img"));
}

void TKVNLayer::WriteJson(TJSONValue& aArray) const
{
  TJSONValue j = TJSONValue::object();
  j["Name"] = fName.toStdString();
  j["Color"] = TJSONUtils::SetAlphaColor(fColor);
  j["BackColor"] = TJSONUtils::SetAlphaColor(fBackColor);
  j["Fill"] = fFill;
  j["ZPos"] = fZPos;
  TJSONValue options = TJSONValue::object();
  // The index serves as both the position of the key and the ordinal of the option, so kOptionKeys
  // must follow the order of TZOLayerOp: "Image" at 5 and "Map" at 6 have to be lopImage and
  // lopMap.
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i)
    options[kOptionKeys[i]] = fOptions.Contains(static_cast<TZOLayerOp>(i));
  j["Options"] = std::move(options);
  if (fOptions.Contains(TZOLayerOp::lopImage)) j["Image"] = ImageJson(false);
  if (fOptions.Contains(TZOLayerOp::lopMap)) j["Mapping"] = ImageJson(true);
  j["Font"] = Font().Json();
  j["LineType"] = Ord(fLineType);
  j["PenWidth"] = num::RoundTo(PenWidth(), 3);
  aArray.push_back(std::move(j));
}

void TKVNLayer::ReadJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  fName = U::GetString(aJson, "Name");
  fColor = U::GetAlphaColor(U::GetObject(aJson, "Color"));
  fBackColor = U::GetAlphaColor(U::GetObject(aJson, "BackColor"));
  fFill = U::GetBool(aJson, "Fill");
  fZPos = static_cast<std::uint16_t>(U::GetInt(aJson, "ZPos"));
  // Rebuilt from the nine flags as they stand: a file may carry both
  // backgrounds.
  const TJSONValue& options = U::GetObject(aJson, "Options");
  fOptions = TZOLayerOpts();
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i)
    fOptions.Set(static_cast<TZOLayerOp>(i), U::GetBool(options, kOptionKeys[i]));
  // Relies on the options just rebuilt: they choose which sections are read, and StoreBack
  // consults them when the margins are set. If both are present, the map section is read last and
  // its values win in the shared fields.
  if (fOptions.Contains(TZOLayerOp::lopImage)) ReadImageJson(U::GetObject(aJson, "Image"), false);
  if (fOptions.Contains(TZOLayerOp::lopMap)) ReadImageJson(U::GetObject(aJson, "Mapping"), true);
  SetFont(kvn::TFontRecord::FromJson(U::GetObject(aJson, "Font")));
  fLineType = JsonOrdinal(aJson, "LineType", TZOLineType::ii411);
  // The file holds millimetres, so the value goes through the setter to be converted and clamped;
  // this marks the label modified if the width differs from the one held.
  SetPenWidth(static_cast<float>(U::GetFloat(aJson, "PenWidth")));
}
