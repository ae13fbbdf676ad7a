// The document's answer to a press on the design surface: picking and
// selecting, the start of a move, reference picking of the modify tools, and
// every creation tool fed point by point until its item is created and
// selected. Positions are 64-bit base units already multiplied by the
// drawing scale; so is the pick tolerance.

#include "document/base_item.h"
#include "document/base_label.h"
#include "foundation/act.h"
#include "foundation/interfaces.h"
#include "items/geometry/arc.h"
#include "items/geometry/base_link.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

using enum TZOREdAction;
using enum TZOREdState;
using enum TZORItemType;

namespace {

// Item hit tests take a 32-bit tolerance: a larger one (a pick tolerance at a
// very large drawing scale) is held at the largest they take instead of
// wrapping to a negative tolerance that hits nothing.
std::int32_t Tolerance(std::int64_t aGap)
{
  // A tolerance of 3000000000 becomes 2147483647, and a negative one becomes 0.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aGap, 0, std::numeric_limits<std::int32_t>::max()));
}

bool IsOneOf(TZORItemType aType, std::initializer_list<TZORItemType> aSet)
{
  return std::find(aSet.begin(), aSet.end(), aType) != aSet.end();
}

// Three picked points on one line span no circle. The cross product is taken
// in 128 bits: coordinate differences of the drawing range square past 64.
bool Collinear(std::int32_t a, std::int32_t b, std::int32_t c)
{
  // The arguments are indices of picked points, not coordinates. Widening the first operand makes
  // the subtraction itself run in 128 bits too.
  const __int128 abx = static_cast<__int128>(TAct::GetPointX(b)) - TAct::GetPointX(a);
  const __int128 aby = static_cast<__int128>(TAct::GetPointY(b)) - TAct::GetPointY(a);
  const __int128 acx = static_cast<__int128>(TAct::GetPointX(c)) - TAct::GetPointX(a);
  const __int128 acy = static_cast<__int128>(TAct::GetPointY(c)) - TAct::GetPointY(a);
  // For (0,0), (2,2) and (5,5) this is 2 * 5 - 2 * 5 = 0. Two coinciding points also give 0, so a
  // double press on one spot is caught as well.
  return abx * acy - aby * acx == 0;
}

// A round item whose picked points give it no radius: it could be neither
// seen nor picked, and its geometry divides by the radius.
bool Degenerate(TZOREdAction aTool)
{
  const auto same = [](std::int32_t i, std::int32_t j) {
    return TAct::GetPointX(i) == TAct::GetPointX(j) && TAct::GetPointY(i) == TAct::GetPointY(j);
  };
  // The cases must match the way CreateToolItem uses the points: a tool that derives its radius
  // differently there needs a different test here.
  switch (aTool) {
    case eaCirclePR:
    case eaSectorPR:
    case eaLevel: return TAct::Distance(1, 0) <= 0;
    case eaCircle2P:
    case eaSector2P: return same(0, 1);
    // An arc also when its points lie so nearly on one line that its circle
    // would leave the drawing range.
    case eaArc: {
      const auto at = [](std::int32_t i) { return TZORPto{TAct::GetPointX(i), TAct::GetPointY(i)}; };
      return !TKVNBaseArc::HasCircle(at(0), at(1), at(2));
    }
    case eaCircle3P:
    case eaSector3P: return Collinear(0, 1, 2);
    // The half axes come from the X distance to point 1 and the Y distance to point 2, so either
    // one being zero flattens the ellipse.
    case eaEllipse: return TAct::GetPointX(1) == TAct::GetPointX(0) || TAct::GetPointY(2) == TAct::GetPointY(0);
    default: return false;
  }
}

// The eight kinds with an outline that trim and extend cut or reach.
bool IsOutline(TZORItemType aType)
{
  return IsOneOf(aType, {itLine, itArrowLine, itPolyLine, itArc, itRectangle, itPolygon, itCircle, itEllipse});
}

}  // namespace

// ---------------------------------------------------------------- tool choice

void TKVNBaseLabel::FlowAction(TZORFlowType aType)
{
  // The shape kind is kept in the tool state because the item is made later, when CreateToolItem
  // reads it after the points are picked.
  TAct::FlowType = aType;
  SetAction(eaFlow);
}

