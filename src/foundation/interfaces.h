#pragma once
// Feature interfaces: an item implements the ones of the optional properties it
// has, and the document, the design surface, the inspector and the undo
// commands ask for them with dynamic_cast without knowing the item's class.
// Single-valued lengths are in the unit the item uses for that property
// (millimetres for pen width, terminator sizes, font height and paddings; the
// document's unit for geometry such as radii and centres); the "Base" variants
// are in base units. A setter records an undo command when the value changes.
//
// Also the observer interface of the document's views and the component's
// event signatures. The Sender of an event is the object that raises it.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>

class TKVNBaseDraw;

class IZORStroke {
public:
  virtual ~IZORStroke() = default;
  virtual float GetPenWidth() = 0;
  virtual TAlphaColor GetColor() = 0;
  virtual void SetColor(TAlphaColor aValue) = 0;
  virtual void SetPenWidth(float aValue) = 0;
};

class IZORSize {
public:
  virtual ~IZORSize() = default;
  virtual float GetHeight() = 0;
  virtual float GetWidth() = 0;
  virtual std::int64_t BaseWidth() = 0;
  virtual std::int64_t BaseHeight() = 0;
  virtual void SetHeight(float aValue) = 0;
  virtual void SetWidth(float aValue) = 0;
  // The base setters move the second box point to the first point plus the value.
  virtual void SetBaseHeight(std::int64_t aValue) = 0;
  virtual void SetBaseWidth(std::int64_t aValue) = 0;
};

class IZORBack {
public:
  virtual ~IZORBack() = default;
  virtual TAlphaColor GetBackColor() = 0;
  virtual bool GetFilled() = 0;
  virtual void SetFilled(bool aValue) = 0;
  virtual void SetBackColor(TAlphaColor aValue) = 0;
};

class IZORLink {
public:
  virtual ~IZORLink() = default;
  // Connection point aPos in base units.
  virtual TZORBase LinkPoint(std::uint16_t aPos) = 0;
  virtual std::int32_t InternalID() = 0;
  // True, with aLink filled, when a connection point lies near the point.
  virtual bool CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink) = 0;
};

class IZORData {
public:
  virtual ~IZORData() = default;
  virtual TZORFillType FillType() = 0;
  virtual QString FillName() = 0;
  virtual QString SymFillName() = 0;
  virtual QString GetFormat() = 0;
  virtual void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) = 0;
};

class IZORFont {
public:
  virtual ~IZORFont() = default;
  // Line spacing; the text item answers its horizontal scale, the level gauge
  // and the arrow line 1.0.
  virtual float GetInterline() = 0;
  virtual QString GetFontName() = 0;
  virtual float GetFontHeight() = 0;
  virtual bool GetBold() = 0;
  virtual bool GetItalic() = 0;
  virtual bool GetUnderline() = 0;
  virtual TAlphaColor GetFontColor() = 0;
  virtual void SetFontName(const QString& aValue) = 0;
  virtual void SetFontColor(TAlphaColor aValue) = 0;
  virtual void SetFontHeight(float aValue) = 0;
  virtual void SetInterline(float aValue) = 0;
  virtual void SetBold(bool aValue) = 0;
  virtual void SetItalic(bool aValue) = 0;
  virtual void SetUnderline(bool aValue) = 0;
  virtual void SetStrikeout(bool aValue) = 0;
};

class IZORText {
public:
  virtual ~IZORText() = default;
  virtual TFontStyles Style() = 0;
  virtual QString FName() = 0;  // font name
  virtual bool IsBold() = 0;
  virtual bool IsItalic() = 0;
  virtual bool IsUnderline() = 0;
  virtual bool IsStrikeOut() = 0;
  virtual float GetHeight() = 0;
  virtual float GetScaleX() = 0;
  virtual QString GetText() = 0;
  // Pixel position of the text on a draw target.
  virtual TZORSPoint Position(const TKVNBaseDraw& drw) = 0;
  virtual TAlphaColor FAColor() = 0;  // font colour
  virtual void SetText(const QString& aValue) = 0;
};

class IZORAngle {
public:
  virtual ~IZORAngle() = default;
  virtual TZORAngle GetAngle() = 0;
  virtual void SetAngle(TZORAngle aValue) = 0;
};

class IZORRadio {
public:
  virtual ~IZORRadio() = default;
  virtual float GetRadio() = 0;
  virtual std::int32_t GetBaseRadio() = 0;
  virtual void SetBaseRadio(std::int32_t aValue) = 0;
  virtual void SetRadio(float aValue) = 0;
};

class IZORPadding {
public:
  virtual ~IZORPadding() = default;
  virtual float GetPaddingX() = 0;
  virtual float GetPaddingY() = 0;
  virtual void SetPaddingX(float aValue) = 0;
  virtual void SetPaddingY(float aValue) = 0;
};

class IZORAlign {
public:
  virtual ~IZORAlign() = default;
  virtual TZORHorzAlign GetHorzAlign() = 0;
  virtual TZORVertAlign GetVertAlign() = 0;
  virtual void SetHorzAlign(TZORHorzAlign aValue) = 0;
  virtual void SetVertAlign(TZORVertAlign aValue) = 0;
};

