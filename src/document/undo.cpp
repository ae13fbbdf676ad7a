#include "document/undo.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/base_lib_symbol.h"
#include "document/item_record_cmd.h"
#include "document/layer.h"
#include "document/symbol_list.h"
#include "foundation/binary_stream.h"
#include "foundation/interfaces.h"
#include "items/geometry/base_link.h"

#include <QBuffer>

#include <unordered_set>

namespace {

// The version every stream of this system carries.
constexpr std::int32_t kStreamVersion = 3200;

// The internal id of a command that names no item: item ids are never
// negative.
constexpr std::int32_t kNoItem = -1;

template <class I>
I* As(TKVNBaseItem& aItem)
{
  return dynamic_cast<I*>(&aItem);
}

// ---------------------------------------------------------------- the index tables

TAlphaColor GetColorValue(TKVNBaseItem& aItem, std::uint16_t aIndex)
{
  switch (aIndex) {
    case 0: return aItem.GetColor();
    case 1:
      if (auto* box = As<TKVN2DItem>(aItem)) return box->BackColor();
      return 0;
    case 2:
      if (auto* back = As<IZORBack>(aItem)) return back->GetBackColor();
      return 0;
    case 3:
      if (auto* font = As<IZORFont>(aItem)) return font->GetFontColor();
      return 0;
    case 6:
    case 7:
      if (auto* term = As<IZORSTerm>(aItem)) return aIndex == 6 ? term->GetFromColor() : term->GetToColor();
      return 0;
    case 8:
    case 9:
      if (auto* link = As<TKVNBaseLink>(aItem)) return aIndex == 8 ? link->FromColor() : link->ToColor();
      return 0;
    default: return aItem.GetKindColor(aIndex);
  }
}

void SetColorValue(TKVNBaseItem& aItem, std::uint16_t aIndex, TAlphaColor aValue)
{
  switch (aIndex) {
    case 0: aItem.SetColor(aValue); return;
    case 1:
      if (auto* box = As<TKVN2DItem>(aItem)) box->SetBackColor(aValue);
      return;
    case 2:
      if (auto* back = As<IZORBack>(aItem)) back->SetBackColor(aValue);
      return;
    case 3:
      if (auto* font = As<IZORFont>(aItem)) font->SetFontColor(aValue);
      return;
    case 6:
    case 7:
      if (auto* term = As<IZORSTerm>(aItem)) aIndex == 6 ? term->SetFromColor(aValue) : term->SetToColor(aValue);
      return;
    case 8:
    case 9:
      if (auto* link = As<TKVNBaseLink>(aItem)) aIndex == 8 ? link->SetFromColor(aValue) : link->SetToColor(aValue);
      return;
    default: aItem.SetKindColor(aIndex, aValue); return;
  }
}

std::int32_t GetBaseValue(TKVNBaseItem& aItem, std::uint16_t aIndex)
{
  switch (aIndex) {
    case 0: return aItem.BasePenWidth();
    case 2:
      if (auto* radio = As<IZORRadio>(aItem)) return radio->GetBaseRadio();
      return 0;
    case 3:
    case 4:
      if (auto* term = As<IZORSTerm>(aItem)) return aIndex == 3 ? term->BaseSizeFrom() : term->BaseSizeTo();
      return 0;
    default: return 0;
  }
}

bool GetBoolValue(TKVNBaseItem& aItem, std::uint16_t aIndex)
{
  switch (aIndex) {
    case 1:
      if (auto* back = As<IZORBack>(aItem)) return back->GetFilled();
      return false;
    case 2:
    case 3:
    case 4:
      if (auto* font = As<IZORFont>(aItem))
        return aIndex == 2 ? font->GetBold() : aIndex == 3 ? font->GetItalic() : font->GetUnderline();
      return false;
    default: return aItem.GetKindBool(aIndex);
  }
}

void SetBoolValue(TKVNBaseItem& aItem, std::uint16_t aIndex, bool aValue)
{
  switch (aIndex) {
    case 1:
      if (auto* back = As<IZORBack>(aItem)) back->SetFilled(aValue);
      return;
    case 2:
    case 3:
    case 4:
      if (auto* font = As<IZORFont>(aItem)) {
        if (aIndex == 2)
          font->SetBold(aValue);
        else if (aIndex == 3)
          font->SetItalic(aValue);
        else
          font->SetUnderline(aValue);
      }
      return;
    default: aItem.SetKindBool(aIndex, aValue); return;
  }
}

std::int32_t GetEnumValue(TKVNBaseItem& aItem, std::uint16_t aIndex)
{
  switch (aIndex) {
    case 0:
      if (auto* style = As<IZORStyle>(aItem)) return Ord(style->GetLineType());
      return 0;
    case 1:
    case 2:
      if (auto* term = As<IZORSTerm>(aItem)) return Ord(aIndex == 1 ? term->GetFromType() : term->GetToType());
      return 0;
    case 3:
    case 4:
      if (auto* link = As<TKVNBaseLink>(aItem)) return Ord(aIndex == 3 ? link->FromType() : link->ToType());
      return 0;
    case 20: return Ord(aItem.Angle());
    default: return aItem.GetKindEnum(aIndex);
  }
}

void SetEnumValue(TKVNBaseItem& aItem, std::uint16_t aIndex, std::int32_t aValue)
{
  switch (aIndex) {
    case 0:
      if (auto* style = As<IZORStyle>(aItem)) style->SetLineType(static_cast<TZOLineType>(aValue));
      return;
    case 1:
    case 2:
      if (auto* term = As<IZORSTerm>(aItem)) {
        const auto type = static_cast<TZORTermType>(aValue);
        aIndex == 1 ? term->SetFromType(type) : term->SetToType(type);
      }
      return;
    case 3:
    case 4:
      if (auto* link = As<TKVNBaseLink>(aItem)) {
        const auto type = static_cast<TZORTermType>(aValue);
        aIndex == 3 ? link->SetFromType(type) : link->SetToType(type);
      }
      return;
    case 20: aItem.SetAngle(static_cast<TZORAngle>(aValue)); return;
    default: aItem.SetKindEnum(aIndex, aValue); return;
  }
}

QString GetTextValue(TKVNBaseItem& aItem, std::uint16_t aIndex)
{
  if (aIndex == 1) {
    if (auto* font = As<IZORFont>(aItem)) return font->GetFontName();
    return {};
  }
  return aItem.GetKindText(aIndex);
}

void SetTextValue(TKVNBaseItem& aItem, std::uint16_t aIndex, const QString& aValue)
{
  if (aIndex == 1) {
    if (auto* font = As<IZORFont>(aItem)) font->SetFontName(aValue);
    return;
  }
  aItem.SetKindText(aIndex, aValue);
}

float GetFloatValue(TKVNBaseItem& aItem, std::uint16_t aIndex)
{
  if (aIndex <= 2) {
    if (auto* bar = As<IZORBar1D2D>(aItem))
      return aIndex == 0 ? bar->GetBarWidth() : aIndex == 1 ? bar->GetBarHeight() : bar->GetBarWidthFactor();
  } else if (aIndex <= 4) {
    if (auto* center = As<IZORCenter>(aItem)) return aIndex == 3 ? center->GetCenterX() : center->GetCenterY();
  }
  return 0;
}

void SetFloatValue(TKVNBaseItem& aItem, std::uint16_t aIndex, float aValue)
{
  if (aIndex <= 2) {
    if (auto* bar = As<IZORBar1D2D>(aItem)) {
      if (aIndex == 0)
        bar->SetBarWidth(aValue);
      else if (aIndex == 1)
        bar->SetBarHeight(aValue);
      else
        bar->SetBarWidthFactor(aValue);
    }
  } else if (aIndex <= 4) {
    if (auto* center = As<IZORCenter>(aItem)) aIndex == 3 ? center->SetCenterX(aValue) : center->SetCenterY(aValue);
  }
}

}  // namespace

