// A diagram, two flow boxes and the elbow connector that joins them, moved
// as the user moves it: a drag and arrow keys, each also on the grid. The
// connector's route follows its boxes whether the diagram was selected by
// hand or is the selection a paste left, and whichever way it moves; the
// label's edges still hold the boxes back. A selection with an item that
// already stands past an edge moves the same ways: never further past it,
// and never the other way.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "foundation/act.h"
#include "items/geometry/base_link.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t kGap = 300;

// Two process boxes; the connector leaves the first on the middle of its
// right side (anchor 7) and enters the second from above (anchor 3), with
// one elbow at (105 mm, 30 mm).
struct TDiagram {
  TKVNBaseItem* From = nullptr;
  TKVNBaseItem* To = nullptr;
  TKVNBaseLink* Link = nullptr;
};

TDiagram Draw(TKorvaneFMX& aDoc)
{
  aDoc.Measure()->SetPaperSizeMM(200, 150);
  aDoc.Measure()->SetLabelSizeMM(200, 150);
  TDiagram d;
  d.From = aDoc.AddBaseFlow(20000, 20000, 30000, 20000, TZORFlowType::ftProcess);
  d.To = aDoc.AddBaseFlow(90000, 60000, 30000, 20000, TZORFlowType::ftProcess);
  d.Link = dynamic_cast<TKVNBaseLink*>(
      aDoc.AddBaseLink(d.From->InID(), d.To->InID(), 7, 3, TZOLinkType::ltLeftRightTopBottom));
  aDoc.ClearSelection(false);
  return d;
}

using TRoute = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The route as drawn: the start, the link points, the end.
TRoute Route(TKVNBaseLink& aLink)
{
  aLink.ReadEnds();
  TRoute route{{aLink.P1().X, aLink.P1().Y}};
  for (std::int32_t k = 1; k <= aLink.NumLinkPoints(); ++k)
    route.emplace_back(aLink.GetLinkPoint(k).bX, aLink.GetLinkPoint(k).bY);
  route.emplace_back(aLink.P2().X, aLink.P2().Y);
  return route;
}

// Point 1 of a box.
std::pair<std::int64_t, std::int64_t> Place(const TKVNBaseItem& aBox)
{
  return {aBox.GetPoint(1).bX, aBox.GetPoint(1).bY};
}

TRoute Moved(TRoute aRoute, std::int64_t dx, std::int64_t dy)
{
  for (auto& [x, y] : aRoute) {
    x += dx;
    y += dy;
  }
  return aRoute;
}

// A band drawn over the whole label with the selection tool.
void BandOverAll(TKorvaneFMX& aDoc)
{
  TAct::Reset();
  aDoc.ClearSelection(false);
  aDoc.PickEditor(1, 1, kGap, {}, false);
  aDoc.UpEditor(199000, 149000);
}

// The selected diagram moved by (dx, dy) as the user moves it, grabbed by
// aGrip; a drag is one undo step, keys one per axis. Keys on the grid move
// to the next grid line, |dx| or |dy| apart.
struct TMoveWay {
  const char* Name;
  void (*Move)(TKorvaneFMX& aDoc, const TKVNBaseItem& aGrip, std::int64_t dx, std::int64_t dy);
  bool StepPerAxis = false;
  bool ToGridLine = false;
};

