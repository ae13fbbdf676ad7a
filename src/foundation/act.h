#pragma once
// The state of the current drawing or editing tool. There is one state for
// the whole process: every document and design surface drives and reads the
// same tool, step, picked points and rubber-band figure. Main thread only.
//
// Every transition answers the two status texts of the state it leaves (the
// tool's name and the next thing to pick), taken from the Actions texts.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <cstdint>
#include <vector>

class TAct {
public:
  TAct() = delete;

  // The last drawing or modify tool started; taken up again by the right button.
  static inline TZOREdAction LastAction = TZOREdAction::eaNone;
  static inline TZOREdAction CurAction = TZOREdAction::eaNone;
  static inline TZOREdState State = TZOREdState::edPickPoint;
  static inline TZORStEditor StateEditor = TZORStEditor::seDraw;
  // The rubber-band figure the design surface draws, 0 to 27.
  static inline std::uint8_t PreviewKind = 0;
  static inline TZORMoveType MoveType = TZORMoveType::mtNone;
  static inline TZORFlowType FlowType = TZORFlowType::ftTerminator;
  static inline TZOLinkType LinkType = TZOLinkType::ltDirLine;
  // Picked points in micrometres, in picking order.
  static inline std::vector<TZORBPoint> Points;
  static inline std::int32_t LinkID1 = 0;
  static inline std::int16_t LinkPos1 = 0;  // also the grip of a move drag
  static inline std::int32_t LinkID2 = 0;
  static inline std::int16_t LinkPos2 = 0;
  static inline TActPointData PtoData;

  // The selection tool with nothing picked.
  static TZORSInfo Reset();
  // The selection tool after a polyline; editor state, move and grip stay.
  static TZORSInfo ResetPoly();
  static TZORSInfo ResetPos();
  // A new tool starts with no rubber band; the same tool restarts its step.
  // The picked points are not touched.
  static TZORSInfo SetCurAction(TZOREdAction aValue);
  static TZORSInfo SetActionState(TZOREdAction aAction, TZOREdState aState);
  static TZORSInfo SetState(TZOREdState aState);
  static void SetStateEditor(TZORStEditor aState);
  // A move drag of the given kind holding grip aPos.
  static TZORSInfo SetMove(TZORMoveType aType, std::int16_t aPos);
  static std::int32_t NumPoints() { return static_cast<std::int32_t>(Points.size()); }

private:
  // The starting step of the current tool.
  static void InitActionState();
  static TZORSInfo BuildInfo();
};
