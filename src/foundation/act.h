#pragma once
// The state of the current drawing or editing tool. There is one state for
// the whole process: every document and design surface drives and reads the
// same tool, step, picked points and rubber-band figure. Main thread only.
//
// The state lives in one owner object (TActState, TAct::Owner); the names
// TAct::CurAction, TAct::Points and the rest are references into it, so
// code reads and writes them as before, and ResetAll puts the whole state
// back to its process-start values in one call (tests do between cases).
//
// Every transition answers the two status texts of the state it leaves (the
// tool's name and the next thing to pick), taken from the Actions texts.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <cstdint>
#include <vector>

// Every field of the tool state with its process-start value.
struct TActState {
  // The last drawing or modify tool started; taken up again by the right button.
  TZOREdAction LastAction = TZOREdAction::eaNone;
  TZOREdAction CurAction = TZOREdAction::eaNone;
  TZOREdState State = TZOREdState::edPickPoint;
  TZORStEditor StateEditor = TZORStEditor::seDraw;
  // The rubber-band figure the design surface draws.
  TZORPreviewKind PreviewKind = TZORPreviewKind::pkNone;
  TZORMoveType MoveType = TZORMoveType::mtNone;
  TZORFlowType FlowType = TZORFlowType::ftTerminator;
  TZOLinkType LinkType = TZOLinkType::ltDirLine;
  // Picked points in micrometres, in picking order.
  std::vector<TZORBPoint> Points;
  std::int32_t LinkID1 = 0;
  std::int16_t LinkPos1 = 0;  // also the grip of a move drag
  std::int32_t LinkID2 = 0;
  std::int16_t LinkPos2 = 0;
  // The reference point; every field is 0 at process start.
  TActPointData PtoData{0, 0, 0, 0, 0.0f, 0.0f};
};

class TAct {
public:
  TAct() = delete;

  // The one owner of the tool state.
  static inline TActState Owner{};
  // Every field back to its process-start value, the picked points gone.
  static void ResetAll() { Owner = TActState{}; }

  static inline TZOREdAction& LastAction = Owner.LastAction;
  static inline TZOREdAction& CurAction = Owner.CurAction;
  static inline TZOREdState& State = Owner.State;
  static inline TZORStEditor& StateEditor = Owner.StateEditor;
  static inline TZORPreviewKind& PreviewKind = Owner.PreviewKind;
  static inline TZORMoveType& MoveType = Owner.MoveType;
  static inline TZORFlowType& FlowType = Owner.FlowType;
  static inline TZOLinkType& LinkType = Owner.LinkType;
  static inline std::vector<TZORBPoint>& Points = Owner.Points;
  static inline std::int32_t& LinkID1 = Owner.LinkID1;
  static inline std::int16_t& LinkPos1 = Owner.LinkPos1;
  static inline std::int32_t& LinkID2 = Owner.LinkID2;
  static inline std::int16_t& LinkPos2 = Owner.LinkPos2;
  static inline TActPointData& PtoData = Owner.PtoData;

  // The selection tool with nothing picked.
  static TZORSInfo Reset();
  // The selection tool after a polyline; editor state, move and grip stay.
  static TZORSInfo ResetPoly();
  static TZORSInfo ResetPos();
  // The tool chosen, a new one or the same again, starts from its first
  // step with no rubber band and no picked point.
  static TZORSInfo SetCurAction(TZOREdAction aValue);
  static TZORSInfo SetActionState(TZOREdAction aAction, TZOREdState aState);
  static TZORSInfo SetState(TZOREdState aState);
  static void SetStateEditor(TZORStEditor aState);
  // A move drag of the given kind holding grip aPos.
  static TZORSInfo SetMove(TZORMoveType aType, std::int16_t aPos);
  // The right mouse button: a polyline, polygon or Bezier with a point ends;
  // otherwise the last drawing tool is taken up again or, when it is the
  // current one, the selection tool. The picked points go.
  static TZORSInfo SetLastAction();
  // Records a picked point (micrometres) and advances the tool's step. Before
  // every Bezier point after the first go two control points on the straight
  // segment from the previous point; two-corner tools put the smaller X and
  // the smaller Y in point 0 when they finish.
  static TZORSInfo AddPoint(std::int64_t aX, std::int64_t aY);
  // Records a connector end (item ID and link position) for the connector tools.
  static TZORSInfo AddLink(std::int32_t ID, std::int16_t aPos);
  // Advances the tools whose steps are not clicks on the drawing; Right is the
  // right button that ends picking reference lines.
  static TZORSInfo NextStep(bool Right);

  static std::int32_t NumPoints() { return static_cast<std::int32_t>(Points.size()); }
  // X or Y of picked point Index (from 0); 0 for an index out of range.
  static std::int64_t GetPointX(std::int32_t Index);
  static std::int64_t GetPointY(std::int32_t Index);
  // Distance between two picked points, rounded to a micrometre; exact along
  // an axis. 0 for an index out of range.
  static std::int64_t Distance(std::int32_t Index1, std::int32_t Index2);
  // Sorts the first three picked points by ascending X, swapping whole points
  // (equal X keeps the order). Fewer than three points: nothing.
  static void OrderPointsArc();

  // The reference point. There is one record: every index stores into it and
  // reads it (callers use 1).
  static void DataPto(std::int16_t aIndex, std::int64_t bX, std::int64_t bY, std::int32_t iX, std::int32_t iY,
                      float sx, float sy);
  static void DataBase(std::int16_t aIndex, std::int64_t bX, std::int64_t bY);
  static void DataInt(std::int16_t aIndex, std::int32_t iX, std::int32_t iY);
  static void DataSingle(std::int16_t aIndex, float sX, float sY);
  static std::int64_t GetBaseX(std::int16_t) { return PtoData.bX; }
  static std::int64_t GetBaseY(std::int16_t) { return PtoData.bY; }
  static std::int32_t GetIntX(std::int16_t) { return PtoData.iX; }
  static std::int32_t GetIntY(std::int16_t) { return PtoData.iY; }
  static float GetSinX(std::int16_t) { return PtoData.sX; }
  static float GetSinY(std::int16_t) { return PtoData.sY; }

private:
  // The starting step of the current tool.
  static void InitActionState();
  static TZORSInfo BuildInfo();
  // Point 0 takes the smaller X and the smaller Y of points 0 and 1.
  static void NormalizeCorners();
};
