/*
 * Draws a parsed diagram into a label document. LoadDiagramText is the way in: it parses the text,
 * rejects what cannot be drawn, and only then clears the document and passes the model to the
 * layout for its kind. The flowchart layout sets levels, places boxes, joins them with links and
 * names the boxes last; the sequence layout works down the page one row per event. Positions are
 * computed in micrometres and become millimetres only for font heights and the sheet size. The two
 * text helpers are shared by the layouts.
 */
#include "import/diagram_layout.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_cast.h"
#include "document/layer.h"
#include "document/measure.h"
#include "foundation/interfaces.h"
#include "foundation/numeric.h"
#include "foundation/text.h"
#include "foundation/units.h"
#include "import/diagram_model.h"
#include "import/gantt_layout.h"
#include "import/ishikawa_layout.h"
#include "items/geometry/base_link.h"
#include "items/geometry/flow.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// The pitch is the distance between the same edges of neighbouring boxes, so it leaves a gap of
// 15000 between columns and 16000 between rows. The offsets used for backward links further down
// depend on these values.
constexpr std::int64_t kBoxW = 40000, kBoxH = 18000;
constexpr std::int64_t kPitchWide = 55000, kPitchNarrow = 34000;
constexpr std::int64_t kMargin = 10000, kTitledTop = 20000;

// A flowchart's columns and rows, and a sequence's rows, grow with the
// nodes and events, which the text's length bounds (a node or an event
// takes at least one character; four times that is ample): such drawings
// stay within the drawing range whatever the text. An Ishikawa diagram
// grows with the bones times the boxes of one bone and is checked.
constexpr std::int64_t kMostItems = 4 * kMaxDiagramText;
// The factor 2 covers a mind map, whose right-hand columns run up to maxLevel + level, twice the
// deepest level.
static_assert(kTitledTop + kPitchWide * 2 * kMostItems + kBoxW + kMargin <= kMaxCoordinate);
static_assert(kTitledTop + kPitchNarrow * 2 * kMostItems + kBoxH + kMargin <= kMaxCoordinate);
static_assert(42500 + 15000 * kMostItems + 10000 <= kMaxCoordinate);

float MM(std::int64_t aMicrometres) { return static_cast<float>(aMicrometres) / 1000.0f; }

TZORTermType TermOf(TZORDiagEdgeArrow a)
{
  switch (a) {
    case TZORDiagEdgeArrow::eaArrow: return TZORTermType::ttFillArrow;
    case TZORDiagEdgeArrow::eaNone: return TZORTermType::ttNone;
    case TZORDiagEdgeArrow::eaCross: return TZORTermType::ttCross;
    case TZORDiagEdgeArrow::eaCircle: return TZORTermType::ttFillCircle;
    case TZORDiagEdgeArrow::eaRhombus: return TZORTermType::ttRhombus;
    case TZORDiagEdgeArrow::eaFillRhombus: return TZORTermType::ttFillRhombus;
  }
  return TZORTermType::ttNone;
}

// Where one node goes. Level -1 means the walk has not reached it yet, and rank is its place among
// the nodes of its level. x and y are the top left corner, while links and edge labels work from
// the centre. The font height is in micrometres and keeps its 4000 for a box without text, where
// it still limits the size of edge labels.
struct TPlaced {
  std::int32_t level = -1;
  std::int32_t rank = 0;
  std::int64_t x = 0, y = 0;
  std::int64_t cx() const { return x + kBoxW / 2; }
  std::int64_t cy() const { return y + kBoxH / 2; }
  std::int32_t font = 4000;
};

}  // namespace

TKVNBaseItem* AddDiagramParagraph(TKVNBaseLabel& aLabel, std::int64_t x, std::int64_t y, std::int64_t w,
                                  std::int64_t h, const QString& aText, TZORVertAlign aVert, TZORHorzAlign aHorz)
{
  TKVNBaseItem* item = aLabel.AddBaseParagraph(x, y, w, h);
  if (auto* align = ItemAs<IZORAlign>(item)) {
    align->SetHorzAlign(aHorz);
    align->SetVertAlign(aVert);
  }
  if (auto* text = ItemAs<IZORText>(item)) text->SetText(aText);
  return item;
}

