#pragma once
// Undo and redo commands. A setter records a command holding the old value
// just before it changes a property; one user action (a single edit or a
// batch) is one group, and undo and redo replay whole groups. Replaying a
// command goes through the same setter, which records the inverse command on
// the other stack. Creating and deleting items are commands too; a deleted
// item is kept as a binary copy of its record.
//
// Commands name their item by its internal id and find it when they run, so
// a command never holds an item that has been freed; a command whose item is
// gone does nothing. A command recorded by an edit (not by a replay) empties
// the redo stack: what was undone before it can no longer be redone.
//
// Command kinds and what their index names:
//  1 colour       0 Color, 1 box BackColor, 2 IZORBack, 3 IZORFont, 5 level
//                 value colour, 6, 7 IZORSTerm ends, 8, 9 connector ends
//  2 create, 3 delete
//  4 base value   0 pen width, 2 IZORRadio radius, 3, 4 IZORSTerm sizes
//  5 Boolean      1 IZORBack filled, 2, 3, 4 IZORFont bold, italic,
//                 underline, 5 rich-text strike-out
//  6 enumeration  0 IZORStyle line type, 1, 2 IZORSTerm types, 3, 4
//                 connector terminators, 20 the item's angle, 21, 22 image
//                 frame and filter
//  7 position     point index: one coordinate (ptX or ptY)
//  8 base position point index: both coordinates
//  9 element points 0: all points
// An item whose record leaves something to be worked out again from its
// points (TKVNBaseItem::WriteExactState: an arc's defining points) gets no
// position command: kinds 7 to 9 record it whole instead, once per group
// (kind 13, TKVNRecordCmd::AddCommand), or its undo would give back its
// square and not the arc it had.
// 10 text         1 IZORFont font name, 2, 3, 4 shown text of text, level,
//                 arrow line
// 12 float        0, 1, 2 IZORBar1D2D bar width, height, factor, 3, 4
//                 IZORCenter centre X, Y
// 13 item record  (item_record_cmd.h)
// 14 sheet        the document's label sheet, print choices and data
//                 choice; it names no item (sheet_cmd.h)
// 15 definition   a symbol definition a paste brought into the list; it
//                 names no item
// 16 paint order  index 0: the item's place in the paint order (never
//                 written to a file)
// 17 dim styles   the document's dimension styles and the dimensions a
//                 session of the styles editor laid out again; it names no
//                 item (dim_styles_cmd.h)
// 18 item records the records of many items, each as an inspector edit
//                 found it; it names no single item (item_record_cmd.h)

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TKVNBaseLabel;
class TKVNBaseItem;

class TKVNCmd {
public:
  virtual ~TKVNCmd() = default;
  TKVNCmd(const TKVNCmd&) = delete;
  TKVNCmd& operator=(const TKVNCmd&) = delete;

  // Applies the stored value.
  virtual void Execute() = 0;
  virtual void Undo();
  virtual void Redo();

