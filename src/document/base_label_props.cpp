// Property edits from the inspector: one field of one row applied to every
// selected item in one batch (one undo group), answered with the value the
// items now hold. The base row group (Kind 1) holds the fields every kind
// shares through the item base and the feature interfaces; the specific row
// group (Kind 2) holds each kind's own settings. A field only some kinds have
// is applied by the item itself (ApplyKindProp).

#include "document/base_label.h"

#include "document/base_item.h"
#include "document/item_record_cmd.h"
#include "document/prop_edit.h"
#include "document/undo.h"
#include "foundation/act.h"
#include "foundation/json_utils.h"
#include "items/geometry/base_link.h"

#include <QScopedValueRollback>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using P = TZORInsProp;
using B = TZORInsTypeBase;
using I = TZORInsType;

// X or Y of point aIndex (1-based), read back.
void EditPoint(TKVNPropEdit& aEdit, TKVNBaseItem& aItem, int aIndex, bool aY)
{
  if (aIndex < 1 || aIndex > aItem.NumPoints()) return;
  if (aY)
    aEdit.NumberField(
        aItem, [aIndex](TKVNBaseItem& i, float v) { i.SetPointY(aIndex, v); },
        [aIndex](TKVNBaseItem& i) { return i.GetPointY(aIndex); });
  else
    aEdit.NumberField(
        aItem, [aIndex](TKVNBaseItem& i, float v) { i.SetPointX(aIndex, v); },
        [aIndex](TKVNBaseItem& i) { return i.GetPointX(aIndex); });
}

// An angle chosen from the quarter-turn list.
void EditAngle(TKVNPropEdit& aEdit, TKVNBaseItem& aItem)
{
  if (auto* angle = dynamic_cast<IZORAngle*>(&aItem))
    aEdit.ListField(TZORAngle::ag270, *angle, &IZORAngle::SetAngle, &IZORAngle::GetAngle);
}

// The shown text of arrow lines and levels.
void EditShownText(TKVNPropEdit& aEdit, TKVNBaseItem& aItem)
{
  if (auto* t = dynamic_cast<IZORSText*>(&aItem)) aEdit.TextField(*t, &IZORSText::SetText, &IZORSText::GetText);
}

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
      : fLabel(aLabel), fEdit(aLabel, aProp, aType, aPos, aValue, aResult), fProp(aProp), fType(aType), fPos(aPos)
  {
  }

  void Apply(TKVNBaseItem& aItem);

