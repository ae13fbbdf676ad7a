#pragma once
// Typed access to the JSON document model with the documents' defaults: an
// absent key, a null, or a value of another type reads as 0, false, the
// empty text, or an empty array or object; nothing throws. The numeric
// getters accept any JSON number (integers, unsigned and floats) and convert
// it: floats to integers toward zero, saturating at the target's limits.
// Texts go in and out as QString (UTF-8 in the model); 64-bit integers stay
// exact.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

using TJSONValue = nlohmann::ordered_json;

// A member name given as any of the usual string types.
class TJSONKey {
 public:
  TJSONKey(const char* aKey) : fKey(aKey) {}
  TJSONKey(std::string aKey) : fKey(std::move(aKey)) {}
  TJSONKey(std::string_view aKey) : fKey(aKey) {}
  TJSONKey(const QString& aKey) : fKey(aKey.toStdString()) {}
  const std::string& Str() const { return fKey; }

 private:
  std::string fKey;
};

class TJSONUtils {
 public:
  TJSONUtils() = delete;

  // The member aKey of aObject, or nullptr when aObject is not an object or
  // lacks it.
  static const TJSONValue* Find(const TJSONValue& aObject, const TJSONKey& aKey);
  static bool Has(const TJSONValue& aObject, const TJSONKey& aKey) { return Find(aObject, aKey) != nullptr; }

  static std::int32_t GetInt(const TJSONValue& aObject, const TJSONKey& aKey);
  static std::int64_t GetInt64(const TJSONValue& aObject, const TJSONKey& aKey);
  static double GetFloat(const TJSONValue& aObject, const TJSONKey& aKey);
  static bool GetBool(const TJSONValue& aObject, const TJSONKey& aKey);
  static QString GetString(const TJSONValue& aObject, const TJSONKey& aKey);
  // A shared empty array or object when the member is absent or of another type.
  static const TJSONValue& GetArray(const TJSONValue& aObject, const TJSONKey& aKey);
  static const TJSONValue& GetObject(const TJSONValue& aObject, const TJSONKey& aKey);
  // A stored length: base units (32 bits) in aUnit to three decimals, and
  // back, without passing through a float, so that a length read is the
  // length written. aAbsent when the member is absent.
  static double LengthValue(std::int32_t aBase, TZORUnits aUnit);
  static std::int32_t GetLength(const TJSONValue& aObject, const TJSONKey& aKey, TZORUnits aUnit,
                                std::int32_t aAbsent = 0);

  // The same conversions for a value itself (an array element, say).
  static std::int32_t AsInt(const TJSONValue& aValue);
  static std::int64_t AsInt64(const TJSONValue& aValue);
  static double AsFloat(const TJSONValue& aValue);
  static bool AsBool(const TJSONValue& aValue);
  static QString AsString(const TJSONValue& aValue);

  // A JSON string of aText.
  static TJSONValue FromString(const QString& aText) { return TJSONValue(aText.toStdString()); }
  // Sets member aKey of aObject (turning a null into an object).
  static void SetString(TJSONValue& aObject, const TJSONKey& aKey, const QString& aText);

  // Parses UTF-8 JSON text in time linear in its length (objects of many
  // members included). False, with aValue untouched, for text that is not
  // JSON.
  static bool TryParse(std::string_view aUtf8, TJSONValue& aValue);
  // Parses UTF-8 JSON text. Invalid text raises EZORReadError with the text
  // table's "not a valid JSON" message.
  static TJSONValue Parse(const QByteArray& aUtf8);
  // The compact UTF-8 text of aValue.
  static QByteArray Dump(const TJSONValue& aValue);

  // ---------------------------------------------------------------- inspector rows
  // The property inspector draws whatever rows an item appends to a JSON array
  // (json_rows.cpp: colours, lookups and the base groups, Kind 1;
  // json_rows_items.cpp: the item-specific groups, Kind 2). Pixel figures are
  // written for InspectorDPI.

