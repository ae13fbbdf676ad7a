// The modify tools (trim, extend, join, equidistant copy) against
// geometry from GEOS and exact arithmetic (tests/data/modify, written by
// make_expected.py there): every case leaves the expected items behind, is
// one undo step back to the same binary image and the same defining points
// of every arc, and redo gives the edited document again. The same file
// lists arcs through three points with the circle each must have, or none
// where the circle would leave the drawing range, and the clicks whose result
// would leave that range: each is refused with its tool's message and
// changes nothing a save or the undo stack would show. Then what the table
// cannot show: a far-out join just inside the range saved and reopened,
// the look of split pieces, the arc that a touching end removes,
// coordinates past 32 bits, a failing step that still closes its batch, an
// arc reshaped twice as a segment, and the grips that undo puts back.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/modify_tools.h"
#include "document/update_scope.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/units.h"
#include "items/geometry/arc.h"
#include "items/geometry/arrow_line.h"
#include "support/test_data.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <cstdlib>
#include <map>
#include <string>

using enum TZORItemType;
using enum TZOREdAction;
using enum TZOREdState;
using nlohmann::json;

namespace {

class ModifyToolsTest : public DocumentTest {};

// The document's own creation operations (the test document's placers of
// the same names make stand-ins).
TKVNBaseLabel& ModifyCreators(TKVNBaseLabel& aDoc) { return aDoc; }

TZORItemType ModifyKindOf(const std::string& aName)
{
  if (aName == "line") return itLine;
  if (aName == "arrowline") return itArrowLine;
  if (aName == "dim") return itDim;
  if (aName == "polyline") return itPolyLine;
  if (aName == "polygon") return itPolygon;
  if (aName == "rectangle") return itRectangle;
  if (aName == "circle") return itCircle;
  if (aName == "ellipse") return itEllipse;
  if (aName == "arc") return itArc;
  if (aName == "sector") return itSector;
  ADD_FAILURE() << "unknown kind " << aName;
  return itLine;
}

std::vector<std::int64_t> ModifyInts(const json& aArray)
{
  std::vector<std::int64_t> v;
  for (const json& e : aArray) v.push_back(e.get<std::int64_t>());
  return v;
}

// Makes one item of the fixture through the document's creation operations.
TKVNBaseItem* MakeModifyItem(TKVNBaseLabel& aDoc, const json& aItem)
{
  const TZORItemType kind = ModifyKindOf(aItem["kind"]);
  const auto v = [&](const char* aKey) { return aItem[aKey].get<std::int64_t>(); };
  switch (kind) {
    case itLine:
    case itArrowLine: {
      const auto p = ModifyInts(aItem["pts"]);
      return kind == itLine ? aDoc.AddBaseLine(p[0], p[1], p[2], p[3]) : aDoc.AddBaseArrowLine(p[0], p[1], p[2], p[3]);
    }
    case itDim: {
      // The test document makes no dimension of its own: the model class,
      // with its measured points and the side point as its third.
      const auto p = ModifyInts(aItem["pts"]), side = ModifyInts(aItem["side"]);
      auto* dim = TKVNBaseItem::Create<TTestDimension>(aDoc, false);
      dim->SetBasePoints({p[0], p[1], p[2], p[3], side[0], side[1]});
      return dim;
    }
    case itPolyLine: return aDoc.AddBasePolyLine(ModifyInts(aItem["pts"]));
    case itPolygon: return aDoc.AddBasePolygon(ModifyInts(aItem["pts"]));
    case itRectangle: {
      const auto p = ModifyInts(aItem["pts"]);
      TKVNBaseItem* box = aDoc.AddBaseRectangle(p[0], p[1], p[2] - p[0], p[3] - p[1]);
      dynamic_cast<IZORBack&>(*box).SetFilled(aItem.value("filled", false));
      return box;
    }
    case itCircle: return aDoc.AddBaseCircle(v("cx"), v("cy"), v("r"));
    case itEllipse: return aDoc.AddBaseEllipse(v("cx"), v("cy"), v("rx"), v("ry"));
    case itSector:
      return aDoc.AddBaseSector(v("cx"), v("cy"), v("r"), aItem["start"].get<float>(), aItem["sweep"].get<float>());
    case itArc: {
      const auto a = ModifyInts(aItem["p1"]), b = ModifyInts(aItem["p2"]), c = ModifyInts(aItem["p3"]);
      TKVNBaseItem* arc = aDoc.AddBaseArc(a[0], a[1], b[0], b[1], c[0], c[1]);
      if (aItem.contains("terms")) {
        auto& ends = dynamic_cast<IZORSTerm&>(*arc);
        ends.SetFromType(static_cast<TZORTermType>(aItem["terms"][0].get<int>()));
        ends.SetToType(static_cast<TZORTermType>(aItem["terms"][1].get<int>()));
      }
      return arc;
    }
    default: return nullptr;
  }
}

::testing::AssertionResult ModifyNear(std::int64_t aGot, std::int64_t aWant, std::int64_t aTol, const char* aWhat)
{
  if (std::llabs(aGot - aWant) <= aTol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << aWhat << " is " << aGot << ", expected " << aWant << " (within " << aTol
                                       << ")";
}

// The item matches its expected geometry: points to the micrometre (GEOS
// and our kernel may round a crossing's half differently), arcs by their ends
// to 2 micrometres and their centre and radius to 5: a piece is made from
// three rounded points, and the circle through them moves by a few
// micrometres on a short piece. On a circle of great radius it moves
// anywhere: such a piece is checked by its ends and the point it passes,
// which lie on the arc it came from. Arrow lines keep their terminators.
void ExpectModifyItem(TKVNBaseItem& aItem, const json& aWant)
{
  const TZORItemType kind = ModifyKindOf(aWant["kind"]);
  ASSERT_EQ(aItem.ItemType(), kind);
  const auto v = [&](const char* aKey) { return aWant[aKey].get<std::int64_t>(); };
  const TZORPto p1 = aItem.GetPoint(1), p2 = aItem.GetPoint(2);
  switch (kind) {
    case itLine:
    case itArrowLine:
    case itDim:
    case itRectangle:
    case itPolyLine: {
      const auto p = ModifyInts(aWant["pts"]);
      if (kind == itPolyLine) ASSERT_EQ(static_cast<std::size_t>(aItem.NumPoints()) * 2, p.size());
      for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
        const TZORPto got = aItem.GetPoint(static_cast<std::int32_t>(k / 2 + 1));
        EXPECT_TRUE(ModifyNear(got.bX, p[k], 1, "x")) << "point " << k / 2 + 1;
        EXPECT_TRUE(ModifyNear(got.bY, p[k + 1], 1, "y")) << "point " << k / 2 + 1;
      }
      if (aWant.contains("terms")) {
        auto& ends = dynamic_cast<IZORSTerm&>(aItem);
        EXPECT_EQ(Ord(ends.GetFromType()), aWant["terms"][0].get<int>());
        EXPECT_EQ(Ord(ends.GetToType()), aWant["terms"][1].get<int>());
      }
      break;
    }
    case itPolygon: {
      // A closed copy may start at another corner.
      const auto p = ModifyInts(aWant["pts"]);
      ASSERT_EQ(static_cast<std::size_t>(aItem.NumPoints()) * 2, p.size());
      for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
        bool found = false;
        for (const TZORPto& q : aItem.Points())
          found = found || (std::llabs(q.bX - p[k]) <= 1 && std::llabs(q.bY - p[k + 1]) <= 1);
        EXPECT_TRUE(found) << "corner (" << p[k] << ", " << p[k + 1] << ")";
      }
      break;
    }
    case itCircle:
    case itEllipse:
    case itSector: {
      EXPECT_TRUE(ModifyNear(p1.bX + (p2.bX - p1.bX) / 2, v("cx"), 1, "centre x"));
      EXPECT_TRUE(ModifyNear(p1.bY + (p2.bY - p1.bY) / 2, v("cy"), 1, "centre y"));
      EXPECT_TRUE(ModifyNear((p2.bX - p1.bX) / 2, kind == itEllipse ? v("rx") : v("r"), 1, "radius"));
      if (kind == itEllipse) EXPECT_TRUE(ModifyNear((p2.bY - p1.bY) / 2, v("ry"), 1, "radius y"));
      if (kind == itSector) {
        const auto& sector = dynamic_cast<const TKVNBaseSector&>(aItem);
        EXPECT_FLOAT_EQ(sector.StartAngle(), aWant["start"].get<float>());
        EXPECT_FLOAT_EQ(sector.SweepAngle(), aWant["sweep"].get<float>());
      }
      break;
    }
    case itArc: {
      const auto& arc = dynamic_cast<const TKVNBaseArc&>(aItem);
      const auto s = ModifyInts(aWant["start"]), e = ModifyInts(aWant["end"]);
      EXPECT_TRUE(ModifyNear(arc.GetPto(1).bX, s[0], 2, "start x"));
      EXPECT_TRUE(ModifyNear(arc.GetPto(1).bY, s[1], 2, "start y"));
      EXPECT_TRUE(ModifyNear(arc.GetPto(3).bX, e[0], 2, "end x"));
      EXPECT_TRUE(ModifyNear(arc.GetPto(3).bY, e[1], 2, "end y"));
      if (aWant.contains("mid")) {
        const auto m = ModifyInts(aWant["mid"]);
        EXPECT_TRUE(ModifyNear(arc.GetPto(2).bX, m[0], 2, "middle x"));
        EXPECT_TRUE(ModifyNear(arc.GetPto(2).bY, m[1], 2, "middle y"));
      }
      if (aWant.contains("r")) {
        EXPECT_TRUE(ModifyNear(arc.BaseCenterX(), v("cx"), 5, "centre x"));
        EXPECT_TRUE(ModifyNear(arc.BaseCenterY(), v("cy"), 5, "centre y"));
        EXPECT_TRUE(ModifyNear(arc.BaseRadio(), v("r"), 5, "radius"));
      }
      break;
    }
    default: break;
  }
}