void TKVNBaseLabel::LinkAction(TZOLinkType aType)
{
  TAct::LinkType = aType;
  // A polyline link needs its own tool, since route points are picked between its two ends.
  // PickEditor reads the stored link type when it creates either kind.
  SetAction(aType == TZOLinkType::ltPolyline ? eaPolyLink : eaLink);
}

// ---------------------------------------------------------------- selection by pick

void TKVNBaseLabel::SelectAttachedLinks()
{
  // Links marked for the previous selection go back to normal first, otherwise those whose items
  // are no longer selected would stay highlighted. The list holds plain pointers, so a deleted
  // link must not remain in it.
  for (TKVNBaseItem* link : fLinks) link->fState = TZORItemState::isNormal;
  fLinks.clear();
  // Looked up once each: a band or a paste selects thousands of items.
  std::unordered_set<std::int32_t> selected;
  selected.reserve(fSelection.size());
  for (const TKVNBaseItem* item : fSelection) selected.insert(item->InID());
  for (const auto& owned : fItems) {
    auto* link = dynamic_cast<TKVNBaseLink*>(owned.get());
    if (link == nullptr) continue;
    // One selected end is enough for a link to be collected. RecalcLinks later walks this list to
    // make the links follow their moved items.
    if (!selected.contains(link->FromID()) && !selected.contains(link->ToID())) continue;
    link->fState = TZORItemState::isSelected;
    fLinks.push_back(link);
  }
}

// Puts the selected text into in-place editing. The item's options are saved, changed while the
// observers are told, and then put back, so the hiding lasts no longer than that notification.
void TKVNBaseLabel::BeginTextEdit()
{
  TKVNBaseItem* item = Select();
  if (item == nullptr) return;
  // Hidden while the views open their in-place editor over it.
  const TZOLayerOpts options = item->Options();
  TZOLayerOpts hidden = options;
  hidden.Exclude(TZOLayerOp::lopVisible);
  item->SetOptions(hidden);
  // The edit action is set before the observers hear of it. PickAt relies on it to end the editing
  // when a press hits nothing.
  fInfo = TAct::SetCurAction(eaEdText);
  FireInfoEvent(true);
  NotifyObservers(TZONotice::noTextEditStart);
  // A view may have deleted the item while it was told.
  if (ItemIndex(item) >= 0) item->SetOptions(options);
}

// Brings everything that depends on the selection up to date after a pick. Callers change
// fSelection first, because the reference lines, selection points and attached links are all
// derived from it.
void TKVNBaseLabel::SelectionChanged(bool aRefLines)
{
  // The point a delete key removes belongs to the item it was picked on.
  TAct::ResetPos();
  if (aRefLines) FindRefLines();
  FillSelPoints();
  SelectAttachedLinks();
  const TKVNBaseItem* first = Select();
  // The size test comes first and guards the use of the first item, which may be null for an empty
  // selection. A single editable text that is not bound to data goes straight into editing, in
  // place of the plain selection notice.
  if (fSelection.size() == 1 && first->ItemType() == itText && Editable() && !Select()->IsData())
    BeginTextEdit();
  else
    NotifyObservers(TZONotice::noSelection);
}

// Returns true when an item was hit. An unselected item becomes the selection, or joins it with
// Shift; a selected one leaves it with Shift, and otherwise a move begins. A miss clears the
// selection and returns false.
bool TKVNBaseLabel::PickAt(std::int64_t gap, TShiftState Shift, bool aRefLines, std::int64_t bx, std::int64_t by)
{
  const bool shift = Shift.Contains(TShiftStateItem::ssShift);
  // The search runs from the end of the list, so where items overlap the later one wins.
  for (std::size_t i = fItems.size(); i-- > 0;) {
    TKVNBaseItem* item = fItems[i].get();
    if (!IsSelectable(*item) || !item->HitTest(Tolerance(gap), true, bx, by)) continue;
    if (!IsSelected(item)) {
      // Without Shift the new item replaces the old selection, with Shift it is added. The
      // observers are told afterwards by SelectionChanged, once the selection is complete.
      if (!shift) ClearSelection(false);
      AddToSelection(item, false);
      SelectionChanged(aRefLines);
    } else if (shift) {
      RemoveFromSelection(item);
      SelectionChanged(aRefLines);
    } else {
      // A press on an item that is already selected keeps the whole selection, so several items
      // can be dragged together. A document that cannot be edited does not enter the move.
      if (Editable()) {
        fInfo = TAct::SetMove(TZORMoveType::mtObjects, 0);
        FireInfoEvent(true);
      }
      NotifyObservers(TZONotice::noTextRange);
    }
    return true;
  }
  if (!fSelection.empty()) {
    // Text editing ends together with the selection it belonged to.
    if (TAct::CurAction == eaEdText) fInfo = TAct::Reset();
    ClearSelection(true);
  }
  return false;
}

