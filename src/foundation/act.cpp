#include "foundation/act.h"

#include "foundation/msg.h"

namespace {
using enum TZOREdAction;
using enum TZOREdState;

QString Text(const char* aName)
{
  return aName ? TKVNMsg::GetActionsValue(QString::fromLatin1(aName)) : QString();
}

// Actions name of a tool; nil leaves the text empty.
const char* ToolName(TZOREdAction aAction)
{
  switch (aAction) {
    case eaNone: return nullptr;
    case eaSelection: return "Selection";
    case eaMove: return "Move";
    case eaPoint: return "DrawPoint";
    case eaLine: return "DrawLine";
    case eaArrowLine: return "DrawArrowLine";
    case eaRectangle: return "DrawRectangle";
    case eaPolyline: return "DrawPolyline";
    case eaArc: return "DrawArc";
    case eaPolygon: return "DrawPolygon";
    case eaBezier: return "DrawBezier";
    case eaCirclePR: return "DrawCirclePR";
    case eaCircle2P: return "DrawCircle2P";
    case eaCircle3P: return "DrawCircle3P";
    case eaEllipse: return "DrawEllipse";
    case eaText: return "DrawText";
    case eaEdText: return "EditText";
    case eaMoveText: return "MoveText";
    case eaParagraph: return "DrawParagraph";
    case eaRichText: return "DrawRichText";
    case eaTrim: return "TrimLines";
    case eaJoin: return "JoinLines";
    case eaExtend: return "ExtendLines";
    case eaEquidist: return "Equidist";
    case eaBarcode: return "DrawBarcode";
    case eaPDF417: return "DrawPDF417";
    case eaDataMatrix: return "DrawDataMatrix";
    case eaQRCode: return "DrawQRCode";
    case eaImage: return "DrawImage";
    case eaFlow: return "DrawFlow";
    case eaLink: return "DrawLink";
    case eaPolyLink: return "DrawLink";
    case eaTable: return "DrawTable";
    case eaPolyText: return "DrawPolytext";
    case eaRank: return "DrawRank";
    case eaNutriScore: return "DrawNutriScore";
    case eaLevel: return "DrawLevel";
    case eaSymbol: return "DrawSymbol";
    case eaDim: return "DrawDim";
    case eaDimRad1: return "DrawDimRad";
    case eaDimRad2: return "DrawDimRad";
    case eaDimDia1: return "DrawDimDia";
    case eaDimDia2: return "DrawDimDia";
    case eaSectorPR: return "DrawSectorPR";
    case eaSector2P: return "DrawSector2P";
    case eaSector3P: return "DrawSector3P";
    case eaPackage: return "DrawPackage";
    case eaDimAng: return "DrawDimAng";
  }
  return nullptr;
}

// Actions name of a step; nil leaves the text empty.
const char* StepName(TZOREdState aState)
{
  switch (aState) {
    case edPickPoint: return "SelPoint";
    case edPickFirst: return "SelFirstPoint";
    case edPickSecond: return "SelSecondPoint";
    case edPickThird: return "SelThirdPoint";
    case edPickNext: return "SelNextPoint";
    case edPickRadio: return "SelRadio";
    case edPickCenter: return "SelCenter";
    case edPickRadioX: return "SelRadioX";
    case edPickRadioY: return "SelRadioY";
    case edEditing: return "Editing";
    case edPickRef:
    case edFirstRef:
    case edSecondRef: return "SelPickRef";
    case edPickNextRef: return "SelPickNextRef";
    case edPick1Distance: return "SelFirstPointDistance";
    case edPick2Distance: return "SelSecondPointDistance";
    case edTrim: return "SelTrimLines";
    case edPickSide: return "SelSidePos";
    case edPickCircle: return "SelCircle";
    case edSelectDrag:
    case edEnd:
    case edExtend:
    case edEquidist:
    case edPackage: return nullptr;
  }
  return nullptr;
}
}  // namespace

TZORSInfo TAct::BuildInfo()
{
  return {Text(ToolName(CurAction)), Text(StepName(State))};
}