// The defining points of every arc, which its record does not hold: undo
// must give them back as they were, not as the circle gives them again.
std::vector<TZORPto> ArcPointsOf(TKVNBaseLabel& aDoc)
{
  std::vector<TZORPto> points;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (const auto* arc = dynamic_cast<const TKVNBaseArc*>(aDoc.GetItem(i)))
      for (std::int32_t k = 1; k <= 4; ++k) points.push_back(arc->GetArcPoint(k));
  return points;
}

json ModifyOracle()
{
  QFile file(TestDataPath(QStringLiteral("modify/expected.json")));
  if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no modify/expected.json";
  return json::parse(file.readAll().toStdString());
}

// The tool in the step where a click applies it; join and the copy get
// their picked points.
void EnterModifyStep(const json& aCase)
{
  const std::string tool = aCase["tool"];
  TAct::Points.clear();
  if (tool == "trim") TAct::SetActionState(eaTrim, edTrim);
  if (tool == "extend") TAct::SetActionState(eaExtend, edExtend);
  if (tool == "join") {
    TAct::SetActionState(eaJoin, edSecondRef);
    const auto p = ModifyInts(aCase["firstPick"]);
    TAct::Points.push_back(TZORBPoint(p[0], p[1], true));
  }
  if (tool == "equidist") {
    TAct::SetActionState(eaEquidist, edPickSide);
    TAct::Points.push_back(TZORBPoint(0, 0, true));
    TAct::Points.push_back(TZORBPoint(aCase["distance"].get<std::int64_t>(), 0, true));
  }
}