  // The colour object {"R", "G", "B", "A"}; reading, a missing member is 0.
  static TJSONValue SetAlphaColor(TAlphaColor aColor);
  static TAlphaColor GetAlphaColor(const TJSONValue& aJson);
  static TJSONValue SetColor(TColor aColor);
  static TColor GetColor(const TJSONValue& aJson);
  // Index of the first row of the kind and group, -1 when none.
  static int PosProp(const TJSONValue& jA, int aKind, int aType);
  static bool NotPropExists(const TJSONValue& jA, int aKind, int aType);
  // The number keys of length field aField: formats in the unit, limits
  // (base units) converted to it, increment by unit and drawing scale.
  static void SetSpinFields(TJSONValue& aRow, std::int16_t aField, TZORUnits aUnits, std::int64_t aDrawScale,
                            std::int64_t aMax, std::int64_t aMin);

  static void AddPropID(TJSONValue& jA, const QString& aID);
  static void AddPropLayer(TJSONValue& jA, int aIdx);
  static void AddPropFont(TJSONValue& jA, const QString& aFont, float aFontH, float aScaleX, TAlphaColor aFontCol,
                          bool aBold, bool aItalic, bool aUnderline, int aPosF, int aPosH, int aPosS, int aPosC,
                          int aPosB, int aPosI, int aPosU);
  static void AddPropBack(TJSONValue& jA, TAlphaColor aColor, bool aFill, int aPosCol, int aPosAlpha, int aPosFill);
  static void AddPropPoint(TJSONValue& jA, float aValX, float aValY, int aPosX, int aPosY, std::int64_t aDrawS,
                           std::int64_t aMinX, std::int64_t aMinY, std::int64_t aMaxX, std::int64_t aMaxY,
                           const QString& aTitleX, const QString& aTitleY, TZORInsTypeBase aInsType,
                           TZORUnits aUnits, bool add);
  static void AddPropBorder(TJSONValue& jA, float aPwidth, TAlphaColor aColor);
  static void AddPropLine(TJSONValue& jA, TZOLineType aValue, int aPos);
  static void AddPropAngle(TJSONValue& jA, TZORAngle aValue, const QString& aText, bool addText, bool addNutriStyle,
                           TZORNutriType aNutriStyle);
  static void AddPropAngleData(TJSONValue& jA, TZORAngle aValue, const QString& aData, bool addAngle, bool addData);
  static void AddPropData(TJSONValue& jA, const QString& aData, const QString& aFormat, TZOListProp aPropField,
                          int aPosD, int aPosF);
  static void AddPropDataPackage(TJSONValue& jA, const QString& aField, const QString& aData,
                                 TZOListProp aPropField, int aPosD, int aPosF);
  static void AddPropDataNutri(TJSONValue& jA, const QString& aData, int aPosD, int aPosV, int aVal);
  static void AddPropRadios(TJSONValue& jA, float aValue1, float aValue2, std::int64_t aMax1, std::int64_t aMax2,
                            int aPos1, int aPos2, std::int64_t aDrawS, TZORUnits aUnits);
  static void AddPropRadio(TJSONValue& jA, std::int64_t aMin, std::int64_t aMax, float aValue, int aPos,
                           std::int64_t aDrawS, TZORInsTypeBase aInsType, TZORUnits aUnits);
  static void AddPropRadioAngle(TJSONValue& jA, float aValue, float aMin, float aMax, float aInc, TZORAngle aAngle);
  static void AddPropCenter(TJSONValue& jA, float aValue1, float aValue2, std::int64_t aMax1, std::int64_t aMax2,
                            int aPos1, int aPos2, std::int64_t aDrawS, TZORUnits aUnits);
  static void AddPropMemo(TJSONValue& jA, const QString& aTitle, const QString& aValue, int aPos);
  static void AddPropPadding(TJSONValue& jA, float aPadX, float aPadY);
  static void AddPropAlignHV(TJSONValue& jA, TZORHorzAlign aHorz, TZORVertAlign aVert, int aPos);
  static void AddPropSize(TJSONValue& jA, float aSizeFrom, float aSizeTo, int aPosFrom, int aPosTo);
  static void AddPropWidthHeight(TJSONValue& jA, float aWidth, float aHeight, std::int64_t aDrawS,
                                 std::int64_t aMinX, std::int64_t aMinY, std::int64_t aMaxX, std::int64_t aMaxY,
                                 TZORUnits aUnits);
  static void AddPropBackBarcode(TJSONValue& jA, TAlphaColor aColor, TAlphaColor aBackColor, bool aFill);