void TAct::InitActionState()
{
  using enum TZORStEditor;
  const auto draw = [](TZOREdState aStep) {
    State = aStep;
    StateEditor = seDraw;
  };
  switch (CurAction) {
    case eaNone:
      break;
    case eaSelection:
      State = edPickPoint;
      StateEditor = seSelect;
      PreviewKind = 0;
      break;
    case eaMove:
    case eaMoveText:
      StateEditor = seDrag;
      break;
    case eaLine:
    case eaArrowLine:
      draw(edPickFirst);
      PreviewKind = 0;
      break;
    case eaRectangle: case eaParagraph: case eaRichText: case eaImage: case eaTable: case eaRank:
    case eaNutriScore: case eaPackage: case eaFlow: case eaPolyline: case eaPolygon: case eaBezier:
    case eaArc: case eaCircle2P: case eaCircle3P: case eaSector2P: case eaSector3P: case eaDim:
      draw(edPickFirst);
      break;
    case eaCirclePR: case eaSectorPR: case eaLevel: case eaEllipse:
      draw(edPickCenter);
      break;
    case eaPoint: case eaText: case eaPolyText: case eaSymbol: case eaBarcode: case eaPDF417:
    case eaDataMatrix: case eaQRCode:
      draw(edPickPoint);
      break;
    case eaDimRad1: case eaDimRad2: case eaDimDia1: case eaDimDia2:
      draw(edPickCircle);
      break;
    case eaDimAng:
    case eaJoin:
      State = edFirstRef;
      break;
    case eaTrim:
    case eaExtend:
    case eaEquidist:
      State = edPickRef;
      break;
    case eaEdText:
      draw(edEditing);
      PreviewKind = 10;
      break;
    case eaLink:
      draw(edPickFirst);
      PreviewKind = 16;
      break;
    case eaPolyLink:
      draw(edPickFirst);
      PreviewKind = 17;
      break;
  }
  if (CurAction != eaNone && CurAction != eaSelection && CurAction != eaMove && CurAction != eaMoveText)
    LastAction = CurAction;
}

TZORSInfo TAct::Reset()
{
  CurAction = eaSelection;
  MoveType = TZORMoveType::mtNone;
  LinkPos1 = 0;
  LinkPos2 = 0;
  PtoData.ResetActPoint();
  Points.clear();
  InitActionState();
  return BuildInfo();
}

TZORSInfo TAct::ResetPoly()
{
  CurAction = eaSelection;
  State = edPickPoint;
  PreviewKind = 0;
  LinkPos2 = 0;
  Points.clear();
  return BuildInfo();
}

TZORSInfo TAct::ResetPos()
{
  LinkPos1 = 0;
  LinkPos2 = 0;
  return BuildInfo();
}

TZORSInfo TAct::SetCurAction(TZOREdAction aValue)
{
  if (aValue != CurAction) {
    CurAction = aValue;
    PreviewKind = 0;
  }
  InitActionState();
  return BuildInfo();
}

TZORSInfo TAct::SetActionState(TZOREdAction aAction, TZOREdState aState)
{
  CurAction = aAction;
  State = aState;
  return BuildInfo();
}

TZORSInfo TAct::SetState(TZOREdState aState)
{
  State = aState;
  return BuildInfo();
}

void TAct::SetStateEditor(TZORStEditor aState)
{
  StateEditor = aState;
}

TZORSInfo TAct::SetMove(TZORMoveType aType, std::int16_t aPos)
{
  using enum TZORMoveType;
  CurAction = eaMove;
  MoveType = aType;
  LinkPos1 = aPos;
  InitActionState();
  const char* step = nullptr;
  switch (aType) {
    case mtObjects: case mtNW: case mtN: case mtNE: case mtW: case mtE: case mtSW: case mtS: case mtSE:
    case mtText:
      step = "Objects";
      break;
    case mtRadio: case mtRadioX: case mtRadioY:
      step = "Radio";
      break;
    case mtBezier: case mtBezierCtrl: case mtPoint: case mtPolyPoint: case mtArc:
      step = "Point";
      break;
    case mtNone: case mtLinkCurve: case mtDispWidth:
      break;
  }
  return {Text("Move"), Text(step)};
}
