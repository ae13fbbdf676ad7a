#pragma once
// The inspector's own widget driven as a user drives it, for the benchmarks
// that type into it.

#include "app/inspector.h"

#include <QTest>

// Opens the value field of aRow (its second column) with a click and
// selects its text with a double click, as a user does before typing a new
// value; false when it did not open so.
inline bool OpenFieldSelected(TKVNInspector& aInspector, int aRow)
{
  QTest::mouseClick(&aInspector, Qt::LeftButton, {}, aInspector.ValueRect(aRow, 1).center().toPoint());
  QTest::mouseDClick(&aInspector, Qt::LeftButton, {}, aInspector.EditorRect().center());
  return aInspector.Editing() && aInspector.Typing().Selected();
}