  static void AddPropBarcode(TJSONValue& jA, const QString& aCode, const QString& aField, const QString& aFont,
                             TZORBarType aType, float aBarWidth, float aBarHeight, float aFontHeight, float aFactor,
                             bool aShowNumber, bool aCheckSum, TZORAngle aAngle, TZORHorzAlign aHorz);
  static void AddPropPDF417(TJSONValue& jA, const QString& aValue, std::int16_t aRows, std::int16_t aCols,
                            bool aTruncated, float aBarWidth, float aBarHeight, float aFactor);
  static void AddPropDataMatrix(TJSONValue& jA, const QString& aValue, float aBarWidth, float aBarHeight,
                                float aFactor);
  static void AddPropQRCode(TJSONValue& jA, const QString& aValue, float aBarWidth, float aBarHeight, float aFactor);
  static void AddPropImage(TJSONValue& jA, const QString& aFile, const QString& aField, bool aAspect, bool aEmbed,
                           TZORImgFilter aFilter, TZORFrame aFrame, float aRadio, float aPadd);
  static void AddPropLink(TJSONValue& jA, TZORTermType aFrom, TZORTermType aTo, TAlphaColor aColFrom,
                          TAlphaColor aColTo, int aPosFrom, int aPosTo, int aPosColFrom, int aPosColTo);
  static void AddPropTable(TJSONValue& jA, const QString& aDetail, TKVNGrid aGridType, bool aFixed,
                           float aGridWidth, TAlphaColor aColor);
  static void AddPropTableTitle(TJSONValue& jA, const QString& aText, const QString& aFont, bool aShow, bool aFill,
                                bool aBold, bool aItalic, bool aUnderline, TAlphaColor aFontColor,
                                TAlphaColor aBackColor, float aHeight, float aFontHeight);
  static void AddPropPolyText(TJSONValue& jA, const QString& aData, TZORPolyType aPoly, TZORBarType aType,
                              float aBarWidth, float aBarHeight, float aFactor, bool aShowNumber, bool aCheckSum,
                              TZORAngle aAngle);
  static void AddPropRank(TJSONValue& jA, TAlphaColor aColor, bool aDrawEmpty, int aMax, int aPos,
                          TZORRankType aRank, TZORRankPos aRankPos, const QString& aField, bool aBorder, float aGap);
  static void AddPropLevel(TJSONValue& jA, TAlphaColor aColor, float aAngleGap, float aMax, float aValue,
                           TZORLevelType aType);
  static void AddPropNutri(TJSONValue& jA, const QString& aTitle, float aMargin, float aGap, float aGapValue,
                           float aInnerRadio, TAlphaColor aValueCol, TAlphaColor aTitleColor, TAlphaColor aCharColor,
                           TAlphaColor aAColor, TAlphaColor aBColor, TAlphaColor aCColor, TAlphaColor aDColor,
                           TAlphaColor aEColor, bool aShowTitle, bool aBlackWhite);
  static void AddPropArrowLine(TJSONValue& jA, TZORTextPos aType, const QString& aText, bool aTextMeasure);
  static void AddPropSymbol(TJSONValue& jA, float aAngle, float aScale, int aPosFrom, int aPosTo);
  static void AddPropSector(TJSONValue& jA, float aStart, float aSweep);
  static void AddPropDim(TJSONValue& jA, const QString& aText, bool aTextMeasure);
  static void AddPropDimStyle(TJSONValue& jA, int aIdx);
  static void AddPropFontsPackage(TJSONValue& jA, float aFontSize, float aFontBox);
  static void AddPropSizePackage(TJSONValue& jA, float aWidth, float aLength, float aHeight,
                                 const QString& aNameWidth, const QString& aNameLength, const QString& aNameHeight);
  static void AddPropColsPackage(TJSONValue& jA, TAlphaColor aFont, TAlphaColor aBox, TZORPackageStyle aStyle,
                                 const QString& aFormat);
};