// The font height is in micrometres, unlike the millimetres SetFontHeight takes. Without aCentred
// the item's own alignment is left alone.
TKVNBaseItem* AddDiagramText(TKVNBaseLabel& aLabel, std::int64_t x, std::int64_t y, const QString& aText,
                             std::int64_t aFontHeight, bool aBold, bool aCentred)
{
  TKVNBaseItem* item = aLabel.AddBaseText(x, y);
  if (auto* font = ItemAs<IZORFont>(item)) {
    font->SetFontHeight(MM(aFontHeight));
    if (aBold) font->SetBold(true);
  }
  if (aCentred)
    if (auto* align = ItemAs<IZORAlign>(item)) {
      align->SetHorzAlign(TZORHorzAlign::haCenter);
      align->SetVertAlign(TZORVertAlign::vaCenter);
    }
  if (auto* text = ItemAs<IZORText>(item)) text->SetText(aText);
  return item;
}

// Node IDs name the boxes. Item IDs are unique in a document whatever their
// letter case, and the layout's other items keep their kind names (the
// title "Text1", a link "Link9"): a node ID that differs from another only
// by case, or that another item's name already holds, leaves its box with
// its own kind name instead of failing half-way through the drawing. So
// does an ID too long to be a name, which is never copied: a file tree's
// IDs share their line's text, and a copy of each would cost the square of
// a deep path. The names in use are kept in one set, so naming stays linear
// in the items.
void NameDiagramBoxes(TKVNBaseLabel& aLabel, const std::vector<std::pair<TKVNBaseItem*, TZORDiagId>>& aBoxes)
{
  // The boxes are set apart first, so that their present kind names do not count as taken: most of
  // these names are about to be replaced.
  QSet<const TKVNBaseItem*> boxes;
  for (const auto& [item, id] : aBoxes) boxes.insert(item);
  QSet<QString> others;
  for (std::int32_t i = 1; i <= aLabel.ItemsCount(); ++i)
    if (const TKVNBaseItem* item = aLabel.GetItem(i); !boxes.contains(item)) others.insert(item->ID().toCaseFolded());
  // Which boxes take their node's ID; a box that does not keeps its kind
  // name, which a taken ID must then give up in turn. Each box gives its
  // name up at most once, so the boxes left with their kind names are
  // worked off one by one: whatever the order of the chain, every box is
  // looked at no more than twice.
  QHash<QString, std::size_t> owner;
  std::vector<bool> named(aBoxes.size(), false);
  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < aBoxes.size(); ++i) {
    if (aBoxes[i].second.size() > kMaxDiagramBoxName) {
      unnamed.push_back(i);
      continue;
    }
    // The name the box would hold, as the item trims it.
    const QString key = TrimBlanks(aBoxes[i].second.View()).toString().toCaseFolded();
    // The first box to ask for a name gets it: of the nodes "A" and "a", the second keeps its kind
    // name.
    if (key.isEmpty() || others.contains(key) || owner.contains(key)) {
      unnamed.push_back(i);
      continue;
    }
    owner.insert(key, i);
    named[i] = true;
  }
  // Suppose box 0 keeps its kind name K, and box 5 was to take K as its node ID. Box 5 then loses
  // the claim and goes on the stack, because its own kind name now stays in use and may be claimed
  // by yet another box. The loop ends when no claim clashes with a kept name.
  while (!unnamed.empty()) {
    const std::size_t i = unnamed.back();
    unnamed.pop_back();
    const auto it = owner.constFind(aBoxes[i].first->ID().toCaseFolded());
    if (it == owner.constEnd() || *it == i) continue;
    named[*it] = false;
    // The index must be read before the erase below, which invalidates the iterator.
    unnamed.push_back(*it);
    owner.erase(it);
  }
  // Uniqueness is settled above; the document's own check would look at
  // every item for every box.
  const TKorvaneOptions options = aLabel.Options();
  // While the loop runs, a box may take a name that a later box still holds as its kind name and
  // gives up in its own turn. The names are unique only once the loop is done. The caller's
  // options come back on both ways out, also when SetID throws.
  aLabel.SetOptions(TKorvaneOptions(options).Exclude(TKorvaneOption::loUniqueID));
  try {
    for (std::size_t i = 0; i < aBoxes.size(); ++i)
      if (named[i]) aBoxes[i].first->SetID(aBoxes[i].second.Text());
  } catch (...) {
    aLabel.SetOptions(options);
    throw;
  }
  aLabel.SetOptions(options);
}

