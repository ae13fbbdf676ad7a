#pragma once
// A named layer of a document: drawing defaults for the items created on it,
// the option set every item's own options are combined with, and an optional
// background (an image or a composed map picture).

#include "document/font_record.h"
#include "foundation/enums.h"
#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TKVNBaseLabel;
class TZORBinaryReader;
class TZORBinaryWriter;

// Every setter that changes what the document's file keeps marks the
// document modified: the background's values (picture, margins, map) only
// while the layer has a background, as the file keeps them only then.
class TKVNLayer {
public:
  // Both create the layer and append it to the document's layer list, which
  // owns it from then on; they answer the new layer. The first takes the
  // name of key "proDefault".
  static TKVNLayer* Create(TKVNBaseLabel& aOwner);
  static TKVNLayer* Create(TKVNBaseLabel& aOwner, const QString& aName, TAlphaColor aColor, TAlphaColor bColor);

  // Every value except the name, the strike-out flag and the embedded bytes
  // back to its construction value.
  void ResetValues();
  // Copies the values a layer dialog edits; strike-out, image type and the
  // embedded bytes are not copied. The layer keeps its own document.
  void Assign(const TKVNLayer& aSource);

  TKVNBaseLabel& Owner() const { return *fOwner; }
  // Which layer this is, wherever it moves in the document's list, for as
  // long as the document holds it: an undo step names an item's layer by
  // it, since the layer number the item's record keeps names another layer
  // once the layers are reordered. Never saved; no two layers a document
  // made share one.
  std::uint64_t Key() const { return fKey; }
  const QString& Name() const { return fName; }
  // An empty name raises the error text "EmptyText".
  void SetName(const QString& aValue);

  // ------------------------------------------------------------ drawing defaults
  // With UpdateItems the colour setters also give the new value to the items
  // on the layer, in one batch.

  TAlphaColor Color() const { return fColor; }
  void SetColor(TAlphaColor aValue, bool UpdateItems = false);
  // The back colour of new box items.
  TAlphaColor BackColor() const { return fBackColor; }
  void SetBackColor(TAlphaColor aValue, bool UpdateItems = false);
  TAlphaColor FontColor() const { return fFontColor; }
  void SetFontColor(TAlphaColor aValue, bool UpdateItems = false);
  // Millimetres.
  float PenWidth() const;
  void SetPenWidth(float aValue);
  std::int32_t BasePenWidth() const { return fPenWidth; }
  TZOLineType LineType() const { return fLineType; }
  void SetLineType(TZOLineType aValue);
  bool Fill() const { return fFill; }
  void SetFill(bool aValue);
  const QString& FontName() const { return fFontName; }
  void SetFontName(const QString& aValue);
  // Millimetres.
  float FontHeight() const;
  void SetFontHeight(float aValue);
  std::int32_t BaseFontHeight() const { return fFontHeight; }
  bool Bold() const { return fBold; }
  void SetBold(bool aValue);
  bool Italic() const { return fItalic; }
  void SetItalic(bool aValue);
  bool Underline() const { return fUnderline; }
  void SetUnderline(bool aValue);
  bool Strikeout() const { return fStrikeout; }
  void SetStrikeout(bool aValue);
  // Gives every drawing default to the items on the layer, in one batch:
  // colour, pen width, back colour of box items, and the font of items with
  // one. Line type, fill and strike-out stay the items' own.
  void SetValues();

  // ------------------------------------------------------------ options and order

  TZOLayerOpts Options() const { return fOptions; }
  // lopImage together with lopMap raises EInvalidOperation; otherwise the
  // document looks for its background layer again.
  void SetOptions(TZOLayerOpts aValue);
  // Stored and copied; items are ordered by layer index, not by this.
  std::uint16_t ZPos() const { return fZPos; }
  void SetZPos(std::uint16_t aValue);

  // ------------------------------------------------------------ background

