/*
 * Leads each drawing or editing tool through its steps: which pick it waits for, which rubber band
 * is shown and which points are collected. The state is static, so there is one active tool for
 * the whole program. Choosing a tool sets its first step through InitActionState; AddPoint,
 * AddLink and NextStep then move State on, for most figures up to edEnd, where the collected
 * points or link ends are complete. The methods that change the tool or step mostly return the
 * texts from BuildInfo, a tool name and a prompt, for display.
 */
#include "foundation/act.h"

#include "foundation/msg.h"
#include "foundation/units.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {
using enum TZOREdAction;
using enum TZOREdState;
using enum TZORPreviewKind;

// A step that leaves the rubber band as it is.
constexpr std::optional<TZORPreviewKind> kKeep = std::nullopt;

// A null name gives an empty text without a lookup, which is how tools and steps without a prompt
// are shown.
QString Text(const char* aName)
{
  return aName ? TKVNMsg::GetActionsValue(QString::fromLatin1(aName)) : QString();
}

bool IsOneOf(TZOREdAction aAction, std::initializer_list<TZOREdAction> aSet)
{
  return std::find(aSet.begin(), aSet.end(), aAction) != aSet.end();
}

// A + Round((B - A) / 3), the point a third of the way from A to B. The run
// is taken in 128 bits and its third rounded exactly (a third is never a
// half), so the point lies between A and B for any coordinates.
std::int64_t Third(std::int64_t A, std::int64_t B)
{
  const __int128 run = static_cast<__int128>(B) - A;
  // Division truncates toward zero, so a remainder of 2 or -2 means the third lies nearer the next
  // whole number outward. From 0 to 5 the quotient 1 with remainder 2 becomes 2; from 0 to -5 it
  // becomes -2.
  __int128 q = run / 3;
  const __int128 r = run % 3;
  if (r == 2)
    ++q;
  else if (r == -2)
    --q;
  return static_cast<std::int64_t>(A + q);
}

// The rubber band of a flowchart shape; the box-like shapes draw a rectangle.
TZORPreviewKind FlowPreview(TZORFlowType aType)
{
  using enum TZORFlowType;
  // There is no default label, so a compiler that checks enum switches can point out a shape added
  // without a band.
  switch (aType) {
    case ftTerminator: return pkFlowTerminator;
    case ftDocument:
    case ftMultiDocument: return pkFlowDocument;
    case ftDecision: return pkFlowDecision;
    case ftData: return pkFlowData;
    case ftPreparation: return pkFlowPreparation;
    case ftEllipse: return pkFlowEllipse;
    case ftStart: return pkFlowStart;
    case ftStep: return pkFlowStep;
    case ftEnd: return pkFlowEnd;
    case ftProcess: case ftDatabase: case ftPredefined: case ftManualInput: case ftManualOperation: break;
  }
  return pkRectangle;
}

// Actions name of a tool; nil leaves the text empty.
const char* ToolName(TZOREdAction aAction)
{
  // A name returned here is a key for the Actions texts, not text for display, and has to match an
  // entry there. Tools that differ only in variant share a key.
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
    // These steps have no prompt, so BuildInfo gives the tool name alone.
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
  QString tool = Text(ToolName(CurAction));
  // The built-in table has no text for the flowchart tool: it shows one only
  // when a language file supplies it, never the table's "not found".
  if (CurAction == eaFlow && tool == QLatin1String("not found")) tool.clear();
  return {tool, Text(StepName(State))};
}

void TAct::InitActionState()
{
  using enum TZORStEditor;
  // Sets the step and the editor state but not PreviewKind, so a tool that needs a definite band
  // at its start sets it in its own case.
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
      PreviewKind = pkNone;
      break;
    case eaMove:
    case eaMoveText:
      // State keeps its old step while something is dragged; SetMove takes its prompt from the
      // kind of move instead.
      StateEditor = seDrag;
      break;
    case eaLine:
    case eaArrowLine:
      draw(edPickFirst);
      PreviewKind = pkNone;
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
    // The tools that begin with a reference set only their step and leave StateEditor as it is.
    // eaEquidist turns to seDraw later, in AddPoint, at its first distance point.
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
      PreviewKind = pkText;
      break;
    case eaLink:
      draw(edPickFirst);
      PreviewKind = pkLink;
      break;
    case eaPolyLink:
      draw(edPickFirst);
      PreviewKind = pkPolyLink;
      break;
  }
  // Selection and moves are not remembered, so SetLastAction can bring back the drawing tool used
  // before them: after a line and a Reset, it returns to the line.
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
  // With eaSelection set above, this also gives edPickPoint, seSelect and pkNone, which is why
  // Reset does not set them itself.
  InitActionState();
  return BuildInfo();
}

