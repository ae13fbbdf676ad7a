/*
 * Places a cause-and-effect model as boxes, a spine arrow and links, calculating in micrometres.
 * PlanIshikawa does the arithmetic from the model alone: it finds the parent, depth, bone and
 * sibling index of the nodes, then derives coordinates from them. IshikawaExtent runs the plan
 * just to report the size; LayoutIshikawa runs it again, checks the extent and only then adds
 * items, storing their ids in the model for its link loop. Both calls agree as long as the model
 * does not change in between.
 */
#include "import/ishikawa_layout.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_cast.h"
#include "document/measure.h"
#include "foundation/interfaces.h"
#include "import/diagram_layout.h"
#include "import/diagram_model.h"
#include "items/geometry/base_link.h"
#include "items/geometry/flow.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A box is 38000 wide and 16000 high, so the pitches leave gaps of 26000 - 16000 = 10000 between
// neighbouring depths and 50000 - 38000 = 12000 between siblings. The links between causes are
// routed through the first of these gaps.
constexpr std::int64_t kFishBoxW = 38000, kFishBoxH = 16000, kFishDepthPitch = 26000, kFishSiblingPitch = 50000;
constexpr std::int64_t kFishMargin = 10000, kFishTitledTop = 20000;

// What the layout derives for one node. Depth 0 is the effect; bone -1
// belongs to no main cause.
struct TFishNode {
  std::int32_t parent = -1;
  std::int32_t depth = 0;
  std::int32_t bone = -1;
  std::int64_t sibling = 0;
  std::int64_t left = 0, top = 0;
  // Where the link of a main cause meets the spine. All boxes of a bone share it, while left also
  // takes in the sibling offset.
  std::int64_t boneX = 0;
  bool above = false;
};

// Packs the pair into one hash key, the bone in the upper 32 bits and the depth in the lower: bone
// 1 and depth 2 give 4294967296 + 2. Different pairs therefore have different keys.
std::int64_t FishKey(std::int32_t aBone, std::int32_t aDepth)
{
  return (static_cast<std::int64_t>(aBone) << 32) | static_cast<std::uint32_t>(aDepth);
}

float FishMM(std::int64_t aMicrometres) { return static_cast<float>(static_cast<double>(aMicrometres) / 1000.0); }

}  // namespace

std::int64_t IshikawaSiblingOffset(std::int64_t n, std::int64_t i)
{
  if (n <= 1) return 0;
  if (n % 2 != 0) {
    if (i == 0) return 0;
    const std::int64_t m = (i + 1) / 2;
    return i % 2 != 0 ? -m * kFishSiblingPitch : m * kFishSiblingPitch;
  }
  // With an even count no box stands on the centre, hence the half pitch. For n = 4 and i = 3, m
  // is 1 and the offset 50000 + 25000 = 75000, to the right because i is odd.
  const std::int64_t m = i / 2;
  const std::int64_t offset = m * kFishSiblingPitch + kFishSiblingPitch / 2;
  return i % 2 == 0 ? -offset : offset;
}

