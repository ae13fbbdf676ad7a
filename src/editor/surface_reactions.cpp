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

}  // namespace surface
