#include "support/test_document.h"

#include "support/test_bound_items.h"

#include "foundation/binary_stream.h"
#include "foundation/codepage.h"

#include <QIODevice>

#include <algorithm>

using enum TZORItemType;

TFakeItem::TFakeItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
    : TTestKind<TKVNBaseItem>(aOwner, aType, aPreview)
{
}

void TFakeItem::Recalc(std::uint8_t aMode)
{
  fRecalcs.push_back(aMode);
}

void TFakeItem::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(ItemType()));
  TKVNBaseItem::WriteData(bW);
  if (ItemType() == itLine) bW.WriteInt32(Ord(TZOLineType::iiSolid));
}

TFakeBox::TFakeBox(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview) : TTestKind<TKVN2DItem>(aOwner, aType, aPreview) {}

void TFakeBox::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(ItemType()));
  TKVN2DItem::WriteData(bW);
  if (ItemType() != itRectangle) return;
  bW.WriteInt32(Ord(TZOLineType::iiSolid));
  bW.WriteInt32(0);  // square corners
}

TKVNBaseItem* CreateTestItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
{
  switch (aType) {
    case itPoint: return TKVNBaseItem::Create<TTestPoint>(aOwner, aPreview);
    case itLine: return TKVNBaseItem::Create<TTestLine>(aOwner, aPreview);
    case itRectangle: return TKVNBaseItem::Create<TTestRectangle>(aOwner, aPreview);
    case itBarcode: return TKVNBaseItem::Create<TTestBarcode>(aOwner, aPreview);
    case itPDF417: return TKVNBaseItem::Create<TTestPDF417>(aOwner, aPreview);
    case itDataMatrix: return TKVNBaseItem::Create<TTestDataMatrix>(aOwner, aPreview);
    case itQRCode: return TKVNBaseItem::Create<TTestQRCode>(aOwner, aPreview);
    case itEllipse:
    case itCircle:
    case itImage:
    case itPara:
    case itFlow:
    case itTable:
    case itRank:
    case itNutriScore:
    case itRichText: return TKVNBaseItem::Create<TFakeBox>(aOwner, aType, aPreview);
    default: return TKVNBaseItem::Create<TFakeItem>(aOwner, aType, aPreview);
  }
}

QByteArray ItemsImage(TKVNBaseLabel& aDoc)
{
  QByteArray image;
  TZORBinaryWriter bW(&image);
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) aDoc.GetItem(i)->Write(bW);
  return image;
}

TKVNBaseItem* TTestDocument::CreateItemOfType(TZORItemType aType)
{
  if (TKVNBaseItem* bound = CreateBoundTestItem(*this, aType)) return bound;
  return CreateTestItem(*this, aType);
}

void TTestDocument::CreateElementFromStream(QIODevice& aStream)
{
  ++fStreamReads;
  aStream.seek(0);
  TZORBinaryReader bR(&aStream);
  const std::int32_t version = bR.ReadInt32();
  BeginUpdate(true);
  const std::int32_t type = bR.ReadInt32();
  if (type < Ord(itPoint) || type > Ord(itRichText)) bR.Fail(QStringLiteral("unknown item type %1").arg(type));
  CreateTestItem(*this, static_cast<TZORItemType>(type))->ReadData(version, bR, TZORReadType::rdNormal);
  EndUpdate();
}

TFakeItem* TTestDocument::AddFakeAt(TZORItemType aType, const std::vector<std::int64_t>& aXY)
{
  TFakeItem* item = AddFake(aType);
  if (aType == itPolyLine || aType == itPolygon || aType == itBezier) item->SetPointCount(aXY.size() / 2);
  for (std::size_t k = 0; k + 1 < aXY.size(); k += 2)
    item->SetBase(static_cast<std::int32_t>(k / 2 + 1), aXY[k], aXY[k + 1]);
  item->CalcBounds();
  return item;
}