const TMoveWay kMoveWays[] = {
    {"a drag in two steps",
     [](TKorvaneFMX& aDoc, const TKVNBaseItem& aGrip, std::int64_t dx, std::int64_t dy) {
       // A press on a selected box starts moving the selection.
       const std::int64_t x = aGrip.GetPoint(1).bX + 1000, y = aGrip.GetPoint(1).bY + 1000;
       aDoc.PickEditor(x, y, kGap, {}, false);
       ASSERT_EQ(TAct::MoveType, TZORMoveType::mtObjects);
       // The surface passes the previous position minus the current one.
       aDoc.MoveEditor(-dx / 2, -dy / 2, -1, -1, false, false);
       aDoc.MoveEditor(-(dx - dx / 2), -(dy - dy / 2), -1, -1, false, false);
       aDoc.UpEditor(x + dx, y + dy);
     }},
    {"a drag on a grid of 5 mm",
     [](TKorvaneFMX& aDoc, const TKVNBaseItem& aGrip, std::int64_t dx, std::int64_t dy) {
       // The first step of a drag of several items only finds its place.
       const std::int64_t x = aGrip.GetPoint(1).bX + 1000, y = aGrip.GetPoint(1).bY + 1000;
       aDoc.PickEditor(x, y, kGap, {}, false);
       ASSERT_EQ(TAct::MoveType, TZORMoveType::mtObjects);
       aDoc.MoveGridEditor(x, y, 5000, 5000, false);
       aDoc.MoveGridEditor(x + dx, y + dy, 5000, 5000, false);
       aDoc.UpEditor(x + dx, y + dy);
     }},
    {"arrow keys",
     [](TKorvaneFMX& aDoc, const TKVNBaseItem& aGrip, std::int64_t dx, std::int64_t dy) {
       // Millimetres, the document's unit. Each key tells whether it moved.
       const auto key = [&](float ax, float ay) {
         const TZORPto before = aGrip.GetPoint(1);
         const bool moved = aDoc.MoveSelection(ax, ay, false, true);
         EXPECT_EQ(moved, aGrip.GetPoint(1) != before) << "the key's answer";
       };
       if (dx != 0) key(dx / 1000.0f, 0);
       if (dy != 0) key(0, dy / 1000.0f);
     },
     true},
    {"arrow keys on a grid of the step",
     [](TKorvaneFMX& aDoc, const TKVNBaseItem&, std::int64_t dx, std::int64_t dy) {
       // Left and up pass +1, right and down -1.
       if (dx != 0) aDoc.MoveEditor(dx < 0 ? 1 : -1, 0, std::llabs(dx), 0, false, true);
       if (dy != 0) aDoc.MoveEditor(0, dy < 0 ? 1 : -1, 0, std::llabs(dy), false, true);
     },
     true, true},
};

}  // namespace

// The pasted diagram is the selection the paste leaves; moved at once, its
// connector's route goes with its boxes exactly as the original's does when
// the original, selected with a band, is moved the same way.
TEST(DiagramMoves, APastedDiagramMovesItsRouteAsTheOriginalDoes)
{
  for (const TMoveWay& way : kMoveWays) {
    for (const bool paste : {false, true}) {
      SCOPED_TRACE(std::string(way.Name) + (paste ? ", the pasted diagram" : ", the original"));
      TKorvaneFMX doc;
      const TDiagram original = Draw(doc);
      const TRoute drawn = Route(*original.Link);
      ASSERT_EQ(drawn, (TRoute{{50000, 30000}, {105000, 30000}, {105000, 60000}}));
      BandOverAll(doc);
      ASSERT_EQ(doc.SelectionCount(), 3);
      TDiagram moved = original;
      std::int64_t offset = 0;
      if (paste) {
        doc.CopySelection();
        doc.PasteSelection();
        ASSERT_EQ(doc.ItemsCount(), 6);
        ASSERT_EQ(doc.SelectionCount(), 3);
        moved.Link = nullptr;
        for (std::int32_t i = 1; i <= doc.SelectionCount(); ++i)
          if (auto* link = dynamic_cast<TKVNBaseLink*>(doc.GetSelection(i))) moved.Link = link;
        ASSERT_NE(moved.Link, nullptr);
        moved.From = dynamic_cast<TKVNBaseItem*>(moved.Link->FromItem());
        ASSERT_TRUE(moved.From != nullptr && doc.IsSelected(moved.From));
        offset = doc.BaseMoveInc();
        ASSERT_EQ(Route(*moved.Link), Moved(drawn, offset, offset)) << "as pasted";
      }

      way.Move(doc, *moved.From, 15000, 10000);
      TAct::Reset();
      // Where the boxes went from where they were drawn (the paste offset,
      // then the move, which the grid puts on its lines).
      const std::int64_t dx = moved.From->GetPoint(1).bX - 20000;
      const std::int64_t dy = moved.From->GetPoint(1).bY - 20000;
      ASSERT_GT(dx, offset) << "moved right";
      ASSERT_GT(dy, offset) << "moved down";
      EXPECT_EQ(Route(*moved.Link), Moved(drawn, dx, dy));
      if (paste) {
        EXPECT_EQ(Route(*original.Link), drawn) << "the original stays";
      }
      // Undo puts the diagram back where the paste left it.
      for (int step = way.StepPerAxis ? 2 : 1; step > 0; --step) doc.Undo();
      EXPECT_EQ(Route(*moved.Link), Moved(drawn, offset, offset)) << "undone";
    }
  }
}