namespace {

// Where everything of the drawing goes, worked out from the model alone.
struct TFishPlan {
  std::vector<TFishNode> fish;
  std::vector<std::pair<std::int32_t, std::int32_t>> ends;  // per edge: cause's parent and cause, or -1
  QHash<std::int64_t, std::int64_t> count;                  // boxes per bone and depth
  std::int32_t head = 0;
  std::int64_t spineY = 0, headX = 0, right = 0, bottom = 0;
};

TFishPlan PlanIshikawa(const TKVNDiagramModel& aModel)
{
  TFishPlan plan;
  const std::vector<TZORDiagNode>& nodes = aModel.Nodes();
  const std::vector<TZORDiagEdge>& edges = aModel.Edges();
  const auto n = static_cast<std::int32_t>(nodes.size());
  if (n == 0) return plan;
  std::vector<TFishNode>& fish = plan.fish;
  fish.resize(static_cast<std::size_t>(n));

  // Structure: the parent of each node (the last edge to it wins), the
  // effect, then depth, bone and sibling index in node order.
  std::vector<std::pair<std::int32_t, std::int32_t>>& ends = plan.ends;
  ends.assign(edges.size(), {-1, -1});
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const std::int32_t from = aModel.NodeIndexOf(edges[e].FromID);
    const std::int32_t to = aModel.NodeIndexOf(edges[e].ToID);
    // Such an edge keeps {-1, -1} and gets no link. Without the last test a node could become its
    // own parent.
    if (from < 0 || to < 0 || from == to) continue;
    ends[e] = {from, to};
    fish[static_cast<std::size_t>(to)].parent = from;
  }
  // Stays 0 when every node has a parent, as in a closed cycle, so a model with nodes has an
  // effect in any case.
  std::int32_t& head = plan.head;
  for (std::int32_t k = 0; k < n; ++k)
    if (fish[static_cast<std::size_t>(k)].parent < 0) {
      head = k;
      break;
    }
  std::int32_t bones = 0, maxDepth = 0;
  std::int64_t maxSib = 1;
  QHash<std::int64_t, std::int64_t>& count = plan.count;
  for (std::int32_t k = 0; k < n; ++k) {
    if (k == head) continue;
    TFishNode& f = fish[static_cast<std::size_t>(k)];
    // A cause listed before its parent opens a bone of its own.
    if (f.parent < 0 || f.parent > k) {
      // Depths are worked out in a single pass in node order, so a later parent has no depth or
      // bone to build on yet. Starting afresh here also keeps a cycle from mattering.
      f.depth = 1;
    } else {
      f.depth = fish[static_cast<std::size_t>(f.parent)].depth + 1;
    }
    // A deeper node has a parent of depth 1 or more, which is never the effect, so the bone it
    // inherits is already set.
    f.bone = f.depth == 1 ? bones++ : fish[static_cast<std::size_t>(f.parent)].bone;
    std::int64_t& c = count[FishKey(f.bone, f.depth)];
    f.sibling = c++;
    f.above = nodes[static_cast<std::size_t>(k)].Side < 0;
    maxDepth = std::max(maxDepth, f.depth);
    maxSib = std::max(maxSib, f.sibling + 1);
  }
  // Bones stand in pairs, two to a column: 3 bones need (3 + 1) / 2 = 2 columns. The minimum of 1
  // gives a lone effect a spine too.
  bones = std::max(bones, 1);
  const std::int64_t half = (bones + 1) / 2;

  // Geometry.
  const std::int64_t top = aModel.Title().isEmpty() ? kFishMargin : kFishTitledTop;
  const std::int64_t boneSpacing = (maxSib + 2) * kFishSiblingPitch;
  // Leaves room for the deepest box above the spine. Without a title, maxDepth 2 and maxSib 1 give
  // 10000 + 4 * 26000 = 114000; the highest box then starts at 114000 - 78000 - 8000 = 28000,
  // clear of the margin.
  const std::int64_t spineY = plan.spineY = top + (maxDepth + maxSib + 1) * kFishDepthPitch;
  std::int64_t& headX = plan.headX;
  std::int64_t& right = plan.right;
  std::int64_t& bottom = plan.bottom;
  headX = kFishMargin + half * boneSpacing;
  right = headX + kFishBoxW;
  bottom = spineY + kFishBoxH;
  std::int64_t minLeft = headX;
  for (std::int32_t k = 0; k < n; ++k) {
    if (k == head) continue;
    TFishNode& f = fish[static_cast<std::size_t>(k)];
    // The integer division puts bones 0 and 1 in the first column, 2 and 3 in the next. They keep
    // apart only by standing on different sides of the spine, which is up to the Side of their
    // nodes.
    f.boneX = kFishMargin + (f.bone / 2) * boneSpacing + boneSpacing / 2;
    // Without an offset the centre of the box lies 69000 - 19000 = 50000 left of boneX, so the
    // link of a main cause slants towards the effect.
    f.left = f.boneX - 69000 + IshikawaSiblingOffset(count.value(FishKey(f.bone, f.depth)), f.sibling);
    const std::int64_t rise = (f.depth + 1) * kFishDepthPitch;
    f.top = f.above ? spineY - rise - kFishBoxH / 2 : spineY + rise - kFishBoxH / 2;
    right = std::max(right, f.left + kFishBoxW);
    minLeft = std::min(minLeft, f.left);
    bottom = std::max(bottom, f.top + kFishBoxH);
  }
  // Boxes spread left of the margin move right, the effect with them.
  if (minLeft < kFishMargin) {
    const std::int64_t shift = kFishMargin - minLeft;
    for (std::int32_t k = 0; k < n; ++k)
      if (k != head) {
        fish[static_cast<std::size_t>(k)].left += shift;
        fish[static_cast<std::size_t>(k)].boneX += shift;
      }
    headX += shift;
    right += shift;
  }
  TFishNode& effect = fish[static_cast<std::size_t>(head)];
  effect.left = headX;
  effect.top = spineY - kFishBoxH / 2;
  return plan;
}

}  // namespace