// The items of a case, made with no undo history, its references selected
// and the tool in its applying step; answers the item the click is on.
TKVNBaseItem* SetUpModifyCase(TTestDocument& aDoc, const json& aCase, std::vector<TKVNBaseItem*>& aItems)
{
  for (const json& item : aCase["items"]) aItems.push_back(MakeModifyItem(aDoc, item));
  aDoc.Clear({TZORClear::cleUndoRedo}, false);
  for (const json& r : aCase["refs"]) aDoc.AddToSelection(aItems[r.get<std::size_t>()], false);
  EnterModifyStep(aCase);
  return aItems[aCase["tool"] == "join" ? 1 : 0];
}

// The document as a save writes it.
}  // namespace

TEST_F(ModifyToolsTest, EveryCaseMatchesTheOracleAndIsOneUndoStep)
{
  const json cases = ModifyOracle()["cases"];
  ASSERT_GT(cases.size(), 40u);
  for (const json& c : cases) {
    // Refused clicks have a test of their own.
    if (c.value("refused", false)) continue;
    SCOPED_TRACE(c["name"].get<std::string>());
    TTestDocument d;
    std::vector<TKVNBaseItem*> items;
    TKVNBaseItem* clicked = SetUpModifyCase(d, c, items);
    const std::string tool = c["tool"];
    const bool changes = c.value("changed", true);
    const QByteArray before = ItemsImage(d);
    const std::vector<TZORPto> arcsBefore = ArcPointsOf(d);
    const std::int64_t bx = c["pick"][0].get<std::int64_t>(), by = c["pick"][1].get<std::int64_t>();
    bool applied = false;
    if (c.value("byReference", false)) {
      // The one-reference step alone, in a batch of its own as a click has:
      // a click reaches it only where the trim at all references found
      // nothing.
      TKVNUpdateScope batch(d, true);
      applied = modify::TrimByReference(d, *items[c["refs"][0].get<std::size_t>()], *clicked, bx, by);
    } else {
      applied = d.ApplyModifyTool(clicked, bx, by);
    }
    if (tool != "equidist") EXPECT_EQ(applied, changes);
    EXPECT_FALSE(d.States().Contains(TKorvaneState::lsUpdating));
    if (tool == "equidist") {
      // The copy ends the tool, with nothing selected.
      EXPECT_EQ(TAct::CurAction, eaSelection);
      EXPECT_EQ(d.SelectionCount(), 0);
    }

    const json& want = c["expect"];
    ASSERT_EQ(d.ItemsCount(), static_cast<std::int32_t>(want.size()));
    for (std::size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE("item " + std::to_string(k));
      ExpectModifyItem(*d.GetItem(static_cast<std::int32_t>(k) + 1), want[k]);
    }
    if (!changes) {
      EXPECT_EQ(ItemsImage(d), before);
      EXPECT_TRUE(d.IsUndoEmpty());
    } else {
      const QByteArray after = ItemsImage(d);
      const std::vector<TZORPto> arcsAfter = ArcPointsOf(d);
      ASSERT_NE(after, before);
      d.Undo();
      EXPECT_EQ(ItemsImage(d), before);
      EXPECT_EQ(ArcPointsOf(d), arcsBefore);
      EXPECT_TRUE(d.IsUndoEmpty()) << "one click, one undo step";
      d.Redo();
      EXPECT_EQ(ItemsImage(d), after);
      EXPECT_EQ(ArcPointsOf(d), arcsAfter);
    }
    d.StopIntersections();
    TAct::Reset();
  }
}