std::uint64_t ItemLayerKey(const TKVNBaseItem& aItem)
{
  return aItem.Layer() != nullptr ? aItem.Layer()->Key() : 0;
}

// ---------------------------------------------------------------- TKVNCmd

TKVNCmd::TKVNCmd(std::int32_t aKind, TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : fKind(aKind),
      fIndex(aIndex),
      fUndRedID(aReceiver.ZOLab().UndoGroupID()),
      fID(aReceiver.InID()),
      fLabel(&aReceiver.ZOLab())
{
}

TKVNCmd::TKVNCmd(std::int32_t aKind, TKVNBaseLabel& aLabel)
    : fKind(aKind), fIndex(0), fUndRedID(aLabel.UndoGroupID()), fID(kNoItem), fLabel(&aLabel)
{
}

TKVNBaseItem* TKVNCmd::Receiver() const
{
  return fID == kNoItem ? nullptr : fLabel->SearchItem(fID, false);
}

void TKVNCmd::Undo()
{
  const TReplayScope replay(*fLabel, true, false);
  Execute();
}

void TKVNCmd::Redo()
{
  const TReplayScope replay(*fLabel, false, true);
  Execute();
}

TKVNCmd::TReplayScope::TReplayScope(TKVNBaseLabel& aLabel, bool aUndoing, bool aRedoing) : fLabel(aLabel)
{
  fLabel.fUndoing = aUndoing;
  fLabel.fRedoing = aRedoing;
}

TKVNCmd::TReplayScope::~TReplayScope()
{
  fLabel.fUndoing = false;
  fLabel.fRedoing = false;
}

const TKVNCmd* TKVNCmd::TopInUse(const TKVNBaseLabel& aLabel)
{
  const TKVNCmdStack& stack = aLabel.fUndoing ? aLabel.fRedo : aLabel.fUndo;
  return stack.empty() ? nullptr : stack.back().get();
}

bool TKVNCmd::Recording(TKVNBaseLabel& aLabel)
{
  if (!aLabel.Options().Contains(TKorvaneOption::loUndoRedo)) return false;
  // A new edit starts a new future: the undone commands could otherwise be
  // redone over a document they no longer fit.
  if (!aLabel.fUndoing && !aLabel.fRedoing && !aLabel.fRedo.empty()) {
    aLabel.fRedo.clear();
    if (aLabel.fOnUndoRedoEvent) aLabel.fOnUndoRedoEvent(&aLabel, aLabel.IsUndoEmpty(), true);
  }
  return true;
}

bool TKVNCmd::Recording(TKVNBaseItem& aReceiver)
{
  TKVNBaseLabel& doc = aReceiver.ZOLab();
  return doc.fRecordKept != aReceiver.InID() && Recording(doc);
}

bool TKVNCmd::SameOnTop(std::int32_t aKind, const TKVNBaseItem& aReceiver, std::uint16_t aIndex)
{
  const TKVNCmd* top = TopInUse(aReceiver.ZOLab());
  return top != nullptr && top->fID == aReceiver.InID() && top->fKind == aKind && top->fIndex == aIndex &&
         JoinsTop(*top);
}

bool TKVNCmd::GroupHolds(std::int32_t aKind, const TKVNBaseItem& aReceiver)
{
  const TKVNBaseLabel& doc = aReceiver.ZOLab();
  const bool replaying = doc.fUndoing || doc.fRedoing;
  if (!replaying && doc.fIncUnReID) return false;
  const std::int32_t group = replaying ? doc.fUnReRef : doc.fUnReID;
  const TKVNCmdStack& stack = doc.fUndoing ? doc.fRedo : doc.fUndo;
  for (auto it = stack.rbegin(); it != stack.rend() && (*it)->fUndRedID == group; ++it)
    if ((*it)->fKind == aKind && (*it)->fID == aReceiver.InID()) return true;
  return false;
}

bool TKVNCmd::JoinsTop(const TKVNCmd& aTop)
{
  // A command may stand in for a new one only inside the group being
  // recorded: taken over from an earlier group it would leave the new group
  // incomplete, and one undo would then give a state that never existed. A
  // single edit outside any batch is a whole group of one command, so it
  // may still join the command on top (a drag, or a property changed again).
  const TKVNBaseLabel& doc = *aTop.fLabel;
  if (!doc.fUndoing && !doc.fRedoing && doc.fIncUnReID) return true;
  return InGroupInUse(aTop);
}

bool TKVNCmd::InGroupInUse(const TKVNCmd& aTop)
{
  const TKVNBaseLabel& doc = *aTop.fLabel;
  const bool replaying = doc.fUndoing || doc.fRedoing;
  if (!replaying && doc.fIncUnReID) return false;
  return aTop.fUndRedID == (replaying ? doc.fUnReRef : doc.fUnReID);
}

void TKVNCmd::Push(std::unique_ptr<TKVNCmd> aCmd)
{
  TKVNBaseLabel& doc = *aCmd->fLabel;
  (doc.fUndoing ? doc.fRedo : doc.fUndo).push_back(std::move(aCmd));
  if (doc.fOnUndoRedoEvent) doc.fOnUndoRedoEvent(&doc, doc.IsUndoEmpty(), doc.IsRedoEmpty());
}

// ---------------------------------------------------------------- colour

TKVNColorCmd::TKVNColorCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : TKVNCmd(1, aReceiver, aIndex), fColor(GetColorValue(aReceiver, aIndex))
{
}

void TKVNColorCmd::AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
{
  TKVNBaseLabel& doc = aReceiver.ZOLab();
  doc.IncludeState(TKorvaneState::lsUpdate);
  if (!Recording(aReceiver) || SameOnTop(1, aReceiver, aIndex)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNColorCmd(aReceiver, aIndex)));
}

