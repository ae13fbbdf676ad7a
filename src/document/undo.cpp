#include "document/undo.h"

#include "document/base_item.h"
#include "document/base_label.h"

TKVNCmd::TKVNCmd(std::int32_t aKind, TKVNBaseItem& aReceiver, std::uint16_t aIndex)
    : fKind(aKind),
      fIndex(aIndex),
      fUndRedID(aReceiver.ZOLab().UndoGroupID()),
      fID(aReceiver.InID()),
      fLabel(&aReceiver.ZOLab())
{
}

void TKVNCmd::Undo()
{
  fLabel->fRedoing = false;
  fLabel->fUndoing = true;
  Execute();
  fLabel->fUndoing = false;
}

void TKVNCmd::Redo()
{
  fLabel->fUndoing = false;
  fLabel->fRedoing = true;
  Execute();
  fLabel->fRedoing = false;
}

void TKVNCmd::Push(std::unique_ptr<TKVNCmd> aCmd)
{
  TKVNBaseLabel& doc = *aCmd->fLabel;
  (doc.fUndoing ? doc.fRedo : doc.fUndo).push_back(std::move(aCmd));
  if (doc.fOnUndoRedoEvent) doc.fOnUndoRedoEvent(&doc, doc.IsUndoEmpty(), doc.IsRedoEmpty());
}

void TKVNCreateCmd::AddCommand(TKVNBaseItem& aReceiver)
{
  if (!aReceiver.ZOLab().Options().Contains(TKorvaneOption::loUndoRedo)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNCreateCmd(aReceiver)));
}
