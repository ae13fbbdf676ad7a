#pragma once
// The enumerations and sets shared by the whole system. Ordinals are stored in
// documents, libraries, clipboard streams and inspector rows: never reorder,
// never insert in the middle.

#include "foundation/enum_set.h"

#include <cstdint>

// ---------------------------------------------------------------- items and documents

// The ordinal is the item type code that opens every binary item record and is
// the "Type" of every JSON item.
enum class TZORItemType : std::uint8_t {
  itUndefined, itPoint, itLine, itArrowLine, itPolyLine, itArc, itRectangle, itPolygon,
  itCircle, itEllipse, itText, itPara, itBarcode, itPDF417, itDataMatrix, itQRCode,
  itImage, itFlow, itLink, itTable, itPolyText, itRank, itNutriScore, itLevel,
  itSymbol, itBezier, itDim, itSector, itPackage, itRichText
};

enum class TZORItemState : std::uint8_t { isNormal, isSelected, isRef };

enum class TZOREditorMode : std::uint8_t { emLabelling, emFlowChart, emDrawing, emInteractive };

enum class TKorvaneOption : std::uint8_t { loUniqueID, loUndoRedo, loBackImageLayer, loBackImageMap };
using TKorvaneOptions = TEnumSet<TKorvaneOption>;

// Bit values 1, 2, 4 ... 512.
enum class TKorvaneState : std::uint8_t {
  lsModified, lsUpdate, lsUpdateMeasure, lsCalc, lsCalcNoUpdate, lsReading, lsUpdating,
  lsNoPaint, lsPaste, lsPrint
};
using TKorvaneStateOptions = TEnumSet<TKorvaneState>;

enum class TKorvaneType : std::uint8_t { ltRect, ltCircle };

enum class TZORMeasureType : std::uint8_t {
  mtPaperWidth, mtPaperHeight, mtLabelWidth, mtLabelHeight, mtMarginLeft, mtMarginTop, mtGapHorz, mtGapVert
};

enum class TZORBackStyle : std::uint8_t {
  biNone, biImage, biGradHor, biGradVer, biGraCircle, biHalf1, biHalf2, biQuarter
};

enum class TZORClear : std::uint8_t {
  cleAll, cleItems, cleSelection, cleLayers, cleBaseLayer, cleCounters, cleSymbols, cleAskList,
  cleValList, cleUndoRedo, clePreview, cleDimStyles, cleBaseStyle
};
using TZORClearOpts = TEnumSet<TZORClear>;

// An item is drawn, printed, picked or exported only when both its own set and
// its layer's set allow it.
enum class TZOLayerOp : std::uint8_t {
  lopVisible, lopPrint, lopSelectable, lopExport, lopBox, lopImage, lopMap, lopPrintBack, lopExportBack
};
using TZOLayerOpts = TEnumSet<TZOLayerOp>;
// Visible, printed, selectable and exported: the default of layers and items (15).
inline constexpr TZOLayerOpts kDefaultLayerOpts{TZOLayerOp::lopVisible, TZOLayerOp::lopPrint,
                                                TZOLayerOp::lopSelectable, TZOLayerOp::lopExport};

enum class TZORReadType : std::uint8_t { rdNormal, rdPaste, rdPreview };

enum class TZORExt : std::uint8_t { lfBin, lfJSON };
enum class TZORExport : std::uint8_t { exPDF, exXPS, exBMP, exPNG, exGIF, exJPEG };
enum class TZORExportSVG : std::uint8_t { svCurrentUnit, svCurUnitNoMed, svFactor, svFactorPx };
enum class TZORDiagramFormat : std::uint8_t { dgAuto, dgMermaid, dgPlantUML };

enum class TZORUnits : std::uint8_t { unMM, unINCH, unCM, unDM, unM, unFt, unYd };
enum class TZORAngle : std::uint8_t { ag0, ag90, ag180, ag270 };
enum class TZORPosType : std::uint8_t { ptX, ptY, ptXY, ptRadio, ptWidth, ptHeight };

// ---------------------------------------------------------------- drawing

enum class TZORDrawState : std::uint8_t { dsLabel, dsEdit, dsPreview, dsExport, dsPrint, dsSymbol };