void TKVNColorCmd::Execute()
{
  if (TKVNBaseItem* item = Receiver()) SetColorValue(*item, fIndex, fColor);
}

// ---------------------------------------------------------------- create and delete

void TKVNCreateCmd::AddCommand(TKVNBaseItem& aReceiver)
{
  if (!Recording(aReceiver.ZOLab())) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNCreateCmd(aReceiver)));
}

void TKVNCreateCmd::Undo()
{
  TKVNBaseLabel& doc = Label();
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return;
  const TReplayScope replay(doc, true, false);
  doc.DeleteItem(item, true);
}

void TKVNCreateCmd::Redo()
{
  TKVNBaseLabel& doc = Label();
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return;
  // Marked as a replay so that the delete command it records does not empty
  // the redo stack being replayed.
  const TReplayScope replay(doc, false, true);
  doc.DeleteItem(item, true);
}

TKVNDeleteCmd::TKVNDeleteCmd(TKVNBaseItem& aReceiver, std::int32_t aPosition)
    : TKVNCmd(3, aReceiver, 0), fPosition(aPosition), fLayerKey(ItemLayerKey(aReceiver))
{
  TZORBinaryWriter bW(&fStream);
  bW.WriteInt32(kStreamVersion);
  aReceiver.Write(bW);
  fExact = aReceiver.ExactState();
}