TEST_F(ModifyToolsTest, AResultOutsideTheDrawingRangeIsRefusedWithTheToolsMessageAndChangesNothing)
{
  // The oracle's clicks whose result would leave the drawing range, where
  // no reader takes it back: a join or an extension to the crossing of
  // nearly parallel lines far out, a trim at a circle touched just past the
  // edge, a copy at the edge or with a mitred spike.
  const std::map<std::string, QString> toolNames{
      {"trim", QStringLiteral("trim")},
      {"extend", QStringLiteral("extension")},
      {"join", QStringLiteral("join")},
      {"equidist", QStringLiteral("equidistant copy")}};
  const QString rangeEnd =
      QStringLiteral("), outside the drawing range of \u00B1%1 micrometres.").arg(kMaxCoordinate);
  const json cases = ModifyOracle()["cases"];
  int refused = 0;
  for (const json& c : cases) {
    if (!c.value("refused", false)) continue;
    ++refused;
    SCOPED_TRACE(c["name"].get<std::string>());
    TTestDocument d;
    std::vector<TKVNBaseItem*> items;
    TKVNBaseItem* clicked = SetUpModifyCase(d, c, items);
    // An earlier edit, which the refused click must leave alone on the undo
    // stack.
    d.AddBaseLine(0, 0, 1000, 0);
    d.SetModified(false);
    const std::size_t undoDepth = d.UndoStack().size();
    const QByteArray saved = DocumentBytes(d);
    const std::int32_t selected = d.SelectionCount();
    const TZOREdAction tool = TAct::CurAction;
    const TZOREdState step = TAct::State;
    try {
      d.ApplyModifyTool(clicked, c["pick"][0].get<std::int64_t>(), c["pick"][1].get<std::int64_t>());
      ADD_FAILURE() << "the click was not refused";
    } catch (const EArgumentOutOfRange& e) {
      const QString start = QStringLiteral("The %1 would place a point at (").arg(toolNames.at(c["tool"]));
      EXPECT_TRUE(e.Message().startsWith(start) && e.Message().endsWith(rangeEnd)) << e.Message().toStdString();
    }
    EXPECT_FALSE(d.States().Contains(TKorvaneState::lsUpdating));
    EXPECT_EQ(DocumentBytes(d), saved);
    EXPECT_EQ(d.UndoStack().size(), undoDepth);
    EXPECT_TRUE(d.IsRedoEmpty());
    EXPECT_FALSE(d.Modified());
    // The tool waits in its step with its references, for another click.
    EXPECT_EQ(d.SelectionCount(), selected);
    EXPECT_EQ(TAct::CurAction, tool);
    EXPECT_EQ(TAct::State, step);
    d.StopIntersections();
    TAct::Reset();
  }
  EXPECT_GT(refused, 0);
}

