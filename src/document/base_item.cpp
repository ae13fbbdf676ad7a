// Construction, identity, properties with their undo commands, point access,
// change reports and the drawing wrappers of the item base.

#include "document/base_item.h"

#include "document/base_label.h"
#include "document/item_allocator.h"
#include "document/item_cast.h"
#include "document/item_services.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/display_lists.h"
#include "foundation/draw_base.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "foundation/text.h"
#include "foundation/units.h"
#include "items/geometry/base_package.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- allocation

void* TKVNBaseItem::operator new(std::size_t aSize) { return kvnalloc::AllocateItem(aSize); }

void TKVNBaseItem::operator delete(void* aItem, std::size_t aSize) noexcept { kvnalloc::FreeItem(aItem, aSize); }

void TKVNBaseItem::DestroyAll(std::vector<std::unique_ptr<TKVNBaseItem>>& aItems) noexcept
{
  for (std::size_t i = 0; i < aItems.size(); ++i) {
    FetchAhead(aItems, i);
    aItems[i].reset();
  }
  aItems.clear();
}

// ---------------------------------------------------------------- construction

namespace {

// The internal id as a default name ends: in decimal, zero-padded to three
// characters. Written backwards from aEnd; returns where it starts.
char* IdText(std::int32_t aInID, char* aEnd)
{
  char* d = aEnd;
  auto v = aInID < 0 ? 0u - static_cast<std::uint32_t>(aInID) : static_cast<std::uint32_t>(aInID);
  do {
    *--d = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (aInID < 0) *--d = '-';
  while (aEnd - d < 3) *--d = '0';
  return d;
}

}  // namespace

qsizetype TKVNBaseItem::KindNameLatin1(TZORItemType aType, std::int32_t aInID, char (&aBuffer)[kKindNameChars])
{
  // Built by hand: QString::arg cost a quarter of a load.
  const QLatin1String kind = ItemTypeLatin1(aType);
  char digits[12];
  const char* id = IdText(aInID, std::end(digits));
  const auto idSize = static_cast<std::size_t>(std::end(digits) - id);
  std::memcpy(aBuffer, kind.data(), static_cast<std::size_t>(kind.size()));
  std::memcpy(aBuffer + kind.size(), id, idSize);
  return kind.size() + static_cast<qsizetype>(idSize);
}

bool TKVNBaseItem::IsKindName(TZORItemType aType, std::int32_t aInID, const char* aText, qsizetype aCount)
{
  if (aInID < 0) {
    char name[kKindNameChars];
    return QLatin1String(aText, aCount) == QLatin1String(name, KindNameLatin1(aType, aInID, name));
  }
  // Every item of a load passes here: the id is read in place rather than
  // written and compared. Zeros pad it to three digits and no further, and
  // an Int32 has at most ten.
  const QLatin1String kind = ItemTypeLatin1(aType);
  const qsizetype digits = aCount - kind.size();
  if (digits < 3 || digits > 10) return false;
  const char* id = aText + kind.size();
  if (digits > 3 && id[0] == '0') return false;
  std::uint64_t value = 0;
  for (qsizetype i = 0; i < digits; ++i) {
    const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(id[i])) - '0';
    if (digit > 9) return false;
    value = value * 10 + digit;
  }
  return value == static_cast<std::uint64_t>(aInID) &&
         std::memcmp(aText, kind.data(), static_cast<std::size_t>(kind.size())) == 0;
}

QString TKVNBaseItem::KindName(TZORItemType aType, std::int32_t aInID)
{
  char name[kKindNameChars];
  return QString::fromLatin1(name, KindNameLatin1(aType, aInID, name));
}

bool TKVNBaseItem::HasID(const QString& aName, Qt::CaseSensitivity aCase) const
{
  if (!fDefaultID) return fID.compare(aName, aCase) == 0;
  char name[kKindNameChars];
  return QLatin1String(name, KindNameLatin1(fItemType, fInID, name)).compare(aName, aCase) == 0;
}