// Dash patterns: lengths of dashes and gaps in relative units.
enum class TZOLineType : std::uint8_t {
  iiSolid, ii0505, ii11, ii21, ii12, ii22, ii31, ii33, ii41, ii42, ii44, ii411
};

enum class TZORTermType : std::uint8_t {
  ttNone, ttCircle, ttFillCircle, ttArrow, ttFillArrow, ttSquare, ttFillSquare, ttRhombus,
  ttFillRhombus, ttLeftDia, ttRightDia, ttCross
};

enum class TZORHorzAlign : std::uint8_t { haLeft, haCenter, haRight, haJustify };
enum class TZORVertAlign : std::uint8_t { vaTop, vaCenter, vaBottom };
enum class TZORObjectAlign : std::uint8_t { oaLeft, oaTop, oaRight, oaBottom };

enum class TZORImgAlign : std::uint8_t { iaLeftTop, iaCenter, iaRightBottom };
enum class TZORImgType : std::uint8_t { itNone, itJpeg, itPng, itGif };
enum class TZORImgFilter : std::uint8_t { ifNone, ifGrayScale, ifBlackWhite };
enum class TZORFrame : std::uint8_t { pfNone, pfRectangle, pfCircle, pfCropCircle };
enum class TZORGradient : std::uint8_t { grNone, grHorz, grVert };

enum class TZORFlowType : std::uint8_t {
  ftTerminator, ftProcess, ftDocument, ftMultiDocument, ftDecision, ftData, ftDatabase,
  ftPredefined, ftManualInput, ftManualOperation, ftPreparation, ftEllipse, ftStart, ftStep, ftEnd
};

enum class TZOLinkType : std::uint8_t {
  ltDirLine, ltLeftRightTopBottom, ltTopBottomLeftRight, ltStepLineTwoPto, ltArc, ltCurve,
  ltPolyline, ltRoundCorner
};

enum class TZODimType : std::uint8_t {
  dmtHorz, dmtVert, dmtAligned, dmtRadial1, dmtRadial2, dmtDiameter1, dmtDiameter2, dmtAngle
};

enum class TZORRadialStyle : std::uint8_t { rs01, rs02, rs03, rs04 };
enum class TZORRankType : std::uint8_t { rtSquare, rtCircle, rtStar, rtRhombus };
enum class TZORRankPos : std::uint8_t { rpHorzLeft, rpHorzRight, rpVertLeft, rpVertRight };
enum class TZORNutriType : std::uint8_t { ntStyle1, ntStyle2 };
enum class TZORLevelType : std::uint8_t { ltFluidHorz, ltFluidVert, ltRadialHorz, ltRadialVert };

enum class TZORTextPos : std::uint8_t { tpAbove, tpBelow, tpMiddle, tpMiddleRemove, tpHorz, tpVert };

enum class TZORPolyType : std::uint8_t { poText, poBarcode, poQR, poDataMatrix };

// The first two values carry the prefix ps, the others po.
enum class TZORPackageStyle : std::uint8_t {
  psWireFrameNoDim, psWireFrameDim, poSolidNoDim, poSolidDim, poPartDrill, poPartDrillDim
};

enum class TZORFooter : std::uint8_t {
  foNone, foCount, foMin, foMax, foSum, foMean, foMedian, foVariance, foStdDev
};

enum class TKVNGrid : std::uint8_t { gtNone, gtVert, gtHorz, gtBoth };

enum class TZORSymEle : std::uint8_t {
  syPenW, syFill, syRoundCap, syScalePen, syFColor, syBColor, syLineType, syFontColor,
  syFontHeight, syFontName, syFontBold, syFontItalic, syFontUnderline,
  syLine, syCircle, syEllipse, syRectangle, syPolyline, syArc, syText, syBezier, syPath, sySector,
  syFontScale
};

enum class TZORefType : std::uint8_t { rtyRect, rtyCircle, rtyCross };

// ---------------------------------------------------------------- tools and editing