TFakeBox* TTestDocument::AddBox(TZORItemType aType, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                std::int64_t y2)
{
  auto* box = TKVNBaseItem::Create<TFakeBox>(*this, aType);
  box->SetBase(1, x1, y1);
  box->SetBase(2, x2, y2);
  box->CalcBounds();
  return box;
}

TTestPoint* TTestDocument::AddTestPoint(std::int64_t x, std::int64_t y)
{
  auto* point = TKVNBaseItem::Create<TTestPoint>(*this, false);
  point->SetBase(1, x, y);
  point->CalcBounds();
  return point;
}

TFakeItem* TTestDocument::AddFake(TZORItemType aType)
{
  return TKVNBaseItem::Create<TFakeItem>(*this, aType);
}

TKVNBaseItem* TTestDocument::AddBaseText(std::int64_t, std::int64_t) { return AddFake(itText); }
TKVNBaseItem* TTestDocument::AddBaseParagraph(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itPara);
}
TKVNBaseItem* TTestDocument::AddBaseRichText(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itRichText);
}
TKVNBaseItem* TTestDocument::AddBasePoint(std::int64_t, std::int64_t) { return AddFake(itPoint); }
TKVNBaseItem* TTestDocument::AddBaseLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  auto* line = TKVNBaseItem::Create<TTestLine>(*this, false);
  line->SetBase(1, x1, y1);
  line->SetBase(2, x2, y2);
  line->CalcBounds();
  return line;
}
TKVNBaseItem* TTestDocument::AddBaseArrowLine(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itArrowLine);
}
TKVNBaseItem* TTestDocument::AddBasePolyLine(const std::vector<std::int64_t>&) { return AddFake(itPolyLine); }
TKVNBaseItem* TTestDocument::AddBaseBezier(const std::vector<std::int64_t>&) { return AddFake(itBezier); }
TKVNBaseItem* TTestDocument::AddBaseArc(std::int64_t, std::int64_t, std::int64_t, float, float)
{
  return AddFake(itArc);
}
TKVNBaseItem* TTestDocument::AddBaseArc(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                        std::int64_t)
{
  return AddFake(itArc);
}
TKVNBaseItem* TTestDocument::AddBaseRectangle(std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                              std::int64_t Height)
{
  auto* box = TKVNBaseItem::Create<TTestRectangle>(*this, false);
  box->SetBase(1, x1, y1);
  box->SetBase(2, x1 + Width, y1 + Height);
  box->CalcBounds();
  return box;
}
TKVNBaseItem* TTestDocument::AddBasePackage(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itPackage);
}
TKVNBaseItem* TTestDocument::AddBasePolygon(const std::vector<std::int64_t>&) { return AddFake(itPolygon); }
TKVNBaseItem* TTestDocument::AddBaseCircle(std::int64_t, std::int64_t, std::int64_t) { return AddFake(itCircle); }
TKVNBaseItem* TTestDocument::AddBaseCircle2P(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itCircle);
}
TKVNBaseItem* TTestDocument::AddBaseCircle3P(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                             std::int64_t)
{
  return AddFake(itCircle);
}
TKVNBaseItem* TTestDocument::AddBaseSector(std::int64_t, std::int64_t, std::int64_t, float, float)
{
  return AddFake(itSector);
}
TKVNBaseItem* TTestDocument::AddBaseSector2P(std::int64_t, std::int64_t, std::int64_t, std::int64_t, float, float)
{
  return AddFake(itSector);
}
TKVNBaseItem* TTestDocument::AddBaseSector3P(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                             std::int64_t, float, float)
{
  return AddFake(itSector);
}
TKVNBaseItem* TTestDocument::AddBaseLevel(std::int64_t, std::int64_t, std::int64_t) { return AddFake(itLevel); }
TKVNBaseItem* TTestDocument::AddBaseEllipse(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itEllipse);
}
namespace {

// A code item placed at (x1, y1) with its code, laid out as created.
template <class T>
T* PlaceCode(TTestDocument& aDoc, std::int64_t x1, std::int64_t y1, const QString& aCode)
{
  auto* item = TKVNBaseItem::Create<T>(aDoc, false);
  item->SetBase(1, x1, y1);
  item->SetCode(aCode);
  item->Recalc(2);
  return item;
}

}  // namespace