// Estimates the largest font height, in micrometres, at which the text wraps into the box. It
// tries 4000 down to 1750 in steps of 250 and settles for 1500 when none fits, so the result is no
// promise that the text fits. Text without any word gives 4000.
std::int32_t FitFontHeight(const QString& aText, TZORFlowType aShape)
{
  if (aText.isEmpty()) return 4000;
  // The parts of the box's width and height that count as room for text in the given shape. A
  // decision gets half of each, 20000 by 9000, and a process 34000 by 13500.
  double fw = 0.65, fh = 0.7;
  switch (aShape) {
    case TZORFlowType::ftTerminator:
    case TZORFlowType::ftEllipse:
    case TZORFlowType::ftStart: fw = 0.7; fh = 0.65; break;
    case TZORFlowType::ftProcess:
    case TZORFlowType::ftDocument:
    case TZORFlowType::ftMultiDocument:
    case TZORFlowType::ftPredefined: fw = 0.85; fh = 0.75; break;
    case TZORFlowType::ftDecision: fw = 0.5; fh = 0.5; break;
    case TZORFlowType::ftDatabase: fw = 0.8; fh = 0.55; break;
    default: break;
  }
  const std::int64_t usableW = num::Round(static_cast<long double>(kBoxW) * fw);
  const std::int64_t usableH = num::Round(static_cast<long double>(kBoxH) * fh);
  std::vector<qsizetype> words;
  qsizetype longest = 0, run = 0;
  // The loop runs one step past the end so that the last word is closed by the same branch as the
  // others. The size test comes first and keeps aText from being read there.
  for (qsizetype i = 0; i <= aText.size(); ++i) {
    const bool cut = i == aText.size() || aText[i] == u' ' || aText[i] == u'\r' || aText[i] == u'\n';
    if (!cut) {
      ++run;
      continue;
    }
    if (run > 0) {
      words.push_back(run);
      longest = std::max(longest, run);
    }
    run = 0;
  }
  if (words.empty()) return 4000;
  for (std::int32_t h = 4000; h >= 1750; h -= 250) {
    const std::int64_t charW = num::Round(0.52L * h);
    const std::int64_t perLine = std::max<std::int64_t>(1, usableW / std::max<std::int64_t>(1, charW));
    std::int64_t lines = 1, used = 0;
    // Greedy wrapping: a word joins the current line if it fits together with one blank, otherwise
    // it starts a new one.
    for (const qsizetype w : words) {
      if (used == 0) {
        used = w;
      } else if (used + 1 + w <= perLine) {
        used += 1 + w;
      } else {
        ++lines;
        used = w;
      }
    }
    const std::int64_t lineH = num::Round(1.25L * h);
    // The count above never breaks a word, so the longest one must fit on a line by itself. A
    // single word of 20 letters in a process box fails at 3500 with 18 characters to a line and
    // passes at 3250 with 20.
    if (lines * lineH <= usableH && longest <= perLine) return h;
  }
  return 1500;
}