enum class TZOREdAction : std::uint8_t {
  eaNone, eaSelection, eaMove, eaPoint, eaLine, eaArrowLine, eaRectangle, eaPolyline,
  eaArc, eaPolygon, eaBezier, eaCirclePR, eaCircle2P, eaCircle3P, eaEllipse, eaText,
  eaEdText, eaMoveText, eaParagraph, eaRichText, eaTrim, eaJoin, eaExtend, eaEquidist,
  eaBarcode, eaPDF417, eaDataMatrix, eaQRCode, eaImage, eaFlow, eaLink, eaPolyLink,
  eaTable, eaPolyText, eaRank, eaNutriScore, eaLevel, eaSymbol, eaDim, eaDimRad1,
  eaDimRad2, eaDimDia1, eaDimDia2, eaSectorPR, eaSector2P, eaSector3P, eaPackage, eaDimAng
};

enum class TZOREdState : std::uint8_t {
  edPickPoint, edSelectDrag, edPickFirst, edPickSecond, edPickThird, edPickNext, edPickRadio,
  edPickCenter, edPickRadioX, edPickRadioY, edEnd, edEditing, edPickRef, edPickNextRef,
  edFirstRef, edSecondRef, edPick1Distance, edPick2Distance, edTrim, edExtend, edEquidist,
  edPackage, edPickSide, edPickCircle
};

enum class TZORStEditor : std::uint8_t { seDraw, seDrag, seSelect, seEditProp };

enum class TZORMoveType : std::uint8_t {
  mtNone, mtObjects, mtRadio, mtLinkCurve, mtBezier, mtBezierCtrl, mtPoint, mtPolyPoint,
  mtRadioX, mtRadioY, mtArc, mtNW, mtN, mtNE, mtW, mtE, mtSW, mtS, mtSE, mtText, mtDispWidth
};

enum class TZORMoveOpt : std::uint8_t {
  moAll, moLeft, moRight, moTop, moBottom, moTopLeft, moTopRight, moBotLeft, moBotRight
};

enum class TZORSelType : std::uint8_t {
  stNone, stData, stPoint, stSizePoint, stFixedPoint, stPolyPoint, stBezier, stBezierCtrl,
  stSizeRectNW, stSizeRectN, stSizeRectNE, stSizeRectW, stSizeRectE, stSizeRectSW, stSizeRectS,
  stSizeRectSE, stFixedRect, stRefLine, stCenter, stCenterCircle, stRadio, stRadioX, stRadioY,
  stArcLink, stRect, stAlign, stArc, stDispWidth
};

enum class TZORSnap : std::uint8_t {
  snPoint, snGrid, snMiddle, snCenter, snEnd, snRefSymbol, snCross, snTangent, snPerpendicular
};

enum class TZORChangeEd : std::uint8_t { ceAll, ceLeftRightRuler, ceTopBottomRuler, ceMargin, ceLabel, ceGrid };
using TZORChanges = TEnumSet<TZORChangeEd>;

enum class TZOREditorOption : std::uint8_t {
  eoZoom, eoUnits, eoSettings, eoRotate, eoShowOrto, eoShowSnapToGrid, eoInput, eoMouseWheel,
  eoEditOnDblClick, eoDrawLinkPoints, eoRichToolbar, eoResizeDataText
};
using TZOREditorOptions = TEnumSet<TZOREditorOption>;

enum class TZORViewType : std::uint8_t { vtFitPage, vtFitWidth, vtTwoPages, vtZoomPage };
enum class TTimerType : std::uint8_t { ttNumUp, ttNumDown };
enum class TZORInputType : std::uint8_t { intNone, intText, intFloat, intInt };

// ---------------------------------------------------------------- inspector rows

// The "Type" of rows of Kind 1.
enum class TZORInsTypeBase : std::uint8_t {
  iyID, iyLayer, iyFont, iy1D, iy2D, iyBack, iyTwoPoint, iyPoint, iyBorder, iyAngle, iyData,
  iyRadio, iyCenter, iyAspect, iyFrame, iyMemo, iyPadding, iyAlignHorz, iyAlignHorzVert, iySize,
  iyWidthHeight, iyBackBarcode
};
using TZORInpectorBaseTypes = TEnumSet<TZORInsTypeBase>;

