/*
 * Turns a tool and its state into plain data that the surface then acts on. ToolReaction starts
 * from a reaction that changes nothing and lets the tool's case fill in just what differs, while
 * ToolPrompt looks the same pair up in a constant table. Neither keeps state between calls, so the
 * result depends on the arguments alone.
 */
#include "editor/surface_reactions.h"

namespace surface {

TToolReaction ToolReaction(TZOREdAction aAction, TZOREdState aState, bool aStep) noexcept
{
  using A = TZOREdAction;
  using S = TZOREdState;
  using Cur = TSurfaceCursor;
  TToolReaction r;
  // Captures r by reference, so it edits the reaction being returned and a case can add more
  // afterwards, as the text tool does with ClearText.
  const auto drawing = [&r] {
    r.Cursor = Cur::scCross;
    r.Input = TInputChange::icStartArmed;
  };
  switch (aAction) {
    case A::eaNone:
    case A::eaMove:
    case A::eaMoveText:
      break;
    case A::eaSelection:
      r.Input = TInputChange::icStop;
      // Typed input stops on a step too, but the pointer and snap marker are reset only when the
      // tool changes.
      if (!aStep) {
        r.Cursor = Cur::scDefault;
        r.ResetSnapMarker = true;
      }
      break;
    case A::eaText:
      // The step test comes first, so a step starts unarmed input even in edPickPoint, where a
      // tool change would arm it.
      if (aStep) {
        r.Cursor = Cur::scCross;
        r.Input = TInputChange::icStartUnarmed;
      } else if (aState == S::edPickPoint) {
        drawing();
        r.ClearText = true;
      } else if (aState == S::edEditing) {
        r.Cursor = Cur::scDefault;
        r.Input = TInputChange::icStop;
        r.StopBitText = true;
        r.BeginTextEdit = true;
      }
      break;
    case A::eaEdText:
      if (!aStep && aState == S::edEditing) {
        r.Cursor = Cur::scDefault;
        r.Input = TInputChange::icStop;
        r.StopBitText = true;
      }
      break;
    case A::eaLink:
    case A::eaPolyLink:
      if (aStep) break;
      r.Cursor = Cur::scCross;
      // The state for the next end differs per tool: eaPolyLink in edPickNext gives lrNextEnd, but
      // in edPickSecond it gets the cross and no preview reset.
      if (aState == S::edPickFirst) r.LinkPreview = TLinkPreviewReset::lrFirstEnd;
      else if (aState == (aAction == A::eaLink ? S::edPickSecond : S::edPickNext))
        r.LinkPreview = TLinkPreviewReset::lrNextEnd;
      break;
    case A::eaTrim:
    case A::eaExtend:
      if (aState == S::edPickRef || aState == S::edPickNextRef) r.Cursor = Cur::scDefault;
      else if (aState == (aAction == A::eaTrim ? S::edTrim : S::edExtend)) r.Cursor = Cur::scHandPoint;
      break;
    case A::eaJoin:
      r.Cursor = Cur::scDefault;
      break;
    case A::eaEquidist:
      if (aState == S::edPickRef || aState == S::edPickSide) r.Cursor = Cur::scArrow;
      break;
    case A::eaDim:
    case A::eaDimAng:
      // Only the first point arms the input; later states leave it at icKeep so that what was
      // started goes on.
      if (aState == S::edPickFirst) drawing();
      else if (aState == S::edPickSecond || aState == S::edPickSide) r.Cursor = Cur::scCross;
      break;
    // Any action without a case above counts as a drawing tool, including one newly added to the
    // enum; a tool that takes no points needs its own case.
    default:
      drawing();
      break;
  }
  return r;
}

namespace {

struct TToolPrompt {
  TZOREdAction Action;
  TZOREdState State;
  const char* Text;
};

using A = TZOREdAction;
using S = TZOREdState;
// Each action and state pair occurs once, so the row order doesn't matter. Texts must stay within
// Latin-1, because ToolPrompt decodes them that way.
constexpr TToolPrompt kToolPrompts[] = {
    {A::eaTrim, S::edPickRef, "Trim: click the lines to cut at."},
    {A::eaTrim, S::edPickNextRef,
     "Trim: click the part of a line to cut away; Shift+click picks another line to cut at; right-click when they "
     "are all picked."},
    {A::eaTrim, S::edTrim, "Trim: click the part of a line to cut away; right-click to finish."},
    {A::eaExtend, S::edPickRef, "Extend: click the lines to extend to."},
    {A::eaExtend, S::edPickNextRef,
     "Extend: click more lines to extend to, or right-click to go on to the lines to extend."},
    {A::eaExtend, S::edExtend, "Extend: click a line near the end to extend; right-click to finish."},
    {A::eaJoin, S::edFirstRef, "Join: click the first line."},
    {A::eaJoin, S::edSecondRef, "Join: click the line to join to it."},
    {A::eaEquidist, S::edPickRef, "Equidistant copy: click the item to copy."},
    {A::eaEquidist, S::edPick1Distance, "Equidistant copy: click the first point of the distance."},
    {A::eaEquidist, S::edPick2Distance, "Equidistant copy: click the second point of the distance."},
    {A::eaEquidist, S::edPickSide, "Equidistant copy: click the side to put the copy on."},
};

}  // namespace

QString ToolPrompt(TZOREdAction aAction, TZOREdState aState)
{
  for (const TToolPrompt& p : kToolPrompts)
    if (p.Action == aAction && p.State == aState) return QString::fromLatin1(p.Text);
  return {};
}

}  // namespace surface