void TKVNDeleteCmd::AddCommand(TKVNBaseItem& aReceiver, std::int32_t aPosition)
{
  if (!Recording(aReceiver.ZOLab())) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNDeleteCmd(aReceiver, aPosition)));
}

// The item comes back with its internal id, so the commands that name it
// find it again, and at its place in the paint order, so that undoing every
// step gives back the same document; its create command goes to the other
// stack.
void TKVNDeleteCmd::Undo()
{
  const TReplayScope replay(Label(), true, false);
  Label().RecreateItem(fStream, fPosition, fExact, fLayerKey);
}

void TKVNDeleteCmd::Redo()
{
  const TReplayScope replay(Label(), false, true);
  Label().RecreateItem(fStream, fPosition, fExact, fLayerKey);
}

// ---------------------------------------------------------------- values

TKVNBaseValueCmd::TKVNBaseValueCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : TKVNCmd(4, aReceiver, aIndex), fBaseValue(GetBaseValue(aReceiver, aIndex))
{
}

void TKVNBaseValueCmd::AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
{
  if (!Recording(aReceiver) || SameOnTop(4, aReceiver, aIndex)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNBaseValueCmd(aReceiver, aIndex)));
}

void TKVNBaseValueCmd::Execute()
{
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return;
  switch (fIndex) {
    case 0:
      AddCommand(*item, 0);
      item->fPenWidth = fBaseValue;
      return;
    case 2:
      if (auto* radio = As<IZORRadio>(*item)) radio->SetBaseRadio(fBaseValue);
      return;
    case 3:
    case 4:
      if (auto* term = As<IZORSTerm>(*item))
        fIndex == 3 ? term->SetBaseSizeFrom(fBaseValue) : term->SetBaseSizeTo(fBaseValue);
      return;
    default: return;
  }
}

TKVNBoolCmd::TKVNBoolCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : TKVNCmd(5, aReceiver, aIndex), fValue(GetBoolValue(aReceiver, aIndex))
{
}

void TKVNBoolCmd::AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
{
  if (!Recording(aReceiver)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNBoolCmd(aReceiver, aIndex)));
}

void TKVNBoolCmd::Execute()
{
  if (TKVNBaseItem* item = Receiver()) SetBoolValue(*item, fIndex, fValue);
}

TKVNEnumValueCmd::TKVNEnumValueCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : TKVNCmd(6, aReceiver, aIndex), fEnumValue(GetEnumValue(aReceiver, aIndex))
{
}