// The "Type" of rows of Kind 2.
enum class TZORInsType : std::uint8_t {
  iyLine, iyDataImage, iyBarcode, iyText, iyImage, iyEmdeded, iyLink, iyTable, iyPolyText,
  iyRank, iyLevel, iyNutriScore, iyArrowLine, iySymbol, iySector, iyDim, iyDimStyle, iyPackage
};
using TZORInpectorTypes = TEnumSet<TZORInsType>;

// The editor kind of one field, the value of the key "Prop".
enum class TZORInsProp : std::uint8_t {
  ipText, ipFloat, ipColor, ipBool, ipInt, ipImage, ipAlpha, ipCode, ipList, ipMemo, ipTable,
  ipPolyText, ipAlignHorz, ipAlignHorzVert, ipRank
};

// The list a field of kind ipList offers, the value of the key "List".
enum class TZOListProp : std::uint8_t {
  lpLayer, lpFrame, lpLine, lpBarcode, lpFont, lpTerm, lpRank, lpRankPos, lpAngle, lpField,
  lpFieldImg, lpFilterImg, lpFieldInt, lpFieldNum, lpFieldTxt, lpMasterDetail, lpDetail,
  lpGridType, lpPolyText, lpLevel, lpTextPos, lpNutriVal, lpNutriType, lpDimStyle, lpBoxStyle
};

enum class TZOInspectorOption : std::uint8_t { ioEditTextOnCreate, ioMouseWheel, ioSelMapImage };
using TZOInspectorOptions = TEnumSet<TZOInspectorOption>;

// ---------------------------------------------------------------- views and notices

// What kind of view an observer of the document is; the kind decides which
// notices reach it.
enum class TZOObserverKind : std::uint8_t {
  okSurface,    // the design surface
  okInspector,  // the property inspector
  okPreview     // the print preview
};

// What changed, as the document tells its views. Each notice reaches only the
// kinds of view named here; the value record carries nothing unless said.
enum class TZONotice : std::uint8_t {
  noLabelSize,       // surface; fInt1, fInt2 the label width and height at drawing scale 1
  noBackColor,       // surface: the back colour changed; fInt1 -1
  noBackMarks,       // surface: the back alignment marks changed; fInt1 -1
  noSheetChanged,    // surface, preview: sheet measures or editor mode; as noLabelSize; held back in a batch
  noItemsEdited,     // surface, inspector (not while several items are dragged together): items moved or edited
  noUnitsChanged,    // surface: units or editor mode; fInt1 the unit
  noRepaint,         // surface, preview; fInt1 1 while the document's Update is set
  noToolStep,        // surface, preview: the tool advanced a step; fInt1 the tool, fInt2 its step
  noSelection,       // surface, inspector: the selection changed
  noItemFound,       // surface, inspector (not in the interactive mode): a search selected an item
  noTextEditReset,   // surface: in-place text editing reset
  noToolChanged,     // surface: another tool; fInt1 the tool, fInt2 its step
  noToolReset,       // surface: the tool was reset
  noDragEnded,       // inspector: a drag ended, or a paragraph's data was set
  noOpenRowEditor,   // inspector: open a row editor; the document's change value
  noUnused,          // never sent, heard by nobody
  noPointDragged,    // inspector: a curve or polyline point is being dragged
  noTextEditStart,   // surface, inspector: in-place text editing started
  noTextSelected,    // surface, inspector: one text item selected, or a text's data set
  noTextRange,       // surface: the text selection inside in-place editing changed
  noSymbolTool,      // surface: the symbol tool was chosen
  noHistoryStep      // surface, inspector: an undo or redo is about to run; typing in place or in a field ends first
};

