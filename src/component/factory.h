#pragma once
// The item factory of the component. Creation itself belongs to the
// document (base_label_create.cpp, on the maker hook the component fills
// with the renderer of each kind); what stays here is the process-wide
// set-up of the component and the factory's spelling of the document's
// display-unit creators and dimension construction for callers that hold a
// document: TKVNFactory::AddRectangle(doc, ...) is doc.AddRectangle(...).

#include "document/base_label.h"
#include "document/dim_construction.h"
#include "foundation/enums.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TKVNFactory {
public:
  TKVNFactory() = delete;

  // Once per process, at start-up: the diagram loader installed into the
  // document's hook. Later calls do nothing.
  static void Register();
  // The document's diagram hook: turns diagram text into items, replacing
  // the document's content only when the text yields a drawing (see
  // LoadDiagramText), and hands what its one reading noted to aNotes when
  // given. LoadMermaid is the same for the Mermaid-like notation.
  static bool LoadDiagram(TKVNBaseLabel& aOwner, const QString& aText, TZORDiagramFormat aFormat,
                          std::vector<TZORDiagramDiagnostic>* aNotes = nullptr);
  static bool LoadMermaid(TKVNBaseLabel& aOwner, const QString& aMermaid);
  // A Gantt text in any of its notations as a bar chart, replacing the
  // document's content only when the text holds a task (see LoadGanttText).
  static bool LoadGantt(TKVNBaseLabel& aOwner, const QString& aGantt);

  // The document's creator of the same name.
#define KVN_FACTORY_NAME(Name)                                                      \
  template <class... Args>                                                          \
  static TKVNBaseItem* Name(TKVNBaseLabel& aOwner, Args&&... aArgs)                 \
  {                                                                                 \
    return aOwner.Name(std::forward<Args>(aArgs)...);                               \
  }
  KVN_FACTORY_NAME(AddPoint)
  KVN_FACTORY_NAME(AddLine)
  KVN_FACTORY_NAME(AddArrowLine)
  KVN_FACTORY_NAME(AddArc)
  KVN_FACTORY_NAME(AddRectangle)
  KVN_FACTORY_NAME(AddPackage)
  KVN_FACTORY_NAME(AddCircle)
  KVN_FACTORY_NAME(AddCircle2P)
  KVN_FACTORY_NAME(AddCircle3P)
  KVN_FACTORY_NAME(AddLevel)
  KVN_FACTORY_NAME(AddEllipse)
  KVN_FACTORY_NAME(AddText)
  KVN_FACTORY_NAME(AddParagraph)
  KVN_FACTORY_NAME(AddRichText)
  KVN_FACTORY_NAME(AddFlow)
  KVN_FACTORY_NAME(AddSector)
  KVN_FACTORY_NAME(AddSector2P)
  KVN_FACTORY_NAME(AddSector3P)
  KVN_FACTORY_NAME(AddBarcode)
  KVN_FACTORY_NAME(AddPDF417)
  KVN_FACTORY_NAME(AddDataMatrix)
  KVN_FACTORY_NAME(AddQRCode)
  KVN_FACTORY_NAME(AddImage)
  KVN_FACTORY_NAME(AddDim)
  KVN_FACTORY_NAME(AddDimAngle)
  KVN_FACTORY_NAME(AddDimRadial)
  KVN_FACTORY_NAME(AddLink)
  KVN_FACTORY_NAME(AddTable)
  KVN_FACTORY_NAME(AddPolyText)
  KVN_FACTORY_NAME(AddRank)
  KVN_FACTORY_NAME(AddNutriScore)
#undef KVN_FACTORY_NAME
  // Point arrays are spelled out, so that a braced list of values converts.
  static TKVNBaseItem* AddPolyLine(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints)
  {
    return aOwner.AddPolyLine(aPoints);
  }
  static TKVNBaseItem* AddBezier(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints)
  {
    return aOwner.AddBezier(aPoints);
  }
  static TKVNBaseItem* AddPolygon(TKVNBaseLabel& aOwner, const std::vector<float>& aPoints)
  {
    return aOwner.AddPolygon(aPoints);
  }
  static TKVNBaseItem* AddPolyLink(TKVNBaseLabel& aOwner, std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1,
                                   std::int16_t Idx2, TZOLinkType aType, const std::vector<float>& aPoints)
  {
    return aOwner.AddPolyLink(Id1, Id2, Idx1, Idx2, aType, aPoints);
  }

  // ------------------------------------------------------------ dimension construction
  // See TKVNDimConstruction.
  static std::optional<TKVNDimConstruction> DimAngle(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                                     std::int64_t y2, std::int64_t x3, std::int64_t y3,
                                                     std::int64_t x4, std::int64_t y4, std::int64_t pX,
                                                     std::int64_t pY)
  {
    return TKVNDimConstruction::Angle(x1, y1, x2, y2, x3, y3, x4, y4, pX, pY);
  }
  static TKVNDimConstruction DimRadial(TZODimType aType, std::int64_t aCenterX, std::int64_t aCenterY,
                                       std::int64_t aRadius, float aAngle, float aExtSize, std::int64_t aDrawScale)
  {
    return TKVNDimConstruction::Radial(aType, aCenterX, aCenterY, aRadius, aAngle, aExtSize, aDrawScale);
  }
};