TZORSInfo TAct::ResetPoly()
{
  // Sets the fields directly instead of calling InitActionState, so StateEditor, MoveType,
  // LinkPos1 and PtoData keep their values, unlike in Reset.
  CurAction = eaSelection;
  State = edPickPoint;
  PreviewKind = pkNone;
  LinkPos2 = 0;
  Points.clear();
  return BuildInfo();
}

TZORSInfo TAct::ResetPos()
{
  // Forgets only the link positions; the tool, its step and the points go on.
  LinkPos1 = 0;
  LinkPos2 = 0;
  return BuildInfo();
}

TZORSInfo TAct::SetCurAction(TZOREdAction aValue)
{
  CurAction = aValue;
  // The tool starts again from its first step, the same tool too: points
  // picked for a figure left unfinished would otherwise become the first
  // points of the next one, and its rubber band would stay drawn from them.
  PreviewKind = pkNone;
  Points.clear();
  // Comes after the band is cleared, because the text editing and link tools set their own band in
  // here.
  InitActionState();
  return BuildInfo();
}

TZORSInfo TAct::SetActionState(TZOREdAction aAction, TZOREdState aState)
{
  // Jumps straight to a step without InitActionState: the points, the band, StateEditor and
  // LastAction stay as they are, so the caller has to have them right for that step.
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
  // For eaMove this only switches StateEditor to seDrag; LastAction keeps the tool used before the
  // move.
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
    // These kinds leave step null, so the prompt is empty.
    case mtNone: case mtLinkCurve: case mtDispWidth:
      break;
  }
  return {Text("Move"), Text(step)};
}

TZORSInfo TAct::SetLastAction()
{
  // These figures take any number of points, so AddPoint never ends them and this call does. It
  // returns before Points is cleared, since the points are still needed. While the tool still
  // waits for its first point there is nothing to finish, and the call switches tools as below.
  if (IsOneOf(CurAction, {eaPolyline, eaPolygon, eaBezier}) && State != edPickFirst) {
    // The document builds the figure from the points.
    State = edEnd;
    StateEditor = TZORStEditor::seSelect;
    return BuildInfo();
  }
  // Toggles between the remembered tool and selection. With a line active, LastAction is the line
  // too, so the first call goes to selection and the next one back to the line.
  if (LastAction != eaNone && LastAction != CurAction)
    CurAction = LastAction;
  else if (LastAction == CurAction)
    CurAction = eaSelection;
  Points.clear();
  InitActionState();
  return BuildInfo();
}

// X and Y are ordered separately, so point 0 gets the smaller value of each: (50, 10) and (20, 40)
// become (20, 10) and (50, 40). The box they span and its middle stay the same, but the points may
// be corners that were never picked. With fewer than two points nothing changes.
void TAct::NormalizeCorners()
{
  if (Points.size() < 2) return;
  TZORBPoint& a = Points[0];
  TZORBPoint& b = Points[1];
  if (a.X > b.X) std::swap(a.X, b.X);
  if (a.Y > b.Y) std::swap(a.Y, b.Y);
}