TKVNBaseItem::TKVNBaseItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
    : fItemType(aType), fOwner(&aOwner), fFromPreview(aPreview)
{
  // A record read next gives the item its id: a load's, a paste's (which
  // draws one for the copy), and an item undo or redo brings back, which
  // must come back under the id its commands name even when the document
  // has no new id left to give.
  const TKorvaneStateOptions states = aOwner.States();
  if (!states.Contains(TKorvaneState::lsReading) && !states.Contains(TKorvaneState::lsPaste) &&
      !aOwner.fRecreating)
    fInID = aOwner.NextID();
  // Only the item the reader asked for is named by its record: items its
  // constructor may create in turn are named as usual.
  fDefaultID = !std::exchange(aOwner.fRecordNamesItem, false);
  // The base layer, not the active one: the creator takes the active
  // layer's defaults afterwards.
  fLayer = aOwner.LayersCount() > 0 ? aOwner.GetLayer(1) : nullptr;
  fPoints.assign(static_cast<std::size_t>(std::max<std::int16_t>(0, ItemPointCount(aType))), TZORPto{});
}

TKVNBaseItem::TKVNBaseItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, aType, aPreview)
{
  fLayer = aLayer;
}

TKVNBaseItem::~TKVNBaseItem()
{
  // Whatever found this item by its internal id looks it up again.
  ++fOwner->fItemsGeneration;
}

void TKVNBaseItem::Adopt(std::unique_ptr<TKVNBaseItem> aItem)
{
  TKVNBaseLabel& doc = *aItem->fOwner;
  TKVNBaseItem* item = aItem.get();
  if (item->fFromPreview) {
    doc.fPreview.push_back(std::move(aItem));
    return;
  }
  // What a deletion under way took out leaves the list before it grows.
  if (doc.fDeletes.Open()) doc.fDeletes.Settle();
  // The crossings worker reads a snapshot, never the list itself: adding
  // needs no lock (a load adds thousands).
  doc.fItems.push_back(std::move(aItem));
  doc.fItemIndex.Add(item, item->fInID);
  doc.fProvisionalNames.Joined(*item);
  const std::uint64_t kind = std::uint64_t{1} << Ord(item->fItemType);
  if (doc.fNotingRefs && (kind & TKVNBaseLabel::kReferringKinds) != 0)
    doc.fLoadedRefs.push_back({doc.fItems.size() - 1, item});
  TKVNBaseLabel::TAddedItems& added = doc.fAdded;
  if (const std::type_info* type = &typeid(*item); added.Classes[Ord(item->fItemType)] != type) {
    added.Classes[Ord(item->fItemType)] = type;
    added.Kinds |= kind;
    added.CodeChecks = added.CodeChecks || ItemAs<IZORCodeCheck>(item) != nullptr;
    added.Dies = added.Dies || ItemAs<const TKVNBasePackage>(item) != nullptr;
  }
  ++doc.fItemsGeneration;
  doc.SetModified(true);
  // A preview copy shares its original's internal id, so only items of the
  // document itself enter the undo history. An item recreated from the undo
  // history records its create command once it has read its own id.
  if (!doc.fRecreating) TKVNCreateCmd::AddCommand(*item);
}

void TKVNBaseItem::SetInID(std::int32_t aID)
{
  const std::int32_t old = std::exchange(fInID, aID);
  if (old == aID || fFromPreview) return;
  fOwner->fItemIndex.Rekey(this, old);
  // The default name follows the id.
  if (fDefaultID) NameChanged();
}

void TKVNBaseItem::NameChanged()
{
  if (!fFromPreview) fOwner->fProvisionalNames.Renamed(*this, fOwner->fItemIndex);
}

// ---------------------------------------------------------------- properties

bool TKVNBaseItem::IsVisible() const
{
  return Allows(TZOLayerOp::lopVisible);
}

bool TKVNBaseItem::Allows(TZOLayerOp aOption) const
{
  return fOptions.Contains(aOption) && (fLayer == nullptr || fLayer->Options().Contains(aOption));
}

void TKVNBaseItem::SetID(const QString& aValue)
{
  if (HasID(aValue)) return;
  const QString name = TrimBlanks(aValue).toString();
  if (fOwner->Options().Contains(TKorvaneOption::loUniqueID) && fOwner->IDInUse(name, this))
    throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("RepeatID")));
  fOwner->ItemChanged(0, this);
  fID = name;
  fDefaultID = false;
  NameChanged();
}

void TKVNBaseItem::SetProvisionalID(const QString& aValue)
{
  // Constructors also run while a document is read or pasted, where a
  // duplicate must not abort the load: the uniqueness check is for names
  // the user types. The item is not in the list yet: the name it takes is
  // noted when it joins.
  const QString name = TrimBlanks(aValue).toString();
  if (HasID(name)) return;
  if (!fOwner->fProvisionalNames.InUse(name, this, fOwner->fItems)) {
    fID = name;
    fDefaultID = false;
  }
}

