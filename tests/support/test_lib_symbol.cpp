#include "support/test_lib_symbol.h"

#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/units.h"

#include <algorithm>

TTestSymLine::TTestSymLine(TKVNBaseLibSymbol& aOwner, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                           std::int32_t y2)
    : TKVNBaseSym(aOwner, TZORSymEle::syLine), fX1(x1), fY1(y1), fX2(x2), fY2(y2)
{
}

float TTestSymLine::GetPointX(std::int32_t aIndex)
{
  return BaseToUnits(Owner().Units(), aIndex == 1 ? fX1 : aIndex == 2 ? fX2 : 0);
}

float TTestSymLine::GetPointY(std::int32_t aIndex)
{
  return BaseToUnits(Owner().Units(), aIndex == 1 ? fY1 : aIndex == 2 ? fY2 : 0);
}

void TTestSymLine::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Line";
  jo["X1"] = fX1;
  jo["Y1"] = fY1;
  jo["X2"] = fX2;
  jo["Y2"] = fY2;
}

void TTestSymLine::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteInt32(fX1);
  bW.WriteInt32(fY1);
  bW.WriteInt32(fX2);
  bW.WriteInt32(fY2);
}

TTestLibSymbol::TTestLibSymbol(const QString& aGuid, const QString& aName)
{
  fGuid = aGuid;
  fName = aName;
}

TTestSymLine* TTestLibSymbol::AddLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
  return TKVNBaseSym::Create<TTestSymLine>(*this, x1, y1, x2, y2);
}

void TTestLibSymbol::CalcBounds()
{
  ++fBoundsCalcs;
  fBounds = {};
  bool first = true;
  for (std::int32_t i = 1; i <= ItemsCount(); ++i) {
    const auto* line = static_cast<const TTestSymLine*>(GetItem(i));
    for (auto [x, y] : {std::pair{line->fX1, line->fY1}, std::pair{line->fX2, line->fY2}}) {
      if (first) fBounds = TZORRect::Create(x, y, x, y);
      fBounds.Left = std::min<std::int64_t>(fBounds.Left, x);
      fBounds.Top = std::min<std::int64_t>(fBounds.Top, y);
      fBounds.Right = std::max<std::int64_t>(fBounds.Right, x);
      fBounds.Bottom = std::max<std::int64_t>(fBounds.Bottom, y);
      first = false;
    }
  }
}

void TTestLibSymbol::CalcOrigin()
{
  fTx = static_cast<std::int32_t>(std::min<std::int64_t>(0, fBounds.Left));
  fTy = static_cast<std::int32_t>(std::min<std::int64_t>(0, fBounds.Top));
}

QString TTestLibSymbol::JsonDef()
{
  return QString::fromUtf8(TJSONUtils::Dump(WriteJson()));
}

std::unique_ptr<TKVNBaseLibSymbol> TTestLibSymbol::Clone()
{
  auto copy = std::make_unique<TTestLibSymbol>();
  QString msg;
  copy->ParseJson(WriteJson(), msg);
  return copy;
}

TJSONValue TTestLibSymbol::WriteJson()
{
  TJSONValue jo = TJSONValue::object();
  jo["Guid"] = fGuid.toStdString();
  jo["Name"] = fName.toStdString();
  jo["Category"] = fCategory.toStdString();
  jo["Note"] = fNote.toStdString();
  jo["Active"] = fActive;
  jo["Units"] = Ord(fUnits);
  jo["NotDrawScale"] = fNotDrawScale;
  jo["InsertX"] = fInsertX;
  jo["InsertY"] = fInsertY;
  TJSONValue links = TJSONValue::array();
  for (const TZOLk& link : fLinks) links.push_back({{"X", link.bX}, {"Y", link.bY}});
  jo["Links"] = links;
  TJSONValue def = TJSONValue::array();
  for (std::int32_t i = 1; i <= ItemsCount(); ++i) {
    TJSONValue element = TJSONValue::object();
    GetItem(i)->WriteJson(element);
    def.push_back(element);
  }
  jo["Def"] = def;
  return jo;
}

bool TTestLibSymbol::ParseJson(const TJSONValue& aJson, QString& aMsg)
{
  Clear();
  fGuid = TJSONUtils::GetString(aJson, "Guid");
  fName = TJSONUtils::GetString(aJson, "Name");
  fCategory = TJSONUtils::GetString(aJson, "Category");
  fNote = TJSONUtils::GetString(aJson, "Note");
  fActive = TJSONUtils::GetBool(aJson, "Active");
  fUnits = static_cast<TZORUnits>(std::clamp(TJSONUtils::GetInt(aJson, "Units"), 0, Ord(TZORUnits::unYd)));
  fNotDrawScale = TJSONUtils::GetBool(aJson, "NotDrawScale");
  fInsertX = TJSONUtils::GetInt(aJson, "InsertX");
  fInsertY = TJSONUtils::GetInt(aJson, "InsertY");
  for (const TJSONValue& link : TJSONUtils::GetArray(aJson, "Links"))
    AddBaseLink(TJSONUtils::GetInt(link, "X"), TJSONUtils::GetInt(link, "Y"));
  for (const TJSONValue& e : TJSONUtils::GetArray(aJson, "Def")) {
    if (TJSONUtils::GetString(e, "Type") != QLatin1String("Line")) {
      aMsg = QStringLiteral("Type property not defined");
      return false;
    }
    AddLine(TJSONUtils::GetInt(e, "X1"), TJSONUtils::GetInt(e, "Y1"), TJSONUtils::GetInt(e, "X2"),
            TJSONUtils::GetInt(e, "Y2"));
  }
  CalcBounds();
  return true;
}

void TTestLibSymbol::WriteData(TZORBinaryWriter& bW)
{
  TKVNBaseLibSymbol::WriteData(bW);
  bW.WriteInt32(ItemsCount());
  for (std::int32_t i = 1; i <= ItemsCount(); ++i) GetItem(i)->WriteData(bW);
}

void TTestLibSymbol::ReadData(TZORBinaryReader& bR)
{
  Clear();
  TKVNBaseLibSymbol::ReadData(bR);
  constexpr std::int64_t kElementBytes = 20;
  const std::int32_t count = bR.ReadCount(kElementBytes);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t kind = bR.ReadInt32();
    if (kind != Ord(TZORSymEle::syLine)) bR.Fail(QStringLiteral("unknown symbol element %1").arg(kind));
    const std::int32_t x1 = bR.ReadInt32(), y1 = bR.ReadInt32(), x2 = bR.ReadInt32(), y2 = bR.ReadInt32();
    AddLine(x1, y1, x2, y2);
  }
}
