#pragma once
// The sheet, the print choices and the choice of data of a document as one
// undo step: what the label-sheet settings write back on OK (sizes,
// margins, gaps, rows, columns, continuous paper, label name; labels to
// print, first label, repetitions, orientation; the data source, repeat
// field, Link Data, Save Json and the CSV file), the JSON text they change at
// once (a step of its own), and what the drawing-sheet settings write back
// (name, paper, orientation, drawing scale and the title-block texts). Kind
// 14; it names no item.
//
// The command keeps those values as they were and puts them back exactly,
// without the setters' limits, and the CSV entry with its fields as they
// were typed, without reading the file again (it may have changed or gone
// since); the JSON entries are rebuilt from the text put back. What the
// settings change at once besides (counters) is not part of it. Undo and redo mark the document modified
// unless the step changed only what no file keeps (the first label to print
// on a sheet begun), as confirming such a change does not mark it either.

#include "document/undo.h"

#include <functional>
#include <memory>

class TKVNBaseLabel;

class TKVNSheetCmd : public TKVNCmd {
public:
  // What an error in the write-back leaves: the settings as they were
  // (TakeBack: put back with the modified flag, nothing recorded), or the
  // values set before it (Keep: recorded as the step, as if it had ended).
  enum class TOnError { TakeBack, Keep };
  // Runs aChange (the write-back, in its own batch) and records the settings
  // as they were before it as one undo step when it changed any of them.
  // When aChange raises, aOnError says what stays, and the error goes on to
  // the caller.
  static void Change(TKVNBaseLabel& aLabel, const std::function<void()>& aChange,
                     TOnError aOnError = TOnError::TakeBack);
  ~TKVNSheetCmd() override;
  void Execute() override;

private:
  struct TState;
  TKVNSheetCmd(TKVNBaseLabel& aLabel, std::unique_ptr<TState> aState);
  static std::unique_ptr<TState> Capture(TKVNBaseLabel& aLabel);
  // Records the step when the settings are no longer as aBefore holds them.
  static void Record(TKVNBaseLabel& aLabel, std::unique_ptr<TState> aBefore);
  // aRun: the print run's own values too (labels to print, first label).
  static bool Same(const TState& a, const TState& b, bool aRun);
  // Puts the state back and tells the views; the modified flag is the
  // caller's.
  static void Restore(TKVNBaseLabel& aLabel, const TState& aState);
  // The fields the settings set, of an object const or not, as one tuple of
  // references: copied, compared and put back alike.
  template <class M>
  static auto SheetFields(M& aMeasure);
  template <class P>
  static auto PrintFields(P& aInfo);
  template <class P>
  static auto RunFields(P& aInfo);
  template <class D>
  static auto DataFields(D& aData);

  std::unique_ptr<TState> fState;
};