// The rubber-band figure the design surface draws while a tool collects
// points, from the picked points to the pointer.
enum class TZORPreviewKind : std::uint8_t {
  pkNone,             // nothing
  pkSelectionBand,    // the selection band
  pkUnused2,          // never set
  pkLines,            // lines through the picked points (lines, polylines, polygons, Beziers, dimensions, offsets)
  pkUnused4,          // never set
  pkRectangle,        // a rectangle (rectangle-like tools, flowchart shapes without a figure of their own)
  pkCircleRadius,     // a circle around the centre through the pointer
  pkCircle2P,         // a circle on the diameter from the first point
  pkCircle3P,         // a circle through two picked points
  pkArc3P,            // an arc through two picked points
  pkText,             // text being typed: nothing drawn
  pkEllipse,          // the radii of an ellipse
  pkFlowDecision,     // flowchart decision
  pkFlowDocument,     // flowchart document and multi-document
  pkFlowTerminator,   // flowchart terminator
  pkFlowData,         // flowchart data
  pkLink,             // a straight connector
  pkPolyLink,         // a polyline connector
  pkFlowPreparation,  // flowchart preparation
  pkFlowEllipse,      // flowchart ellipse
  pkFlowStart,        // flowchart start
  pkFlowStep,         // flowchart step
  pkFlowEnd,          // flowchart end
  pkUnused23,         // never set
  pkDimRad1,          // nothing: a radial dimension has picked its circle
  pkDimRad2,          // nothing: a radial dimension (second style) has picked its circle
  pkDimDia1,          // nothing: a diameter dimension has picked its circle
  pkDimDia2           // nothing: a diameter dimension (second style) has picked its circle
};

// ---------------------------------------------------------------- variable data

// ftFieldCount, ftJsonCount and ftCsvCount are set only in the print
// information by the print preparation; items are never bound with them.
enum class TZORFillType : std::uint8_t {
  ftNone, ftField, ftCounter, ftJson, ftCsv, ftAsk, ftList, ftFieldCount, ftJsonCount, ftCsvCount,
  ftImg64
};

enum class TZORDataType : std::uint8_t { dtyNone, dtyCustom, dtyDataset, dtyJson, dtyCsv };
enum class TZORFieldType : std::uint8_t {
  ftString, ftBool, ftInt, ftInt64, ftFloat, ftDateTimeFloat, ftBase64, ftBlobImg
};
enum class TZORCsvSep : std::uint8_t { scvNone, scvSemicolon, scvComma, scvTabulator, scvSpace };
enum class TZORCsvQuote : std::uint8_t { scqNone, scqQuotes, scqDoubleQuotes };
enum class TZORAskType : std::uint8_t { atText, atInteger, atNumber, atDateTime };

// ---------------------------------------------------------------- barcodes

enum class TZORBarType : std::uint8_t {
  btEAN13, btEAN8, btUPCA, btUPCE0, btCODE39, btCODE39EX, btCODE93, btCODE93EX, btCODABAR,
  btEAN128A, btEAN128B, btEAN128C, btEAN128AUTO, btCODE128A, btCODE128B, btCODE128C,
  btCODE128AUTO, btINTER_25, btINDUS_25, btMATRIX_25, btCODE11, btMSI, btPOSTNET
};

enum class TZORCheckType : std::uint8_t { ctNone, ctMod10, ctMod10UPCE, ctMod10Right, ctMod11, ctMSI, ctMSI10 };

enum class TZOR128AutoType : std::uint8_t {
  at128None, at128a, at128b, at128c, at128e, at128ac, at128nac, at128bc, at128cb, at128be
};

enum class TZORDrawBar : std::uint8_t { dbB, dbB2, dbEB, dbW, dbEW };
enum class TZORDrawWidth : std::uint8_t { dw1, dw1F, dw2, dw3, dw4, dw32 };

// ---------------------------------------------------------------- maps

enum class TZORMapServiceType : std::uint8_t { mstTiles, mstWMS, mstWMTS };

enum class TZORMapProvider : std::uint8_t {
  mpOpenStreetMap, mpCartoDB, mpESRI, mpOpenTopo, mpSIGPAC, mpIGNBase, mpIGNPNOA, mpGoogleRoad,
  mpGoogleSatellite, mpGoogleTerrain, mpGoogleHybrid, mpHereMapsSatellite, mpCartoDark, mpCartoVoyager
};
using TZORMapProviders = TEnumSet<TZORMapProvider>;

enum class TZORGMLMapTarget : std::uint8_t { gmtLayerBackground, gmtImageElement };

// Ordinal of an enumeration value, as records and rows store it.
template <typename E>
constexpr int Ord(E aValue) noexcept
{
  return static_cast<int>(aValue);
}