void LayoutFlowDiagram(TKVNBaseLabel& aLabel, TKVNDiagramModel& aModel)
{
  // The nodes must be seen through a reference: SetNodeInId stores each box's InId in the model,
  // and the edge loop reads it back from here.
  const std::vector<TZORDiagNode>& nodes = aModel.Nodes();
  const std::vector<TZORDiagEdge>& edges = aModel.Edges();
  const std::size_t n = nodes.size();
  const bool mindMap = aModel.Kind() == TZORDiagramKind::dkMindMap;
  const bool leftRight = aModel.Direction() == TZORFlowDirection::fdLeftRight;

  // Edges between known, distinct nodes, and the out-edges of each node in
  // edge order.
  std::vector<std::int32_t> from(edges.size(), -1), to(edges.size(), -1);
  std::vector<std::vector<std::size_t>> out(n);
  std::vector<std::int32_t> inDegree(n, 0);
  for (std::size_t e = 0; e < edges.size(); ++e) {
    from[e] = aModel.NodeIndexOf(edges[e].FromID);
    to[e] = aModel.NodeIndexOf(edges[e].ToID);
    if (from[e] < 0 || to[e] < 0) continue;
    out[static_cast<std::size_t>(from[e])].push_back(e);
    // An edge from a node to itself does not count, or such a node could never be a starting point
    // of the walk.
    if (from[e] != to[e]) ++inDegree[static_cast<std::size_t>(to[e])];
  }

  // Levels by a breadth-first walk from the nodes nobody points at.
  std::vector<TPlaced> placed(n);
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < n; ++i)
    if (inDegree[i] == 0) {
      placed[i].level = 0;
      queue.push_back(i);
    }
  // Every node has an incoming edge, so the walk starts at the first one. For A to B to A this
  // puts A on level 0 and B on level 1, and the second edge becomes a backward link.
  if (queue.empty() && n > 0) {
    placed[0].level = 0;
    queue.push_back(0);
  }
  while (!queue.empty()) {
    const std::size_t u = queue.front();
    queue.pop_front();
    for (const std::size_t e : out[u]) {
      const auto v = static_cast<std::size_t>(to[e]);
      // The first visit fixes the level, so a node sits at its fewest steps from a starting node:
      // with A to B, B to C and A to C, C is on level 1. The test also ends the walk on cycles.
      if (placed[v].level != -1) continue;
      placed[v].level = placed[u].level + 1;
      queue.push_back(v);
    }
  }
  std::int32_t levels = 0;
  for (TPlaced& p : placed) {
    // Nodes still unreached lie on or behind a cycle that no starting node leads to. They join
    // level 0, since a level of -1 would index outside perLevel.
    if (p.level < 0) p.level = 0;
    levels = std::max(levels, p.level + 1);
  }
  std::vector<std::int32_t> perLevel(static_cast<std::size_t>(levels), 0);
  // Ranks follow node order within each level. In a mind map both sides share the count.
  for (TPlaced& p : placed) p.rank = perLevel[static_cast<std::size_t>(p.level)]++;
  const std::int64_t maxCount = perLevel.empty() ? 0 : *std::max_element(perLevel.begin(), perLevel.end());
  const std::int32_t maxLevel = levels - 1;

  std::int64_t top = kMargin;
  if (!aModel.Title().isEmpty()) {
    AddDiagramText(aLabel, kMargin, kMargin, aModel.Title(), 6000, true, false);
    top = kTitledTop;
  }

  std::int64_t right = 0, bottom = 0;
  std::vector<std::pair<TKVNBaseItem*, TZORDiagId>> boxes;
  for (std::size_t i = 0; i < n; ++i) {
    TPlaced& p = placed[i];
    const std::int64_t count = perLevel[static_cast<std::size_t>(p.level)];
    if (leftRight) {
      std::int64_t column = p.level;
      // The root column lies in the middle. With maxLevel 2 it is column 2, the left side runs
      // through columns 1 and 0 and the right side through 3 and 4.
      if (mindMap) column = nodes[i].Side < 0 ? maxLevel - p.level : maxLevel + p.level;
      p.x = kMargin + kPitchWide * column;
      // A level with fewer boxes than the fullest one is centred against it: with maxCount 3 and
      // count 1 the shift is 34000 * 2 / 2 = 34000, the row of the middle box. The other branch
      // does the same across the page.
      p.y = top + kPitchNarrow * p.rank + (kPitchNarrow * (maxCount - count)) / 2;
    } else {
      p.x = kMargin + kPitchWide * p.rank + (kPitchWide * (maxCount - count)) / 2;
      p.y = top + kPitchNarrow * p.level;
    }
    TKVNBaseItem* item = aLabel.AddBaseFlow(p.x, p.y, kBoxW, kBoxH, nodes[i].Shape);
    if (nodes[i].HasBackColor)
      if (auto* back = ItemAs<IZORBack>(item)) back->SetBackColor(nodes[i].BackColor);
    boxes.emplace_back(item, nodes[i].ID);
    if (auto* flow = ItemAs<TKVNBaseFlow>(item)) {
      flow->SetText(nodes[i].Text);
      if (!nodes[i].Text.isEmpty()) {
        p.font = FitFontHeight(nodes[i].Text, nodes[i].Shape);
        flow->SetFontHeight(MM(p.font));
      }
    }
    aModel.SetNodeInId(nodes[i].ID, item->InID());
    right = std::max(right, p.x + kBoxW);
    bottom = std::max(bottom, p.y + kBoxH);
  }

  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (from[e] < 0 || to[e] < 0) continue;
    const TZORDiagNode& a = nodes[static_cast<std::size_t>(from[e])];
    const TZORDiagNode& b = nodes[static_cast<std::size_t>(to[e])];
    // A link needs the InIds of both boxes, so all boxes are made before the first link.
    if (a.InId == 0 || b.InId == 0) continue;
    const TPlaced& pa = placed[static_cast<std::size_t>(from[e])];
    const TPlaced& pb = placed[static_cast<std::size_t>(to[e])];
    const TZORDiagEdge& edge = edges[e];
    const bool back = pb.level < pa.level;
    std::int64_t labelX = (pa.cx() + pb.cx()) / 2, labelY = (pa.cy() + pb.cy()) / 2;
    TKVNBaseItem* link = nullptr;
    if (back) {
      std::vector<std::int64_t> route;
      std::int16_t index = 0;
      if (leftRight) {
        // 17000 is half the row pitch, so the detour runs in the middle of the gap below the lower
        // of the two boxes, 8000 under its edge.
        const std::int64_t ry = std::max(pa.cy(), pb.cy()) + 17000;
        route = {pa.cx(), ry, pb.cx(), ry};
        index = 11;
        labelY = ry;
      } else {
        // 27500 is half the column pitch, which puts the detour 7500 to the left of the leftmost
        // box. In the first column that is x = 2500, still on the sheet.
        const std::int64_t rx = std::min(pa.cx(), pb.cx()) - 27500;
        route = {rx, pa.cy(), rx, pb.cy()};
        index = 15;
        labelX = rx;
      }
      link = aLabel.AddBasePolyLink(a.InId, b.InId, index, index, TZOLinkType::ltPolyline, route);
    } else {
      std::int16_t i1 = 11, i2 = 3;
      if (mindMap) {
        if (b.Side < 0) i1 = 15, i2 = 7;
        else i1 = 7, i2 = 15;
      } else if (leftRight) {
        if (pa.level < pb.level) i1 = 7, i2 = 15;
        else i1 = 11, i2 = 3;
      } else if (pa.level == pb.level) {
        i1 = 7, i2 = 15;
      }
      link = aLabel.AddBaseLink(a.InId, b.InId, i1, i2, mindMap ? TZOLinkType::ltCurve : TZOLinkType::ltDirLine);
    }
    if (auto* l = ItemAs<TKVNBaseLink>(link)) {
      l->SetToType(TermOf(edge.Arrow));
      l->SetFromType(TermOf(edge.FromArrow));
      if (edge.Dotted) l->SetLineType(TZOLineType::ii0505);
    }
    if (edge.Text.isEmpty()) continue;
    std::int64_t height = std::min(pa.font, pb.font);
    const long double dx = pa.cx() - pb.cx(), dy = pa.cy() - pb.cy();
    const long double d = std::sqrt(dx * dx + dy * dy);
    // The label may take up 0.6 of the distance between the centres. At 55000 and 20 characters
    // that is 33000 / 10.4, a height of 3173. The text is not empty here, so the divisor is not
    // zero, and at distance 0 the box's font height stands. The clamp then keeps small labels
    // readable at 2500, even if they run longer than that share.
    if (d > 0) height = std::min<std::int64_t>(height, num::Trunc(0.6L * d / (0.52L * edge.Text.size())));
    height = std::clamp<std::int64_t>(height, 2500, 4000);
    AddDiagramText(aLabel, labelX, labelY, edge.Text, height, false, true);
  }

  // This must come after the title, links and edge labels exist, because their names count as
  // taken. The links refer to InIds, so renaming the boxes now does not concern them.
  NameDiagramBoxes(aLabel, boxes);
  aLabel.Measure()->SetDrawingSheetMM(MM(right + kMargin), MM(bottom + kMargin));
}