// A diagram selected with its connector moves in every direction, by a drag,
// arrow keys and either on the grid, and the connector follows its boxes; a
// move past the label's edge stops where a box meets it.
TEST(DiagramMoves, ADiagramWithItsConnectorMovesEveryWayAndStopsAtTheLabelEdges)
{
  struct TCase {
    const char* Name;
    std::int64_t dx, dy;          // asked
    std::int64_t movedX, movedY;  // done
    bool GridLine;                // what keys on a grid of that step do too
  };
  // The boxes span 20 mm to 120 mm across and 20 mm to 80 mm down a label
  // of 200 mm by 150 mm. On a grid of 30 mm the first box's next line to
  // the left or up is the label's edge, and the second box's a full step
  // beyond it.
  const TCase cases[] = {
      {"left", -10000, 0, -10000, 0, true},
      {"up", 0, -10000, 0, -10000, true},
      {"right", 10000, 0, 10000, 0, true},
      {"down", 0, 10000, 0, 10000, true},
      {"left past the edge", -30000, 0, -20000, 0, true},
      {"up past the edge", 0, -30000, 0, -20000, true},
      {"right past the edge", 100000, 0, 80000, 0, false},
      {"down past the edge", 0, 100000, 0, 70000, false},
  };
  for (const TMoveWay& way : kMoveWays) {
    for (const TCase& c : cases) {
      if (way.ToGridLine && !c.GridLine) continue;
      SCOPED_TRACE(std::string(way.Name) + ", " + c.Name);
      TKorvaneFMX doc;
      const TDiagram d = Draw(doc);
      const TRoute drawn = Route(*d.Link);
      BandOverAll(doc);
      ASSERT_TRUE(doc.IsSelected(d.Link));
      way.Move(doc, *d.From, c.dx, c.dy);
      TAct::Reset();
      EXPECT_EQ(Place(*d.From), std::make_pair(20000 + c.movedX, 20000 + c.movedY));
      EXPECT_EQ(Place(*d.To), std::make_pair(90000 + c.movedX, 60000 + c.movedY));
      EXPECT_EQ(Route(*d.Link), Moved(drawn, c.movedX, c.movedY));
    }
  }
}

