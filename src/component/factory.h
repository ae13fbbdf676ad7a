#pragma once
// The item factory: one creator per item kind, in micrometres (AddBase...)
// and in the document's display unit (Add...). Every creator makes the
// kind's renderer through the renderer frame's maker table (so a kind is
// creatable as soon as its renderer is registered there), places it, copies
// the active layer's drawing style onto it (the item itself stays on the
// base layer) and re-sorts the items by layer, which keeps the order of
// items within one layer. Creators open no update batch: callers do.
//
// Refusals come before anything is created: an odd coordinate count, a
// polygon of fewer than three points, three points on one line for a circle
// or sector, parallel lines for an angle dimension, a kind without a
// renderer. Lengths and coordinates stay 64-bit throughout.

#include "foundation/enums.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TKVNBaseItem;
class TKVNBaseLabel;

// The eight construction points of a dimension and its type.
struct TKVNDimConstruction {
  TZODimType Type = TZODimType::dmtHorz;
  std::int64_t X[8]{};
  std::int64_t Y[8]{};
};

class TKVNFactory {
public:
  TKVNFactory() = delete;

  // Once per process, at start-up: the resolution 96 x 96 and the diagram
  // loader installed into the document's hook. Later calls do nothing.
  static void Register();
  // Stored for the design surface; nothing in the factory reads them.
  static void SetDPI(std::int32_t aDPIX, std::int32_t aDPIY);
  static std::int32_t DPIX();
  static std::int32_t DPIY();
  // The document's diagram hook: turns diagram text into items. No diagram
  // notation can be read by this build, so the answer is false and the
  // document is untouched.
  static bool LoadDiagram(TKVNBaseLabel& aOwner, const QString& aText, TZORDiagramFormat aFormat);