void TKVNBaseItem::SetLayer(TKVNLayer* aValue)
{
  if (aValue == fLayer) return;
  fLayer = aValue;
  fOwner->SortItemsZLayer();
}

void TKVNBaseItem::SetColor(TAlphaColor aValue)
{
  if (aValue == fColor) return;
  TKVNColorCmd::AddCommand(*this, 0);
  fColor = aValue;
  NotifyChange();
}

void TKVNBaseItem::SetPenWidth(float aValue)
{
  const std::int32_t width = num::Round32(static_cast<long double>(aValue) * 1000.0L);
  if (width == fPenWidth) return;
  TKVNBaseValueCmd::AddCommand(*this, 0);
  fPenWidth = width;
}

void TKVNBaseItem::SetAngle(TZORAngle aValue)
{
  if (aValue == fAngle) return;
  TKVNEnumValueCmd::AddCommand(*this, 20);
  fAngle = aValue;
  NotifyChange();
}

// ---------------------------------------------------------------- points

void TKVNBaseItem::SetBaseX(std::int32_t aIndex, std::int64_t baseX)
{
  if (aIndex < 1 || aIndex > NumPoints()) return;
  fPoints[static_cast<std::size_t>(aIndex - 1)].bX = baseX;
}

void TKVNBaseItem::SetBaseY(std::int32_t aIndex, std::int64_t baseY)
{
  if (aIndex < 1 || aIndex > NumPoints()) return;
  fPoints[static_cast<std::size_t>(aIndex - 1)].bY = baseY;
}

float TKVNBaseItem::GetPointX(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > NumPoints()) return 0;
  return GetPoint(aIndex).GetX(Units());
}

float TKVNBaseItem::GetPointY(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > NumPoints()) return 0;
  return GetPoint(aIndex).GetY(Units());
}

float TKVNBaseItem::GetPointMMX(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > NumPoints()) return 0;
  return BaseToMM(GetPoint(aIndex).bX);
}

float TKVNBaseItem::GetPointMMY(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > NumPoints()) return 0;
  return BaseToMM(GetPoint(aIndex).bY);
}

void TKVNBaseItem::SetPointX(std::int32_t aIndex, float aValue)
{
  if (aIndex < 1 || aIndex > NumPoints() || GetPointX(aIndex) == aValue) return;
  TZORPto p;
  p.SetX(aValue, Units());
  ApplyPointBase(aIndex, TZORPosType::ptX, p.bX);
}

void TKVNBaseItem::SetPointY(std::int32_t aIndex, float aValue)
{
  if (aIndex < 1 || aIndex > NumPoints() || GetPointY(aIndex) == aValue) return;
  TZORPto p;
  p.SetY(aValue, Units());
  ApplyPointBase(aIndex, TZORPosType::ptY, p.bY);
}

void TKVNBaseItem::ApplyPointBase(std::int32_t aIndex, TZORPosType aType, std::int64_t aValue)
{
  if (aIndex < 1 || aIndex > NumPoints()) return;
  aValue = std::clamp(aValue, -kMaxCoordinate, kMaxCoordinate);
  TZORPto& p = fPoints[static_cast<std::size_t>(aIndex - 1)];
  std::int64_t& coord = aType == TZORPosType::ptY ? p.bY : p.bX;
  if (coord == aValue) return;
  fOwner->IncludeState(TKorvaneState::lsUpdate);
  TKVNPosCmd::AddCommand(*this, static_cast<std::uint16_t>(aIndex), aType);
  coord = aValue;
  if (fOwner->States().Contains(TKorvaneState::lsReading)) return;
  // The kinds that lay out from their points (codes, tables, poly-texts) do
  // so; the others recompute their bounds.
  PointsChanged();
}

void TKVNBaseItem::AssignPoints(const TZORPtoA& aPoints)
{
  const std::size_t n = std::min(aPoints.size(), fPoints.size());
  std::copy_n(aPoints.begin(), n, fPoints.begin());
  CalcBounds();
}

bool TKVNBaseItem::DeletePoint(std::int32_t aIndex)
{
  if (!VariablePoints() || aIndex < 1 || aIndex > NumPoints()) return false;
  fPoints.erase(fPoints.begin() + (aIndex - 1));
  return true;
}