TZORSInfo TAct::AddPoint(std::int64_t aX, std::int64_t aY)
{
  // A pick at edPickPoint opens a new figure, so points left from the one before go first.
  if (State == edPickPoint) Points.clear();
  if (CurAction == eaBezier && State == edPickNext && !Points.empty()) {
    // L + Round(2 (N - L) / 3) is N + Round((L - N) / 3): no third is a half.
    const TZORBPoint last = Points.back();
    // Each pick after the first adds two control points before its end point, so three picks store
    // 7 points. From 0 to 9 the controls lie at 3 and 6, which makes the segment straight until
    // they are moved. last is a copy, so it stays valid if these appends move the stored points.
    Points.emplace_back(Third(last.X, aX), Third(last.Y, aY));
    Points.emplace_back(Third(aX, last.X), Third(aY, last.Y));
  }
  // Stored before the step changes, so that NormalizeCorners already finds the second corner. The
  // point is kept whatever the step, even when no transition below matches.
  Points.emplace_back(aX, aY);

  const TZOREdState before = State;
  // Moves from step aFrom to aTo with rubber band aPreview (kKeep keeps it).
  const auto go = [before](TZOREdState aFrom, TZOREdState aTo, std::optional<TZORPreviewKind> aPreview) {
    // Compares with the step at entry, not with State, which an earlier go may have changed. The
    // chains below stop at the first match, so one point advances a tool by one step at most.
    if (before != aFrom) return false;
    State = aTo;
    if (aPreview) PreviewKind = *aPreview;
    return true;
  };
  // The second corner of a two-corner tool: order the corners and finish.
  const auto corners = [&] {
    if (before != edPickSecond) return;
    NormalizeCorners();
    go(edPickSecond, edEnd, pkNone);
  };

  switch (CurAction) {
    case eaSelection:
      // The second point leads back to edPickPoint rather than to edEnd, so the selection tool is
      // at once ready for another band.
      go(edPickPoint, edSelectDrag, pkSelectionBand) || go(edSelectDrag, edPickPoint, pkNone);
      break;
    case eaPoint: case eaPolyText: case eaSymbol: case eaBarcode: case eaPDF417: case eaDataMatrix:
    case eaQRCode:
      go(edPickPoint, edEnd, kKeep);
      break;
    case eaText:
      // The pick ends the step but turns the text band on, and NextStep then starts the typing. A
      // further point at edEnd keeps the step and only removes the band.
      go(edPickPoint, edEnd, pkText) || go(edEnd, edEnd, pkNone);
      break;
    case eaLine:
    case eaArrowLine:
      // The first point starts the band and asks for the second; the second removes the band and
      // reaches edEnd with two points stored.
      go(edPickFirst, edPickSecond, pkLines) || go(edPickSecond, edEnd, pkNone);
      break;
    case eaRectangle: case eaParagraph: case eaRichText: case eaImage: case eaTable: case eaRank:
    case eaNutriScore: case eaPackage:
      // corners runs only when the first transition did not match, and does nothing unless the
      // second corner was awaited.
      if (!go(edPickFirst, edPickSecond, pkRectangle)) corners();
      break;
    case eaFlow:
      if (!go(edPickFirst, edPickSecond, FlowPreview(FlowType))) corners();
      break;
    case eaPolyline:
    case eaPolygon:
    case eaBezier:
      // The step stays at edPickNext for each further point until SetLastAction sets edEnd.
      if (before == edPickFirst) State = edPickNext;
      PreviewKind = pkLines;
      break;
    case eaCirclePR:
    case eaSectorPR:
    case eaLevel:
      go(edPickCenter, edPickRadio, pkCircleRadius) || go(edPickRadio, edEnd, pkNone);
      break;
    case eaCircle2P:
    case eaSector2P:
      if (!go(edPickFirst, edPickSecond, pkCircle2P)) corners();
      break;
    case eaArc:
    case eaCircle3P:
    case eaSector3P:
      // The first two points show the same band for all three tools; only from the second point on
      // does the arc get a band of its own.
      go(edPickFirst, edPickSecond, pkCircle2P) ||
          go(edPickSecond, edPickThird, CurAction == eaArc ? pkArc3P : pkCircle3P) || go(edPickThird, edEnd, pkNone);
      break;
    case eaEllipse:
      go(edPickCenter, edPickRadioX, pkEllipse) || go(edPickRadioX, edPickRadioY, pkEllipse) ||
          go(edPickRadioY, edEnd, pkNone);
      break;
    case eaDim:
      // Two points give the run to measure, and a third gives the side. The band goes off at the
      // second point, so the last step has none to remove.
      go(edPickFirst, edPickSecond, pkLines) || go(edPickSecond, edPickSide, pkNone) || go(edPickSide, edEnd, kKeep);
      break;
    case eaDimAng:
      go(edFirstRef, edSecondRef, pkNone) || go(edSecondRef, edPickSide, pkNone) || go(edPickSide, edEnd, pkNone);
      break;
    // The four radius and diameter tools end with this one pick and turn their band on with it, so
    // the band is still shown at edEnd until a later call changes it.
    case eaDimRad1: go(edPickCircle, edEnd, pkDimRad1); break;
    case eaDimRad2: go(edPickCircle, edEnd, pkDimRad2); break;
    case eaDimDia1: go(edPickCircle, edEnd, pkDimDia1); break;
    case eaDimDia2: go(edPickCircle, edEnd, pkDimDia2); break;
    case eaJoin:
      go(edFirstRef, edSecondRef, kKeep) || go(edSecondRef, edEnd, kKeep);
      break;
    case eaEquidist:
      // NextStep leads from the reference to edPick1Distance; a point added before that is only
      // stored. Two distance points and then the side follow, and edPickSide is the last step set
      // here.
      if (go(edPick1Distance, edPick2Distance, pkLines))
        StateEditor = TZORStEditor::seDraw;
      else
        go(edPick2Distance, edPickSide, pkNone);
      break;
    // These only collect the point.
    case eaNone: case eaMove: case eaEdText: case eaMoveText: case eaTrim: case eaExtend: case eaLink:
    case eaPolyLink:
      break;
  }
  return BuildInfo();
}