private:
  void Txt(const QString& aValue) { fEdit.Txt(aValue); }
  void Int(std::int64_t aValue) { fEdit.Int(aValue); }
  void Ext(float aValue) { fEdit.Ext(aValue); }
  void I64Echo() { fEdit.I64Echo(); }
  void Bol(bool aValue) { fEdit.Bol(aValue); }
  void AddLink(TJSONValue aLink) { fEdit.AddLink(std::move(aLink)); }
  bool Is(P aProp) const { return fProp == aProp; }
  // A field only some kinds have: the item applies it, if it has it.
  void Kind(TKVNBaseItem& aItem) { aItem.ApplyKindProp(fEdit); }

  template <class Get, class Set>
  void Alpha(Get aGet, Set aSet)
  {
    fEdit.AlphaField(aGet, aSet);
  }
  void Angle(TKVNBaseItem& aItem) { EditAngle(fEdit, aItem); }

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

  // The requested value by member, as the edit reads it.
  struct TRequest {
    const TKVNPropEdit& fEdit;
    QString Txt() const { return fEdit.ReqTxt(); }
    std::int64_t Int() const { return fEdit.ReqInt(); }
    float Ext() const { return fEdit.ReqExt(); }
    bool Bol() const { return fEdit.ReqBol(); }
    TAlphaColor Color() const { return fEdit.ReqColor(); }
  };

  TKVNBaseLabel& fLabel;
  TKVNPropEdit fEdit;
  P fProp;
  B fType;
  int fPos;
  TRequest fReq{fEdit};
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
      if (layer != aItem.Layer()) {
        // Items painted by layer are sorted again, which moves this one in
        // the paint order the file keeps: its old place is part of the step.
        // Recorded after the change, the place is put back after the record.
        const std::int32_t from = fLabel.ItemIndex(&aItem);
        aItem.SetLayer(layer);
        if (from >= 0 && fLabel.ItemIndex(&aItem) != from) TKVNPaintOrderCmd::AddCommand(aItem, from);
      }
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
    case B::iyMemo: Kind(aItem); break;
    case B::iyPadding:
      FloatPair(aItem, &IZORPadding::SetPaddingX, &IZORPadding::GetPaddingX, &IZORPadding::SetPaddingY,
                &IZORPadding::GetPaddingY);
      break;
    case B::iyAlignHorz:
    case B::iyAlignHorzVert:
      if (auto* a = dynamic_cast<IZORAlign*>(&aItem)) {
        if (fPos == 1) {
          fEdit.ListField(TZORHorzAlign::haJustify, *a, &IZORAlign::SetHorzAlign, &IZORAlign::GetHorzAlign);
        } else if (fPos == 2) {
          fEdit.ListField(TZORVertAlign::vaBottom, *a, &IZORAlign::SetVertAlign, &IZORAlign::GetVertAlign);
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
  EditPoint(fEdit, aItem, aIndex, aY);
}

void TBaseEdit::Border(TKVNBaseItem& aItem)
{
  if (Is(P::ipFloat) && fPos == 1) {
    aItem.SetPenWidth(fReq.Ext());
    Ext(aItem.GetPenWidth());
  } else if (Is(P::ipFloat) && fPos == 3) {
    if (auto* r = dynamic_cast<IZORRadio*>(&aItem)) {
      r->SetRadio(fReq.Ext());
      Ext(r->GetRadio());
    }
  } else if (Is(P::ipFloat) && fPos == 10) {
    Kind(aItem);
  } else if (Is(P::ipColor)) {
    aItem.SetColor(fReq.Color());
    I64Echo();
  } else if (Is(P::ipList) && fPos == 1) {
    if (auto* s = dynamic_cast<IZORStyle*>(&aItem)) {
      fEdit.ListField(TZOLineType::ii411, *s, &IZORStyle::SetLineType, &IZORStyle::GetLineType);
    }
  }
}

void TBaseEdit::AngleRow(TKVNBaseItem& aItem)
{
  if (Is(P::ipText) && fPos == 1) {
    EditShownText(fEdit, aItem);
  } else if (Is(P::ipList) && fPos == 1) {
    Angle(aItem);
  } else if (Is(P::ipList) && fPos == 6) {
    Kind(aItem);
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
    Kind(aItem);
  } else if (Is(P::ipList) && fPos == 10) {
    Angle(aItem);
  } else if (Is(P::ipMemo) && fPos == 14) {
    Kind(aItem);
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
    Kind(aItem);
  } else if (Is(P::ipList) && fPos == 10) {
    Angle(aItem);
  }
}

// A field of the specific rows on one item: the fields an interface or
// every item carries are applied here, the rest by the item's kind.
void ApplySpecificProp(TKVNPropEdit& aEdit, TKVNBaseItem& aItem)
{
  const int pos = aEdit.Pos();
  if ((aEdit.IsRow(I::iyBarcode) || aEdit.IsRow(I::iyPolyText)) && aEdit.Is(P::ipList, 8)) {
    EditAngle(aEdit, aItem);
  } else if ((aEdit.IsRow(I::iyRank) || aEdit.IsRow(I::iyLevel)) && aEdit.Is(P::ipFloat) && (pos == 1 || pos == 2)) {
    EditPoint(aEdit, aItem, 1, pos == 2);
  } else if ((aEdit.IsRow(I::iyLevel) || aEdit.IsRow(I::iyArrowLine)) && aEdit.Is(P::ipText, 1)) {
    EditShownText(aEdit, aItem);
  } else if (aEdit.IsRow(I::iyLink) && (pos == 3 || pos == 4)) {
    // The terminators of open items (arcs, arrow lines, polylines, curves).
    auto* t = dynamic_cast<IZORSTerm*>(&aItem);
    if (!t) return;
    if (aEdit.Is(P::ipColor))
      aEdit.ColourField(*t, pos == 3 ? &IZORSTerm::SetFromColor : &IZORSTerm::SetToColor);
    else if (aEdit.Is(P::ipList))
      aEdit.ListField(TZORTermType::ttCross, *t, pos == 3 ? &IZORSTerm::SetFromType : &IZORSTerm::SetToType,
                      pos == 3 ? &IZORSTerm::GetFromType : &IZORSTerm::GetToType);
  } else {
    aItem.ApplyKindProp(aEdit);
  }
}

}  // namespace

