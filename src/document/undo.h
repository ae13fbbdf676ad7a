#pragma once
// Undo and redo commands. A setter records a command holding the old value
// just before it changes a property; one user action (a single edit or a
// batch) is one group, and undo and redo replay whole groups. Commands name
// their item by its internal id and find it when they run, so a command never
// holds an item that has been freed.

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

protected:
  // Takes the group id from the document (the group being replayed while an
  // undo or redo runs, else the current group).
  TKVNCmd(std::int32_t aKind, TKVNBaseItem& aReceiver, std::uint16_t aIndex);
  // Pushes the command on the redo stack while an undo is applied, otherwise
  // on the undo stack, and reports the state of both stacks.
  static void Push(std::unique_ptr<TKVNCmd> aCmd);

  TKVNBaseLabel& Label() const { return *fLabel; }

  std::int32_t fKind;
  std::uint16_t fIndex;
  std::int32_t fUndRedID;
  std::int32_t fID;

private:
  TKVNBaseLabel* fLabel;  // not owned
};

// The stack of recorded commands, the top at the back.
using TKVNCmdStack = std::vector<std::unique_ptr<TKVNCmd>>;

// Kind 2: an item was created.
class TKVNCreateCmd : public TKVNCmd {
public:
  // Records the creation of aReceiver when the document records undo.
  static void AddCommand(TKVNBaseItem& aReceiver);
  void Execute() override {}

private:
  explicit TKVNCreateCmd(TKVNBaseItem& aReceiver) : TKVNCmd(2, aReceiver, 0) {}
};
