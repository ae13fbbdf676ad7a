// Property edits from the inspector: one field of one row applied to every
// selected item in one batch (one undo group), answered with the value the
// items now hold. Only the base row group (Kind 1) is handled here.

#include "document/base_label.h"

#include "document/base_item.h"
#include "foundation/act.h"
#include "foundation/codepage.h"
#include "foundation/json_utils.h"
#include "items/barcode/datamatrix_item.h"
#include "items/barcode/pdf417_item.h"
#include "items/barcode/qrcode_item.h"
#include "items/geometry/base_nutri.h"
#include "items/geometry/base_package.h"
#include "items/geometry/base_rank.h"
#include "items/geometry/ellipse.h"
#include "items/geometry/flow.h"
#include "items/text/paragraph.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace {

using P = TZORInsProp;
using B = TZORInsTypeBase;

// The value of the request, read by member; a missing member or one of
// another kind reads as 0, an empty text or false.
struct TRequest {
  const TJSONValue& fValue;
  QString Txt() const { return TJSONUtils::GetString(fValue, "txt"); }
  std::int64_t Int() const { return TJSONUtils::GetInt64(fValue, "int"); }
  float Ext() const { return static_cast<float>(TJSONUtils::GetFloat(fValue, "ext")); }
  std::int64_t I64() const { return TJSONUtils::GetInt64(fValue, "i64"); }
  bool Bol() const { return TJSONUtils::GetBool(fValue, "bol"); }
  TAlphaColor Color() const { return static_cast<TAlphaColor>(static_cast<std::uint64_t>(I64()) & 0xFFFFFFFFu); }
};

// An enumeration ordinal chosen in a list; a value the enumeration does not
// have is no choice at all (a stored ordinal outside the enumeration would
// make the document unreadable).
template <typename E>
std::optional<E> Choice(std::int64_t aValue, E aLast)
{
  if (aValue < 0 || aValue > Ord(aLast)) return std::nullopt;
  return static_cast<E>(aValue);
}

// Single-byte text, as the 1D, PDF417 and DataMatrix encoders read their codes.
QString EightBit(const QString& aText) { return cp1252::Decode(cp1252::Encode(aText)); }

// One "Link" entry: another field of the rows whose value changed with the edit.
TJSONValue Link(int aType, int aPos, float aValue)
{
  TJSONValue l = TJSONValue::object();
  l["Kind"] = 1;
  l["Type"] = aType;
  l["Pos"] = aPos;
  l["Prop"] = static_cast<int>(P::ipFloat);
  l["ext"] = static_cast<double>(aValue);
  return l;
}

// Applies the field to one item and writes what it stored into aResult.
class TBaseEdit {
public:
  TBaseEdit(TKVNBaseLabel& aLabel, P aProp, B aType, int aPos, const TJSONValue& aValue, TJSONValue& aResult)
      : fLabel(aLabel), fProp(aProp), fType(aType), fPos(aPos), fReq{aValue}, fResult(aResult)
  {
  }

  void Apply(TKVNBaseItem& aItem);

private:
  void Txt(const QString& aValue) { fResult["txt"] = aValue.toStdString(); }
  void Int(std::int64_t aValue) { fResult["int"] = aValue; }
  void Ext(float aValue) { fResult["ext"] = static_cast<double>(aValue); }
  void I64Echo() { fResult["i64"] = fReq.I64(); }
  void Bol(bool aValue) { fResult["bol"] = aValue; }
  void AddLink(TJSONValue aLink)
  {
    if (!fResult.contains("Link")) fResult["Link"] = TJSONValue::array();
    fResult["Link"].push_back(std::move(aLink));
  }
  bool Is(P aProp) const { return fProp == aProp; }

  // An alpha byte put into a colour, the colour read and written through
  // the same pair of accessors.
  template <class Get, class Set>
  void Alpha(Get aGet, Set aSet)
  {
    const std::uint32_t a = static_cast<std::uint32_t>(fReq.Int()) & 0xFFu;
    aSet((aGet() & 0x00FFFFFFu) | (a << 24));
    Int(a);
  }
  // An angle chosen from the quarter-turn list.
  void Angle(TKVNBaseItem& aItem)
  {
    auto* angle = dynamic_cast<IZORAngle*>(&aItem);
    if (!angle) return;
    if (const auto v = Choice(fReq.Int(), TZORAngle::ag270)) angle->SetAngle(*v);
    Int(Ord(angle->GetAngle()));
  }

