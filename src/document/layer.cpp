#include "document/layer.h"

#include "document/base_label.h"
#include "foundation/errors.h"
#include "foundation/msg.h"

#include <memory>

TKVNLayer::TKVNLayer(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

TKVNLayer* TKVNLayer::Create(TKVNBaseLabel& aOwner)
{
  return Create(aOwner, TKVNMsg::GetPropValue(QStringLiteral("Default")), 0xFF000000, 0xFFFFFFFF);
}

TKVNLayer* TKVNLayer::Create(TKVNBaseLabel& aOwner, const QString& aName, TAlphaColor aColor, TAlphaColor bColor)
{
  std::unique_ptr<TKVNLayer> layer(new TKVNLayer(aOwner));
  layer->fName = aName;
  layer->ResetValues();
  layer->fColor = aColor;
  layer->fBackColor = bColor;
  TKVNLayer* raw = layer.get();
  aOwner.fLayers.push_back(std::move(layer));
  return raw;
}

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

void TKVNLayer::SetName(const QString& aValue)
{
  if (aValue.isEmpty()) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("EmptyText")));
  fName = aValue;
}

void TKVNLayer::SetOptions(TZOLayerOpts aValue)
{
  if (aValue.Contains(TZOLayerOp::lopImage) && aValue.Contains(TZOLayerOp::lopMap))
    throw EInvalidOperation(QStringLiteral("You cannot select lopImage and lopMap simultaneously"));
  fOptions = aValue;
  fOwner->FindBackImageLayer();
}
