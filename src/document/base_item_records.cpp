// The common part of every item's records: the JSON object, the binary record
// (after its type code) and the inspector rows of the base groups. Each kind
// appends its own fields after these.

#include "document/base_item.h"

#include "document/base_label.h"
#include "document/layer.h"
#include "document/measure.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <cmath>

using enum TZORItemType;

namespace {

// A value rounded to three decimals, as the JSON records keep lengths.
double Round3(float aValue)
{
  return static_cast<double>(num::Round(static_cast<long double>(aValue) * 1000.0L)) / 1000.0;
}

// The JSON form keeps three decimals of the document unit, so a point saved at
// the very edge of the drawing range can come back one rounding step beyond
// it: such a point is put back on the edge.
std::int64_t EdgeOfRange(std::int64_t aValue, TZORUnits aUnits)
{
  const std::int64_t slack = UnitFactor(aUnits) / 1000 + 1;
  if (aValue > kMaxCoordinate && aValue <= kMaxCoordinate + slack) return kMaxCoordinate;
  if (aValue < -kMaxCoordinate && aValue >= -kMaxCoordinate - slack) return -kMaxCoordinate;
  return aValue;
}

struct TOptionKey {
  const char* Key;
  TZOLayerOp Option;
};
constexpr TOptionKey kOptionKeys[] = {{"Visible", TZOLayerOp::lopVisible},
                                      {"Print", TZOLayerOp::lopPrint},
                                      {"Selectable", TZOLayerOp::lopSelectable},
                                      {"Export", TZOLayerOp::lopExport}};

// Each point takes two Int64 in a record.
constexpr std::int64_t kPointBytes = 16;

}  // namespace

// ---------------------------------------------------------------- JSON

// An item id in a JSON record (its own, or one a connector refers to).
// Absent or null it reads as 0, as every missing number does; any other
// value must be a whole number: read as some other id (1.5 as 1, "7" as 0),
// it would be taken for another item's.
std::int64_t TKVNBaseItem::JsonItemID(const TJSONValue& aJson, const char* aKey, TZORItemType aType)
{
  const TJSONValue* value = TJSONUtils::Find(aJson, aKey);
  if (value == nullptr || value->is_null()) return 0;
  if (value->is_number_integer()) return TJSONUtils::AsInt64(*value);
  if (value->is_number_float()) {
    const double d = value->get<double>();
    if (std::trunc(d) == d) return TJSONUtils::AsInt64(*value);
  }
  QString name = TJSONUtils::GetString(aJson, "ID");
  if (name.isEmpty()) name = ItemTypeName(aType);
  const QString what = qstrcmp(aKey, "InID") == 0 ? QStringLiteral("the internal id")
                                                   : QStringLiteral("the item id %1").arg(QLatin1String(aKey));
  // The value as written, cut short: a record can hold anything there.
  throw EZORReadError(QStringLiteral("Item %1: %2 %3 is not a whole number")
                          .arg(name, what, QString::fromStdString(value->dump()).left(40)));
}

TJSONValue TKVNBaseItem::WriteJson()
{
  TJSONValue j = TJSONValue::object();
  j["Type"] = Ord(fItemType);
  j["TypeName"] = ItemTypeName(fItemType).toStdString();
  j["InID"] = fInID;
  j["ID"] = ID().toStdString();
  j["Layer"] = fOwner->LayerIdx(fLayer);
  if (fItemType != itSymbol) {
    j["Angle"] = Ord(fAngle);
    j["Color"] = TJSONUtils::SetAlphaColor(fColor);
    j["PenWidth"] = Round3(GetPenWidth());
  }
  TJSONValue& options = j["Options"] = TJSONValue::object();
  for (const TOptionKey& o : kOptionKeys) options[o.Key] = fOptions.Contains(o.Option);
  CheckPointCount(static_cast<std::int64_t>(fPoints.size()));  // the readers take no more
  TJSONValue& points = j["Points"] = TJSONValue::array();
  for (std::int32_t k = 1; k <= NumPoints(); ++k)
    points.push_back(TJSONValue{{"X", num::RoundTo(BaseToUnitsExact(Units(), GetPoint(k).bX), 3)},
                                {"Y", num::RoundTo(BaseToUnitsExact(Units(), GetPoint(k).bY), 3)}});
  return j;
}