// ---------------------------------------------------------------- sequences

namespace {
constexpr TAlphaColor kLifeline = 0xFF808080, kBlack = 0xFF000000, kLavender = 0xFFE6E6FA;
constexpr TAlphaColor kNoteLine = 0xFFDAA520, kNoteBack = 0xFFFFFFE0;

// x is the centre of the box and y its top. The frame and the text are two separate items over the
// same area.
void AddParticipantBox(TKVNBaseLabel& aLabel, std::int64_t x, std::int64_t y, const QString& aText)
{
  aLabel.AddBaseRectangle(x - 17500, y, 35000, 12000);
  TKVNBaseItem* para = AddDiagramParagraph(aLabel, x - 17500, y, 35000, 12000, aText, TZORVertAlign::vaCenter);
  if (auto* font = ItemAs<IZORFont>(para)) {
    font->SetFontHeight(4.0f);
    font->SetBold(true);
  }
}
}  // namespace

void LayoutSequenceDiagram(TKVNBaseLabel& aLabel, const TKVNDiagramModel& aModel)
{
  TKVNLayer* layer = aLabel.ActiveLayer();
  layer->SetFontName(QStringLiteral("Arial"));
  layer->SetFontHeight(3.5f);
  layer->SetFontColor(kBlack);
  layer->SetPenWidth(0.2f);

  const std::vector<TZORSeqParticipant>& people = aModel.Participants();
  const std::vector<TZORSeqEvent>& events = aModel.SeqEvents();
  const auto count = static_cast<std::int64_t>(people.size());
  // The first participant stands at 27500 and the last at about 182500, which leaves equal margins
  // on a sheet 210000 wide. The sheet does not grow, so with many participants the boxes, 35000
  // wide, come to overlap.
  const std::int64_t pitch = count >= 2 ? 155000 / (count - 1) : 0;
  std::vector<std::int64_t> xs;
  for (std::int64_t i = 0; i < count; ++i) xs.push_back(27500 + i * pitch);
  // Gives a pointer into xs, or null for an unknown ID. The pointers stay valid because xs is not
  // changed after this point.
  const auto xOf = [&](const QString& aID) -> const std::int64_t* {
    const std::int32_t i = aModel.ParticipantIndexOf(aID);
    return i >= 0 ? &xs[static_cast<std::size_t>(i)] : nullptr;
  };
  // The footer boxes start 12000 above this line. With one event at y = 27500, bottom is 57500 and
  // the footer starts at 45500, clear of a note that ends at 37500.
  const std::int64_t bottom = 42500 + 15000 * static_cast<std::int64_t>(events.size());

  if (!aModel.Title().isEmpty()) AddDiagramText(aLabel, 10000, 4000, aModel.Title(), 5000, true, false);

  // Colours are set on the layer and not on the items, so each change has to come before the items
  // meant to have it.
  layer->SetColor(kLifeline);
  // The lines run from the lower edge of the header boxes, 8000 + 12000, to the upper edge of the
  // footer boxes.
  for (const std::int64_t x : xs)
    if (auto* style = ItemAs<IZORStyle>(aLabel.AddBaseLine(x, 20000, x, bottom - 12000)))
      style->SetLineType(TZOLineType::ii0505);

  layer->SetColor(kBlack);
  layer->SetBackColor(kLavender);
  for (std::size_t i = 0; i < people.size(); ++i) {
    AddParticipantBox(aLabel, xs[i], 8000, people[i].Display);
    AddParticipantBox(aLabel, xs[i], bottom - 12000, people[i].Display);
  }

  std::int64_t y = 27500;
  for (const TZORSeqEvent& e : events) {
    const std::int64_t* x1 = xOf(e.FromActor);
    if (e.EventType == TZORSeqEventType::seNote) {
      if (x1 != nullptr) {
        // A note is 40000 wide. To the right it begins 19500 from the lifeline and to the left it
        // ends 19500 before it, 2000 clear of the participant box's edge. Over two participants it
        // is centred on their midpoint; if the second is absent or unknown, on the first.
        std::int64_t left = *x1 + 19500;
        if (e.NotePosition == QLatin1String("left of")) {
          left = *x1 - 59500;
        } else if (e.NotePosition == QLatin1String("over")) {
          const std::int64_t* x2 = e.ToActor.isEmpty() ? nullptr : xOf(e.ToActor);
          left = (x2 != nullptr ? (*x1 + *x2) / 2 : *x1) - 20000;
        }
        layer->SetBackColor(kNoteBack);
        layer->SetColor(kNoteLine);
        aLabel.AddBaseRectangle(left, y - 5000, 40000, 15000);
        AddDiagramParagraph(aLabel, left, y - 5000, 40000, 15000, e.Text, TZORVertAlign::vaCenter);
        layer->SetBackColor(kLavender);
        layer->SetColor(kBlack);
      }
    } else {
      const std::int64_t* x2 = xOf(e.ToActor);
      if (x1 != nullptr && x2 != nullptr && *x1 != *x2) {
        layer->SetColor(kBlack);
        // The text sits at the bottom of a band that ends at y, directly above the arrow. Minimum
        // and absolute value keep the band's width positive for a message that runs from right to
        // left.
        AddDiagramParagraph(aLabel, std::min(*x1, *x2), y - 5000, std::abs(*x2 - *x1), 5000, e.Text,
                         TZORVertAlign::vaBottom);
        TKVNBaseItem* arrow = aLabel.AddBaseArrowLine(*x1, y, *x2, y);
        if (auto* term = ItemAs<IZORSTerm>(arrow)) {
          term->SetFromType(TZORTermType::ttNone);
          term->SetToType(e.Arrow == TZORSeqArrow::saFilled ? TZORTermType::ttFillArrow
                          : e.Arrow == TZORSeqArrow::saOpen ? TZORTermType::ttArrow
                          : e.Arrow == TZORSeqArrow::saCross ? TZORTermType::ttCross
                                                              : TZORTermType::ttNone);
        }
        if (e.Dotted)
          if (auto* style = ItemAs<IZORStyle>(arrow)) style->SetLineType(TZOLineType::ii0505);
      }
    }
    // The row advances even if nothing was drawn for the event, in step with bottom, which counts
    // all events.
    y += 15000;
  }

  aLabel.Measure()->SetDrawingSheetMM(210.0f, MM(bottom + 10000));
}