// Every item the edit changes keeps its own whole record from before the
// change (and what the record leaves to be worked out again) as its undo
// step, which gives it back whatever state it is in and whatever its
// setters would record; an item left as it was keeps nothing. The records
// are written into buffers kept from item to item, and copied out only for
// the items that changed.
struct TKVNBaseLabel::TPropSteps {
  TKVNItemRecord fRecord;
  std::vector<std::int32_t> fChanged;  // internal ids of the items changed
};

bool TKVNBaseLabel::ChangeForProp(TKVNBaseItem& aItem, const std::function<void()>& aChange, TPropSteps& aSteps)
{
  aSteps.fRecord.Take(aItem);
  {
    // The setters' commands of the item's own values would only repeat what
    // its record gives back: they are not recorded.
    const QScopedValueRollback<std::int32_t> kept(fRecordKept, aItem.InID());
    try {
      aChange();
    } catch (...) {
      aSteps.fRecord.PutBack(aItem);
      throw;
    }
  }
  if (aSteps.fRecord.Holds(aItem)) return false;
  // Laid out at once, as an undo or a redo lays out the item it puts back,
  // so that the edit leaves it as its redo gives it back (a flow box's text
  // lines in the box it was given, the connectors routed to it then).
  aItem.Recalc(2);
  aItem.CalcBounds();
  TKVNRecordsCmd::Add(aItem, aSteps.fRecord);
  aSteps.fChanged.push_back(aItem.InID());
  return true;
}

void TKVNBaseLabel::RouteLinksOfChanged(TPropSteps& aSteps)
{
  if (aSteps.fChanged.empty()) return;
  // Found through the item index: an edit of many items costs nothing more
  // for a few connectors, or none.
  std::vector<TKVNBaseLink*> links;
  for (TKVNBaseItem* item : fItemIndex.Connectors())
    if (auto* link = dynamic_cast<TKVNBaseLink*>(item)) links.push_back(link);
  if (links.empty()) return;
  // The changed items connectors end on, the smaller list looked up in:
  // a few connectors beside thousands of items changed, or the other way.
  std::unordered_set<std::int32_t> ends;
  if (links.size() * 2 < aSteps.fChanged.size()) {
    std::unordered_set<std::int32_t> linked;
    for (const TKVNBaseLink* link : links) linked.insert({link->FromID(), link->ToID()});
    for (const std::int32_t id : aSteps.fChanged)
      if (linked.contains(id)) ends.insert(id);
  } else {
    ends.insert(aSteps.fChanged.begin(), aSteps.fChanged.end());
  }
  if (ends.empty()) return;
  // The routes read their ends as the batch leaves them laid out.
  RecalcQueued();
  for (TKVNBaseLink* link : links) {
    if (!ends.contains(link->FromID()) && !ends.contains(link->ToID())) continue;
    // Kept whether or not the route moves, beside the ends it follows: the
    // replay routes it again once they are all back.
    aSteps.fRecord.Take(*link);
    link->Recalc(2);
    TKVNRecordsCmd::Add(*link, aSteps.fRecord);
  }
}