class IZORCenter {
public:
  virtual ~IZORCenter() = default;
  virtual float GetCenterX() = 0;
  virtual float GetCenterY() = 0;
  virtual std::int64_t GetBaseCenterX() = 0;
  virtual std::int64_t GetBaseCenterY() = 0;
  virtual void SetCenterX(float aValue) = 0;
  virtual void SetCenterY(float aValue) = 0;
};

class IZORStyle {
public:
  virtual ~IZORStyle() = default;
  virtual TZOLineType GetLineType() = 0;
  virtual void SetLineType(TZOLineType aValue) = 0;
};

// Line terminators at the start ("From") and the end ("To") of a line.
class IZORSTerm {
public:
  virtual ~IZORSTerm() = default;
  virtual float GetSizeFrom() = 0;
  virtual float GetSizeTo() = 0;
  virtual TAlphaColor GetFromColor() = 0;
  virtual TAlphaColor GetToColor() = 0;
  virtual TZORTermType GetFromType() = 0;
  virtual TZORTermType GetToType() = 0;
  virtual std::int32_t BaseSizeFrom() = 0;
  virtual std::int32_t BaseSizeTo() = 0;
  virtual void SetFromType(TZORTermType aValue) = 0;
  virtual void SetToType(TZORTermType aValue) = 0;
  virtual void SetFromColor(TAlphaColor aValue) = 0;
  virtual void SetToColor(TAlphaColor aValue) = 0;
  virtual void SetSizeFrom(float aValue) = 0;
  virtual void SetSizeTo(float aValue) = 0;
  virtual void SetBaseSizeFrom(std::int32_t aValue) = 0;
  virtual void SetBaseSizeTo(std::int32_t aValue) = 0;
};

class IZORSText {
public:
  virtual ~IZORSText() = default;
  virtual QString GetText() = 0;
  virtual void SetText(const QString& aValue) = 0;
};

class IZORWidthHeight {
public:
  virtual ~IZORWidthHeight() = default;
  virtual float GetHeight() = 0;
  virtual float GetWidth() = 0;
  virtual void SetHeight(float aValue) = 0;
  virtual void SetWidth(float aValue) = 0;
};

// Codes are single-byte strings (std::string holding bytes).
class IZORBarcode {
public:
  virtual ~IZORBarcode() = default;
  virtual float GetBarWidth() = 0;
  virtual float GetBarHeight() = 0;
  virtual float GetPaddingX() = 0;
  virtual float GetPaddingY() = 0;
  virtual float GetBarWidthFactor() = 0;
  virtual TZORHorzAlign GetHorzAlign() = 0;
  virtual TZORAngle GetAngle() = 0;
  virtual float GetFontHeight() = 0;
  virtual bool GetShowNumber() = 0;
  virtual TZORBarType GetCodeType() = 0;
  // The code prepared for encoding, with its check characters.
  virtual std::string GetCCode() = 0;
  // The bar pattern built from it.
  virtual std::string GetDrCode() = 0;
  // The code as entered (the poly-text item answers its code text).
  virtual std::string GetBarCode() = 0;
  virtual QString GetFontName() = 0;
  // A length in the document's unit converted to pixels by the owning document.
  virtual float GetDrawValue(std::int32_t dpi, float aValue) = 0;
  virtual std::int32_t GetPrintValue(std::int32_t dpi, float aValue) = 0;
};

class IZORBar1D2D {
public:
  virtual ~IZORBar1D2D() = default;
  virtual float GetBarWidth() = 0;
  virtual float GetBarHeight() = 0;
  virtual float GetBarWidthFactor() = 0;
  // The two-dimensional codes set their module ratio here.
  virtual void SetBarWidthFactor(float aValue) = 0;
  virtual void SetBarHeight(float aValue) = 0;
  virtual void SetBarWidth(float aValue) = 0;
};

// A view of the document. The document holds non-owning pointers to its
// observers and never frees one.
class IZOObserver {
public:
  virtual ~IZOObserver() = default;
  virtual TZOObserverKind Kind() = 0;
  virtual void Update(TZONotice aCode, const TZOChangeValue& aValue) = 0;
  // The document is being destroyed: the view forgets it and must not
  // detach from it any more.
  virtual void DocumentDestroyed() {}
};

// ---------------------------------------------------------------- events
// An empty std::function is an unassigned event and is skipped.

// The handler fills List with the font names.
using TZORGetFontListEvent = std::function<void(void* Sender, QStringList& List)>;
// Status texts of the current tool and step.
using TZORInfoMsgEvent = std::function<void(void* Sender, const QString& Action, const QString& State)>;
using TZORInfoSymEvent =
    std::function<void(void* Sender, const QString& Name, const QString& Note, TZORUnits units)>;
using TZORReadSymEvent = std::function<void(void* Sender, const QString& aFile, bool& aRead)>;
using TZORUndoRedoEvent = std::function<void(void* Sender, bool emptyUndo, bool emptyRedo)>;
using TZORMouseEvent =
    std::function<void(void* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;
using TZORMouseMoveEvent = std::function<void(void* Sender, TShiftState Shift, float X, float Y)>;
using TZORGetListValues =
    std::function<void(void* Sender, const QString& aName, QStringList& ListValues, bool& aFill)>;
using TZORGMLCoordinateTransformEvent =
    std::function<void(void* Sender, std::int32_t EPSG, double X, double Y, double& Latitude, double& Longitude,
                       bool& Handled)>;
