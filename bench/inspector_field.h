#pragma once
// The inspector's own widget driven as a user drives it, for the benchmarks
// that type into it.

#include "app/inspector.h"
#include "component/korvane.h"
#include "foundation/json_utils.h"

#include <QTest>

// aInspector, 240 x 600, shows aDoc's selection; answers the row of its
// base group aGroup, -1 when it has none.
inline int ShowGroupRow(TKVNInspector& aInspector, TKorvaneFMX& aDoc, TZORInsTypeBase aGroup)
{
  aInspector.resize(240, 600);
  aInspector.SetKorvane(&aDoc);
  aInspector.show();
  return TJSONUtils::PosProp(aInspector.Rows(), 1, static_cast<int>(aGroup));
}

// Opens the value field of aRow (its second column) with a click and
// selects its text with a double click, as a user does before typing a new
// value; false when it did not open so.
inline bool OpenFieldSelected(TKVNInspector& aInspector, int aRow)
{
  QTest::mouseClick(&aInspector, Qt::LeftButton, {}, aInspector.ValueRect(aRow, 1).center().toPoint());
  QTest::mouseDClick(&aInspector, Qt::LeftButton, {}, aInspector.EditorRect().center());
  return aInspector.Editing() && aInspector.Typing().Selected();
}