QByteArray TKVNBaseItem::ExactState() const
{
  QByteArray state;
  {
    TZORBinaryWriter bW(&state);
    WriteExactState(bW);
  }
  return state;
}

void TKVNBaseItem::RestoreExactState(const QByteArray& aState)
{
  if (aState.isEmpty()) return;
  TZORBinaryReader bR(aState);
  ReadExactState(bR);
}

void TKVNBaseItem::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  const std::int64_t inID = JsonItemID(aJson, "InID", fItemType);
  TKVNBaseLabel::CheckReadID(inID);
  SetInID(static_cast<std::int32_t>(inID));
  // The name as stored: uniqueness is checked for names the user types.
  fID = TJSONUtils::GetString(aJson, "ID");
  fDefaultID = false;
  NameChanged();
  if (fOwner->fMaxID < fInID) fOwner->fMaxID = fInID;

  const std::int32_t layer = TJSONUtils::GetInt(aJson, "Layer");
  fLayer = fOwner->GetLayer(layer >= 0 && layer < fOwner->LayersCount() ? layer + 1 : 1);

  if (fItemType != itSymbol) {
    const std::int32_t angle = TJSONUtils::GetInt(aJson, "Angle");
    if (angle < 0 || angle > Ord(TZORAngle::ag270))
      throw EZORReadError(QStringLiteral("Item %1: angle %2 is out of range").arg(fID).arg(angle));
    fAngle = static_cast<TZORAngle>(angle);
    fColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "Color"));
    SetPenWidth(static_cast<float>(TJSONUtils::GetFloat(aJson, "PenWidth")));
  }

  const TJSONValue& options = TJSONUtils::GetObject(aJson, "Options");
  fOptions = {};
  for (const TOptionKey& o : kOptionKeys)
    if (TJSONUtils::GetBool(options, o.Key)) fOptions.Include(o.Option);

  const TJSONValue& points = TJSONUtils::GetArray(aJson, "Points");
  // More points than a record can hold came from elsewhere: refused whole
  // rather than cut short.
  if (points.size() > static_cast<std::size_t>(kMaxPoints))
    throw EZORReadError(QStringLiteral("Item %1: %2 points, more than the %3 an item can hold")
                            .arg(fID)
                            .arg(points.size())
                            .arg(kMaxPoints));
  const auto count = static_cast<std::int32_t>(points.size());
  if (VariablePoints()) fPoints.assign(static_cast<std::size_t>(count), TZORPto{});
  for (std::int32_t k = 1; k <= count; ++k) {
    const TJSONValue& p = points[static_cast<std::size_t>(k - 1)];
    // Read without a float in between, so that far points come back exact.
    const std::int64_t x = EdgeOfRange(UnitsToBaseExact(Units(), TJSONUtils::GetFloat(p, "X")), Units());
    const std::int64_t y = EdgeOfRange(UnitsToBaseExact(Units(), TJSONUtils::GetFloat(p, "Y")), Units());
    if (!IsValidCoordinate(x) || !IsValidCoordinate(y))
      throw EZORReadError(QStringLiteral("Item %1: point %2 lies outside the drawing range").arg(fID).arg(k));
    SetBase(k, x, y);
  }
}

// ---------------------------------------------------------------- binary

void TKVNBaseItem::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(fInID);
  if (fDefaultID) {
    // The name of a new item, written without building it as a text.
    char name[kKindNameChars];
    bW.WriteString(QLatin1StringView(name, KindNameLatin1(fItemType, fInID, name)));
  } else {
    bW.WriteString(fID);
  }
  // The count is 16 bits: a larger one would wrap and the record could not
  // be read back.
  CheckPointCount(static_cast<std::int64_t>(fPoints.size()));
  // Layer, colour, pen width, angle, options (16 bits widened), count.
  bW.WriteIntegers(static_cast<std::int16_t>(fOwner->LayerIdx(fLayer)), fColor, fPenWidth,
                   static_cast<std::int32_t>(Ord(fAngle)),
                   static_cast<std::int32_t>(static_cast<std::int16_t>(fOptions.ToBits())),
                   static_cast<std::int16_t>(fPoints.size()));
  for (const TZORPto& p : fPoints) bW.WriteIntegers(p.bX, p.bY);
}