// ---------------------------------------------------------------- load

void CheckDiagramExtent(std::int64_t aRight, std::int64_t aBottom)
{
  if (IsValidCoordinate(aRight) && IsValidCoordinate(aBottom)) return;
  const auto metres = [](std::int64_t aValue) { return QString::number(static_cast<double>(aValue) / 1e6, 'f', 0); };
  throw EZORDiagramParseError(
      QStringLiteral("DIAGRAM_OUT_OF_RANGE: The drawing would be %1 m wide and %2 m high, more than the %3 m a "
                     "document can hold; nothing was loaded.")
          .arg(metres(aRight), metres(aBottom), metres(kMaxCoordinate)));
}

// Gives false with the document untouched if the parsed model has nothing to draw. aNotes may be
// null; otherwise it is filled before that test, so the caller can learn the reason.
bool LoadDiagramText(TKVNBaseLabel& aLabel, const QString& aText, TZORDiagramFormat aFormat,
                     std::vector<TZORDiagramDiagnostic>* aNotes)
{
  // Gantt charts have a reader of their own: such a text is never read as
  // another kind of diagram, whatever the notation asked for.
  if (IsGanttDiagramText(aText)) return LoadGanttText(aLabel, aText, {}, aNotes);
  // Everything that can fail in reading happens before the document changes.
  // A blank text yields nothing to draw, and its one note says so.
  std::unique_ptr<TKVNDiagramModel> model = ParseDiagram(aText, aFormat, false);
  if (aNotes != nullptr) *aNotes = model->Diagnostics();
  if (model->Kind() == TZORDiagramKind::dkSequence ? model->Participants().empty() : model->Nodes().empty())
    return false;
  if (model->Kind() == TZORDiagramKind::dkIshikawa) {
    std::int64_t right = 0, bottom = 0;
    IshikawaExtent(*model, right, bottom);
    // Clear comes after this check, so a diagram that is too large throws while the old drawing is
    // still in place.
    CheckDiagramExtent(right, bottom);
  }
  TKVNUpdateScope batch(aLabel);
  aLabel.Clear({TZORClear::cleAll}, true);
  aLabel.SetUnits(TZORUnits::unMM);
  if (model->Kind() == TZORDiagramKind::dkSequence)
    LayoutSequenceDiagram(aLabel, *model);
  else if (model->Kind() == TZORDiagramKind::dkIshikawa)
    LayoutIshikawa(aLabel, *model);
  else
    LayoutFlowDiagram(aLabel, *model);
  return aLabel.ItemsCount() > 0;
}