TKVNBaseItem* TTestDocument::AddBaseBarcode(std::int64_t x1, std::int64_t y1, const QByteArray& aCode,
                                            TZORBarType aType)
{
  auto* item = TKVNBaseItem::Create<TTestBarcode>(*this, false);
  item->SetBase(1, x1, y1);
  item->SetCodeType(aType);
  item->SetBarCode(aCode);
  item->Recalc(2);
  return item;
}
TKVNBaseItem* TTestDocument::AddBasePDF417(std::int64_t x1, std::int64_t y1, const QByteArray& aCode)
{
  return PlaceCode<TTestPDF417>(*this, x1, y1, cp1252::Decode(aCode));
}
TKVNBaseItem* TTestDocument::AddBaseDataMatrix(std::int64_t x1, std::int64_t y1, const QByteArray& aCode)
{
  return PlaceCode<TTestDataMatrix>(*this, x1, y1, cp1252::Decode(aCode));
}
TKVNBaseItem* TTestDocument::AddBaseQRCode(std::int64_t x1, std::int64_t y1, const QString& aCode)
{
  return PlaceCode<TTestQRCode>(*this, x1, y1, aCode);
}
TKVNBaseItem* TTestDocument::AddBaseImage(std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool,
                                          const QString&)
{
  return AddFake(itImage);
}
TKVNBaseItem* TTestDocument::AddBaseFlow(std::int64_t, std::int64_t, std::int64_t, std::int64_t, TZORFlowType)
{
  return AddFake(itFlow);
}
TKVNBaseItem* TTestDocument::AddBaseLink(std::int32_t, std::int32_t, std::int16_t, std::int16_t, TZOLinkType)
{
  return AddFake(itLink);
}
TKVNBaseItem* TTestDocument::AddBasePolyLink(std::int32_t, std::int32_t, std::int16_t, std::int16_t, TZOLinkType,
                                             const std::vector<std::int64_t>&)
{
  return AddFake(itLink);
}
TKVNBaseItem* TTestDocument::AddBaseTable(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itTable);
}
TKVNBaseItem* TTestDocument::AddBasePolyText(std::int64_t, std::int64_t) { return AddFake(itPolyText); }
TKVNBaseItem* TTestDocument::AddBaseRank(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itRank);
}
TKVNBaseItem* TTestDocument::AddBaseNutriScore(std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itNutriScore);
}
TKVNBaseItem* TTestDocument::AddBaseSymbol(std::int64_t, std::int64_t) { return AddFake(itSymbol); }
TKVNBaseItem* TTestDocument::AddBaseDim(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                        std::int64_t)
{
  return AddFake(itDim);
}
TKVNBaseItem* TTestDocument::AddBaseDimAngle(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                             std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
  return AddFake(itDim);
}
TKVNBaseItem* TTestDocument::AddBaseDimRadial1(std::int64_t, std::int64_t, std::int64_t, float)
{
  return AddFake(itDim);
}
TKVNBaseItem* TTestDocument::AddBaseDimRadial2(std::int64_t, std::int64_t, std::int64_t, float)
{
  return AddFake(itDim);
}
TKVNBaseItem* TTestDocument::AddBaseDimDiameter1(std::int64_t, std::int64_t, std::int64_t, float)
{
  return AddFake(itDim);
}
TKVNBaseItem* TTestDocument::AddBaseDimDiameter2(std::int64_t, std::int64_t, std::int64_t, float)
{
  return AddFake(itDim);
}

std::vector<std::uint8_t> TRecordingObserver::Codes() const
{
  std::vector<std::uint8_t> codes;
  for (const TNotice& n : fNotices) codes.push_back(n.Code);
  return codes;
}

int TRecordingObserver::Count(std::uint8_t aCode) const
{
  return static_cast<int>(
      std::count_if(fNotices.begin(), fNotices.end(), [aCode](const TNotice& n) { return n.Code == aCode; }));
}