void TKVNBaseItem::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  const std::int32_t inID = bR.ReadInt32();
  if (aReadType == TZORReadType::rdPaste) {
    bR.ReadString();
    // A pasted copy is a new item: new id, and the name of a new item.
    SetInID(fOwner->NextID());
    fID = QString();
    fDefaultID = true;
    NameChanged();
    // Pasted connectors find the copies of their end items by it.
    fOwner->fPastedIDs.emplace_back(inID, fInID);
  } else {
    TKVNBaseLabel::CheckReadID(inID);
    SetInID(inID);
    // Most items still carry the name they had when new: that one is kept
    // as the default name rather than as a string of its own.
    fDefaultID = bR.ReadStringUnless(
        [this](const char* aText, qsizetype aCount) { return IsKindName(fItemType, fInID, aText, aCount); }, fID);
    if (fDefaultID) fID = QString();
    NameChanged();
    if (fOwner->fMaxID < fInID) fOwner->fMaxID = fInID;
  }

  const std::int16_t layer = bR.ReadInt16();
  fLayer = fOwner->GetLayer(layer >= 0 && layer < fOwner->LayersCount() ? layer + 1 : 1);

  fColor = bR.ReadUInt32();
  fPenWidth = bR.ReadInt32();
  const std::int32_t angle = bR.ReadInt32();
  if (angle < 0 || angle > Ord(TZORAngle::ag270)) bR.Fail(QStringLiteral("item angle %1 out of range").arg(angle));
  fAngle = static_cast<TZORAngle>(angle);
  fOptions = TZOLayerOpts::FromBits(static_cast<std::uint16_t>(bR.ReadInt32()));

  const std::int16_t n = bR.ReadInt16();
  if (n < 0) bR.Fail(QStringLiteral("negative point count %1").arg(n));
  if (n * kPointBytes > bR.Remaining())
    bR.Fail(QStringLiteral("%1 points do not fit in the %2 bytes that remain").arg(n).arg(bR.Remaining()));
  if (VariablePoints()) fPoints.assign(static_cast<std::size_t>(n), TZORPto{});
  // A fixed-count kind keeps its own number of points: surplus points of the
  // record are read and dropped so that the stream stays aligned.
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int64_t x = bR.ReadInt64();
    const std::int64_t y = bR.ReadInt64();
    if (!IsValidCoordinate(x) || !IsValidCoordinate(y))
      bR.Fail(QStringLiteral("item point %1 lies outside the drawing range").arg(k));
    SetBase(k, x, y);
  }
}

// ---------------------------------------------------------------- inspector rows

void TKVNBaseItem::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  const auto wanted = [&](TZORInsTypeBase aGroup) {
    return aPropsBase.Contains(aGroup) && TJSONUtils::NotPropExists(jA, 1, Ord(aGroup));
  };
  const TZORUnits units = Units();
  const std::int64_t scale = DrawScale();
  const auto point = [&](std::int32_t k, const char* aTitleX, const char* aTitleY, TZORInsTypeBase aGroup) {
    TJSONUtils::AddPropPoint(jA, GetPointX(k), GetPointY(k), 2 * k - 1, 2 * k, scale, 0, 0, LabelWidth(),
                             LabelHeight(), TKVNMsg::GetPropValue(QLatin1String(aTitleX)),
                             TKVNMsg::GetPropValue(QLatin1String(aTitleY)), aGroup, units, true);
  };

  if (aPropsBase.Contains(iyID) && fOwner->SelectionCount() == 1) TJSONUtils::AddPropID(jA, ID());
  if (wanted(iyLayer)) TJSONUtils::AddPropLayer(jA, fOwner->LayerIdx(fLayer));
  if (wanted(iy1D)) point(1, "X1", "Y1", iy1D);
  if (wanted(iyTwoPoint)) {
    point(1, "X1", "Y1", iyTwoPoint);
    point(2, "X2", "Y2", iyTwoPoint);
  }
  if (wanted(iyBorder)) TJSONUtils::AddPropBorder(jA, GetPenWidth(), fColor);
}

void TKVNBaseItem::PointInspector(const TZORInpectorBaseTypes& aPropsBase, TJSONValue& jA)
{
  if (!aPropsBase.Contains(TZORInsTypeBase::iyPoint)) return;
  const std::int32_t k = TAct::LinkPos1;
  TJSONUtils::AddPropPoint(jA, GetPointX(k), GetPointY(k), 1, 2, DrawScale(), 0, 0, LabelWidth(), LabelHeight(),
                           QStringLiteral("X"), QStringLiteral("Y"), TZORInsTypeBase::iyPoint, Units(), false);
}