void IshikawaExtent(const TKVNDiagramModel& aModel, std::int64_t& aRight, std::int64_t& aBottom)
{
  const TFishPlan plan = PlanIshikawa(aModel);
  aRight = plan.fish.empty() ? 0 : plan.right + kFishMargin;
  aBottom = plan.fish.empty() ? 0 : plan.bottom + kFishMargin;
}

void LayoutIshikawa(TKVNBaseLabel& aLabel, TKVNDiagramModel& aModel)
{
  const std::vector<TZORDiagNode>& nodes = aModel.Nodes();
  const TFishPlan plan = PlanIshikawa(aModel);
  if (plan.fish.empty()) return;
  CheckDiagramExtent(plan.right + kFishMargin, plan.bottom + kFishMargin);
  const std::vector<TFishNode>& fish = plan.fish;
  const std::int32_t head = plan.head;
  const std::int64_t spineY = plan.spineY, headX = plan.headX;
  const auto n = static_cast<std::int32_t>(nodes.size());

  // Items.
  if (!aModel.Title().isEmpty()) AddDiagramText(aLabel, kFishMargin, kFishMargin, aModel.Title(), 6000, true, false);
  aLabel.AddBaseArrowLine(kFishMargin, spineY, headX, spineY);
  std::vector<std::pair<TKVNBaseItem*, TZORDiagId>> boxes;
  for (std::int32_t k = 0; k < n; ++k) {
    const TZORDiagNode& node = nodes[static_cast<std::size_t>(k)];
    const TFishNode& f = fish[static_cast<std::size_t>(k)];
    TKVNBaseItem* item = aLabel.AddBaseFlow(f.left, f.top, kFishBoxW, kFishBoxH, node.Shape);
    if (node.HasBackColor)
      if (auto* back = ItemAs<IZORBack>(item)) back->SetBackColor(node.BackColor);
    if (auto* flow = ItemAs<TKVNBaseFlow>(item)) {
      flow->SetText(node.Text);
      if (!node.Text.isEmpty()) flow->SetFontHeight(3.0f);
    }
    boxes.emplace_back(item, node.ID);
    // The link loop takes the ids of both ends from the model's nodes, so all boxes have to be
    // made before the first link.
    aModel.SetNodeInId(node.ID, item->InID());
  }

  // Links from each cause to its parent, stepped so that the routes of
  // siblings keep apart. The effect is nobody's cause: an edge into it (a
  // cycle) has no bone to run along and is left out.
  for (const auto& [from, to] : plan.ends) {
    if (from < 0 || to == head) continue;
    const TFishNode& cause = fish[static_cast<std::size_t>(to)];
    const TFishNode& source = fish[static_cast<std::size_t>(from)];
    const std::int32_t causeId = nodes[static_cast<std::size_t>(to)].InId;
    const std::int32_t sourceId = nodes[static_cast<std::size_t>(from)].InId;
    const std::int16_t causeIndex = cause.above ? 11 : 3;
    TKVNBaseItem* link = nullptr;
    // A main cause's link bends once, where its bone meets the spine, and goes on to the effect
    // from there.
    if (from == head) {
      link = aLabel.AddBasePolyLink(causeId, sourceId, causeIndex, 15, TZOLinkType::ltPolyline,
                                    {cause.boneX, spineY});
    } else {
      // Splits the gap between the facing edges of the two boxes into j + 1 parts, j being the
      // number of boxes in the parent's row, and lets the parent's sibling index choose the
      // height. With a gap of 10000 and two parents the routes run 3333 and 6666 below its upper
      // edge, so links to different parents do not lie on each other.
      const std::int64_t j = plan.count.value(FishKey(source.bone, source.depth));
      const std::int64_t k = source.sibling + 1;
      const std::int64_t a = cause.above ? cause.top + kFishBoxH : source.top + kFishBoxH;
      const std::int64_t b = cause.above ? source.top : cause.top;
      const std::int64_t routeY = a + (b - a) * k / (j + 1);
      link = aLabel.AddBasePolyLink(causeId, sourceId, causeIndex, cause.above ? 3 : 11, TZOLinkType::ltPolyline,
                                    {cause.left + kFishBoxW / 2, routeY, source.left + kFishBoxW / 2, routeY});
    }
    if (auto* l = ItemAs<TKVNBaseLink>(link)) {
      l->SetFromType(TZORTermType::ttNone);
      l->SetToType(TZORTermType::ttNone);
    }
  }

  NameDiagramBoxes(aLabel, boxes);
  aLabel.Measure()->SetDrawingSheetMM(FishMM(plan.right + kFishMargin), FishMM(plan.bottom + kFishMargin));
}