TEST_F(ModifyToolsTest, AJoinFarOutJustInsideTheDrawingRangeSavesAndReopens)
{
  // Two lines of 1100 km, one part in 2^40 apart in direction, cross 3.3
  // million km away, within the range of 4.5 million.
  constexpr std::int64_t far = std::int64_t{1} << 40;
  TKVNBaseItem* base = ModifyCreators(doc).AddBaseLine(0, 0, far, 0);
  TKVNBaseItem* near = ModifyCreators(doc).AddBaseLine(0, 3000, far, 2999);
  doc.AddToSelection(base, false);
  TAct::SetActionState(eaJoin, edSecondRef);
  TAct::Points.push_back(TZORBPoint(1000, 0, true));
  ASSERT_TRUE(doc.ApplyModifyTool(near, 1000, 3000));
  const TZORPto crossing{3000 * far, 0};
  EXPECT_EQ(base->GetPoint(2), crossing);
  EXPECT_EQ(near->GetPoint(2), crossing);
  const QByteArray image = ItemsImage(doc);
  TTestDocument fromBinary;
  EXPECT_TRUE(fromBinary.LoadDocument(DocumentBytes(doc), TZORExt::lfBin, QStringLiteral("join.eti")).isEmpty());
  EXPECT_EQ(ItemsImage(fromBinary), image);
  TTestDocument fromJson;
  EXPECT_TRUE(
      fromJson.LoadDocument(doc.GetJsonString(true).toUtf8(), TZORExt::lfJSON, QStringLiteral("join.json")).isEmpty());
  EXPECT_EQ(ItemsImage(fromJson), image);
  // Undo and redo replay it.
  doc.Undo();
  EXPECT_EQ(base->GetPoint(2), (TZORPto{far, 0}));
  doc.Redo();
  EXPECT_EQ(ItemsImage(doc), image);
  doc.StopIntersections();
}