  // ------------------------------------------------------------ micrometres
  static TKVNBaseItem* AddBasePoint(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1);
  static TKVNBaseItem* AddBaseLine(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                   std::int64_t y2);
  static TKVNBaseItem* AddBaseArrowLine(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                        std::int64_t y2);
  static TKVNBaseItem* AddBasePolyLine(TKVNBaseLabel& aOwner, const std::vector<std::int64_t>& aPoints);
  static TKVNBaseItem* AddBaseBezier(TKVNBaseLabel& aOwner, const std::vector<std::int64_t>& aPoints);
  static TKVNBaseItem* AddBasePolygon(TKVNBaseLabel& aOwner, const std::vector<std::int64_t>& aPoints);
  static TKVNBaseItem* AddBaseArc(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Radio,
                                  float aStart, float aEnd);
  static TKVNBaseItem* AddBaseArc(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                  std::int64_t y2, std::int64_t x3, std::int64_t y3);
  static TKVNBaseItem* AddBaseRectangle(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                        std::int64_t Height);
  static TKVNBaseItem* AddBasePackage(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                      std::int64_t Height);
  static TKVNBaseItem* AddBaseCircle(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Radio);
  static TKVNBaseItem* AddBaseCircle2P(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                       std::int64_t y2);
  static TKVNBaseItem* AddBaseCircle3P(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                       std::int64_t y2, std::int64_t x3, std::int64_t y3);
  static TKVNBaseItem* AddBaseSector(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Radio,
                                     float aStart, float aSweep);
  static TKVNBaseItem* AddBaseSector2P(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                       std::int64_t y2, float aStart, float aSweep);
  static TKVNBaseItem* AddBaseSector3P(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                       std::int64_t y2, std::int64_t x3, std::int64_t y3, float aStart, float aSweep);
  static TKVNBaseItem* AddBaseLevel(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Radio);
  static TKVNBaseItem* AddBaseEllipse(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t RadioX,
                                      std::int64_t RadioY);
  static TKVNBaseItem* AddBaseText(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1);
  static TKVNBaseItem* AddBaseParagraph(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                        std::int64_t Height);
  static TKVNBaseItem* AddBaseRichText(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                       std::int64_t Height);
  static TKVNBaseItem* AddBaseBarcode(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, const QByteArray& aCode,
                                      TZORBarType aType);
  static TKVNBaseItem* AddBasePDF417(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, const QByteArray& aCode);
  static TKVNBaseItem* AddBaseDataMatrix(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1,
                                         const QByteArray& aCode);
  static TKVNBaseItem* AddBaseQRCode(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, const QString& aCode);
  static TKVNBaseItem* AddBaseImage(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                    std::int64_t Height, const QString& aFileName);
  static TKVNBaseItem* AddBaseFlow(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                   std::int64_t Height, TZORFlowType aType);
  static TKVNBaseItem* AddBaseLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                                   std::int16_t Idx2, TZOLinkType aType);
  static TKVNBaseItem* AddBasePolyLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                                       std::int16_t Idx2, TZOLinkType aType, const std::vector<std::int64_t>& aPoints);
  static TKVNBaseItem* AddBaseTable(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                    std::int64_t Height);
  static TKVNBaseItem* AddBasePolyText(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1);
  static TKVNBaseItem* AddBaseRank(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                   std::int64_t Height);
  static TKVNBaseItem* AddBaseNutriScore(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t Width,
                                         std::int64_t Height);
  static TKVNBaseItem* AddBaseSymbol(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1);
  static TKVNBaseItem* AddBaseDim(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                  std::int64_t y2, std::int64_t pX, std::int64_t pY);
  static TKVNBaseItem* AddBaseDimAngle(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                       std::int64_t y2, std::int64_t x3, std::int64_t y3, std::int64_t x4,
                                       std::int64_t y4, std::int64_t pX, std::int64_t pY);
  static TKVNBaseItem* AddBaseDimRadial(TKVNBaseLabel& aOwner, TZODimType aType, std::int64_t aCenterX,
                                        std::int64_t aCenterY, std::int64_t aRadius, float aAngle);

  // ------------------------------------------------------------ display units
  // Coordinates and lengths in the document's unit, rounded to micrometres;
  // a box's far corner is converted from (x1 + Width, y1 + Height), a
  // circle's corners from the centre minus and plus the radius. Point arrays
  // are set through the items' unit setters (with undo commands).
  static TKVNBaseItem* AddPoint(TKVNBaseLabel& aOwner, float x1, float y1);
  static TKVNBaseItem* AddLine(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2);
  static TKVNBaseItem* AddArrowLine(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2);
  static TKVNBaseItem* AddPolyLine(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints);
  static TKVNBaseItem* AddBezier(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints);
  static TKVNBaseItem* AddPolygon(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints);
  static TKVNBaseItem* AddArc(TKVNBaseLabel& aOwner, float cx, float cy, float Radio, float aStart, float aEnd);
  static TKVNBaseItem* AddArc(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float x3, float y3);
  static TKVNBaseItem* AddRectangle(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height);
  static TKVNBaseItem* AddPackage(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height);
  static TKVNBaseItem* AddCircle(TKVNBaseLabel& aOwner, float x1, float y1, float Radio);
  static TKVNBaseItem* AddCircle2P(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2);
  static TKVNBaseItem* AddCircle3P(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float x3, float y3);
  static TKVNBaseItem* AddLevel(TKVNBaseLabel& aOwner, float x1, float y1, float Radio);
  static TKVNBaseItem* AddEllipse(TKVNBaseLabel& aOwner, float x1, float y1, float RadioX, float RadioY);
  static TKVNBaseItem* AddText(TKVNBaseLabel& aOwner, float x1, float y1);
  static TKVNBaseItem* AddParagraph(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height);
  static TKVNBaseItem* AddRichText(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height);
  static TKVNBaseItem* AddFlow(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height,
                               TZORFlowType aType);
  static TKVNBaseItem* AddSector(TKVNBaseLabel& aOwner, float x1, float y1, float Radio, float aStart, float aSweep);
  static TKVNBaseItem* AddSector2P(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float aStart,
                                   float aSweep);
  static TKVNBaseItem* AddSector3P(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float x3, float y3,
                                   float aStart, float aSweep);
  // Also the active layer's font name and height, unlike AddBaseBarcode.
  static TKVNBaseItem* AddBarcode(TKVNBaseLabel& aOwner, float x1, float y1, const QByteArray& aCode,
                                  TZORBarType aType);
  static TKVNBaseItem* AddPDF417(TKVNBaseLabel& aOwner, float x1, float y1, const QByteArray& aCode);
  static TKVNBaseItem* AddDataMatrix(TKVNBaseLabel& aOwner, float x1, float y1, const QByteArray& aCode);
  static TKVNBaseItem* AddQRCode(TKVNBaseLabel& aOwner, float x1, float y1, const QString& aCode);
  static TKVNBaseItem* AddImage(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height,
                                const QString& aFileName);
  static TKVNBaseItem* AddDim(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float pX, float pY);
  static TKVNBaseItem* AddDimAngle(TKVNBaseLabel& aOwner, float x1, float y1, float x2, float y2, float x3, float y3,
                                   float x4, float y4, float pX, float pY);
  static TKVNBaseItem* AddDimRadial(TKVNBaseLabel& aOwner, TZODimType aType, float aCenterX, float aCenterY,
                                    float aRadius, float aAngle);
  // Link points in the document's unit.
  static TKVNBaseItem* AddPolyLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                                   std::int16_t Idx2, TZOLinkType aType, const std::vector<float>& aPoints);
  // The two items by their ID texts; nil, with nothing created, when either
  // is missing, has no connection points or no positive internal id. An end
  // at a symbol counts its anchors from 51.
  static TKVNBaseItem* AddLink(TKVNBaseLabel& aOwner, const QString& Id1, const QString& Id2, std::int16_t Idx1,
                               std::int16_t Idx2, TZOLinkType aType);
  static TKVNBaseItem* AddTable(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height);
  static TKVNBaseItem* AddPolyText(TKVNBaseLabel& aOwner, float x1, float y1);
  static TKVNBaseItem* AddRank(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height);
  static TKVNBaseItem* AddNutriScore(TKVNBaseLabel& aOwner, float x1, float y1, float Width, float Height);

  // ------------------------------------------------------------ dimension construction
  // The eight points of an angle dimension between lines P1P2 and P3P4 picked
  // at P; none for parallel lines.
  static std::optional<TKVNDimConstruction> DimAngle(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                                     std::int64_t y2, std::int64_t x3, std::int64_t y3,
                                                     std::int64_t x4, std::int64_t y4, std::int64_t pX,
                                                     std::int64_t pY);
  // The eight points of a radial or diameter dimension (aType one of the
  // four) of centre C, radius R at aAngle (radians), with the style's
  // extension size in millimetres and the drawing scale.
  static TKVNDimConstruction DimRadial(TZODimType aType, std::int64_t aCenterX, std::int64_t aCenterY,
                                       std::int64_t aRadius, float aAngle, float aExtSize, std::int64_t aDrawScale);
};