std::unique_ptr<TJSONValue> TKVNBaseLabel::UpdateProp(TZORInsProp aProp, std::int32_t aKind, std::int32_t aType,
                                                      std::int32_t aPos, const TJSONValue& aValue)
{
  if (!Editable()) return nullptr;
  auto result = std::make_unique<TJSONValue>(TJSONValue::object());
  const std::uint8_t type = static_cast<std::uint8_t>(aType & 0xFF);
  // The batch is closed and the views told on every path: a setter that
  // raises (an identifier already in use, a die notation that does not
  // parse) leaves its item as it was, and the items handled before it
  // changed, those changes one undo group like any other.
  TKVNUpdateScope batch(*this);
  // Whether any item changed, and the document as the edit found it: an
  // edit that changed no item (refused, or a value the items already hold)
  // is no step and no change. What its setters recorded on the way would
  // only give back what the items hold, and an undo of it would seem to do
  // nothing; nor does it take away what Redo would give back, which waits
  // aside while the setters record.
  bool changed = false;
  const bool wasModified = fModified;
  const bool wasStateModified = fStates.Contains(TKorvaneState::lsModified);
  const std::size_t undoBefore = fUndo.size();
  TKVNCmdStack redo = std::exchange(fRedo, {});
  // The records the edit keeps, and the connectors of the items it changed
  // routed again, once, however it ends.
  TPropSteps steps;
  bool routed = false;
  const auto routeLinks = [&] {
    if (!std::exchange(routed, true)) RouteLinksOfChanged(steps);
  };
  const auto keepUnchanged = [&] {
    if (!changed) {
      fUndo.resize(undoBefore);
      fRedo = std::move(redo);
      fModified = wasModified;
      if (!wasStateModified) fStates.Exclude(TKorvaneState::lsModified);
    }
    if ((fUndo.size() != undoBefore || !redo.empty() || !fRedo.empty()) && fOnUndoRedoEvent)
      fOnUndoRedoEvent(this, IsUndoEmpty(), IsRedoEmpty());
  };
  try {
    // A setter may change the selection (a layer change re-sorts the
    // items): walk the selection as it stood.
    const std::vector<TKVNBaseItem*> items = fSelection;
    // Many fields of both row groups have no undo command of their own, and
    // some setters neither mark the document nor report a change: a changed
    // item marks the document, and its undo step gives back its record
    // (ChangeForProp). A setter that raises leaves the item as it was.
    if (aKind == 1 && type <= Ord(B::iyBackBarcode)) {
      TBaseEdit edit(*this, aProp, static_cast<B>(type), aPos, aValue, *result);
      for (TKVNBaseItem* item : items) {
        // Marking is all a change of the shared rows reports: once is enough.
        if (ChangeForProp(*item, [&] { edit.Apply(*item); }, steps) && !changed) {
          changed = true;
          ItemChanged(0, item);
        }
      }
    } else if (aKind == 2 && type <= Ord(I::iyPackage)) {
      TKVNPropEdit edit(*this, aProp, static_cast<I>(type), aPos, aValue, *result);
      for (TKVNBaseItem* item : items) {
        // A changed item is laid out again when the batch closes.
        if (ChangeForProp(*item, [&] { ApplySpecificProp(edit, *item); }, steps)) {
          changed = true;
          ItemChanged(3, item);
        }
      }
    }
    routeLinks();
  } catch (...) {
    routeLinks();
    keepUnchanged();
    batch.Close();
    NotifyObservers(TZONotice::noItemsEdited);
    CheckIntersetions();
    throw;
  }
  keepUnchanged();
  batch.Close();
  NotifyObservers(TZONotice::noItemsEdited);
  CheckIntersetions();
  return result;
}