TEST_F(ModifyToolsTest, ArcsWhoseCircleLeavesTheDrawingRangeAreRefusedAndTheOthersSaveAndReload)
{
  const json arcs = ModifyOracle()["arcs"];
  ASSERT_FALSE(arcs.empty());
  for (const json& a : arcs) {
    SCOPED_TRACE(a["name"].get<std::string>());
    const auto p1 = ModifyInts(a["p1"]), p2 = ModifyInts(a["p2"]), p3 = ModifyInts(a["p3"]);
    TTestDocument d;
    if (!a["fits"].get<bool>()) {
      // Taken as three points on one line: refused before anything is made.
      EXPECT_FALSE(TKVNBaseArc::HasCircle({p1[0], p1[1]}, {p2[0], p2[1]}, {p3[0], p3[1]}));
      try {
        d.AddBaseArc(p1[0], p1[1], p2[0], p2[1], p3[0], p3[1]);
        ADD_FAILURE() << "an arc was made";
      } catch (const EZORError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Three points on one line define no circle."));
      }
      EXPECT_EQ(d.ItemsCount(), 0);
      // Nor does a grip drag there: the arc through the same ends and a
      // point half its chord above keeps its place.
      const std::int64_t half = (p3[0] - p1[0]) / 2;
      auto& arc = dynamic_cast<TKVNBaseArc&>(*d.AddBaseArc(p1[0], p1[1], p1[0] + half, p1[1] + half, p3[0], p3[1]));
      const QByteArray record = ItemsImage(d);
      EXPECT_FALSE(arc.MoveBasePoint(2, p2[0], p2[1]));
      EXPECT_EQ(ItemsImage(d), record);
      EXPECT_EQ(arc.GetPto(2), (TZORPto{p1[0] + half, p1[1] + half}));
      continue;
    }
    auto& arc = dynamic_cast<TKVNBaseArc&>(*d.AddBaseArc(p1[0], p1[1], p2[0], p2[1], p3[0], p3[1]));
    EXPECT_TRUE(ModifyNear(arc.BaseCenterX(), a["cx"].get<std::int64_t>(), 1, "centre x"));
    EXPECT_TRUE(ModifyNear(arc.BaseCenterY(), a["cy"].get<std::int64_t>(), 1, "centre y"));
    EXPECT_TRUE(ModifyNear(arc.BaseRadio(), a["r"].get<std::int64_t>(), 1, "radius"));
    // Saved and read back in both forms: the same record, the same points,
    // and its ends where they were put (to the rounding of the circle).
    const QByteArray image = ItemsImage(d);
    QByteArray binary;
    {
      TZORBinaryWriter w(&binary);
      d.WriteDocument(w);
    }
    TTestDocument fromBinary;
    fromBinary.LoadDocument(binary, TZORExt::lfBin, QStringLiteral("arc.eti"));
    EXPECT_EQ(ItemsImage(fromBinary), image);
    TTestDocument fromJson;
    fromJson.LoadDocument(d.GetJsonString(true).toUtf8(), TZORExt::lfJSON, QStringLiteral("arc.json"));
    EXPECT_EQ(ItemsImage(fromJson), image);
    EXPECT_EQ(ArcPointsOf(fromJson), ArcPointsOf(fromBinary));
    ASSERT_EQ(fromJson.ItemsCount(), 1);
    const auto& back = dynamic_cast<const TKVNBaseArc&>(*fromJson.GetItem(1));
    EXPECT_TRUE(ModifyNear(back.GetPto(1).bX, p1[0], 2, "start x"));
    EXPECT_TRUE(ModifyNear(back.GetPto(1).bY, p1[1], 2, "start y"));
    EXPECT_TRUE(ModifyNear(back.GetPto(3).bX, p3[0], 2, "end x"));
    EXPECT_TRUE(ModifyNear(back.GetPto(3).bY, p3[1], 2, "end y"));
  }
}

TEST_F(ModifyToolsTest, ASplitArrowLineKeepsItsEndsTextAndFont)
{
  auto* arrow = dynamic_cast<TKVNBaseArrowLine*>(ModifyCreators(doc).AddBaseArrowLine(1000, 5000, 40000, 5000));
  arrow->SetFromType(TZORTermType::ttArrow);
  arrow->SetToType(TZORTermType::ttFillCircle);
  arrow->SetBaseSizeTo(1500);
  arrow->SetText(QStringLiteral("axis"));
  arrow->SetFontName(QStringLiteral("DejaVu Sans"));
  arrow->SetBold(true);
  arrow->SetColor(0xFF336699);
  TKVNBaseItem* polygon = ModifyCreators(doc).AddBasePolygon({10000, 0, 30000, 0, 20000, 20000});
  doc.AddToSelection(polygon, false);
  TAct::SetActionState(eaTrim, edTrim);
  ASSERT_TRUE(doc.ApplyModifyTool(arrow, 20000, 5000));
  ASSERT_EQ(doc.ItemsCount(), 3);
  auto* piece = dynamic_cast<TKVNBaseArrowLine*>(doc.GetItem(3));
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetFromType(), TZORTermType::ttArrow);
  EXPECT_EQ(piece->GetToType(), TZORTermType::ttFillCircle);
  EXPECT_EQ(piece->BaseSizeTo(), 1500);
  EXPECT_EQ(piece->GetText(), QStringLiteral("axis"));
  EXPECT_EQ(piece->GetFontName(), QStringLiteral("DejaVu Sans"));
  EXPECT_TRUE(piece->GetBold());
  EXPECT_EQ(piece->Color(), 0xFF336699u);
  EXPECT_EQ(piece->GetPoint(2).bX, 40000);
  doc.StopIntersections();
}