void TKVNBaseItem::CheckPointCount(std::int64_t aCount)
{
  if (aCount > kMaxPoints)
    throw EZORError(QStringLiteral("An item can hold at most %1 points; %2 cannot be stored.")
                        .arg(kMaxPoints)
                        .arg(aCount));
}

void TKVNBaseItem::ResizePoints(std::int32_t aCount)
{
  CheckPointCount(aCount);
  fPoints.resize(static_cast<std::size_t>(std::max(aCount, 0)));
}

void TKVNBaseItem::InsertPointAt(std::int32_t aIndex, const TZORPto& aPoint)
{
  CheckPointCount(static_cast<std::int64_t>(fPoints.size()) + 1);
  const auto at = static_cast<std::size_t>(std::clamp<std::int32_t>(aIndex, 1, NumPoints() + 1) - 1);
  fPoints.insert(fPoints.begin() + static_cast<std::ptrdiff_t>(at), aPoint);
}

// ---------------------------------------------------------------- change reports

void TKVNBaseItem::NotifyChange()
{
  fOwner->ItemChanged(IsVisible() ? 1 : 0, this);
}

void TKVNBaseItem::NotifyRecalc()
{
  fOwner->ItemChanged(IsVisible() ? 3 : 4, this);
}

void TKVNBaseItem::NotifyOwner(TZONotice aCode)
{
  fOwner->NotifyObservers(aCode);
}

// ---------------------------------------------------------------- wrappers

TKVNBaseItem* TKVNBaseItem::DrawElement(TKVNBaseDraw& drw)
{
  if ((drw.State == TZORDrawState::dsPreview || drw.State == TZORDrawState::dsExport) && GetIsData())
    return DrawPreview(drw);
  drw.BeginItem();
  Draw(drw);
  return this;
}

void TKVNBaseItem::PrintElement(TKVNBaseDraw& drw)
{
  drw.BeginItem();
  Print(drw);
}

TKVNBaseItem* TKVNBaseItem::DrawPreview(TKVNBaseDraw& drw)
{
  TKVNBaseItem* drawn = nullptr;
  for (std::int32_t i = 1; i <= fOwner->PreviewCount(); ++i) {
    TKVNBaseItem* copy = fOwner->GetPreview(i);
    if (copy->fInID == fInID && copy->aRow == drw.aRow && copy->aCol == drw.aCol) {
      drw.BeginItem();
      copy->Draw(drw);
      drawn = copy;
    }
  }
  return drawn;
}

void TKVNBaseItem::PreviewPos(std::int16_t fCol, std::int16_t fRow)
{
  aCol = fCol;
  aRow = fRow;
}

// ---------------------------------------------------------------- lengths

std::int64_t TKVNBaseItem::DrawScale() const
{
  return fOwner->Measure()->DrawScale();
}

TZORUnits TKVNBaseItem::Units() const
{
  return fOwner->Units();
}

std::int64_t TKVNBaseItem::LabelWidth() const
{
  return fOwner->Measure()->GetSize(TZORMeasureType::mtLabelWidth, true);
}

std::int64_t TKVNBaseItem::LabelHeight() const
{
  return fOwner->Measure()->GetSize(TZORMeasureType::mtLabelHeight, true);
}

float TKVNBaseItem::BaseToMM(std::int64_t v) const
{
  return static_cast<float>(static_cast<long double>(v) / (1000.0L * static_cast<long double>(DrawScale())));
}

float TKVNBaseItem::CircleXMM(float aAngle, std::int64_t aRadius, std::int64_t aCenterX) const
{
  const long double v = std::cos(static_cast<long double>(aAngle)) * aRadius + aCenterX;
  return static_cast<float>(v / (1000.0L * static_cast<long double>(DrawScale())));
}

float TKVNBaseItem::CircleYMM(float aAngle, std::int64_t aRadius, std::int64_t aCenterY) const
{
  const long double v = std::sin(static_cast<long double>(aAngle)) * aRadius + aCenterY;
  return static_cast<float>(v / (1000.0L * static_cast<long double>(DrawScale())));
}

void TKVNBaseItem::SvgIdAttribute(bool aWithID, QString& aText) const
{
  if (!aWithID) {
    aText.clear();
    return;
  }
  QString id = ID();
  id.remove(QLatin1Char(' '));
  // The ID comes from documents: escaped so that it cannot close the
  // attribute or add markup.
  aText = QStringLiteral(" id=\"") + XmlEscape(id) + QStringLiteral("\" ");
}
