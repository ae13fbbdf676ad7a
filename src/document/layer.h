#pragma once
// A named layer of a document: drawing defaults for the items created on it,
// the option set every item's own options are combined with, and an optional
// background (an image or a composed map picture).

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TKVNBaseLabel;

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
  const QString& Name() const { return fName; }
  // An empty name raises the error text "EmptyText".
  void SetName(const QString& aValue);
  TAlphaColor Color() const { return fColor; }
  TAlphaColor BackColor() const { return fBackColor; }
  TAlphaColor FontColor() const { return fFontColor; }
  TZOLayerOpts Options() const { return fOptions; }
  // lopImage together with lopMap is refused; otherwise the document looks
  // for its background layer again.
  void SetOptions(TZOLayerOpts aValue);
  std::int32_t BasePenWidth() const { return fPenWidth; }
  TZOLineType LineType() const { return fLineType; }
  bool Fill() const { return fFill; }
  const QString& FontName() const { return fFontName; }
  std::int32_t BaseFontHeight() const { return fFontHeight; }
  const QString& FileImg() const { return fFileImg; }

private:
  explicit TKVNLayer(TKVNBaseLabel& aOwner);

  TKVNBaseLabel* fOwner;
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
