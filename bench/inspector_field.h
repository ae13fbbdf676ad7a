#pragma once
// The inspector's own widget driven as a user drives it, for the benchmarks
// that type into it.

#include "app/inspector.h"
#include "component/korvane.h"
#include "foundation/json_utils.h"

#include <QTest>

#include <benchmark/benchmark.h>

// aInspector, 240 x 600, shows aDoc's selection; answers the row of its
// base group aGroup, or -1, aState skipped with aMissing and the inspector
// let go of aDoc, when it has none.
inline int ShowGroupRow(benchmark::State& aState, TKVNInspector& aInspector, TKorvaneFMX& aDoc,
                        TZORInsTypeBase aGroup, const char* aMissing)
{
  aInspector.resize(240, 600);
  aInspector.SetKorvane(&aDoc);
  aInspector.show();
  const int row = TJSONUtils::PosProp(aInspector.Rows(), 1, static_cast<int>(aGroup));
  if (row < 0) {
    aState.SkipWithError(aMissing);
    aInspector.SetKorvane(nullptr);
  }
  return row;
}

// Opens the value field of aRow (its second column) with a click and
// selects its text with a double click, as a user does before typing a new
// value; false, aState skipped with an error, when it did not open so.
inline bool OpenFieldSelected(benchmark::State& aState, TKVNInspector& aInspector, int aRow)
{
  QTest::mouseClick(&aInspector, Qt::LeftButton, {}, aInspector.ValueRect(aRow, 1).center().toPoint());
  QTest::mouseDClick(&aInspector, Qt::LeftButton, {}, aInspector.EditorRect().center());
  if (aInspector.Editing() && aInspector.Typing().Selected()) return true;
  aState.SkipWithError("the field did not open with its text selected");
  return false;
}