TEST_F(ModifyToolsTest, AnArcTouchedOnlyAtAnEndGoesWhole)
{
  // Kept as the tool has always done it: a reference through an end of the
  // arc is a crossing there, and the piece from the start to it is empty.
  TKVNBaseItem* arc = ModifyCreators(doc).AddBaseArc(10000, 30000, 30000, 10000, 50000, 30000);
  TKVNBaseItem* line = ModifyCreators(doc).AddBaseLine(10000, 0, 10000, 60000);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray before = ItemsImage(doc);
  doc.AddToSelection(line, false);
  TAct::SetActionState(eaTrim, edTrim);
  ASSERT_TRUE(doc.ApplyModifyTool(arc, 30000, 10000));
  ASSERT_EQ(doc.ItemsCount(), 1);
  EXPECT_EQ(doc.GetItem(1), line);
  doc.Undo();
  EXPECT_EQ(ItemsImage(doc), before);
  doc.StopIntersections();
}

TEST_F(ModifyToolsTest, CoordinatesPast32BitsTrimAndExtendExactly)
{
  // A drawing at a large scale: micrometres times the scale pass 2^32.
  constexpr std::int64_t k = 4'000'000'000'000;
  TKVNBaseItem* target = ModifyCreators(doc).AddBaseLine(k, 2 * k, 3 * k, 2 * k);
  TKVNBaseItem* ref = ModifyCreators(doc).AddBaseLine(2 * k, k, 2 * k + 2, 3 * k);
  doc.AddToSelection(ref, false);
  TAct::SetActionState(eaTrim, edTrim);
  ASSERT_TRUE(doc.ApplyModifyTool(target, 3 * k - 5, 2 * k));
  EXPECT_EQ(target->GetPoint(1).bX, k);
  EXPECT_EQ(target->GetPoint(2).bX, 2 * k + 1);
  EXPECT_EQ(target->GetPoint(2).bY, 2 * k);

  TKVNBaseItem* wall = ModifyCreators(doc).AddBaseLine(5 * k, k, 5 * k, 3 * k);
  doc.ClearSelection(false);
  doc.AddToSelection(wall, false);
  TAct::SetActionState(eaExtend, edExtend);
  ASSERT_TRUE(doc.ApplyModifyTool(target, 2 * k, 2 * k));
  EXPECT_EQ(target->GetPoint(2).bX, 5 * k);
  doc.StopIntersections();
}

TEST_F(ModifyToolsTest, AFailingStepStillClosesTheBatch)
{
  class TNoLines : public TTestDocument {
  public:
    bool fRefuse = false;
    TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) override
    {
      if (fRefuse && aType == itLine) throw EZORError(QStringLiteral("no room"));
      return TTestDocument::CreateItemOfType(aType, aMake);
    }
  } d;
  TKVNBaseItem* target = ModifyCreators(d).AddBaseLine(1000, 5000, 19000, 5000);
  TKVNBaseItem* r1 = ModifyCreators(d).AddBaseLine(6000, 0, 6000, 9000);
  TKVNBaseItem* r2 = ModifyCreators(d).AddBaseLine(12000, 0, 12000, 9000);
  d.AddToSelection(r1, false);
  d.AddToSelection(r2, false);
  d.fRefuse = true;
  TAct::SetActionState(eaTrim, edTrim);
  // The split needs a new line: the error reaches the caller, the batch is
  // closed and the next click is an undo step of its own.
  EXPECT_THROW(d.ApplyModifyTool(target, 9000, 5000), EZORError);
  EXPECT_FALSE(d.States().Contains(TKorvaneState::lsUpdating));
  d.fRefuse = false;
  d.Clear({TZORClear::cleUndoRedo}, false);
  ASSERT_TRUE(d.ApplyModifyTool(target, 2000, 5000));
  d.Undo();
  EXPECT_TRUE(d.IsUndoEmpty());
  d.StopIntersections();
}