  // The two number fields of a row (positions 1 and 2) of an interface the
  // item may have; the value is read back.
  template <class I>
  void FloatPair(TKVNBaseItem& aItem, void (I::*aSet1)(float), float (I::*aGet1)(), void (I::*aSet2)(float),
                 float (I::*aGet2)())
  {
    auto* i = dynamic_cast<I*>(&aItem);
    if (!i || !Is(P::ipFloat) || (fPos != 1 && fPos != 2)) return;
    (i->*(fPos == 1 ? aSet1 : aSet2))(fReq.Ext());
    Ext((i->*(fPos == 1 ? aGet1 : aGet2))());
  }

  void Font(TKVNBaseItem& aItem);
  void Back(TKVNBaseItem& aItem);
  void Point(TKVNBaseItem& aItem, int aIndex, bool aY);
  void Border(TKVNBaseItem& aItem);
  void AngleRow(TKVNBaseItem& aItem);
  void Data(TKVNBaseItem& aItem);
  void Radio(TKVNBaseItem& aItem);
  void Memo(TKVNBaseItem& aItem);

  TKVNBaseLabel& fLabel;
  P fProp;
  B fType;
  int fPos;
  TRequest fReq;
  TJSONValue& fResult;
};

void TBaseEdit::Apply(TKVNBaseItem& aItem)
{
  switch (fType) {
    case B::iyID:
      aItem.SetID(fReq.Txt());
      Txt(aItem.ID());
      break;
    case B::iyLayer: {
      const std::int64_t idx = fReq.Int();
      // GetLayer answers the base layer for an index beyond the last.
      TKVNLayer* layer = fLabel.GetLayer(idx >= 0 && idx < INT32_MAX ? static_cast<std::int32_t>(idx + 1) : 0);
      if (layer != aItem.Layer()) aItem.SetLayer(layer);
      Int(idx);
      break;
    }
    case B::iyFont: Font(aItem); break;
    case B::iy1D:
      if (Is(P::ipFloat) && (fPos == 1 || fPos == 2)) Point(aItem, 1, fPos == 2);
      break;
    case B::iyBack: Back(aItem); break;
    case B::iyTwoPoint:
      if (!Is(P::ipFloat) || fPos < 1 || fPos > 4) break;
      Point(aItem, fPos <= 2 ? 1 : 2, fPos % 2 == 0);
      if (auto* wh = dynamic_cast<IZORWidthHeight*>(&aItem)) {
        if (fPos % 2 == 1)
          AddLink(Link(Ord(B::iyWidthHeight), 1, wh->GetWidth()));
        else
          AddLink(Link(Ord(B::iyWidthHeight), 2, wh->GetHeight()));
      }
      break;
    case B::iyPoint:
      if (Is(P::ipFloat) && (fPos == 1 || fPos == 2)) Point(aItem, TAct::LinkPos1, fPos == 2);
      break;
    case B::iyBorder: Border(aItem); break;
    case B::iyAngle: AngleRow(aItem); break;
    case B::iyData: Data(aItem); break;
    case B::iyRadio: Radio(aItem); break;
    case B::iyCenter:
      FloatPair(aItem, &IZORCenter::SetCenterX, &IZORCenter::GetCenterX, &IZORCenter::SetCenterY,
                &IZORCenter::GetCenterY);
      break;
    case B::iyMemo: Memo(aItem); break;
    case B::iyPadding:
      FloatPair(aItem, &IZORPadding::SetPaddingX, &IZORPadding::GetPaddingX, &IZORPadding::SetPaddingY,
                &IZORPadding::GetPaddingY);
      break;
    case B::iyAlignHorz:
    case B::iyAlignHorzVert:
      if (auto* a = dynamic_cast<IZORAlign*>(&aItem)) {
        if (fPos == 1) {
          if (const auto v = Choice(fReq.Int(), TZORHorzAlign::haJustify)) a->SetHorzAlign(*v);
          Int(Ord(a->GetHorzAlign()));
        } else if (fPos == 2) {
          if (const auto v = Choice(fReq.Int(), TZORVertAlign::vaBottom)) a->SetVertAlign(*v);
          Int(Ord(a->GetVertAlign()));
        }
      }
      break;
    case B::iySize:
      FloatPair(aItem, &IZORSTerm::SetSizeFrom, &IZORSTerm::GetSizeFrom, &IZORSTerm::SetSizeTo,
                &IZORSTerm::GetSizeTo);
      break;
    case B::iyWidthHeight:
      if (auto* wh = dynamic_cast<IZORWidthHeight*>(&aItem); wh && Is(P::ipFloat)) {
        if (fPos == 1) {
          wh->SetWidth(fReq.Ext());
          Ext(wh->GetWidth());
          AddLink(Link(Ord(B::iyTwoPoint), 3, aItem.GetPointX(2)));
        } else if (fPos == 2) {
          wh->SetHeight(fReq.Ext());
          Ext(wh->GetHeight());
          AddLink(Link(Ord(B::iyTwoPoint), 4, aItem.GetPointY(2)));
        }
      }
      break;
    case B::iyBackBarcode:
      if (Is(P::ipColor) && fPos == 1) {
        aItem.SetColor(fReq.Color());
        I64Echo();
      } else if (auto* b = dynamic_cast<IZORBack*>(&aItem)) {
        if (Is(P::ipColor) && fPos == 2) {
          b->SetBackColor(fReq.Color());
          I64Echo();
        } else if (Is(P::ipBool) && fPos == 3) {
          b->SetFilled(fReq.Bol());
          Bol(b->GetFilled());
        }
      }
      break;
    case B::iy2D:
    case B::iyAspect:
    case B::iyFrame: break;
  }
}