// On a grid the arrow keys take the selection to the nearest grid line one
// of its boxes reaches (on a 7 mm grid both boxes lie 6 mm past a line
// across; down, the first lies 6 mm and the second 4 mm past one): the
// connector has no place of its own to put on the grid and takes no part in
// choosing the step. So a second press goes on as the first: the one place
// the connector keeps unused, moved along by the first press, lies off the
// grid and would give a step of its own, shorter than the boxes' or even
// back the other way (20 mm, 14 mm, then back to 20 mm).
TEST(DiagramMoves, OnTheGridTheBoxesChooseTheStep)
{
  struct TCase {
    const char* Name;
    std::int64_t bx, by;            // the key: +1 left or up, -1 right or down
    std::int64_t movedX, movedY;    // done by one press
    std::int64_t movedX2, movedY2;  // done by two
  };
  const TCase cases[] = {
      {"left", 1, 0, -6000, 0, -13000, 0},
      {"up", 0, 1, 0, -4000, 0, -6000},
      {"right", -1, 0, 1000, 0, 8000, 0},
      {"down", 0, -1, 0, 1000, 0, 3000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    const TDiagram d = Draw(doc);
    const TRoute drawn = Route(*d.Link);
    BandOverAll(doc);
    doc.MoveEditor(c.bx, c.by, c.bx != 0 ? 7000 : 0, c.by != 0 ? 7000 : 0, false, true);
    EXPECT_EQ(Place(*d.From), std::make_pair(20000 + c.movedX, 20000 + c.movedY));
    EXPECT_EQ(Route(*d.Link), Moved(drawn, c.movedX, c.movedY));
    doc.MoveEditor(c.bx, c.by, c.bx != 0 ? 7000 : 0, c.by != 0 ? 7000 : 0, false, true);
    EXPECT_EQ(Place(*d.From), std::make_pair(20000 + c.movedX2, 20000 + c.movedY2)) << "the second press";
    EXPECT_EQ(Route(*d.Link), Moved(drawn, c.movedX2, c.movedY2)) << "the second press";
  }
}

// However a box comes to be selected (a click, Tab, a search by its ID), the
// connectors that end on it move with it.
TEST(DiagramMoves, ABoxSelectedAnyWayTakesItsConnectorAlong)
{
  const std::pair<const char*, void (*)(TKorvaneFMX&, const TDiagram&)> ways[] = {
      {"a click", [](TKorvaneFMX& aDoc, const TDiagram& d) {
         aDoc.PickEditor(d.To->GetPoint(1).bX + 1000, d.To->GetPoint(1).bY + 1000, kGap, {}, false);
       }},
      {"Tab from the other box", [](TKorvaneFMX& aDoc, const TDiagram& d) {
         aDoc.SetSelection(d.From, TZORItemState::isSelected);
         aDoc.SelectNext();
       }},
      {"a search by its ID", [](TKorvaneFMX& aDoc, const TDiagram& d) { aDoc.SearchItem(d.To->ID(), true); }},
  };
  for (const auto& [name, select] : ways) {
    SCOPED_TRACE(name);
    TKorvaneFMX doc;
    const TDiagram d = Draw(doc);
    TAct::Reset();
    select(doc, d);
    ASSERT_EQ(doc.SelectionCount(), 1);
    ASSERT_EQ(doc.GetSelection(1), d.To);
    ASSERT_TRUE(doc.MoveSelection(5, 0, false, true));
    // The second box's top anchor and the elbow above it move along.
    EXPECT_EQ(Route(*d.Link), (TRoute{{50000, 30000}, {110000, 30000}, {110000, 60000}}));
  }
}

// A label made smaller, or a paste near its corner, leaves an item standing
// past an edge. Selected with an item on the label and moved toward that
// edge, by any way of moving, nothing moves: the item past the edge may go
// no further, and the step is not turned around to carry the other item the
// other way, off the label. Moved away from that edge, both go the way
// asked, as far as the item on the label has room (2 mm). The item past the
// edge is of each kind with a hold of its own on the label.
TEST(DiagramMoves, AnItemPastAnEdgeStopsAMoveTowardItAndNeverTurnsItAround)
{
  struct TEdge {
    const char* Name;
    std::int64_t ux, uy;          // toward the edge
    std::int64_t onX, onY;        // the item on the label, 2 mm from the opposite edge
    std::int64_t pastX, pastY;    // where the other's bounds start: 4 mm past the edge
  };
  // A label of 200 mm by 150 mm; the item on it is a box of 30 mm by 20 mm.
  const TEdge edges[] = {
      {"left", -1, 0, 168000, 60000, -4000, 20000},
      {"up", 0, -1, 80000, 128000, 20000, -4000},
      {"right", 1, 0, 2000, 60000, 0, 20000},   // its right side at 204 mm
      {"down", 0, 1, 80000, 2000, 20000, 0},    // its bottom at 154 mm
  };
  using TMake = TKVNBaseItem* (*)(TKorvaneFMX&);
  const std::pair<const char*, TMake> kinds[] = {
      {"a flow box", [](TKorvaneFMX& d) { return d.AddBaseFlow(50000, 50000, 30000, 20000, TZORFlowType::ftProcess); }},
      {"a polyline", [](TKorvaneFMX& d) { return d.AddBasePolyLine({50000, 50000, 70000, 60000, 80000, 50000}); }},
      // Its far side and bottom are drawn by its last anchor, not by the
      // first two points.
      {"a Bezier", [](TKorvaneFMX& d) { return d.AddBaseBezier({50000, 50000, 55000, 52000, 65000, 58000, 70000, 60000}); }},
      {"a text",
       [](TKorvaneFMX& d) {
         TKVNBaseItem* text = d.AddBaseText(50000, 50000);
         dynamic_cast<IZORText&>(*text).SetText(QStringLiteral("Past the edge"));
         return text;
       }},
      {"an arc", [](TKorvaneFMX& d) { return d.AddBaseArc(50000, 60000, 60000, 50000, 70000, 60000); }},
      {"a dimension", [](TKorvaneFMX& d) { return d.AddBaseDim(50000, 50000, 70000, 50000, 60000, 55000); }},
  };
  // Points and bounds as pairs of coordinates, which a failure prints.
  using TPoints = TRoute;
  const auto points = [](const TKVNBaseItem& aItem) {
    TPoints out;
    for (std::int32_t k = 1; k <= aItem.NumPoints(); ++k) out.emplace_back(aItem.GetPoint(k).bX, aItem.GetPoint(k).bY);
    return out;
  };
  const auto bounds = [](const TKVNBaseItem& aItem) {
    const TZORRect& b = aItem.BoundsRect();
    return TPoints{{b.Left, b.Top}, {b.Right, b.Bottom}};
  };
  for (const TMoveWay& way : kMoveWays) {
    for (const auto& [kind, make] : kinds) {
      for (const TEdge& e : edges) {
        for (const bool toward : {true, false}) {
          SCOPED_TRACE(std::string(way.Name) + ", " + kind + " past the " + e.Name + " edge, moved " +
                       (toward ? "toward it" : "away from it"));
          TKorvaneFMX doc;
          doc.Measure()->SetPaperSizeMM(200, 150);
          doc.Measure()->SetLabelSizeMM(200, 150);
          TKVNBaseItem* on = doc.AddBaseFlow(e.onX, e.onY, 30000, 20000, TZORFlowType::ftProcess);
          // The other made in the middle and put past the edge without the
          // label's hold, as a smaller label leaves it.
          TKVNBaseItem* past = make(doc);
          const TZORRect b = past->BoundsRect();
          const std::int64_t toX = e.ux > 0 ? 204000 - b.Right : e.ux < 0 ? -4000 - b.Left : e.pastX - b.Left;
          const std::int64_t toY = e.uy > 0 ? 154000 - b.Bottom : e.uy < 0 ? -4000 - b.Top : e.pastY - b.Top;
          doc.SetSelection(past, TZORItemState::isSelected);
          ASSERT_TRUE(doc.MoveSelection(toX / 1000.0f, toY / 1000.0f, false, false));
          ASSERT_TRUE(e.ux == 0 || (e.ux > 0 ? past->BoundsRect().Right == 204000 : past->BoundsRect().Left == -4000));
          ASSERT_TRUE(e.uy == 0 || (e.uy > 0 ? past->BoundsRect().Bottom == 154000 : past->BoundsRect().Top == -4000));
          // The one on the label first: its own hold is asked before the
          // other's.
          TAct::Reset();
          doc.SetSelection(on, TZORItemState::isSelected);
          doc.AddToSelection(past, true);
          const TPoints onBefore = points(*on), pastBefore = points(*past);
          const TPoints pastBounds = bounds(*past);

          const std::int64_t sign = toward ? 1 : -1;
          way.Move(doc, *on, sign * e.ux * 10000, sign * e.uy * 10000);
          TAct::Reset();

          if (toward) {
            EXPECT_EQ(points(*on), onBefore) << "the item on the label stays";
            EXPECT_EQ(points(*past), pastBefore) << "the item past the edge stays";
            EXPECT_EQ(bounds(*past), pastBounds);
            continue;
          }
          // Away: the way asked, both alike, no further than the room the
          // item on the label has.
          const std::int64_t sx = on->GetPoint(1).bX - onBefore[0].first;
          const std::int64_t sy = on->GetPoint(1).bY - onBefore[0].second;
          const std::int64_t along = -(sx * e.ux + sy * e.uy);
          EXPECT_GT(along, 0) << "moved away from the edge";
          EXPECT_LE(along, 2000) << "no further than the room on the label";
          EXPECT_EQ(e.ux == 0 ? sx : sy, 0) << "nor across";
          EXPECT_EQ(points(*on), Moved(onBefore, sx, sy));
          // Both alike (a kind's points beyond its outline may be laid out
          // again by the move: its place and its bounds tell).
          EXPECT_EQ(points(*past)[0], Moved(pastBefore, sx, sy)[0]);
          EXPECT_EQ(bounds(*past), Moved(pastBounds, sx, sy));
        }
      }
    }
  }
}