  std::int32_t Kind() const { return fKind; }
  std::uint16_t Index() const { return fIndex; }
  // The undo group of the command.
  std::int32_t UndRedID() const { return fUndRedID; }
  // Internal id of the item the command applies to.
  std::int32_t ID() const { return fID; }
  // The item the command applies to, or nil when it is not in the document.
  TKVNBaseItem* Receiver() const;

protected:
  // Takes the group id from the document (the group being replayed while an
  // undo or redo runs, else the current group).
  TKVNCmd(std::int32_t aKind, TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  // A command that puts back something of the document itself: it names no
  // item, and its Receiver is nil.
  TKVNCmd(std::int32_t aKind, TKVNBaseLabel& aLabel);
  // Whether the document records commands now. An edit (not a replay) that
  // records empties the redo stack.
  static bool Recording(TKVNBaseLabel& aLabel);
  // Whether a command that gives back a value of aReceiver's own is
  // recorded: as above, but never while the step being recorded keeps the
  // item's whole record from before (an inspector edit), which gives every
  // value of the item back and makes such a command useless.
  static bool Recording(TKVNBaseItem& aReceiver);
  // The stack a new command goes to holds on its top a command of the kind
  // and index for the same item, which already keeps the value to restore
  // for the group being recorded.
  static bool SameOnTop(std::int32_t aKind, const TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  // The group being recorded or replayed already holds, anywhere in it, a
  // command of the kind for the item. A single edit outside any batch is a
  // group of its own and holds nothing yet.
  static bool GroupHolds(std::int32_t aKind, const TKVNBaseItem& aReceiver);
  // The command on top may stand in for a new one: it belongs to the group
  // being recorded or replayed, or the new command is a single edit outside
  // any batch (a group of its own that would hold nothing else).
  static bool JoinsTop(const TKVNCmd& aTop);
  // aTop belongs to the group being recorded or replayed: a batch, or a
  // group held open (a single edit outside both is a group of its own).
  static bool InGroupInUse(const TKVNCmd& aTop);
  // Pushes the command on the redo stack while an undo is applied, otherwise
  // on the undo stack, and reports the state of both stacks.
  static void Push(std::unique_ptr<TKVNCmd> aCmd);
  // Marks the document as applying an undo or a redo while it lives, and as
  // applying neither once it goes, however the step ends: a step that raises
  // must not leave later edits recorded as if they were replayed.
  class TReplayScope {
  public:
    TReplayScope(TKVNBaseLabel& aLabel, bool aUndoing, bool aRedoing);
    ~TReplayScope();
    TReplayScope(const TReplayScope&) = delete;
    TReplayScope& operator=(const TReplayScope&) = delete;

  private:
    TKVNBaseLabel& fLabel;
  };
  // The top of the stack a new command goes to, or nil.
  static const TKVNCmd* TopInUse(const TKVNBaseLabel& aLabel);

  TKVNBaseLabel& Label() const { return *fLabel; }

  std::int32_t fKind;
  std::uint16_t fIndex;
  std::int32_t fUndRedID;
  std::int32_t fID;

private:
  friend class TKVNBaseLabel;  // joins recorded groups into one
  TKVNBaseLabel* fLabel;  // not owned
};

// The key of the item's layer (TKVNLayer::Key), 0 when it has none: what
// the commands keeping an item's copy name its layer by.
std::uint64_t ItemLayerKey(const TKVNBaseItem& aItem);

// The stack of recorded commands, the top at the back.
using TKVNCmdStack = std::vector<std::unique_ptr<TKVNCmd>>;

// Kind 1.
class TKVNColorCmd : public TKVNCmd {
public:
  // Also marks the document for a repaint when nothing is recorded.
  static void AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  void Execute() override;
  TAlphaColor Value() const { return fColor; }

private:
  TKVNColorCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  TAlphaColor fColor = 0;
};

// Kind 2: an item was created. Undo deletes it (keeping a copy on the redo
// stack), redo deletes it again.
class TKVNCreateCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver);
  void Execute() override {}
  void Undo() override;
  void Redo() override;

private:
  explicit TKVNCreateCmd(TKVNBaseItem& aReceiver) : TKVNCmd(2, aReceiver, 0) {}
};

// Kind 3: an item was deleted. Holds the version 3200 and the item's whole
// binary record, and beside it what the record leaves to be worked out again
// (TKVNBaseItem::WriteExactState) and the key of its layer (TKVNLayer::Key:
// the record's layer number names another layer once the layers are
// reordered); undo and redo create the item again from them, exactly as it
// was, with its internal id and ID, on its own layer, at the place in the
// paint order it had.
class TKVNDeleteCmd : public TKVNCmd {
public:
  // aPosition: the item's 0-based place in the paint order as it stands.
  static void AddCommand(TKVNBaseItem& aReceiver, std::int32_t aPosition);
  void Execute() override {}
  void Undo() override;
  void Redo() override;
  const QByteArray& Stream() const { return fStream; }
  // 0-based place of the item in the paint order when it was deleted.
  std::int32_t PaintPosition() const { return fPosition; }

private:
  TKVNDeleteCmd(TKVNBaseItem& aReceiver, std::int32_t aPosition);
  QByteArray fStream;
  QByteArray fExact;
  std::int32_t fPosition;
  std::uint64_t fLayerKey;
};