void TBaseEdit::Font(TKVNBaseItem& aItem)
{
  auto* f = dynamic_cast<IZORFont*>(&aItem);
  if (!f) return;
  if (Is(P::ipFloat) && fPos == 1) {
    f->SetFontHeight(fReq.Ext());
    Ext(f->GetFontHeight());
  } else if (Is(P::ipFloat) && (fPos == 2 || fPos == 3)) {
    // The second number of the font row: a text's horizontal scale, the
    // line spacing of the others; both live behind the interline accessors.
    f->SetInterline(fReq.Ext());
    Ext(f->GetInterline());
  } else if (Is(P::ipColor)) {
    f->SetFontColor(fReq.Color());
    I64Echo();
  } else if (Is(P::ipBool) && fPos >= 4 && fPos <= 6) {
    const bool v = fReq.Bol();
    if (fPos == 4) f->SetBold(v);
    if (fPos == 5) f->SetItalic(v);
    if (fPos == 6) f->SetUnderline(v);
    Bol(v);
  } else if (Is(P::ipList) && fPos == 1) {
    f->SetFontName(fReq.Txt());
    Txt(f->GetFontName());
  }
}

void TBaseEdit::Back(TKVNBaseItem& aItem)
{
  auto* b = dynamic_cast<IZORBack*>(&aItem);
  if (Is(P::ipColor) && fPos == 1 && b) {
    b->SetBackColor(fReq.Color());
    I64Echo();
  } else if (Is(P::ipBool) && fPos == 2 && b) {
    b->SetFilled(fReq.Bol());
    Bol(b->GetFilled());
  } else if (Is(P::ipAlpha) && ((fPos == 1 && dynamic_cast<TKVN2DItem*>(&aItem)) || (fPos == 2 && b))) {
    Alpha([b] { return b->GetBackColor(); }, [b](TAlphaColor c) { b->SetBackColor(c); });
  }
}

void TBaseEdit::Point(TKVNBaseItem& aItem, int aIndex, bool aY)
{
  if (aIndex < 1 || aIndex > aItem.NumPoints()) return;
  if (aY) {
    aItem.SetPointY(aIndex, fReq.Ext());
    Ext(aItem.GetPointY(aIndex));
  } else {
    aItem.SetPointX(aIndex, fReq.Ext());
    Ext(aItem.GetPointX(aIndex));
  }
}

void TBaseEdit::Border(TKVNBaseItem& aItem)
{
  if (Is(P::ipFloat) && fPos == 1) {
    aItem.SetPenWidth(fReq.Ext());
    Ext(aItem.GetPenWidth());
  } else if (Is(P::ipFloat) && fPos == 3) {
    if (auto* r = dynamic_cast<IZORRadio*>(&aItem)) {
      r->SetRadio(fReq.Ext());
      fLabel.FillSelPoints();
      Ext(r->GetRadio());
    }
  } else if (Is(P::ipFloat) && fPos == 10) {
    if (auto* rank = dynamic_cast<TKVNBaseRank*>(&aItem)) {
      rank->SetGap(fReq.Ext());
      Ext(rank->Gap());
    }
  } else if (Is(P::ipColor)) {
    aItem.SetColor(fReq.Color());
    I64Echo();
  } else if (Is(P::ipList) && fPos == 1) {
    if (auto* s = dynamic_cast<IZORStyle*>(&aItem)) {
      if (const auto v = Choice(fReq.Int(), TZOLineType::ii411)) s->SetLineType(*v);
      Int(Ord(s->GetLineType()));
    }
  }
}

void TBaseEdit::AngleRow(TKVNBaseItem& aItem)
{
  if (Is(P::ipText) && fPos == 1) {
    if (auto* t = dynamic_cast<IZORSText*>(&aItem)) {
      t->SetText(fReq.Txt());
      Txt(t->GetText());
    }
  } else if (Is(P::ipList) && fPos == 1) {
    Angle(aItem);
  } else if (Is(P::ipList) && fPos == 6) {
    if (auto* n = dynamic_cast<TKVNBaseNutri*>(&aItem)) {
      if (const auto v = Choice(fReq.Int(), TZORNutriType::ntStyle2); v && *v != n->NutriType()) {
        n->SetNutriType(*v);
        fLabel.ItemChanged(1, &aItem);
      }
      Int(Ord(n->NutriType()));
    }
  }
}