  // The background picture's file name, without folder, in the document's
  // image folder.
  const QString& FileImg() const { return fFileImg; }
  // Takes the picture file aValue: it is copied into the image folder first
  // unless a file of that name is there already (a failed copy raises
  // EInOutError and leaves the layer as it was); then the embedded bytes are
  // dropped, the name and image type set and the background looked for again.
  void SetFileImg(const QString& aValue);
  void SetBaclImage(const QString& aValue) { SetFileImg(aValue); }
  TZORImgType ImageType() const { return fImageType; }
  void SetImageType(TZORImgType aValue);
  // The picture's bytes are kept in the document.
  bool Embeded() const { return fEmbeded; }
  void SetEmbeded(bool aValue);
  const QByteArray& ImageBytes() const { return fArrayB; }
  void SetImageBytes(const QByteArray& aValue);
  // Sizes the embedded bytes for a loader that fills them.
  void SetFileImgSize(std::uint32_t aSize);
  bool PrintImg() const { return fPrintImg; }
  void SetPrintImg(bool aValue);
  // Margins of the background inside the label, in the document unit (dm,
  // m, ft and yd as millimetres): at least 0; more than the label side gives
  // half the side.
  float ImgMarLeft() const;
  void SetImgMarLeft(float aValue);
  float ImgMarTop() const;
  void SetImgMarTop(float aValue);
  float ImgMarRight() const;
  void SetImgMarRight(float aValue);
  float ImgMarBottom() const;
  void SetImgMarBottom(float aValue);
  // The margins as stored, micrometres of paper.
  std::int32_t BaseImgMarLeft() const { return fImgMarLeft; }
  std::int32_t BaseImgMarTop() const { return fImgMarTop; }
  std::int32_t BaseImgMarRight() const { return fImgMarRight; }
  std::int32_t BaseImgMarBottom() const { return fImgMarBottom; }
  TZORMapProvider MapProvider() const { return fMapProvider; }
  void SetMapProvider(TZORMapProvider aValue);
  std::int16_t MapZoom() const { return fZoom; }
  void SetMapZoom(std::int16_t aValue);
  // The map centre in degrees.
  double MapLatitude() const { return fLatitude; }
  void SetMapLatitude(double aValue);
  double MapLongitude() const { return fLongitude; }
  void SetMapLongitude(double aValue);
  bool ShowMapCenter() const { return fShowMapCenter; }
  void SetShowMapCenter(bool aValue);

  // ------------------------------------------------------------ persistence

  // The image block follows only with lopImage, the map block only with
  // lopMap; each ends with the embedded bytes.
  void WriteData(TZORBinaryWriter& aWriter) const;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& aReader);
  // Appends the layer's object to aArray (the document's "Layers").
  void WriteJson(TJSONValue& aArray) const;
  void ReadJson(const TJSONValue& aJson);

private:
  explicit TKVNLayer(TKVNBaseLabel& aOwner);

  // Stores a changed value and marks the document.
  template <typename T>
  void Store(T& aField, const T& aValue);
  // The same for a value of the background block, which the file keeps only
  // with lopImage or lopMap: without either it marks nothing.
  template <typename T>
  void StoreBack(T& aField, const T& aValue);
  bool KeepsBackground() const;
  // Runs aPush on every item of this layer, in list order, in one batch.
  template <typename F>
  void PushToItems(F aPush);
  void SetImgMargin(float aValue, std::int32_t& aField, TZORMeasureType aSide);
  kvn::TFontRecord Font() const;
  void SetFont(const kvn::TFontRecord& aFont);
  // The blocks shared by the image and the map background.
  void WriteImageBlock(TZORBinaryWriter& aWriter, bool aMap) const;
  void ReadImageBlock(TZORBinaryReader& aReader, bool aMap);
  TJSONValue ImageJson(bool aMap) const;
  void ReadImageJson(const TJSONValue& aJson, bool aMap);

  TKVNBaseLabel* fOwner;
  std::uint64_t fKey = 0;
  QString fName;
  TAlphaColor fColor = 0xFF000000;
  TAlphaColor fBackColor = 0xFFFFFFFF;
  TZOLineType fLineType = TZOLineType::iiSolid;
  TZOLayerOpts fOptions = kDefaultLayerOpts;
  std::uint16_t fZPos = 0;
  std::int32_t fPenWidth = 100;
  bool fBold = false, fItalic = false, fUnderline = false, fStrikeout = false;
  QString fFontName = QStringLiteral("Arial");
  std::int32_t fFontHeight = 10000;
  TAlphaColor fFontColor = 0xFF000000;
  bool fFill = true;
  QString fFileImg;  // file name without folder
  TZORImgType fImageType = TZORImgType::itNone;
  bool fEmbeded = true;
  bool fPrintImg = false;
  std::int32_t fImgMarLeft = 0, fImgMarTop = 0, fImgMarBottom = 0, fImgMarRight = 0;
  std::int16_t fZoom = 0;
  TZORMapProvider fMapProvider = TZORMapProvider::mpOpenStreetMap;
  double fLatitude = 0, fLongitude = 0;
  bool fShowMapCenter = false;
  QByteArray fArrayB;  // the embedded image
};