void TKVNEnumValueCmd::AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
{
  if (!Recording(aReceiver) || SameOnTop(6, aReceiver, aIndex)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNEnumValueCmd(aReceiver, aIndex)));
}

void TKVNEnumValueCmd::Execute()
{
  if (TKVNBaseItem* item = Receiver()) SetEnumValue(*item, fIndex, fEnumValue);
}

TKVNTxtCmd::TKVNTxtCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : TKVNCmd(10, aReceiver, aIndex), fValue(GetTextValue(aReceiver, aIndex))
{
}

void TKVNTxtCmd::AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
{
  if (!Recording(aReceiver) || SameOnTop(10, aReceiver, aIndex)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNTxtCmd(aReceiver, aIndex)));
}

void TKVNTxtCmd::Execute()
{
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return;
  // The inverse first: a paragraph's or a rich text's text records nothing
  // when it is set, and the step could otherwise not be redone. A setter
  // that records finds it on top and adds none of its own.
  if (GetTextValue(*item, fIndex) != fValue) AddCommand(*item, fIndex);
  SetTextValue(*item, fIndex, fValue);
}

TKVNFloatCmd::TKVNFloatCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : TKVNCmd(12, aReceiver, aIndex), fValue(GetFloatValue(aReceiver, aIndex))
{
}

void TKVNFloatCmd::AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
{
  if (!Recording(aReceiver)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNFloatCmd(aReceiver, aIndex)));
}

void TKVNFloatCmd::Execute()
{
  if (TKVNBaseItem* item = Receiver()) SetFloatValue(*item, fIndex, fValue);
}

// ---------------------------------------------------------------- positions

namespace {

// An item whose record leaves something to be worked out again from its
// points (an arc its defining points, and its angles when a grip moves) is
// recorded whole by every point command, once per group: its points alone
// would give back its square and not the arc it had.
bool RecordedWhole(TKVNBaseItem& aItem)
{
  if (aItem.ExactState().isEmpty()) return false;
  TKVNRecordCmd::AddCommand(aItem);
  return true;
}

}  // namespace

TKVNPosCmd::TKVNPosCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex, TZORPosType aPosType)
    : TKVNCmd(7, aReceiver, aIndex), fPosType(aPosType)
{
  const TZORPto p = aReceiver.GetPoint(aIndex);
  fValue1 = aPosType == TZORPosType::ptY ? p.bY : p.bX;
}

void TKVNPosCmd::AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex, TZORPosType aPosType)
{
  if (!Recording(aReceiver) || RecordedWhole(aReceiver)) return;
  const auto* top = dynamic_cast<const TKVNPosCmd*>(TopInUse(aReceiver.ZOLab()));
  if (top != nullptr && top->fID == aReceiver.InID() && top->fIndex == aIndex && top->fPosType == aPosType &&
      JoinsTop(*top))
    return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNPosCmd(aReceiver, aIndex, aPosType)));
}

void TKVNPosCmd::Execute()
{
  if (TKVNBaseItem* item = Receiver()) item->ApplyPointBase(fIndex, fPosType, fValue1);
}

TKVNBasePosCmd::TKVNBasePosCmd(TKVNBaseItem& aReceiver, std::int32_t aKind, std::uint16_t aIndex)
    : TKVNCmd(aKind, aReceiver, aIndex)
{
  const TZORPto p = aReceiver.GetPoint(aIndex);
  fBX = p.bX;
  fBY = p.bY;
}

void TKVNBasePosCmd::AddCommand(TKVNBaseItem& aReceiver, std::int32_t aKind, std::uint16_t aIndex)
{
  if (!Recording(aReceiver) || RecordedWhole(aReceiver) || SameOnTop(aKind, aReceiver, aIndex)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNBasePosCmd(aReceiver, aKind, aIndex)));
}

void TKVNBasePosCmd::Execute()
{
  TKVNBaseItem* item = Receiver();
  // The point may have been deleted since: nothing is written past the
  // item's points.
  if (item == nullptr || fIndex < 1 || fIndex > item->NumPoints()) return;
  AddCommand(*item, fKind, fIndex);
  item->SetBase(fIndex, fBX, fBY);
}

TKVNElePosCmd::TKVNElePosCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : TKVNCmd(9, aReceiver, aIndex), fPoints(aReceiver.Points())
{
}