void TBaseEdit::Data(TKVNBaseItem& aItem)
{
  if (Is(P::ipList) && fPos == 1) {
    if (auto* d = dynamic_cast<IZORData*>(&aItem)) {
      d->SetData(d->FillType(), fReq.Txt(), d->GetFormat());
      Txt(d->SymFillName());
    }
  } else if (Is(P::ipText) && fPos == 2) {
    if (auto* d = dynamic_cast<IZORData*>(&aItem)) {
      d->SetData(d->FillType(), d->SymFillName(), fReq.Txt());
      Txt(d->GetFormat());
    }
  } else if (Is(P::ipList) && fPos == 2) {
    if (auto* n = dynamic_cast<TKVNBaseNutri*>(&aItem)) {
      n->SetValChar(static_cast<int>(std::clamp<std::int64_t>(fReq.Int(), INT32_MIN, INT32_MAX)));
      Int(n->ValChar());
    }
  } else if (Is(P::ipList) && fPos == 10) {
    Angle(aItem);
  } else if (Is(P::ipMemo) && fPos == 14) {
    if (auto* pk = dynamic_cast<TKVNBasePackage*>(&aItem)) {
      pk->SetData(fReq.Txt());
      Txt(pk->Data());
    }
  }
}

void TBaseEdit::Radio(TKVNBaseItem& aItem)
{
  if (Is(P::ipFloat) && fPos == 1) {
    if (auto* r = dynamic_cast<IZORRadio*>(&aItem)) {
      r->SetRadio(fReq.Ext());
      Ext(r->GetRadio());
    }
  } else if (Is(P::ipFloat) && (fPos == 2 || fPos == 3)) {
    if (auto* e = dynamic_cast<TKVNBaseEllipse*>(&aItem)) {
      if (fPos == 2) {
        e->SetRadioX(fReq.Ext());
        Ext(e->RadioX());
      } else {
        e->SetRadioY(fReq.Ext());
        Ext(e->RadioY());
      }
    }
  } else if (Is(P::ipList) && fPos == 10) {
    Angle(aItem);
  }
}

void TBaseEdit::Memo(TKVNBaseItem& aItem)
{
  switch (fPos) {
    case 1:
      if (auto* para = dynamic_cast<TKVNBasePara*>(&aItem)) {
        para->SetText(fReq.Txt());
        Txt(para->GetText());
      }
      break;
    case 2:
      if (auto* flow = dynamic_cast<TKVNBaseFlow*>(&aItem)) {
        flow->SetText(fReq.Txt());
        Txt(flow->Text());
      }
      break;
    case 3:
    case 4:
    case 5: {
      TKVNBaseCode* code = nullptr;
      if (fPos == 3) code = dynamic_cast<TKVNBasePDF417*>(&aItem);
      if (fPos == 4) code = dynamic_cast<TKVNBaseDataMatrix*>(&aItem);
      if (fPos == 5) code = dynamic_cast<TKVNBaseQRCode*>(&aItem);
      if (!code) break;
      code->SetCode(fPos == 5 ? fReq.Txt() : EightBit(fReq.Txt()));
      Txt(code->Code());
      break;
    }
    default: break;
  }
}

}  // namespace

std::unique_ptr<TJSONValue> TKVNBaseLabel::UpdateProp(TZORInsProp aProp, std::int32_t aKind, std::int32_t aType,
                                                      std::int32_t aPos, const TJSONValue& aValue)
{
  if (!Editable()) return nullptr;
  auto result = std::make_unique<TJSONValue>(TJSONValue::object());
  const std::uint8_t type = static_cast<std::uint8_t>(aType & 0xFF);
  // The batch is closed and the views told on every path: a setter that
  // raises (an identifier already in use) leaves the items handled before it
  // changed, and those changes are one undo group like any other.
  BeginUpdate(true);
  try {
    // A setter may change the selection (a layer change re-sorts the
    // items): walk the selection as it stood.
    const std::vector<TKVNBaseItem*> items = fSelection;
    if (aKind == 1 && type <= Ord(B::iyBackBarcode)) {
      TBaseEdit edit(*this, aProp, static_cast<B>(type), aPos, aValue, *result);
      for (TKVNBaseItem* item : items) edit.Apply(*item);
    }
  } catch (...) {
    EndUpdate();
    NotifyObservers(TZONotice::noItemsEdited);
    CheckIntersetions();
    throw;
  }
  EndUpdate();
  NotifyObservers(TZONotice::noItemsEdited);
  CheckIntersetions();
  return result;
}