TZORSInfo TAct::AddLink(std::int32_t ID, std::int16_t aPos)
{
  // A plain link takes its two ends in two calls. For a poly link neither this method nor AddPoint
  // sets edEnd, so the caller has to set that state before giving the second end. In any other
  // state the call changes nothing and returns the current texts.
  if (CurAction == eaLink && State == edPickFirst) {
    LinkID1 = ID;
    LinkPos1 = aPos;
    State = edPickSecond;
  } else if (CurAction == eaLink && State == edPickSecond) {
    LinkID2 = ID;
    LinkPos2 = aPos;
    State = edEnd;
    PreviewKind = pkNone;
  } else if (CurAction == eaPolyLink && State == edPickFirst) {
    LinkID1 = ID;
    LinkPos1 = aPos;
    State = edPickNext;
    PreviewKind = pkPolyLink;
  } else if (CurAction == eaPolyLink && State == edEnd) {
    // The interactive editing marks the route finished before the second end.
    LinkID2 = ID;
    LinkPos2 = aPos;
    PreviewKind = pkNone;
  }
  return BuildInfo();
}

TZORSInfo TAct::NextStep(bool Right)
{
  switch (CurAction) {
    case eaText:
      // Typing starts only once the text has its point. InitActionState is not called, so
      // LastAction stays eaText and SetLastAction can return to placing texts.
      if (State == edEnd) {
        CurAction = eaEdText;
        State = edEditing;
        PreviewKind = pkText;
        StateEditor = TZORStEditor::seDraw;
      }
      break;
    case eaTrim:
    case eaExtend:
      // The first call goes on whatever Right is. After that, more references can follow while
      // Right is false, and a call with Right true moves to the trimming or extending step.
      if (State == edPickRef)
        State = edPickNextRef;
      else if (State == edPickNextRef && Right)
        State = CurAction == eaTrim ? edTrim : edExtend;
      break;
    case eaEquidist:
      if (State == edPickRef) State = edPick1Distance;
      break;
    default:
      break;
  }
  return BuildInfo();
}

namespace {
bool ValidIndex(std::int32_t Index)
{
  return Index >= 0 && Index < TAct::NumPoints();
}
}  // namespace

std::int64_t TAct::GetPointX(std::int32_t Index)
{
  // An index out of range gives 0, which is also a real coordinate, so callers that must tell them
  // apart check NumPoints first. GetPointY does the same.
  return ValidIndex(Index) ? Points[static_cast<std::size_t>(Index)].X : 0;
}

std::int64_t TAct::GetPointY(std::int32_t Index)
{
  return ValidIndex(Index) ? Points[static_cast<std::size_t>(Index)].Y : 0;
}

std::int64_t TAct::Distance(std::int32_t Index1, std::int32_t Index2)
{
  // A bad index gives 0 as well, the same as two points in one place.
  if (!ValidIndex(Index1) || !ValidIndex(Index2)) return 0;
  const TZORBPoint& p = Points[static_cast<std::size_t>(Index1)];
  const TZORBPoint& q = Points[static_cast<std::size_t>(Index2)];
  // Exact comparisons and squares that cannot wrap: a Single comparison of
  // coordinates merges neighbouring points beyond 2^24 um, and 64-bit
  // squares wrap on the long runs of large-scale drawings.
  return Distance64(p.X, p.Y, q.X, q.Y);
}

void TAct::OrderPointsArc()
{
  if (Points.size() < 3) return;
  // Three compare-and-swap steps sort the first three points by X: 30, 10, 20 becomes 10, 30, 20
  // and then 10, 20, 30. Whole points are swapped, so each X keeps its Y, unlike in
  // NormalizeCorners; points after the third stay where they are.
  const auto order = [](std::size_t i, std::size_t j) {
    if (Points[i].X > Points[j].X) std::swap(Points[i], Points[j]);
  };
  order(0, 1);
  order(0, 2);
  order(1, 2);
}

void TAct::DataPto(std::int16_t, std::int64_t bX, std::int64_t bY, std::int32_t iX, std::int32_t iY, float sx,
                   float sy)
{
  // Replaces all six values at once, in the order in which TActPointData declares them. The three
  // setters below each replace one pair and keep the other two; the first argument is ignored in
  // all four.
  PtoData = TActPointData{bX, bY, iX, iY, sx, sy};
}

void TAct::DataBase(std::int16_t, std::int64_t bX, std::int64_t bY)
{
  PtoData.bX = bX;
  PtoData.bY = bY;
}

void TAct::DataInt(std::int16_t, std::int32_t iX, std::int32_t iY)
{
  PtoData.iX = iX;
  PtoData.iY = iY;
}

void TAct::DataSingle(std::int16_t, float sX, float sY)
{
  PtoData.sX = sX;
  PtoData.sY = sY;
}
