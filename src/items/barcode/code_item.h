#pragma once
// What the four code items (1D barcode, PDF417, DataMatrix, QR code) share:
// the code text and its binding to variable data, the paddings, the anchor
// with its alignments and quarter turn, the box that always has exactly the
// code's size, and the code's validity.
//
// Point 1 is the reference point (the anchor); point 2 is derived from it and
// the code size and is never edited. The bounds are the code box placed at
// the anchor by the alignments and turned by the angle.
//
// A code whose text its encoder refuses (invalid characters, too long, text
// the code page cannot carry) is invalid: the item keeps its box, draws the
// invalid marker and no symbol, writes no symbol to SVG and tells why through
// CodeProblem. Nothing is raised.

#include "document/base_item.h"
#include "document/item_services.h"
#include "foundation/interfaces.h"
#include "items/barcode/code_frame.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TKVNBaseCode : public TKVN2DItem,
                     public IZORAngle,
                     public IZORData,
                     public IZORPadding,
                     public IZORCodeCheck {
public:
  // ------------------------------------------------------------ code

  // The text as typed or as the binding delivered it.
  const QString& Code() const { return fCode; }
  // A different text is stored with a text undo command (index 5) and the
  // code is laid out again.
  virtual void SetCode(const QString& aValue);
  // The text of the code the item shows: the bound value of the current
  // record when the item is bound and the data can deliver it (what printing
  // encodes for each label), else the stored code.
  QString CurrentCode();

  // The code passed its encoder at the last layout.
  bool IsValid() const { return fIsValid; }
  QString CodeProblem() override { return fProblem; }
  // Why the last print of the item printed no symbol (the label's value
  // could not be encoded); empty after a good print. The print run reports
  // it for that label and goes on.
  const QString& PrintProblem() const { return fPrintProblem; }

  // ------------------------------------------------------------ placement

  TZORHorzAlign HorzAlign() const { return fHorzAlign; }
  TZORVertAlign VertAlign() const { return fVertAlign; }
  // Code box size in micrometres on paper, paddings included.
  std::int32_t CodeWidth() const { return fBarCodeWidth; }
  std::int32_t CodeHeight() const { return fBarCodeHeight; }
  std::int32_t BasePaddingX() const { return fPaddingX; }
  std::int32_t BasePaddingY() const { return fPaddingY; }
  // The code's frame in millimetres on the page, from point 1 and the bounds.
  TCodeFrame FrameMM() const;

  // IZORAngle: a different angle records an enumeration undo command
  // (index 20) and places the box again.
  TZORAngle GetAngle() override { return fAngle; }
  void SetAngle(TZORAngle aValue) override;

  // IZORPadding, in millimetres; negative values become 0.
  float GetPaddingX() override;
  float GetPaddingY() override;
  void SetPaddingX(float aValue) override;
  void SetPaddingY(float aValue) override;

  // ------------------------------------------------------------ data binding

  // IZORData. A name holding the list text "Unassign" unbinds; otherwise a
  // leading "@" (counter), "{" (JSON), "~" (field), "=" (value list) or "?"
  // (asked value) chooses the source and is removed; any other name is
  // stored whole with aType. The fill type reads ftNone while the document's
  // data linking is off.
  TZORFillType FillType() override;
  QString FillName() override { return fField; }
  QString SymFillName() override;
  QString GetFormat() override { return fFormat; }
  void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) override;
  // Bound, and the document's data can deliver the binding now.
  bool GetIsData() override;
  // Takes the bound value of the current record, when the data can deliver
  // it, and lays the code out again.
  void RefreshData() override;

  // ------------------------------------------------------------ geometry

  // The reference point (point 1) in the document's unit.
  float GetPosX() override;
  float GetPosY() override;
  void CalcBounds() override;
  // Point 2 follows point 1 and the code size; then the bounds.
  void PointsChanged() override;
  // The label turns: the angle steps a quarter and point 1 moves with the
  // label side.
  void RotateLeft() override;
  void RotateRight() override;
  // The bounds stay on the label.
  void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt) override;
  TZORBase CenterPoint() override;

  // The code text undo command (index 5) reads and puts back the code.
  QString GetKindText(std::uint16_t aIndex) override;
  void SetKindText(std::uint16_t aIndex, const QString& aValue) override;

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  TKVNBaseCode(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview);

  // The code field of the inspector: the memo row's field at position
  // aMemoPos (any field kind) or the code row's memo field at aCodePos.
  // Stored as single-byte text when aSingleByte (as the PDF417 and
  // DataMatrix encoders read their codes), and answered as the item now
  // holds it.
  void ApplyCodeProp(TKVNPropEdit& aEdit, int aMemoPos, int aCodePos, bool aSingleByte);
  // The layout after the code text changed. The base asks the document for a
  // recalculation.
  virtual void CodeChanged() { NotifyRecalc(); }
  // The text as the item stores it (the QR code replaces accented vowels).
  virtual QString AdaptCode(const QString& aValue) const { return aValue; }
  // The code box size from the current symbol and settings.
  virtual void UpdateSize() = 0;
  // Stores a value that is not a setter's (reading records, data binding).
  void StoreBinding(TZORFillType aType, const QString& aField, const QString& aFormat);
  // A valid state, or an invalid one with its reason.
  void SetValidity(bool aValid, const QString& aProblem = QString());
  // Paddings stored by the readers: negative values become 0, huge ones are
  // cut to the largest the item takes.
  void StorePaddings(std::int64_t aX, std::int64_t aY);
  // The alignments by ordinal, checked (a justified code is placed as left
  // aligned); the reader fails naming a value out of range.
  void ReadAlignments(TZORBinaryReader& bR, bool aWithVertical);
  void ReadAlignments(const TJSONValue& aJson, bool aWithVertical);
  void WriteBinding(TZORBinaryWriter& bW) const;
  void ReadBinding(TZORBinaryReader& bR);
  void WriteBindingJson(TJSONValue& aJson) const;
  void ReadBindingJson(const TJSONValue& aJson);
  // After a paste: one paste offset right and down, quietly selected.
  void PlacePasted();
  // The background rect over the bounds, in the back colour.
  QString SvgBackground(TZORExportSVG ExportType, float Factor);
  // The box rows of the inspector, each when asked and not yet there: the
  // 2D item's, then the code and back colours with Filled, then the paddings.
  void AddCodeBoxRows(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps, TJSONValue& jA);

  QString fCode;
  QString fField;
  QString fFormat;
  TZORFillType fFillType = TZORFillType::ftNone;
  std::int32_t fPaddingX = 0;  // micrometres on paper
  std::int32_t fPaddingY = 0;
  TZORHorzAlign fHorzAlign = TZORHorzAlign::haLeft;
  TZORVertAlign fVertAlign = TZORVertAlign::vaTop;
  std::int32_t fBarCodeWidth = 0;  // code box, paddings included
  std::int32_t fBarCodeHeight = 0;
  bool fIsValid = false;
  QString fProblem;
  QString fPrintProblem;  // set by the renderers' Print
};

// Helpers of the code items and their renderers.
namespace codeitem {

// The largest module, bar or padding length a code item takes, micrometres.
inline constexpr std::int32_t kMaxLength = 1000000;

// A length in micrometres between aMin and kMaxLength.
std::int32_t ClampLength(std::int64_t aValue, std::int32_t aMin);

// The value of a binding in the current record (field, JSON, counter, asked
// value or value list); empty for any other fill type.
QString BoundValue(TKVNBaseLabel& aDoc, TZORFillType aFill, const QString& aName, const QString& aFormat);

// The text in Windows-1252, the code page of 8-bit codes. False when a
// character has no byte there; aProblem then names the characters.
bool ToCodePage(const QString& aText, QByteArray& aBytes, QString& aProblem);

// An alignment ordinal as code items take it: haJustify places like haLeft.
TZORHorzAlign CodeHorzAlign(TZORHorzAlign aValue);

}  // namespace codeitem