TEST_F(ModifyToolsTest, TheMouseStepsPickReferencesThenTrimAndJoin)
{
  constexpr std::int64_t gap = 300;
  TKVNBaseItem* target = ModifyCreators(doc).AddBaseLine(1000, 5000, 19000, 5000);
  TKVNBaseItem* ref = ModifyCreators(doc).AddBaseLine(10000, 0, 10000, 9000);
  doc.SetAction(eaTrim);
  doc.PickEditor(10000, 2000, gap, {}, false);  // the reference
  EXPECT_EQ(doc.SelectionCount(), 1);
  EXPECT_EQ(TAct::State, edPickNextRef);
  doc.RightButton(15000, 15000, gap, {});  // no more references
  EXPECT_EQ(TAct::State, edTrim);
  doc.PickEditor(16000, 5000, gap, {}, false);
  EXPECT_EQ(target->GetPoint(2).bX, 10000);
  EXPECT_EQ(TAct::CurAction, eaTrim) << "the same references cut on";
  doc.RightButton(15000, 15000, gap, {});
  EXPECT_EQ(TAct::CurAction, eaSelection);

  // Join: the first line picked on the part to keep, then the second.
  TKVNBaseItem* other = ModifyCreators(doc).AddBaseLine(15000, 1000, 15000, 3000);
  doc.SetAction(eaJoin);
  doc.PickEditor(2000, 5000, gap, {}, false);
  doc.PickEditor(15000, 2500, gap, {}, false);
  EXPECT_EQ(target->GetPoint(2).bX, 15000);
  EXPECT_EQ(other->GetPoint(2).bY, 5000);
  EXPECT_EQ(other->GetPoint(1).bY, 1000) << "the second line keeps the end on its pick's side";
  EXPECT_EQ(TAct::CurAction, eaSelection);
  (void)ref;
  doc.StopIntersections();
}

TEST_F(ModifyToolsTest, AnArcReshapedAgainAsASegmentKeepsItsEndsOnItsCircle)
{
  // Each reference misses the arc's circle and meets only its diagonal, so
  // each trim moves the square's corner; the second starts from the points
  // the first worked out, which must not stay behind on the first circle.
  auto& arc = dynamic_cast<TKVNBaseArc&>(*ModifyCreators(doc).AddBaseArc(10000, 30000, 42000, 14000, 50000, 30000));
  TKVNBaseItem* near = ModifyCreators(doc).AddBaseArrowLine(0, 22000, 22000, 0);
  TKVNBaseItem* far = ModifyCreators(doc).AddBaseArrowLine(0, 30000, 30000, 0);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray before = ItemsImage(doc);
  const std::vector<TZORPto> arcBefore = ArcPointsOf(doc);
  TAct::SetActionState(eaTrim, edTrim);
  for (TKVNBaseItem* ref : {near, far}) {
    doc.ClearSelection(false);
    doc.AddToSelection(ref, false);
    ASSERT_TRUE(doc.ApplyModifyTool(&arc, 10500, 10500));
  }
  EXPECT_EQ(arc.GetPoint(1), (TZORPto{15000, 15000}));
  EXPECT_EQ(arc.GetPto(1), (TZORPto{15000, 32500}));
  EXPECT_EQ(arc.GetPto(3), (TZORPto{50000, 32500}));
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(ItemsImage(doc), before);
  EXPECT_EQ(ArcPointsOf(doc), arcBefore);
  doc.StopIntersections();
}

TEST_F(ModifyToolsTest, UndoOfATrimPutsTheGripsOfASelectedItemBack)
{
  // The clicked line is one of the selected references: its grips follow
  // its points back.
  TKVNBaseItem* target = ModifyCreators(doc).AddBaseLine(1000, 5000, 19000, 5000);
  TKVNBaseItem* ref = ModifyCreators(doc).AddBaseLine(10000, 0, 10000, 9000);
  doc.AddToSelection(target, false);
  doc.AddToSelection(ref, false);
  const auto grips = [this] {
    std::vector<std::pair<float, float>> at;
    for (std::int32_t i = 1; i <= doc.SelPointCount(); ++i)
      at.emplace_back(doc.GetSelPoint(i).X1, doc.GetSelPoint(i).Y1);
    return at;
  };
  doc.FillSelPoints();
  const auto before = grips();
  ASSERT_FALSE(before.empty());
  TAct::SetActionState(eaTrim, edTrim);
  ASSERT_TRUE(doc.ApplyModifyTool(target, 16000, 5000));
  doc.FillSelPoints();
  ASSERT_NE(grips(), before);
  doc.Undo();
  EXPECT_EQ(grips(), before);
  doc.StopIntersections();
}