void TKVNElePosCmd::AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex)
{
  if (!Recording(aReceiver) || RecordedWhole(aReceiver) || SameOnTop(9, aReceiver, aIndex)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNElePosCmd(aReceiver, aIndex)));
}

void TKVNElePosCmd::Execute()
{
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return;
  AddCommand(*item, 0);
  // Points inserted or deleted since the command was recorded: a kind with a
  // free number of points takes the stored list whole; a fixed kind takes as
  // many as it has.
  if (item->VariablePoints()) {
    item->fPoints = fPoints;
    return;
  }
  const std::size_t n = std::min(fPoints.size(), item->fPoints.size());
  std::copy_n(fPoints.begin(), n, item->fPoints.begin());
}

// ---------------------------------------------------------------- symbol definitions

TKVNSymbolListCmd::TKVNSymbolListCmd(TKVNBaseLabel& aLabel, TDefinition aDefinition, bool aList,
                                     TDefinition aFirst)
    : TKVNCmd(15, aLabel), fDefinition(std::move(aDefinition)), fList(aList), fFirst(std::move(aFirst))
{
}

void TKVNSymbolListCmd::AddCommands(TKVNBaseLabel& aLabel, const QStringList& aGuids)
{
  if (aGuids.isEmpty() || !Recording(aLabel)) return;
  std::unordered_set<TKVNGuidKey> brought;
  for (const QString& guid : aGuids) brought.insert(GuidKey(guid));
  // What the step brought in from where a save or an undo kept it aside
  // stands at its old place, maybe before every definition listed then.
  TDefinition first{QString(), TKVNSymbolList::kNoRank};
  for (std::int32_t i = 1; i <= aLabel.SymbolCount(); ++i) {
    const QString& guid = aLabel.GetSymbol(i)->Guid();
    if (brought.contains(GuidKey(guid))) continue;
    first = {guid, aLabel.SymbolRank(guid)};
    break;
  }
  for (const QString& guid : aGuids)
    Push(std::unique_ptr<TKVNCmd>(new TKVNSymbolListCmd(aLabel, {guid, aLabel.SymbolRank(guid)}, false, first)));
}

void TKVNSymbolListCmd::Execute()
{
  TKVNBaseLabel& label = Label();
  const QString& guid = fDefinition.Guid;
  // What this replay lists or takes out, and what came first before it
  // listed, for its inverse.
  TDefinition done{guid, TKVNSymbolList::kNoRank};
  TDefinition first{QString(), TKVNSymbolList::kNoRank};
  if (fList) {
    if (label.SymbolRank(guid) == TKVNSymbolList::kNoRank) {
      // The first before this one joins: its undo puts it back should a
      // save leave it out meanwhile. The undo runs a step's commands in the
      // reverse order, so the last it runs puts back the first of before
      // the step.
      if (const TKVNBaseLibSymbol* front = label.GetSymbol(1)) first = {front->Guid(), label.SymbolRank(front->Guid())};
      if (label.SymbolForItem(guid) != nullptr) done.Rank = label.SymbolRank(guid);
    }
  } else if (label.UnlistSymbol(guid, fDefinition.Rank)) {
    done.Rank = fDefinition.Rank;
    // The step's definition no longer stands before it: the next save
    // writes it again, as it did before the step.
    if (fFirst.Rank != TKVNSymbolList::kNoRank) label.RelistSymbol(fFirst.Guid, fFirst.Rank);
  }
  // The inverse, on the other stack.
  if (Recording(label)) Push(std::unique_ptr<TKVNCmd>(new TKVNSymbolListCmd(label, done, !fList, first)));
}

// ---------------------------------------------------------------- paint order

TKVNPaintOrderCmd::TKVNPaintOrderCmd(TKVNBaseItem& aReceiver, std::int32_t aPosition)
    : TKVNCmd(16, aReceiver, 0), fPosition(aPosition)
{
}

void TKVNPaintOrderCmd::AddCommand(TKVNBaseItem& aReceiver, std::int32_t aPosition)
{
  if (!Recording(aReceiver.ZOLab())) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNPaintOrderCmd(aReceiver, aPosition)));
}

void TKVNPaintOrderCmd::Execute()
{
  // The move records the inverse: the place the item leaves.
  if (TKVNBaseItem* item = Receiver()) Label().PlaceInPaintOrder(*item, fPosition);
}