// Starts a text move if the press lies on the first selected item. Other selected items are not
// tried, and on a miss neither the selection nor the tool state changes.
bool TKVNBaseLabel::SearchSelectedText(std::int64_t ax, std::int64_t ay, std::int64_t gap, TShiftState /*Shift*/)
{
  TKVNBaseItem* first = Select();
  if (first == nullptr) return false;
  if (!IsSelectable(*first) || !first->HitTest(Tolerance(gap), false, ax, ay)) return false;
  fInfo = TAct::SetMove(TZORMoveType::mtText, 0);
  FireInfoEvent(true);
  NotifyObservers(TZONotice::noTextRange);
  return true;
}

// Looks for a circle under the press for the radial and diameter dimensions. The list is searched
// from the front, unlike in PickAt, and aRadius is left untouched when no circle is hit.
bool TKVNBaseLabel::PickCircle(std::int64_t gap, std::int64_t bx, std::int64_t by, std::int64_t& aRadius)
{
  for (const auto& owned : fItems) {
    TKVNBaseItem& item = *owned;
    if (item.ItemType() != itCircle || !item.HitTest(Tolerance(gap), false, bx, by)) continue;
    const TZORPto p1 = item.GetPoint(1);
    const TZORPto p2 = item.GetPoint(2);
    // Points 1 and 2 are taken as opposite corners of the circle's box. For (100,100) and
    // (300,300) the centre is (200,200) and the radius 100. Adding half the difference avoids
    // summing two large coordinates.
    const std::int64_t cx = p1.bX + (p2.bX - p1.bX) / 2;
    const std::int64_t cy = p1.bY + (p2.bY - p1.bY) / 2;
    // The radius in 64 bits; the tool state's integer copy is for the preview.
    aRadius = (p2.bX >= p1.bX ? p2.bX - p1.bX : p1.bX - p2.bX) / 2;
    const auto narrow = static_cast<std::int32_t>(
        std::min<std::int64_t>(aRadius, std::numeric_limits<std::int32_t>::max()));
    // The centre goes into slot 1 of the tool state, and PickEditor reads it back from there with
    // GetBaseX(1) and GetBaseY(1).
    TAct::DataPto(1, cx, cy, narrow, 0, 0.0f, 0.0f);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- modify tools

bool TKVNBaseLabel::PickModifyTarget(std::int64_t gap, TShiftState /*Shift*/, bool aApply, std::int64_t bx,
                                     std::int64_t by)
{
  // With aApply false the hit item is switched in or out of the references; with aApply true the
  // tool is carried out on it. The result tells the caller whether to advance the tool.
  const TZOREdAction tool = TAct::CurAction;
  const bool cutting = tool == eaTrim || tool == eaExtend;
  const std::int32_t tol = Tolerance(gap);
  if (aApply && cutting) {
    // Trim and extend try the selected outlines first. The loop walks a copy, so it does not
    // depend on fSelection staying the same while ApplyModifyTool runs.
    const std::vector<TKVNBaseItem*> selected = fSelection;
    for (TKVNBaseItem* item : selected)
      if (IsOutline(item->ItemType()) && item->HitTest(tol, false, bx, by) && ApplyModifyTool(item, bx, by))
        return true;
  }
  for (std::size_t i = fItems.size(); i-- > 0;) {
    TKVNBaseItem* item = fItems[i].get();
    if (!IsSelectable(*item) || !item->HitTest(tol, false, bx, by)) continue;
    const TZORItemType type = item->ItemType();
    // Items of other kinds are passed over rather than ending the search, so a text lying over a
    // line does not stop the line from being picked. Bezier curves count for the equidistant tool
    // alone.
    const bool eligible = IsOutline(type) || type == itDim || (tool == eaEquidist && type == itBezier);
    if (!eligible) continue;
    if (!aApply) {
      if (IsSelected(item)) {
        // An angle can be measured between two sides of the same polyline or polygon. The second
        // press then hits an item that is already a reference, and dropping it would lose the
        // first side.
        const bool keep = tool == eaDimAng && (type == itPolyLine || type == itPolygon);
        if (!keep) RemoveFromSelection(item);
      } else {
        // References are held in fSelection too, but with their own state, so they can be told
        // from ordinarily selected items.
        item->fState = TZORItemState::isRef;
        fSelection.push_back(item);
        if (fOnSelectItem) fOnSelectItem(this, item);
      }
      FillRefSelPoints();
      NotifyObservers(TZONotice::noSelection);
      return true;
    }
    // Selected outlines had their turn in the loop above.
    if (cutting && IsSelected(item)) continue;
    // If the tool cannot work on this item, the search goes on to the next one under the press.
    if (ApplyModifyTool(item, bx, by)) return true;
  }
  return false;
}

// Points 0 and 1 show which sides are meant and point 2 where the dimension goes. The sides come
// from two reference items, or from two segments of a single polyline or polygon.
void TKVNBaseLabel::CreateDimAngle()
{
  const std::int64_t p0x = TAct::GetPointX(0), p0y = TAct::GetPointY(0);
  const std::int64_t p1x = TAct::GetPointX(1), p1y = TAct::GetPointY(1);
  std::int64_t a[4]{}, b[4]{};
  bool found = false;
  if (fSelection.size() >= 2) {
    found = GetItemLineSegment(fSelection[0], p0x, p0y, a[0], a[1], a[2], a[3]) &&
            GetItemLineSegment(fSelection[1], p1x, p1y, b[0], b[1], b[2], b[3]);
  } else if (fSelection.size() == 1 &&
             (fSelection[0]->ItemType() == itPolyLine || fSelection[0]->ItemType() == itPolygon)) {
    const TKVNBaseItem* item = fSelection[0];
    std::int32_t iA = -1, iB = -1;
    // Both presses must find a segment, and not the same one, as a side forms no angle with
    // itself.
    if (GetItemLineSegmentIndex(item, p0x, p0y, iA, a[0], a[1], a[2], a[3]) &&
        GetItemLineSegmentIndex(item, p1x, p1y, iB, b[0], b[1], b[2], b[3]) && iA != iB) {
      // Sides of one item must share a corner. Segments 2 and 3 do; in a polygon of four points
      // segments 1 and 4 also do, because the outline closes there, though their numbers differ by
      // 3.
      const bool adjacent = std::abs(iA - iB) == 1;
      const bool closing = item->ItemType() == itPolygon &&
                           ((iA == 1 && iB == item->NumPoints()) || (iB == 1 && iA == item->NumPoints()));
      found = adjacent || closing;
    }
  }
  // When no valid pair was found nothing is created, and the caller resets the tool all the same.
  if (found) {
    TKVNUpdateScope batch(*this, true);
    TKVNBaseItem* dim =
        AddBaseDimAngle(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3], TAct::GetPointX(2), TAct::GetPointY(2));
    SetSelection(dim, TZORItemState::isSelected);
  }
}

// ---------------------------------------------------------------- creation tools

void TKVNBaseLabel::CreateToolItem(TShiftState Shift)
{
  // The tool is remembered at the start because the state is reset further down, while the choice
  // of the next step still depends on it.
  const TZOREdAction tool = TAct::CurAction;
  const auto x = [](std::int32_t i) { return TAct::GetPointX(i); };
  const auto y = [](std::int32_t i) { return TAct::GetPointY(i); };
  // Width and height keep their sign: a second point to the left of the first, say 100 after 300,
  // gives w = -200.
  const std::int64_t w = x(1) - x(0);
  const std::int64_t h = y(1) - y(0);
  // Paragraphs, rich texts and flowchart shapes open their text editor next:
  // their batch closes without a repaint of its own.
  const bool quiet = tool == eaParagraph || tool == eaRichText || tool == eaFlow;
  // Kinds whose row editor opens at once: the editor kind and the row.
  std::int64_t editorKind = -1, editorRow = 0;
  const auto rowEditor = [&](TZORInsProp aKind, std::int64_t aRow) {
    editorKind = static_cast<std::int64_t>(aKind);
    editorRow = aRow;
  };
  bool crossings = false;
  // This test comes before the batch is opened, so a rejected set of points leaves items and
  // selection unchanged.
  if (Degenerate(tool)) {
    // Nothing to create: the tool starts again, as after a cancelled dialog.
    fInfo = TAct::Reset();
    NotifyObservers(TZONotice::noToolChanged);
    return;
  }
  {
    // The batch lives in its own block. It must be closed before the crossings are checked and
    // before an editor is asked to open on the new item.
    TKVNUpdateScope batch(*this, !quiet);
    TKVNBaseItem* item = nullptr;
    switch (tool) {
      case eaPoint: item = AddBasePoint(x(0), y(0)); break;
      case eaLine: item = AddBaseLine(x(0), y(0), x(1), y(1)); crossings = true; break;
      case eaArrowLine: item = AddBaseArrowLine(x(0), y(0), x(1), y(1)); crossings = true; break;
      case eaRectangle: item = AddBaseRectangle(x(0), y(0), w, h); crossings = true; break;
      case eaArc: item = AddBaseArc(x(0), y(0), x(1), y(1), x(2), y(2)); crossings = true; break;
      case eaCirclePR: item = AddBaseCircle(x(0), y(0), TAct::Distance(1, 0)); crossings = true; break;
      case eaCircle2P: item = AddBaseCircle2P(x(0), y(0), x(1), y(1)); crossings = true; break;
      case eaCircle3P: item = AddBaseCircle3P(x(0), y(0), x(1), y(1), x(2), y(2)); crossings = true; break;
      case eaEllipse:
        // The half axes are absolute distances from the centre, point 0. With centre (100,100),
        // point 1 at x = 60 and point 2 at y = 130 they are 40 and 30.
        item = AddBaseEllipse(x(0), y(0), std::abs(x(1) - x(0)), std::abs(y(2) - y(0)));
        crossings = true;
        break;
      case eaSectorPR: item = AddBaseSector(x(0), y(0), TAct::Distance(1, 0), 0, 360); break;
      case eaSector2P: item = AddBaseSector2P(x(0), y(0), x(1), y(1), 0, 360); break;
      case eaSector3P: item = AddBaseSector3P(x(0), y(0), x(1), y(1), x(2), y(2), 0, 360); break;
      case eaLevel: item = AddBaseLevel(x(0), y(0), TAct::Distance(1, 0)); break;
      case eaParagraph: item = AddBaseParagraph(x(0), y(0), w, h); rowEditor(TZORInsProp::ipMemo, 1); break;
      case eaRichText: item = AddBaseRichText(x(0), y(0), w, h); rowEditor(TZORInsProp::ipMemo, 1); break;
      case eaImage:
        item = AddBaseImage(x(0), y(0), w, h, Shift.Contains(TShiftStateItem::ssCtrl), QString());
        break;
      case eaFlow: item = AddBaseFlow(x(0), y(0), w, h, TAct::FlowType); rowEditor(TZORInsProp::ipMemo, 2); break;
      case eaTable: item = AddBaseTable(x(0), y(0), w, h); break;
      case eaRank: item = AddBaseRank(x(0), y(0), w, h); break;
      case eaNutriScore: item = AddBaseNutriScore(x(0), y(0), w, h); break;
      case eaPackage:
        item = AddBasePackage(x(0), y(0), w, h);
        // Adding a package may give no item, so the pointer is tested before the recalculation.
        if (item != nullptr) item->NotifyRecalc();
        break;
      case eaDim: item = AddBaseDim(x(0), y(0), x(1), y(1), x(2), y(2)); break;
      case eaText: item = AddBaseText(x(0), y(0)); break;
      case eaBarcode: item = AddBaseBarcode(x(0), y(0), QByteArrayLiteral("123456"), TZORBarType::btCODE39); break;
      case eaPDF417:
        item = AddBasePDF417(x(0), y(0), QByteArrayLiteral("PDF417"));
        rowEditor(TZORInsProp::ipMemo, 10);
        break;
      case eaDataMatrix:
        item = AddBaseDataMatrix(x(0), y(0), QByteArrayLiteral("DataMatrix"));
        rowEditor(TZORInsProp::ipMemo, 11);
        break;
      case eaQRCode:
        item = AddBaseQRCode(x(0), y(0), QStringLiteral("QRCode"));
        rowEditor(TZORInsProp::ipMemo, 12);
        break;
      case eaPolyText: item = AddBasePolyText(x(0), y(0)); rowEditor(TZORInsProp::ipPolyText, 2); break;
      case eaSymbol: item = AddBaseSymbol(x(0), y(0)); break;
      default: break;
    }
    // A creation the user cancelled (the image dialogs) leaves the selection.
    if (item != nullptr) SetSelection(item, TZORItemState::isSelected);
  }
  // Only the outline kinds flagged above can bring new crossings, so the check is skipped for the
  // rest.
  if (crossings) CheckIntersetions();
  // The text tool goes on to its next step, while the other tools start from the beginning.
  fInfo = tool == eaText ? TAct::NextStep(false) : TAct::Reset();
  // -1 means that no row editor was asked for. The request travels in fChangeVal, which therefore
  // has to be filled before the notice; a flowchart shape, for example, asks for the memo editor
  // at row 2.
  if (editorKind >= 0) {
    fChangeVal.fInt1 = editorKind;
    fChangeVal.fInt2 = editorRow;
    fChangeVal.fBool = true;
    NotifyObservers(TZONotice::noOpenRowEditor);
  }
  NotifyObservers(TZONotice::noToolChanged);
}

// ---------------------------------------------------------------- the press

void TKVNBaseLabel::PickEditor(std::int64_t bx, std::int64_t by, std::int64_t gap, TShiftState Shift, bool aRefLines)
{
  // The branches below compare against this copy because a pick can change the current action, for
  // instance when it opens a text for editing.
  const TZOREdAction tool = TAct::CurAction;
  // In a document that cannot be edited, selecting is the one tool that still answers a press.
  if (!Editable() && tool != eaSelection) return;
  // A tool whose creation raised is left: its points would otherwise feed
  // the next click.
  try {
    switch (tool) {
      case eaSelection:
        if (!PickAt(gap, Shift, aRefLines, bx, by)) {
          ClearRefLines();
          // A press on empty ground is recorded as a point of the selection tool, after the old
          // reference lines are gone.
          fInfo = TAct::AddPoint(bx, by);
        }
        break;
      case eaEdText:
        PickAt(gap, Shift, false, bx, by);
        break;
      case eaPoint:
        fInfo = TAct::AddPoint(bx, by);
        CreateToolItem(Shift);
        break;
      case eaPolyline:
      case eaPolygon:
      case eaBezier:
        // These kinds take any number of points, so a press just adds one and does not finish the
        // item.
        fInfo = TAct::AddPoint(bx, by);
        NotifyObservers(TZONotice::noToolStep);
        break;
      case eaLink:
        // For the link tools the two arguments are not coordinates: bx carries the item's ID and
        // by the position on it where the link attaches, hence the narrowing casts.
        fInfo = TAct::AddLink(static_cast<std::int32_t>(bx), static_cast<std::int16_t>(by));
        if (TAct::State == edEnd) {
          {
            TKVNUpdateScope batch(*this, true);
            TKVNBaseItem* link =
                AddBaseLink(TAct::LinkID1, TAct::LinkID2, TAct::LinkPos1, TAct::LinkPos2, TAct::LinkType);
            SetSelection(link, TZORItemState::isSelected);
          }
          fInfo = TAct::Reset();
          NotifyObservers(TZONotice::noToolChanged);
        } else {
          NotifyObservers(TZONotice::noToolStep);
        }
        break;
      case eaPolyLink:
        // The polyline link runs through three stages: the item it starts from, the points of its
        // route, and the item it ends at. The meaning of bx and by changes with the stage.
        if (TAct::State == edPickFirst) {
          fInfo = TAct::AddLink(static_cast<std::int32_t>(bx), static_cast<std::int16_t>(by));
          NotifyObservers(TZONotice::noToolStep);
        } else if (TAct::State == edPickNext) {
          fInfo = TAct::AddPoint(bx, by);
          NotifyObservers(TZONotice::noToolStep);
        } else if (TAct::State == edEnd) {
          fInfo = TAct::AddLink(static_cast<std::int32_t>(bx), static_cast<std::int16_t>(by));
          // The route is passed as a flat list of X and Y in turn, so (10,20) and (30,40) become
          // 10, 20, 30, 40.
          std::vector<std::int64_t> route;
          route.reserve(TAct::Points.size() * 2);
          for (const TZORBPoint& p : TAct::Points) {
            route.push_back(p.X);
            route.push_back(p.Y);
          }
          {
            TKVNUpdateScope batch(*this, true);
            TKVNBaseItem* link = AddBasePolyLink(TAct::LinkID1, TAct::LinkID2, TAct::LinkPos1, TAct::LinkPos2,
                                                 TAct::LinkType, route);
            SetSelection(link, TZORItemState::isSelected);
          }
          fInfo = TAct::Reset();
          NotifyObservers(TZONotice::noToolChanged);
        } else {
          NotifyObservers(TZONotice::noToolStep);
        }
        break;
      case eaDimRad1:
      case eaDimRad2:
      case eaDimDia1:
      case eaDimDia2: {
        std::int64_t radius = 0;
        // A press that misses every circle leaves the tool waiting in the same step.
        if (TAct::State != edPickCircle || !PickCircle(gap, bx, by, radius)) break;
        fInfo = TAct::AddPoint(bx, by);
        const std::int64_t cx = TAct::GetBaseX(1);
        const std::int64_t cy = TAct::GetBaseY(1);
        // The angle runs from the centre to the pressed point, in radians. With the centre at
        // (100,100) and a press at (100,300) it is atan2(200, 0), about 1.571.
        const auto angle = static_cast<float>(std::atan2(static_cast<double>(TAct::GetPointY(0) - cy),
                                                         static_cast<double>(TAct::GetPointX(0) - cx)));
        {
          TKVNUpdateScope batch(*this, true);
          TKVNBaseItem* dim = nullptr;
          if (tool == eaDimRad1) dim = AddBaseDimRadial1(cx, cy, radius, angle);
          if (tool == eaDimRad2) dim = AddBaseDimRadial2(cx, cy, radius, angle);
          if (tool == eaDimDia1) dim = AddBaseDimDiameter1(cx, cy, radius, angle);
          if (tool == eaDimDia2) dim = AddBaseDimDiameter2(cx, cy, radius, angle);
          SetSelection(dim, TZORItemState::isSelected);
        }
        fInfo = TAct::Reset();
        NotifyObservers(TZONotice::noToolChanged);
        break;
      }
      case eaTrim:
      case eaExtend:
        // Outside the two reference steps a press applies the tool directly. During them it picks
        // references, with the exception for trim below.
        if (TAct::State != edPickRef && TAct::State != edPickNextRef) {
          PickModifyTarget(gap, Shift, true, bx, by);
          break;
        }
        // Once trim has a reference, a plain press first tries to cut. If nothing could be cut, or
        // Shift is held, the press falls through and picks another reference.
        if (tool == eaTrim && TAct::State == edPickNextRef && !fSelection.empty() &&
            !Shift.Contains(TShiftStateItem::ssShift) && PickModifyTarget(gap, Shift, true, bx, by))
          break;
        if (PickModifyTarget(gap, Shift, false, bx, by)) fInfo = TAct::NextStep(false);
        break;
      case eaJoin:
        if (TAct::State == edFirstRef) {
          // The first press marks one item as reference, the second applies the join to the other.
          // If that fails the step stays, so another item can be tried.
          if (PickModifyTarget(gap, Shift, false, bx, by)) fInfo = TAct::AddPoint(bx, by);
        } else if (TAct::State == edSecondRef && PickModifyTarget(gap, Shift, true, bx, by)) {
          fInfo = TAct::Reset();
          ClearSelection(true);
          NotifyObservers(TZONotice::noToolChanged);
        }
        break;
      case eaEquidist:
        // The steps are: pick the item, give the distance by two points, then press on the side
        // wanted. That last press does not reset the tool here, so it can be repeated while the
        // step lasts.
        if (TAct::State == edPickRef) {
          if (PickModifyTarget(gap, Shift, false, bx, by)) {
            fInfo = TAct::NextStep(false);
            NotifyObservers(TZONotice::noToolStep);
          }
        } else if (TAct::State == edPick1Distance) {
          fInfo = TAct::AddPoint(bx, by);
        } else if (TAct::State == edPick2Distance) {
          fInfo = TAct::AddPoint(bx, by);
          NotifyObservers(TZONotice::noToolChanged);
        } else if (TAct::State == edPickSide) {
          ApplyModifyTool(Select(), bx, by);
        }
        break;
      case eaDimAng:
        if (TAct::State == edFirstRef || TAct::State == edSecondRef) {
          if (PickModifyTarget(gap, Shift, false, bx, by)) {
            // The pressed point is stored along with the reference, because CreateDimAngle later
            // needs it to find the side that was meant.
            fInfo = TAct::AddPoint(bx, by);
            NotifyObservers(TZONotice::noToolChanged);
          }
        } else if (TAct::State == edPickSide) {
          fInfo = TAct::AddPoint(bx, by);
          // The dimension must be created before the reset and the clearing, as it reads both the
          // picked points and the references.
          CreateDimAngle();
          fInfo = TAct::Reset();
          ClearSelection(true);
          NotifyObservers(TZONotice::noToolChanged);
        }
        break;
      case eaNone:
      // A move in progress ignores the press altogether: this return also skips the info event at
      // the end.
      case eaMove:
      case eaMoveText:
        return;
      default:
        // The tools that collect points until their item can be made.
        fInfo = TAct::AddPoint(bx, by);
        // The tool state decides when enough points are collected, so this branch needs no count
        // of its own for each tool.
        if (TAct::State == edEnd) {
          CreateToolItem(Shift);
        } else {
          NotifyObservers(TZONotice::noToolStep);
          // The linear dimension tells the views of its side step.
          if (tool == eaDim && TAct::State == edPickSide) NotifyObservers(TZONotice::noToolChanged);
        }
        break;
    }
  } catch (...) {
    // The tool state is put in order and the views are told before the exception travels on, so
    // the caller still learns of the failure.
    fInfo = TAct::Reset();
    NotifyObservers(TZONotice::noToolChanged);
    FireInfoEvent(true);
    throw;
  }
  FireInfoEvent(true);
}

// The typed counterpart of a press: b is a length in place of a position. It is accepted by the
// three tools built from a centre and a radius, once the centre has been picked.
void TKVNBaseLabel::PickEditor(std::int64_t b, TShiftState Shift, bool /*aRefLines*/)
{
  const TZOREdAction tool = TAct::CurAction;
  if (tool != eaCirclePR && tool != eaSectorPR && tool != eaLevel) return;
  if (!Editable()) return;
  if (TAct::State == edPickRadio && b <= 0) {
    // A typed radius of 0 or less makes no item; the centre stays picked.
    NotifyObservers(TZONotice::noToolStep);
  } else if (TAct::State == edPickRadio) {
    const std::int64_t cx = TAct::GetPointX(0);
    const std::int64_t cy = TAct::GetPointY(0);
    // A typed radius far beyond the drawing range is held at its end.
    const std::int64_t rx = cx > std::numeric_limits<std::int64_t>::max() - b
                                ? std::numeric_limits<std::int64_t>::max()
                                : cx + b;
    // The radius is turned into a second point level with the centre, so creation works as it does
    // after a press. A centre at (500,500) and b = 200 give the point (700,500), and the distance
    // is 200 again.
    fInfo = TAct::AddPoint(rx, cy);
    try {
      // The batch stands inside the try block, so it is already closed when the tool is reset,
      // whether the creation succeeded or raised.
      TKVNUpdateScope batch(*this, false);
      TKVNBaseItem* item = nullptr;
      if (tool == eaCirclePR) item = AddBaseCircle(cx, cy, TAct::Distance(1, 0));
      if (tool == eaSectorPR) item = AddBaseSector(cx, cy, TAct::Distance(1, 0), 0, 360);
      if (tool == eaLevel) item = AddBaseLevel(cx, cy, TAct::Distance(1, 0));
      SetSelection(item, TZORItemState::isSelected);
    } catch (...) {
      fInfo = TAct::Reset();
      NotifyObservers(TZONotice::noToolChanged);
      throw;
    }
    fInfo = TAct::Reset();
    NotifyObservers(TZONotice::noToolChanged);
  } else {
    NotifyObservers(TZONotice::noToolStep);
  }
  (void)Shift;
  FireInfoEvent(true);
}
