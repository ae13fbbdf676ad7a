#include "editor/surface_reactions.h"

namespace surface {

TToolReaction ToolReaction(TZOREdAction aAction, TZOREdState aState, bool aStep) noexcept
{
  using A = TZOREdAction;
  using S = TZOREdState;
  using Cur = TSurfaceCursor;
  TToolReaction r;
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
      if (!aStep) {
        r.Cursor = Cur::scDefault;
        r.ResetSnapMarker = true;
      }
      break;
    case A::eaText:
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
      if (aState == S::edPickFirst) drawing();
      else if (aState == S::edPickSecond || aState == S::edPickSide) r.Cursor = Cur::scCross;
      break;
    default:
      drawing();
      break;
  }
  return r;
}

QString ToolPrompt(TZOREdAction aAction, TZOREdState aState)
{
  using A = TZOREdAction;
  using S = TZOREdState;
  const char* text = nullptr;
  switch (aAction) {
    case A::eaTrim:
      if (aState == S::edPickRef)
        text = "Trim: click the lines to cut at.";
      else if (aState == S::edPickNextRef)
        text = "Trim: click the part of a line to cut away; Shift+click picks another line to cut at; "
               "right-click when they are all picked.";
      else if (aState == S::edTrim)
        text = "Trim: click the part of a line to cut away; right-click to finish.";
      break;
    case A::eaExtend:
      if (aState == S::edPickRef)
        text = "Extend: click the lines to extend to.";
      else if (aState == S::edPickNextRef)
        text = "Extend: click more lines to extend to, or right-click to go on to the lines to extend.";
      else if (aState == S::edExtend)
        text = "Extend: click a line near the end to extend; right-click to finish.";
      break;
    case A::eaJoin:
      if (aState == S::edFirstRef)
        text = "Join: click the first line.";
      else if (aState == S::edSecondRef)
        text = "Join: click the line to join to it.";
      break;
    case A::eaEquidist:
      if (aState == S::edPickRef)
        text = "Equidistant copy: click the item to copy.";
      else if (aState == S::edPick1Distance)
        text = "Equidistant copy: click the first point of the distance.";
      else if (aState == S::edPick2Distance)
        text = "Equidistant copy: click the second point of the distance.";
      else if (aState == S::edPickSide)
        text = "Equidistant copy: click the side to put the copy on.";
      break;
    default: break;
  }
  return text ? QString::fromLatin1(text) : QString();
}

}  // namespace surface