// Kind 4.
class TKVNBaseValueCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  void Execute() override;
  std::int32_t Value() const { return fBaseValue; }

private:
  TKVNBaseValueCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  std::int32_t fBaseValue = 0;
};

// Kind 5; never coalesced.
class TKVNBoolCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  void Execute() override;
  bool Value() const { return fValue; }

private:
  TKVNBoolCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  bool fValue = false;
};

// Kind 6.
class TKVNEnumValueCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  void Execute() override;
  std::int32_t Value() const { return fEnumValue; }

private:
  TKVNEnumValueCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  std::int32_t fEnumValue = 0;
};

// Kind 7: one coordinate of one point. The coordinate is kept in base units
// so that undo puts back exactly what was there, in any unit and at any
// distance from the origin.
class TKVNPosCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex, TZORPosType aPosType);
  void Execute() override;
  TZORPosType PosType() const { return fPosType; }
  std::int64_t Value() const { return fValue1; }

private:
  TKVNPosCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex, TZORPosType aPosType);
  std::int64_t fValue1 = 0;
  TZORPosType fPosType;
};

// Kind 8: both coordinates of one point.
class TKVNBasePosCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::int32_t aKind, std::uint16_t aIndex);
  void Execute() override;

private:
  TKVNBasePosCmd(TKVNBaseItem& aReceiver, std::int32_t aKind, std::uint16_t aIndex);
  std::int64_t fBX = 0;
  std::int64_t fBY = 0;
};

// Kind 9: all points.
class TKVNElePosCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  void Execute() override;
  const TZORPtoA& Points() const { return fPoints; }

private:
  TKVNElePosCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  TZORPtoA fPoints;
};

// Kind 10.
class TKVNTxtCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  void Execute() override;
  const QString& Value() const { return fValue; }

private:
  TKVNTxtCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  QString fValue;
};

// Kind 12; never coalesced.
class TKVNFloatCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  void Execute() override;
  float Value() const { return fValue; }

private:
  TKVNFloatCmd(TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  float fValue = 0;
};

// Kind 15: a paste brought the definition of a Guid into the symbol list
// for the symbols it pasted. Recorded before their create commands, so
// that undo takes the definition out again once they are gone (kept aside,
// as a save keeps it, unless an item uses it) and redo lists one of the Guid
// again, unless one is listed, before they come back. Undo takes out only
// the very definition its step listed, named by its rank, never one of the
// Guid listed since by other means; and it puts back the definition that
// came first in the list before the step, should a save have left it out
// meanwhile because one the step brought in stood before it (a save always
// writes the first).
class TKVNSymbolListCmd : public TKVNCmd {
public:
  // Records a command for each of aGuids, the Guids of the definitions the
  // step being recorded has just brought into the list.
  static void AddCommands(TKVNBaseLabel& aLabel, const QStringList& aGuids);
  void Execute() override;

private:
  // A definition of the list: its Guid and its rank
  // (TKVNSymbolList::kNoRank: none).
  struct TDefinition {
    QString Guid;
    std::int64_t Rank;
  };
  TKVNSymbolListCmd(TKVNBaseLabel& aLabel, TDefinition aDefinition, bool aList, TDefinition aFirst);
  TDefinition fDefinition;  // the one the step listed, for an undo to take out
  bool fList;               // the replay lists a definition, else takes it out
  TDefinition fFirst;       // the first in the list before the step
};

// Kind 16: an item sent to the back or brought to the front. Keeps the
// 0-based place the item had in the paint order; the replay puts it back
// there and records the place it leaves, so that undo and redo give back
// the order exactly.
class TKVNPaintOrderCmd : public TKVNCmd {
public:
  static void AddCommand(TKVNBaseItem& aReceiver, std::int32_t aPosition);
  void Execute() override;

private:
  TKVNPaintOrderCmd(TKVNBaseItem& aReceiver, std::int32_t aPosition);
  std::int32_t fPosition;
};
