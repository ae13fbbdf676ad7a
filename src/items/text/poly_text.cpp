/*
 * Keeps a row of styled text elements that is shown as running text or, joined into one string, as
 * a linear barcode, a QR Code or a DataMatrix symbol. Content changes ask for a recalculation;
 * Recalc measures the elements or encodes the content, sizes the item and then derives its aligned
 * and turned box, in that order because each step reads the result of the one before. Bound
 * elements take their text from the data while printing. The JSON and binary readers fill the
 * fields directly and end in AfterRead, which rebuilds what the records do not hold.
 */
#include "items/text/poly_text.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/placement.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/barcode/barcode1d.h"
#include "items/barcode/barcode_item.h"
#include "items/barcode/code2d_item.h"
#include "items/barcode/code_item.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>
#include <cmath>

namespace {

// Floors in micrometres, applied by the setters and the readers: a narrow bar asked for as 0.05 mm
// becomes 50 and is raised to 120.
constexpr std::int32_t kMinBarWidth = 120;     // linear code, narrow bar
constexpr std::int32_t kMinBarHeight = 2000;   // linear code, bar height
constexpr std::int32_t kMinModuleWidth = 150;  // 2D, set by the width or the factor
constexpr std::int32_t kMinModuleHeight = 190; // 2D, set by the height

bool IsCode(TZORPolyType t) { return t != TZORPolyType::poText; }
bool Is2D(TZORPolyType t) { return t == TZORPolyType::poQR || t == TZORPolyType::poDataMatrix; }

// The Code 128 variants whose content gets group separators between its fields; see CodeContent.
bool IsGs1128(TZORBarType t)
{
  using enum TZORBarType;
  return t == btEAN128A || t == btEAN128B || t == btEAN128C || t == btEAN128AUTO;
}

// Millimetres to micrometres; negative and NaN values become 0, huge ones
// the largest length an item takes.
std::int32_t LengthFromMM(float aValue)
{
  // NaN compares false with everything, so the test against 0 alone would let it through to the
  // rounding.
  if (std::isnan(aValue) || aValue <= 0) return 0;
  return codeitem::ClampLength(num::Round(static_cast<long double>(aValue) * 1000.0L), 0);
}


}  // namespace

// ---------------------------------------------------------------- GS1 identifiers

bool polytext::FixedLengthAI(const QString& aIA)
{
  // An identifier that does not start with two digits counts as variable in length, so CodeContent
  // puts a separator after its field.
  if (aIA.size() < 2 || !aIA[0].isDigit() || !aIA[1].isDigit()) return false;
  // The identifiers whose first two digits fix the length of their field.
  static constexpr int kFixed[] = {0, 1, 2, 3, 4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 31, 32, 33, 34, 35, 36, 41};
  // Only the first two digits count: "17" gives 17 and is found, "3103" gives 31 and is found,
  // "10" gives 10 and is not.
  const int lead = aIA[0].digitValue() * 10 + aIA[1].digitValue();
  return std::find(std::begin(kFixed), std::end(kFixed), lead) != std::end(kFixed);
}

// ---------------------------------------------------------------- TKVNBaseData

void TKVNBaseData::Changed(bool aRecalc) { fOwner->ElementChanged(aRecalc); }

// Each generated setter does nothing for an equal value, so that writing the same value again
// causes no work. Recalc is true where the field can change the measured size or the encoded text,
// and false where only the look changes, as with colours and underlining.
#define POLY_SETTER(Name, Field, Type, Recalc) \
  void TKVNBaseData::Set##Name(Type aValue)    \
  {                                            \
    if (aValue == Field) return;               \
    Field = aValue;                            \
    Changed(Recalc);                           \
  }
POLY_SETTER(FillBackground, fFillBack, bool, false)
POLY_SETTER(BackColor, fBackColor, TAlphaColor, false)
POLY_SETTER(Bold, fBold, bool, true)
POLY_SETTER(Italic, fItalic, bool, true)
POLY_SETTER(Underline, fUnderline, bool, false)
POLY_SETTER(Strikeout, fStrikeout, bool, false)
POLY_SETTER(FontName, fFontName, const QString&, true)
POLY_SETTER(FontColor, fFontColor, TAlphaColor, false)
POLY_SETTER(Text, fText, const QString&, true)
#undef POLY_SETTER

void TKVNBaseData::SetFontHeight(float aValue)
{
  // The comparison is made on the converted height, so two inputs that end in the same stored
  // integer count as no change.
  const std::int32_t v = textitem::FontHeightFromMM(aValue);
  if (v == fFontHeight) return;
  fFontHeight = v;
  Changed(true);
}

// Takes the result of a measurement made by Recalc. It does not call Changed: Recalc itself
// announces the change once, after all elements are measured.
void TKVNBaseData::SetBaseSize(std::int32_t aWidth, std::int32_t aAscent, std::int32_t aDescent, double aRatio)
{
  fWidth = std::max(0, aWidth);
  fAscent = std::max(0, aAscent);
  fDescent = std::max(0, aDescent);
  // The ratio multiplies the font size in the SVG output, so zero, a negative or a non-finite
  // value is replaced by the neutral 1.
  fRatio = std::isfinite(aRatio) && aRatio > 0 ? aRatio : 1.0;
}

// Nothing is measured here: the width and height are those stored by the last SetBaseSize.
float TKVNBaseData::Width() const { return fOwner->ZOLab().GetVal(fWidth, false); }
float TKVNBaseData::Height() const { return fOwner->ZOLab().GetVal(BaseHeight(), false); }

// Separate from WriteJson so that TKVNDataPoly can put these keys and its own into one flat
// object.
void TKVNBaseData::FillJson(TJSONValue& aJson) const
{
  aJson["Text"] = fText.toStdString();
  aJson["FillBackground"] = fFillBack;
  aJson["BackColor"] = TJSONUtils::SetAlphaColor(fBackColor);
  aJson["Font"] = textitem::FontJson(fFontName, fBold, fItalic, fUnderline, fStrikeout, fFontHeight, fFontColor);
}

void TKVNBaseData::WriteJson(TJSONValue& aArray) const
{
  TJSONValue j = TJSONValue::object();
  FillJson(j);
  aArray.push_back(std::move(j));
}

// Fills the fields without the setters, so reading sends no notification for each field; the
// owning item asks for one recalculation in AfterRead when all elements are in. The version is not
// used for this part.
void TKVNBaseData::ReadJson(std::int32_t, const TJSONValue& aJson)
{
  fText = TJSONUtils::GetString(aJson, "Text");
  fBackColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "BackColor"));
  fFillBack = TJSONUtils::GetBool(aJson, "FillBackground");
  const TJSONValue& font = TJSONUtils::GetObject(aJson, "Font");
  fFontName = TJSONUtils::GetString(font, "Name");
  fBold = TJSONUtils::GetBool(font, "Bold");
  fItalic = TJSONUtils::GetBool(font, "Italic");
  fUnderline = TJSONUtils::GetBool(font, "Underline");
  fStrikeout = TJSONUtils::GetBool(font, "Strikeout");
  fFontHeight = textitem::FontHeightFromMM(static_cast<float>(TJSONUtils::GetFloat(font, "FontHeight")));
  fFontColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(font, "FontColor"));
}

// The order and width of these writes are the record format. ReadData has to take the same fields
// in the same order, and a derived class may only add its fields after them.
void TKVNBaseData::WriteData(TZORBinaryWriter& bW) const
{
  bW.WriteInt32(fFontHeight);
  bW.WriteBoolean(fFillBack);
  bW.WriteUInt32(fBackColor);
  bW.WriteBoolean(fBold);
  bW.WriteBoolean(fItalic);
  bW.WriteBoolean(fUnderline);
  bW.WriteBoolean(fStrikeout);
  bW.WriteString(fFontName);
  bW.WriteUInt32(fFontColor);
  bW.WriteString(fText);
}

void TKVNBaseData::ReadData(std::int32_t, TZORBinaryReader& bR)
{
  // The stored integer is clamped again, since a record can hold a height that no setter would
  // have let in.
  fFontHeight = textitem::ClampFontHeight(bR.ReadInt32());
  fFillBack = bR.ReadBoolean();
  fBackColor = bR.ReadUInt32();
  fBold = bR.ReadBoolean();
  fItalic = bR.ReadBoolean();
  fUnderline = bR.ReadBoolean();
  fStrikeout = bR.ReadBoolean();
  fFontName = bR.ReadString();
  fFontColor = bR.ReadUInt32();
  fText = bR.ReadString();
}

// ---------------------------------------------------------------- TKVNDataPoly

void TKVNDataPoly::SetAddParenthesis(bool aValue)
{
  if (aValue == fAddPar) return;
  // The brackets become part of ResText, and so of the measured text and of the encoded content,
  // which is why the size must be worked out again.
  fAddPar = aValue;
  Changed(true);
}

void TKVNDataPoly::SetIA(const QString& aValue)
{
  if (aValue == fIA) return;
  fIA = aValue;
  Changed(true);
}

void TKVNDataPoly::SetField(const QString& aValue)
{
  // Only a prefixed name binds: a bare name removes the binding.
  textitem::ParseBinding(TZORFillType::ftNone, aValue, fFillType, fField);
  // Keeps the rule that an unbound element has no field name left over, so the records do not
  // carry a dead binding.
  if (fFillType == TZORFillType::ftNone) fField.clear();
  // An element is bound only with both a fill type and a field name. ReadJson and ReadData repeat
  // this expression because they bypass the setter; the three must stay alike.
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  Changed(true);
}

QString TKVNDataPoly::SymFiled() const { return AddFillPrefix(fFillType, fField); }

QString TKVNDataPoly::ResText() const
{
  // The label's state decides: while it prints, bound elements give their data, otherwise their
  // stored text.
  return ResText(fOwner->ZOLab().States().Contains(TKorvaneState::lsPrint));
}

// Joins the identifier and the value. The value is the stored text on screen or when unbound, and
// the data value when printing. It changes nothing in the element, unlike RefreshData, which
// overwrites the stored text.
QString TKVNDataPoly::ResText(bool aPrinting) const
{
  QString r;
  // With identifier "10" and text "A1" the result is "(10)A1" with brackets and "10A1" without; an
  // empty identifier gives no brackets either.
  if (!fIA.isEmpty()) r = fAddPar ? QLatin1Char('(') + fIA + QLatin1Char(')') : fIA;
  const TKVNBaseLabel& doc = fOwner->ZOLab();
  if (!aPrinting || !aIsData) return r + fText;
  // Reached only for a bound element in print, and then the label must have a data object, as the
  // pointer is used without a test.
  const TKVNData& data = *doc.Data();
  // A binding the data does not know prints the identifier alone; the stored text is not used in
  // its place.
  if (!data.IsValidData(fFillType, fField)) return r;
  const QString& source = fOwner->SymData();
  // The item's source name selects the lookup: one starting with the character U+00AC is answered
  // by the label from field, format and type, any other by the detail data of that source.
  // RefreshData makes the same choice.
  if (source.startsWith(QChar(0x00AC)))
    return r + doc.DataValue(fField, fFormat, fFillType);
  return r + data.DataDetailValue(source, fField, fFormat);
}

void TKVNDataPoly::WriteJson(TJSONValue& aArray) const
{
  TJSONValue j = TJSONValue::object();
  FillJson(j);
  j["IA"] = fIA.toStdString();
  j["Format"] = fFormat.toStdString();
  j["AddParenthesis"] = fAddPar;
  // The binding sits in an object of its own, with the field and type separate, so reading it back
  // needs no parsing of a prefixed name.
  TJSONValue data = TJSONValue::object();
  data["Field"] = fField.toStdString();
  data["FillType"] = Ord(fFillType);
  j["Data"] = std::move(data);
  aArray.push_back(std::move(j));
}

void TKVNDataPoly::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  // The base part comes first and reads from the same object, matching the flat layout FillJson
  // writes.
  TKVNBaseData::ReadJson(aVersion, aJson);
  fIA = TJSONUtils::GetString(aJson, "IA");
  fFormat = TJSONUtils::GetString(aJson, "Format");
  fAddPar = TJSONUtils::GetBool(aJson, "AddParenthesis");
  const TJSONValue& data = TJSONUtils::GetObject(aJson, "Data");
  fField = TJSONUtils::GetString(data, "Field");
  fFillType = JsonOrdinal(data, "FillType", TZORFillType::ftImg64);
  // Derived again and not read from the record, so a fill type without a field name loads as
  // unbound.
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
}

void TKVNDataPoly::WriteData(TZORBinaryWriter& bW) const
{
  // The base fields lead, and ReadData calls its base in the same place; swapping either would
  // shift every field after it.
  TKVNBaseData::WriteData(bW);
  bW.WriteBoolean(fAddPar);
  bW.WriteString(fField);
  bW.WriteString(fIA);
  bW.WriteString(fFormat);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fFillType)));
}

void TKVNDataPoly::ReadData(std::int32_t aVersion, TZORBinaryReader& bR)
{
  TKVNBaseData::ReadData(aVersion, bR);
  fAddPar = bR.ReadBoolean();
  fField = bR.ReadString();
  fIA = bR.ReadString();
  fFormat = bR.ReadString();
  fFillType = textitem::ReadFillType(bR);
  // Both parts of the binding are known only now, as the field name comes early in the record and
  // the fill type last.
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
}

// ---------------------------------------------------------------- construction and elements

TKVNBasePoly::TKVNBasePoly(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itPolyText, aPreview)
{
  Init();
}

TKVNBasePoly::TKVNBasePoly(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itPolyText, aLayer, aPreview)
{
  Init();
}

TKVNBasePoly::~TKVNBasePoly() = default;

void TKVNBasePoly::Init()
{
  // With no pen and no fill WriteSVG leaves out the background rectangle, so a new item draws only
  // its content.
  fPenWidth = 0;
  aIsData = false;
}

// Appends an element that takes over the font name, height, colour, bold, italic and underline of
// the last one; its other style fields keep their defaults. The first element of an item has
// nothing to copy. The list owns the element, and the returned pointer is valid until the element
// is removed or the item is read anew.
TKVNDataPoly* TKVNBasePoly::AddElement(const QString& aText, const QString& aField)
{
  auto e = std::make_unique<TKVNDataPoly>(*this);
  if (!fItems.empty()) {
    const TKVNDataPoly& last = *fItems.back();
    // Quietly: the new element is not in the list yet.
    e->SetBold(last.Bold());
    e->SetItalic(last.Italic());
    e->SetUnderline(last.Underline());
    e->SetFontName(last.FontName());
    e->SetFontHeight(last.FontHeight());
    e->SetFontColor(last.FontColor());
  }
  e->SetText(aText);
  // Taken before the move, which leaves the unique pointer empty.
  TKVNDataPoly* raw = e.get();
  fItems.push_back(std::move(e));
  // SetField announces a change even for an empty name, so it waits until the element is in the
  // list and a recalculation can include it.
  raw->SetField(aField);
  NotifyRecalc();
  return raw;
}

TKVNDataPoly* TKVNBasePoly::GetItem(std::int32_t aIndex) const
{
  // Indexes count from 1. With three elements, 1 to 3 give an element, 0 and 4 give a null pointer
  // that the caller must test, and -1 throws.
  if (aIndex < 0) throw EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
  if (aIndex == 0 || aIndex > ItemCount()) return nullptr;
  return fItems[static_cast<std::size_t>(aIndex - 1)].get();
}

void TKVNBasePoly::Remove(std::int32_t aIndex)
{
  // Counts from 1 like GetItem, but throws for every index without an element. The element is
  // destroyed, so pointers to it from GetItem or AddElement end here.
  if (aIndex < 1 || aIndex > ItemCount())
    throw EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
  fItems.erase(fItems.begin() + (aIndex - 1));
  NotifyRecalc();
}

void TKVNBasePoly::Exchange(std::int32_t aIndex1, std::int32_t aIndex2)
{
  // Counts from 0, unlike GetItem and Remove: the first two elements are 0 and 1 here.
  if (aIndex1 < 0 || aIndex2 < 0 || aIndex1 >= ItemCount() || aIndex2 >= ItemCount())
    throw EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1, %2)").arg(aIndex1).arg(aIndex2));
  // Only the owning pointers change places, so pointers held to either element stay good. The
  // order matters for the content too, since a code joins its elements in list order.
  std::swap(fItems[static_cast<std::size_t>(aIndex1)], fItems[static_cast<std::size_t>(aIndex2)]);
  NotifyRecalc();
  ZOLab().UpdateEditing(true);
}

void TKVNBasePoly::ElementChanged(bool aRecalc)
{
  // An element being built is not in the list yet: nothing to tell.
  if (aRecalc)
    NotifyRecalc();
  else
    NotifyChange();
}

// ---------------------------------------------------------------- code content

QString TKVNBasePoly::GetCodeText() const
{
  // The plain joined text, without the separators CodeContent adds.
  QString r;
  for (const auto& e : fItems) r += e->ResText();
  return r;
}

QByteArray TKVNBasePoly::GetAnsiCodeText() const
{
  QByteArray bytes;
  QString problem;
  // The problem text is dropped here, so the caller gets the bytes as the conversion left them and
  // no sign of a failure.
  codeitem::ToCodePage(GetCodeText(), bytes, problem);
  return bytes;
}

QString TKVNBasePoly::CodeContent() const
{
  return CodeContent(ZOLab().States().Contains(TKorvaneState::lsPrint));
}

QString TKVNBasePoly::CodeContent(bool aPrinting) const
{
  // Fields are separated in 2D codes and GS1-128 only. An element with identifier 10 followed by
  // one with 17 gets a separator between them; in the opposite order there is none, because 17 has
  // a fixed length and the last field ends with the code.
  const bool separators =
      Is2D(fType) || (fType == TZORPolyType::poBarcode && IsGs1128(fCodeType));
  QString r;
  for (std::size_t i = 0; i < fItems.size(); ++i) {
    const TKVNDataPoly& e = *fItems[i];
    r += e.ResText(aPrinting);
    // A variable-length field ends where the next field starts only for a
    // reader told so: without the separator "(10)A1(17)B2" reads as one lot
    // number "A117B2".
    if (separators && i + 1 < fItems.size() && !e.IA().isEmpty() && !polytext::FixedLengthAI(e.IA()))
      r += QChar(polytext::kGS);
  }
  return r;
}

// Refreshes the content bytes of a code from its elements. PrepareCode is given these bytes, so a
// linear code must call this first after any change of text.
void TKVNBasePoly::UpdateCode()
{
  if (!IsCode(fType)) {
    fCode.clear();
    return;
  }
  QString problem;
  fCode.clear();
  codeitem::ToCodePage(CodeContent(), fCode, problem);
}

// Drops the group separators, which are control characters, for text meant to be read: the error
// message and the digits under the bars.
QByteArray TKVNBasePoly::ShownDigits(const QByteArray& aCode)
{
  QByteArray r = aCode;
  r.replace(static_cast<char>(polytext::kGS), QByteArray());
  return r;
}

// Checks and encodes the content of a linear code into the caller's variables without touching the
// item, so each caller decides whether to keep the result. On failure only aProblem is set and the
// other outputs stay as they were; on success aProblem is emptied.
bool TKVNBasePoly::PrepareCode(const QByteArray& aContent, QByteArray& aCCode, QByteArray& aPattern,
                               TZOR128AutoType& aPlan, QString& aProblem) const
{
  if (!TBarcode::IsValidCode(aContent, fCodeType, fCheckSum, true)) {
    aProblem = QStringLiteral("The text \"%1\" cannot be encoded in this symbology")
                   .arg(QString::fromLatin1(ShownDigits(aContent)));
    const QString why = TBarcode::CheckDigitProblem(aContent, fCodeType, fCheckSum);
    // The check digit's reason is added only if there is one; otherwise the general sentence
    // stands alone.
    if (!why.isEmpty()) aProblem += QStringLiteral(": ") + why;
    return false;
  }
  QByteArray digits;
  // The plan goes in by reference, and the pattern below is built with the plan as this call
  // leaves it, so the two calls cannot change places.
  aCCode = TBarcode::PrepareBarcode(aContent, fCodeType, fCheckSum, true, true, digits, aPlan);
  aPattern = TBarcode::FillBarPattern(aCCode, fCodeType, aPlan, fShowNumber, fCheckSum);
  aProblem.clear();
  return true;
}

bool TKVNBasePoly::ModuleDark(std::int32_t aRow, std::int32_t aColumn) const
{
  // Cells outside the symbol count as light. After a failed encoding both counts are 0, so every
  // cell is light.
  if (aRow < 0 || aColumn < 0 || aRow >= fRows || aColumn >= fCols) return false;
  // The QR matrix is addressed by column and then row, the opposite of this method's own
  // parameters.
  if (fType == TZORPolyType::poQR) return !fDataQR.Empty() && fDataQR.Get(aColumn, aRow) == 1;
  // The DataMatrix cells lie row after row: with 18 columns, row 2 and column 3 is index 2 * 18 +
  // 3 = 39.
  const std::size_t k = static_cast<std::size_t>(aRow) * static_cast<std::size_t>(fCols) + aColumn;
  return k < fDataM.size() && fDataM[k] == 1;
}

void TKVNBasePoly::Encode2DCode()
{
  // Makes the call harmless for text and linear codes, so AfterRead can make it for any type.
  if (!Is2D(fType)) return;
  QString problem;
  // The old symbol is dropped before encoding. A failure therefore leaves no rows and columns,
  // whereas a linear code keeps its last good pattern.
  fRows = fCols = 0;
  fDataQR = TByteMatrix();
  fDataM.clear();
  if (fType == TZORPolyType::poQR) {
    // The QR encoder gets the characters and the chosen encoding; the DataMatrix branch below
    // converts to code page bytes itself. The error correction level is fixed at L.
    TQRCode q = TEncoder::Encode(CodeContent(), Ord(fEncoding), TErrorCorrectionLevel::L());
    if (!q.QRCodeError() && !q.Matrix.Empty()) {
      fDataQR = std::move(q.Matrix);
      fRows = fDataQR.Height;
      fCols = fDataQR.Width;
    } else {
      problem = q.Failure == TQRCodeFailure::qfDataTooLong ? QStringLiteral("The text is too long for a QR Code symbol")
                                                            : QStringLiteral("The QR Code encoder refused the text");
    }
  } else {
    QByteArray bytes;
    // If the conversion fails, its own explanation is already in problem and is passed on below.
    if (codeitem::ToCodePage(CodeContent(), bytes, problem)) {
      const TDataMatrixResult m = EncodeDataMatrix(bytes, TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square);
      if (m.Ok()) {
        fDataM = m.Matrix;
        fRows = m.Rows;
        fCols = m.Columns;
      } else {
        problem = QStringLiteral("The code does not fit a DataMatrix symbol (%1)").arg(m.ErrorMessage());
      }
    }
  }
  // The counts decide validity for both kinds of symbol, so a symbol without cells is invalid.
  SetValidity(fRows > 0 && fCols > 0, problem);
  // Both sizes must be up to date before PointsChanged, which places the second corner from them.
  CalcCodeHeight(fRows);
  CalcCodeWidth(QByteArray(), false, fCols);
  PointsChanged();
}

// Works out and stores the unscaled height of a code; for text the stored value stays. A linear
// code with bars of 10000, padding of 500 and digits of 3000 gives 14000. A 2D code with 21 rows
// of 300 and the same padding gives 7300. The sum runs in 64 bits and is clamped at the end, so
// large modules cannot wrap around.
std::int32_t TKVNBasePoly::CalcCodeHeight(std::int32_t aRows)
{
  std::int64_t h = fBarCodeHeight;
  if (fType == TZORPolyType::poBarcode) {
    h = static_cast<std::int64_t>(fBarHeight) + 2LL * fPaddingY;
    if (fShowNumber && !fItems.empty()) h += fItems.front()->GetBaseFontHeight();
  } else if (Is2D(fType)) {
    h = static_cast<std::int64_t>(aRows) * fBarHeight + 2LL * fPaddingY;
  }
  fBarCodeHeight = num::ClampToInt32(h);
  return fBarCodeHeight;
}

// Stores the unscaled width. A linear code measures the pattern passed in, or with aRebuild
// ignores it and encodes the content again first; a 2D code multiplies its columns by the module
// width.
std::int32_t TKVNBasePoly::CalcCodeWidth(const QByteArray& aPattern, bool aRebuild, std::int32_t aCols)
{
  std::int64_t w = fBarCodeWidth;
  if (fType == TZORPolyType::poBarcode) {
    const QByteArray* pattern = &aPattern;
    if (aRebuild) {
      UpdateCode();
      QString problem;
      QByteArray code, bars;
      // A copy, so that encoding cannot alter the plan chosen for the item.
      TZOR128AutoType plan = f128Auto;
      if (PrepareCode(fCode, code, bars, plan, problem)) {
        fCCode = code;
        fDrCode = bars;
      }
      // Points at the stored pattern whether or not the rebuild worked: after a failure it is the
      // last good one.
      pattern = &fDrCode;
    }
    w = static_cast<std::int64_t>(TBarcode::BarCodeWidth(*pattern, fBarWidth, fFactor, fIsValid)) + 2LL * fPaddingX;
  } else if (Is2D(fType)) {
    w = static_cast<std::int64_t>(aCols) * fBarWidth + 2LL * fPaddingX;
  }
  fBarCodeWidth = num::ClampToInt32(w);
  return fBarCodeWidth;
}

void TKVNBasePoly::CheckFactor()
{
  if (fType == TZORPolyType::poBarcode) {
    float lo = 1.0f, hi = 6.0f;
    // The range depends on the symbology; the limits set above are starting values for the call to
    // replace.
    BarFactorRange(fCodeType, lo, hi);
    // NaN is caught first because clamping would return it unchanged.
    fFactor = std::isnan(fFactor) ? lo : std::clamp(fFactor, lo, hi);
  } else if (fType == TZORPolyType::poQR) {
    // For a QR code 0 means that width and height are independent, so bad values fall back to
    // that.
    if (std::isnan(fFactor) || fFactor < 0) fFactor = 0;
  }
}

// Keeps validity and message in step: a valid item never carries an old problem text.
void TKVNBasePoly::SetValidity(bool aValid, const QString& aProblem)
{
  fIsValid = aValid;
  fProblem = aValid ? QString() : aProblem;
}

// ---------------------------------------------------------------- layout

std::int32_t TKVNBasePoly::LineWidth() const
{
  // Summed in 64 bits, as many wide elements could exceed 32 bits, and clamped afterwards.
  std::int64_t w = 0;
  for (const auto& e : fItems) w += e->BaseWidth();
  return num::ClampToInt32(w);
}

std::int32_t TKVNBasePoly::LineHeight() const
{
  // The tallest element sets the height; an item without elements has height 0.
  std::int32_t h = 0;
  for (const auto& e : fItems) h = std::max(h, e->BaseHeight());
  return h;
}

// Brings everything derived from the content up to date for the current type. The argument has no
// effect. Every branch ends in NotifyChange and not in NotifyRecalc, which would ask for the very
// work just done.
void TKVNBasePoly::Recalc(std::uint8_t)
{
  switch (fType) {
    case TZORPolyType::poText:
      for (const auto& e : fItems) {
        const TZORTextFont font = e->Font();
        const TZORFontMeasure m = MeasureFont(font);
        // Measures ResText, the same string WriteSVG draws, so the advance between elements fits
        // the text shown, identifiers included.
        e->SetBaseSize(MeasureText(font, e->ResText()), m.Ascent, m.Descent, m.Ratio);
      }
      SetValidity(true);
      // The box is built from the element sizes, so this has to follow the loop.
      CalcBounds();
      NotifyChange();
      break;
    case TZORPolyType::poBarcode: {
      // PrepareCode below works on fCode, which would otherwise still hold the previous text.
      UpdateCode();
      const TZORTextFont digits =
          fItems.empty() ? TZORTextFont{QStringLiteral("Arial"), 3000, false, false} : fItems.front()->Font();
      // The digits under the bars use the first element's font; its ratio is kept for the SVG
      // output.
      fRatio = MeasureFont(digits).Ratio;
      QString problem;
      QByteArray code, bars;
      TZOR128AutoType plan = f128Auto;
      // An invalid code keeps the last good pattern, as the screen shows it.
      const bool ok = PrepareCode(fCode, code, bars, plan, problem);
      if (ok) {
        fCCode = code;
        fDrCode = bars;
      }
      // Has to come before CalcCodeWidth, which passes the validity on to the width calculation.
      SetValidity(ok, problem);
      CalcCodeHeight(0);
      // Measures the stored pattern, not the local one, so an invalid code keeps a sensible width.
      CalcCodeWidth(fDrCode, false, 0);
      PointsChanged();
      NotifyChange();
      break;
    }
    case TZORPolyType::poQR:
    case TZORPolyType::poDataMatrix:
      UpdateCode();
      // Also sets the validity, the sizes and the box, which leaves only the change to be
      // announced.
      Encode2DCode();
      NotifyChange();
      break;
  }
}

// A linear code is placed from the top whatever the field holds, so box and position use this
// method in place of fVertAlign.
TZORVertAlign TKVNBasePoly::VertAlign() const
{
  return fType == TZORPolyType::poBarcode ? TZORVertAlign::vaTop : fVertAlign;
}

// Derives the box from the two corner points. For text the second corner is computed here from the
// measured line; for codes PointsChanged has set it already. Elements 12000 and 8000 wide with a
// padding of 500 make a line box 21000 wide before the drawing scale.
void TKVNBasePoly::CalcBounds()
{
  const TZORPto p1 = GetPoint(1);
  if (!IsCode(fType)) {
    const std::int64_t s = DrawScale();
    // Far out at a large drawing scale the box ends at the edge of the
    // range, so the document stays writable and readable.
    SetPoint(2, {MovedCoordinate(p1.bX, textitem::Scaled(static_cast<std::int64_t>(LineWidth()) + 2LL * fPaddingX, s)),
                 MovedCoordinate(p1.bY, textitem::Scaled(static_cast<std::int64_t>(LineHeight()) + 2LL * fPaddingY, s))});
  }
  const TZORPto p2 = GetPoint(2);
  // The rectangle starts upright from the first point and is then shifted and turned in place, so
  // it is rebuilt from the points each time and never turned twice.
  fBoundsRect = TZORRect::Create(p1.bX, p1.bY, p2.bX, p2.bY);
  AlignRotateRect(fBoundsRect, codeitem::CodeHorzAlign(fHorzAlign), VertAlign(), fAngle);
}

void TKVNBasePoly::PointsChanged()
{
  // Codes get their second corner here from the stored code size; text is left to CalcBounds,
  // which measures its line itself.
  if (IsCode(fType)) {
    const std::int64_t s = DrawScale();
    const TZORPto p1 = GetPoint(1);
    SetPoint(2, {MovedCoordinate(p1.bX, textitem::Scaled(fBarCodeWidth, s)),
                 MovedCoordinate(p1.bY, textitem::Scaled(fBarCodeHeight, s))});
  }
  CalcBounds();
}

float TKVNBasePoly::GetPosX() { return ZOLab().GetRefX(fBoundsRect, fAngle, fHorzAlign, VertAlign()); }
float TKVNBasePoly::GetPosY() { return ZOLab().GetRefY(fBoundsRect, fAngle, fHorzAlign, VertAlign()); }

void TKVNBasePoly::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  const TZORRect& b = fBoundsRect;
  // A value of -1 stands for a bound not set yet, so the first box replaces it even where the
  // comparison alone would not.
  if (b.Left < aMinX || aMinX == -1) aMinX = b.Left;
  if (b.Right > aMaxX || aMaxX == -1) aMaxX = b.Right;
  if (b.Top < aMinY || aMinY == -1) aMinY = b.Top;
  if (b.Bottom > aMaxY || aMaxY == -1) aMaxY = b.Bottom;
}

TZORBase TKVNBasePoly::CenterPoint()
{
  const TZORRect& b = fBoundsRect;
  // Half the size is added to the near edge, with an odd unit dropped: edges 1000 and 4001 give
  // 1000 + 1500 = 2500.
  return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

void TKVNBasePoly::CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt) { CheckBoxMove(dX, dY); }

// ---------------------------------------------------------------- data binding

bool TKVNBasePoly::GetIsData()
{
  const TKVNData& data = *ZOLab().Data();
  // A binding counts only if the data knows the field, so an item whose bindings are all unknown
  // reports no data.
  return std::any_of(fItems.begin(), fItems.end(),
                     [&](const auto& e) { return e->IsBound() && data.IsValidData(e->FillType(), e->Field()); });
}

// Copies the current data values into the stored text of the bound elements, so they show outside
// printing too. Unbound elements and those with unknown fields keep their text.
void TKVNBasePoly::RefreshData()
{
  const TKVNData& data = *ZOLab().Data();
  bool refreshed = false;
  for (const auto& e : fItems) {
    if (!e->IsBound() || !data.IsValidData(e->FillType(), e->Field())) continue;
    const QString value = fData.startsWith(QChar(0x00AC))
                              ? ZOLab().DataValue(e->Field(), e->Format(), e->FillType())
                              : data.DataDetailValue(fData, e->Field(), e->Format());
    e->SetText(value);
    refreshed = true;
  }
  // Runs once after the loop, when all texts are in place, so sizes and symbol fit the new values
  // on return.
  if (refreshed) Recalc(2);
}

// ---------------------------------------------------------------- properties

void TKVNBasePoly::SetPolyType(TZORPolyType aValue)
{
  // The same type returns at once; going on would reset the module sizes the user has set.
  if (aValue == fType) return;
  fType = aValue;
  switch (fType) {
    case TZORPolyType::poText: fCode.clear(); break;
    case TZORPolyType::poBarcode:
      // The same two fields mean bar sizes here and cell sizes in a 2D code, so a change of type
      // needs new values: 21 rows at a bar height of 10000 would make a symbol 210 mm high.
      fBarHeight = 10000;
      fBarWidth = 300;
      fVertAlign = TZORVertAlign::vaTop;
      break;
    case TZORPolyType::poQR:
    case TZORPolyType::poDataMatrix: fBarWidth = fBarHeight = 300; break;
  }
  NotifyRecalc();
}

void TKVNBasePoly::SetCodeType(TZORBarType aValue)
{
  if (aValue == fCodeType) return;
  fCodeType = aValue;
  NotifyRecalc();
}

void TKVNBasePoly::SetChecksum(bool aValue)
{
  if (aValue == fCheckSum) return;
  fCheckSum = aValue;
  NotifyRecalc();
}

void TKVNBasePoly::SetShowNumber(bool aValue)
{
  if (aValue == fShowNumber) return;
  fShowNumber = aValue;
  NotifyRecalc();
}

void TKVNBasePoly::SetEncoding(TQRCodeEncoding aValue)
{
  if (aValue == fEncoding) return;
  fEncoding = aValue;
  // Only the QR branch uses the encoding, so other types just store it for later. The symbol is
  // rebuilt on the spot.
  if (fType == TZORPolyType::poQR) Encode2DCode();
}

void TKVNBasePoly::SetDistance(float aValue) { fDistance = LengthFromMM(aValue); }

// Resizes a code after a change of module size or padding without encoding again, as the stored
// pattern and the row and column counts do not depend on those.
void TKVNBasePoly::CodeSizeChanged()
{
  CalcCodeWidth(fDrCode, false, fCols);
  CalcCodeHeight(fRows);
  PointsChanged();
}

void TKVNBasePoly::SetBarWidth(float aValue)
{
  if (!IsCode(fType)) return;
  const std::int32_t v = LengthFromMM(aValue);
  if (v == fBarWidth) return;
  // Added before the field changes, while the item still holds the old width. The number tells the
  // three coupled setters apart: 0 width, 1 height, 2 factor.
  TKVNFloatCmd::AddCommand(*this, 0);
  if (fType == TZORPolyType::poBarcode) {
    fBarWidth = std::max(v, kMinBarWidth);
  } else {
    fBarWidth = std::max(v, kMinModuleWidth);
    // The factor is height over width: at factor 2 a width of 0.2 mm gives 200 by 400. With factor
    // 0 the height stays.
    if (fFactor > 0) fBarHeight = codeitem::ClampLength(num::Round(static_cast<long double>(fFactor) * fBarWidth), 0);
    // The floor wins over the factor: at 0.5 a width of 200 would give a height of 100, which is
    // raised to 150.
    fBarHeight = std::max(fBarHeight, kMinModuleWidth);
  }
  CodeSizeChanged();
}

void TKVNBasePoly::SetBarHeight(float aValue)
{
  if (!IsCode(fType)) return;
  const std::int32_t v = LengthFromMM(aValue);
  // The unchanged value is tested before the undo command, so repeating a height leaves no empty
  // step in the history.
  if (v == fBarHeight) return;
  TKVNFloatCmd::AddCommand(*this, 1);
  if (fType == TZORPolyType::poBarcode) {
    fBarHeight = std::max(v, kMinBarHeight);
  } else {
    fBarHeight = std::max(v, kMinModuleHeight);
    // The reverse of the coupling in SetBarWidth: at factor 2 a height of 600 gives a width of
    // 300, while a height of 300 gives 150, raised to 190.
    if (fFactor > 0)
      fBarWidth = std::max(num::Round32(static_cast<long double>(fBarHeight) / fFactor), kMinModuleHeight);
  }
  CodeSizeChanged();
}

void TKVNBasePoly::SetBarWidthFactor(float aValue)
{
  if (!IsCode(fType) || aValue == fFactor) return;
  TKVNFloatCmd::AddCommand(*this, 2);
  fFactor = aValue;
  // The value is stored first and then brought into the range of the symbology, so the calculation
  // below uses the corrected factor.
  CheckFactor();
  // The width is held and the height follows: at factor 1.5 a width of 300 gives 450. A linear
  // code keeps its bar height, and its factor enters through the pattern width.
  if (Is2D(fType) && fFactor > 0) {
    fBarHeight = std::max(codeitem::ClampLength(num::Round(static_cast<long double>(fFactor) * fBarWidth), 0),
                          kMinModuleWidth);
  }
  CodeSizeChanged();
}

// Shared by both directions; aField is the member to change. A code needs its size and second
// corner renewed, while for text CalcBounds reads the padding itself.
void TKVNBasePoly::SetPadding(std::int32_t& aField, float aValue)
{
  const std::int32_t v = LengthFromMM(aValue);
  if (v == aField) return;
  aField = v;
  if (IsCode(fType))
    CodeSizeChanged();
  else
    CalcBounds();
}

void TKVNBasePoly::SetPaddingX(float aValue) { SetPadding(fPaddingX, aValue); }
void TKVNBasePoly::SetPaddingY(float aValue) { SetPadding(fPaddingY, aValue); }

void TKVNBasePoly::SetRadio(float aValue)
{
  std::int64_t v = std::max<std::int64_t>(0, ZOLab().SetVal(aValue, false));
  // The radius is at most half the line height, so with a line of 4000 the limit is 2000.
  v = std::min<std::int64_t>(v, LineHeight() / 2);
  fRadio = num::ClampToInt32(v);
}

void TKVNBasePoly::SetBaseRadio(std::int32_t aValue)
{
  if (aValue == fRadio) return;
  // Takes the stored unit without conversion; a negative value becomes 0.
  fRadio = std::max(0, aValue);
  NotifyChange();
}

void TKVNBasePoly::SetHorzAlign(TZORHorzAlign aValue)
{
  if (aValue == fHorzAlign) return;
  fHorzAlign = aValue;
  PointsChanged();
}

void TKVNBasePoly::SetVertAlign(TZORVertAlign aValue)
{
  // Forced before the comparison, so asking a linear code for another alignment ends as no change.
  if (fType == TZORPolyType::poBarcode) aValue = TZORVertAlign::vaTop;
  if (aValue == fVertAlign) return;
  fVertAlign = aValue;
  PointsChanged();
}

void TKVNBasePoly::SetAngle(TZORAngle aValue)
{
  if (aValue == fAngle) return;
  fAngle = aValue;
  // The corner points do not depend on the angle, which enters only when the box is turned, so
  // renewing the box is enough.
  CalcBounds();
}

void TKVNBasePoly::SetBackColor(TAlphaColor aValue) { textitem::StoreColor(*this, fBackColor, aValue, 2); }
void TKVNBasePoly::SetFilled(bool aValue) { textitem::StoreBool(*this, fFill, aValue, 1); }

// The first element speaks for the item. Without elements the answers are 3 mm and Arial, the same
// font Recalc falls back to for the digits.
float TKVNBasePoly::GetFontHeight() { return fItems.empty() ? 3.0f : fItems.front()->FontHeight(); }
QString TKVNBasePoly::GetFontName() { return fItems.empty() ? QStringLiteral("Arial") : fItems.front()->FontName(); }
float TKVNBasePoly::GetDrawValue(std::int32_t dpi, float aValue) { return ZOLab().GetDrawValue(aValue, dpi); }
std::int32_t TKVNBasePoly::GetPrintValue(std::int32_t dpi, float aValue) { return ZOLab().GetPrintValue(aValue, dpi); }

// ---------------------------------------------------------------- records

TJSONValue TKVNBasePoly::WriteJson()
{
  TJSONValue j = TKVNBaseItem::WriteJson();
  j["PolyType"] = Ord(fType);
  j["Data"] = fData.toStdString();
  // Written in the document's unit and converted back by ReadJson, unlike the lengths below, which
  // are in millimetres.
  j["Radio"] = num::RoundTo(ZOLab().GetVal(fRadio, false), 3);
  j["PaddingX"] = num::RoundTo(fPaddingX / 1000.0L, 3);
  j["PaddingY"] = num::RoundTo(fPaddingY / 1000.0L, 3);
  j["HorzAlign"] = Ord(fHorzAlign);
  j["VertAlign"] = Ord(fVertAlign);
  j["BarcodeType"] = Ord(fCodeType);
  j["CheckType"] = Ord(fCheckType);
  j["AutoType128"] = Ord(f128Auto);
  j["Encoding"] = Ord(fEncoding);
  j["DMSize"] = Ord(fDMSize);
  j["DMShape"] = Ord(fDMShape);
  // Two decimals of a millimetre store the bar sizes in steps of 10 micrometres; the paddings
  // above, with three, keep single micrometres.
  j["BarWidth"] = num::RoundTo(fBarWidth / 1000.0L, 2);
  j["BarHeight"] = num::RoundTo(fBarHeight / 1000.0L, 2);
  j["Distance"] = num::RoundTo(fDistance / 1000.0L, 2);
  j["Factor"] = num::RoundTo(fFactor, 2);
  j["CheckSum"] = fCheckSum;
  j["ShowNumber"] = fShowNumber;
  j["Filled"] = fFill;
  j["FillColor"] = TJSONUtils::SetAlphaColor(fBackColor);
  TJSONValue items = TJSONValue::array();
  // Each element appends itself, so the array order is the order on the line and in the code.
  for (const auto& e : fItems) e->WriteJson(items);
  j["Items"] = std::move(items);
  return j;
}

void TKVNBasePoly::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNBaseItem::ReadJson(aVersion, aJson);
  // Read early because the lower limits of the bar sizes below depend on the type.
  fType = JsonOrdinal(aJson, "PolyType", TZORPolyType::poDataMatrix);
  fData = TJSONUtils::GetString(aJson, "Data");
  fRadio = num::ClampToInt32(std::max<std::int64_t>(
      0, ZOLab().SetVal(static_cast<float>(TJSONUtils::GetFloat(aJson, "Radio")), false)));
  fPaddingX = LengthFromMM(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingX")));
  fPaddingY = LengthFromMM(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingY")));
  fHorzAlign = JsonOrdinal(aJson, "HorzAlign", TZORHorzAlign::haJustify);
  fVertAlign = JsonOrdinal(aJson, "VertAlign", TZORVertAlign::vaBottom);
  fCodeType = JsonOrdinal(aJson, "BarcodeType", TZORBarType::btPOSTNET);
  fCheckType = JsonOrdinal(aJson, "CheckType", TZORCheckType::ctMSI10);
  f128Auto = JsonOrdinal(aJson, "AutoType128", TZOR128AutoType::at128be);
  fEncoding = JsonOrdinal(aJson, "Encoding", TQRCodeEncoding::UTF8BOM);
  fDMSize = JsonOrdinal(aJson, "DMSize", TECC200Size::ecc200_16x48);
  fDMShape = JsonOrdinal(aJson, "DMShape", TECC200Shape::ecc200_Rectangle);
  // The module sizes as stored: the setters' coupling would change what the
  // file holds.
  const bool barcode = fType == TZORPolyType::poBarcode;
  fBarWidth = std::max(LengthFromMM(static_cast<float>(TJSONUtils::GetFloat(aJson, "BarWidth"))),
                       barcode ? kMinBarWidth : kMinModuleWidth);
  fBarHeight = std::max(LengthFromMM(static_cast<float>(TJSONUtils::GetFloat(aJson, "BarHeight"))),
                        barcode ? kMinBarHeight : kMinModuleWidth);
  fDistance = LengthFromMM(static_cast<float>(TJSONUtils::GetFloat(aJson, "Distance")));
  fFactor = static_cast<float>(TJSONUtils::GetFloat(aJson, "Factor"));
  fCheckSum = TJSONUtils::GetBool(aJson, "CheckSum");
  fShowNumber = TJSONUtils::GetBool(aJson, "ShowNumber");
  fFill = TJSONUtils::GetBool(aJson, "Filled");
  fBackColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "FillColor"));
  // The elements are replaced, not merged, which ends pointers to the old ones.
  fItems.clear();
  for (const TJSONValue& o : TJSONUtils::GetArray(aJson, "Items")) {
    if (!o.is_object()) throw EZORReadError(QStringLiteral("A poly-text element is not an object"));
    auto e = std::make_unique<TKVNDataPoly>(*this);
    // The element is read completely before it joins the list, so a failure in it leaves no
    // half-read element behind.
    e->ReadJson(aVersion, o);
    fItems.push_back(std::move(e));
  }
  AfterRead();
}

void TKVNBasePoly::WriteData(TZORBinaryWriter& bW)
{
  // The item type goes ahead of the base record, whereas ReadData begins with the base record and
  // does not read the type itself.
  bW.WriteInt32(Ord(fItemType));
  TKVNBaseItem::WriteData(bW);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fType)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fVertAlign)));
  bW.WriteInt32(fPaddingX);
  bW.WriteInt32(fPaddingY);
  bW.WriteInt32(fRadio);
  bW.WriteString(fData);
  bW.WriteInt32(Ord(fCodeType));
  bW.WriteInt32(Ord(fCheckType));
  bW.WriteInt32(Ord(f128Auto));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fEncoding)));
  bW.WriteInt32(Ord(fDMSize));
  bW.WriteUInt8(Ord(fDMShape));
  bW.WriteInt32(fBarWidth);
  bW.WriteInt32(fBarHeight);
  bW.WriteInt32(fDistance);
  bW.WriteSingle(fFactor);
  bW.WriteBoolean(fShowNumber);
  bW.WriteBoolean(fCheckSum);
  bW.WriteBoolean(fFill);
  bW.WriteUInt32(fBackColor);
  // The count has to precede the elements, as their records have no end mark for ReadData to look
  // for.
  bW.WriteInt32(ItemCount());
  for (const auto& e : fItems) e->WriteData(bW);
}

void TKVNBasePoly::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  // Orders matter from here on: each read takes the same width as its write, 16 bits for this type
  // and 32 for the symbology.
  fType = CheckedOrdinal(bR, bR.ReadInt16(), TZORPolyType::poDataMatrix, "poly-text type");
  fHorzAlign = textitem::ReadHorzAlign(bR);
  fVertAlign = textitem::ReadVertAlign(bR);
  fPaddingX = codeitem::ClampLength(bR.ReadInt32(), 0);
  fPaddingY = codeitem::ClampLength(bR.ReadInt32(), 0);
  fRadio = std::max(0, bR.ReadInt32());
  fData = bR.ReadString();
  fCodeType = CheckedOrdinal(bR, bR.ReadInt32(), TZORBarType::btPOSTNET, "symbology");
  fCheckType = CheckedOrdinal(bR, bR.ReadInt32(), TZORCheckType::ctMSI10, "check type");
  f128Auto = CheckedOrdinal(bR, bR.ReadInt32(), TZOR128AutoType::at128be, "Code 128 plan");
  fEncoding = CheckedOrdinal(bR, bR.ReadInt16(), TQRCodeEncoding::UTF8BOM, "QR encoding");
  // Records before version 3010 lack these two fields; reading them anyway would shift everything
  // that follows. The members then keep their values.
  if (aVersion >= 3010) {
    fDMSize = CheckedOrdinal(bR, bR.ReadInt32(), TECC200Size::ecc200_16x48, "DataMatrix size");
    fDMShape = CheckedOrdinal(bR, bR.ReadUInt8(), TECC200Shape::ecc200_Rectangle, "DataMatrix shape");
  }
  const bool barcode = fType == TZORPolyType::poBarcode;
  // Floors as in ReadJson: 120 by 2000 for a linear code, 150 by 150 for a 2D code.
  fBarWidth = codeitem::ClampLength(bR.ReadInt32(), barcode ? kMinBarWidth : kMinModuleWidth);
  fBarHeight = codeitem::ClampLength(bR.ReadInt32(), barcode ? kMinBarHeight : kMinModuleWidth);
  fDistance = codeitem::ClampLength(bR.ReadInt32(), 0);
  fFactor = bR.ReadSingle();
  fShowNumber = bR.ReadBoolean();
  fCheckSum = bR.ReadBoolean();
  fFill = bR.ReadBoolean();
  fBackColor = bR.ReadUInt32();
  // Each element takes at least its fixed fields and five string prefixes.
  const std::int32_t count = bR.ReadCount(26);
  fItems.clear();
  fItems.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    auto e = std::make_unique<TKVNDataPoly>(*this);
    e->ReadData(aVersion, bR);
    fItems.push_back(std::move(e));
  }
  // A pasted item is placed after its own fields are complete and before AfterRead derives
  // anything from its points.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  AfterRead();
}

// Common end of both readers. It restores the rules the setters normally keep, rebuilds the
// content and the 2D symbol, and leaves measuring and the bar pattern to the recalculation it asks
// for.
void TKVNBasePoly::AfterRead()
{
  // Comes before CheckFactor, which then fits the replacement to the symbology's range as well.
  if (!std::isfinite(fFactor)) fFactor = 3.0f;
  if (fType == TZORPolyType::poBarcode) fVertAlign = TZORVertAlign::vaTop;
  UpdateCode();
  Encode2DCode();
  CheckFactor();
  NotifyRecalc();
}

// ---------------------------------------------------------------- inspector

void TKVNBasePoly::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  // A group is added only if asked for and not yet in the array, so an array that already holds it
  // gets no second copy.
  const auto wanted = [&](TZORInsTypeBase aGroup) {
    return aPropsBase.Contains(aGroup) && TJSONUtils::NotPropExists(jA, 1, Ord(aGroup));
  };
  if (aPropsBase.Contains(iyBorder)) {
    TJSONUtils::AddPropRadio(jA, 0, geoitem::MaxCornerRadius(*this), ZOLab().GetVal(fRadio, false), 3, 1, iyBorder,
                             Units());
  }
  if (wanted(iyBack)) TJSONUtils::AddPropBack(jA, fBackColor, fFill, 1, 2, 2);
  if (wanted(iyPadding)) TJSONUtils::AddPropPadding(jA, GetPaddingX(), GetPaddingY());
  if (aProps.Contains(TZORInsType::iyPolyText) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyPolyText)))
    TJSONUtils::AddPropPolyText(jA, fData, fType, fCodeType, GetBarWidth(), GetBarHeight(), fFactor, fShowNumber,
                                fCheckSum, fAngle);
  if (wanted(iyAlignHorzVert)) TJSONUtils::AddPropAlignHV(jA, fHorzAlign, fVertAlign, 1);
}

void TKVNBasePoly::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Intersecting can only remove groups, so what remains is what the caller had asked for and this
  // item also offers.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy1D, iyBack, iyBorder, iyRadio, iyPadding, iyAlignHorzVert};
  aProps &= TZORInpectorTypes{TZORInsType::iyPolyText};
}

// ---------------------------------------------------------------- SVG

void TKVNBasePoly::WriteSVG(QStringList& svg, QStringList&, TZORExportSVG ExportType, float Factor, bool attrID)
{
  const auto num = [&](long double aValue) { return textitem::SvgNumber(ExportType, Factor, aValue); };
  // Box coordinates contain the drawing scale, so dividing by 1000 times the scale gives
  // millimetres: at scale 10 a width of 120000 is 12 mm.
  const long double D = 1000.0L * DrawScale();
  const TZORRect& b = fBoundsRect;
  // Written first because SVG paints in document order; later it would cover the text or the
  // modules.
  if (fPenWidth > 0 || fFill) {
    // The radius in millimetres like every other length of the fragment,
    // whatever the document's unit.
    const QString rx = fRadio != 0 ? QStringLiteral(" rx=\"") + num(fRadio / 1000.0L) + QStringLiteral("\" ")
                                   : QStringLiteral(" ");
    const QString fill = fFill ? SvgFill(fBackColor, true) : QStringLiteral(" fill=\"none\" ");
    svg << QStringLiteral("<rect x=\"") + num(b.Left / D) + QStringLiteral("\" y=\"") + num(b.Top / D) +
               QStringLiteral("\" width=\"") + num(b.Width() / D) + QStringLiteral("\" height=\"") +
               num(b.Height() / D) + QStringLiteral("\" ") + rx + fill + SvgStroke(fColor) +
               QStringLiteral(" stroke-width=\"") + num(GetPenWidth()) + QStringLiteral("\"/>");
  }

  switch (fType) {
    case TZORPolyType::poText: {
      QString id;
      SvgIdAttribute(attrID, id);
      // Indexed by the ordinal of the vertical alignment, so the entries must stay in the order
      // top, centre, bottom.
      static const QString kBaselines[] = {QStringLiteral("alignment-baseline=\"text-before-edge\" "),
                                           QStringLiteral("alignment-baseline=\"central\" "),
                                           QStringLiteral("alignment-baseline=\"text-after-edge\" ")};
      // The anchor is the start for every alignment, since each element is a text tag of its own
      // and its position is worked out here.
      const QString shared = QStringLiteral(" text-anchor=\"start\" ") + kBaselines[Ord(fVertAlign)];
      float x = GetPointMMX(1);
      float y = GetPointMMY(1);
      PadTextOrigin(fHorzAlign, fVertAlign, fAngle, GetPaddingX(), GetPaddingY(), x, y);
      // The line starts before the anchor by its width (centred: half).
      const float W = static_cast<float>(LineWidth()) / 1000.0f;
      const float back = fHorzAlign == TZORHorzAlign::haCenter ? W / 2
                         : fHorzAlign == TZORHorzAlign::haRight ? W
                                                                : 0;
      // Moves the pen along the reading direction. SVG's y axis points down, so text turned by 90
      // degrees runs upward and y decreases.
      const auto advance = [&](float aLength) {
        switch (fAngle) {
          case TZORAngle::ag0: x += aLength; break;
          case TZORAngle::ag90: y -= aLength; break;
          case TZORAngle::ag180: x -= aLength; break;
          case TZORAngle::ag270: y += aLength; break;
        }
      };
      // For elements of 12 and 8 mm a centred line steps back 10 mm and a right-aligned one 20 mm;
      // a left-aligned one stays.
      advance(-back);
      for (const auto& e : fItems) {
        // Each element turns about its own start point. The angle is negative because SVG turns
        // clockwise for positive values.
        const QString transform =
            fAngle == TZORAngle::ag0
                ? QString()
                : QStringLiteral(" transform=\"rotate(-%1 %2 %3)\"").arg(90 * Ord(fAngle)).arg(num(x), num(y));
        // The blanks are preserved explicitly, as SVG would otherwise collapse them and the text
        // would no longer fill its measured width.
        svg << QStringLiteral("<text") + id + QStringLiteral(" x=\"") + num(x) + QStringLiteral("\" y=\"") + num(y) +
                   QStringLiteral("\" font-family=\"") + XmlEscape(e->FontName()) +
                   SvgFontStyle(e->Bold(), e->Italic(), e->Underline()) + QStringLiteral("\" font-size=\"") +
                   num(e->GetBaseFontHeight() / 1000.0L * e->Ratio()) + QStringLiteral("\" ") +
                   SvgFill(e->FontColor(), true) + QStringLiteral(" xml:space=\"preserve\"") + shared + transform +
                   QLatin1Char('>') + XmlEscape(e->ResText()) + QStringLiteral("</text>");
        // The next element starts where this one ends, using the width stored by Recalc.
        advance(static_cast<float>(e->BaseWidth()) / 1000.0f);
      }
      break;
    }
    case TZORPolyType::poBarcode: {
      // An invalid code writes no bars, although fDrCode may still hold the last good pattern;
      // only the background rectangle appears.
      if (!fIsValid) break;
      QByteArray code, pattern;
      QString problem;
      if (!PrepareCode(fCode, code, pattern, f128Auto, problem)) break;
      // At 90 and 270 degrees the box lies on its side, so the length along the bars' row is its
      // height.
      const bool upright = fAngle == TZORAngle::ag0 || fAngle == TZORAngle::ag180;
      svg << SvgBarcode1D(*this, fColor, upright ? b.Right - b.Left : b.Bottom - b.Top, DrawScale(),
                          ShownDigits(code), pattern, Factor, GetPointMMX(1), GetPointMMY(1), GetPaddingX(),
                          GetPaddingY(), fRatio, ExportType);
      break;
    }
    case TZORPolyType::poQR:
    case TZORPolyType::poDataMatrix: {
      // Without a valid symbol there are no modules to place, so nothing follows the background.
      if (!fIsValid) break;
      const TCodeFrame frame = TCodeFrame::Place(codeitem::CodeHorzAlign(fHorzAlign), fVertAlign, fAngle,
                                                 GetPointMMX(1), GetPointMMY(1), BaseToMM(b.Right - b.Left),
                                                 BaseToMM(b.Bottom - b.Top));
      const QString fill = SvgFill(fColor, true);
      const float w = GetBarWidth();
      const float h = GetBarHeight();
      // Every dark module becomes its own rectangle, and light ones are left out. With a padding
      // of 0.5 and modules of 0.3 mm, column 4 starts at 1.7 mm from the frame's edge.
      for (std::int32_t r = 0; r < fRows; ++r)
        for (std::int32_t c = 0; c < fCols; ++c)
          if (ModuleDark(r, c))
            svg << TKVNBase2DCode::SvgRect(frame, GetPaddingX() + c * w, GetPaddingY() + r * h, w, h, fill,
                                           ExportType, Factor);
      break;
    }
  }
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBasePoly::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // Selected alone, the item gets a rectangle selection; in a group it gets the fixed-point kind.
  // The anchor is added in both cases.
  aGrips.AddRect(*this, BoundsRect(), aSingle ? TZORSelType::stRect : TZORSelType::stFixedPoint);
  aGrips.AddAnchor(*this);
}

void TKVNBasePoly::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::BoundsRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBasePoly::AxisFlags() const
{
  return 3;
}

// Routes an edit of the poly-text row to the matching setter by value kind and position, so
// limits, coupling and undo commands apply to inspector edits as well. Other rows and unlisted
// positions change nothing here.
void TKVNBasePoly::ApplyKindProp(TKVNPropEdit& aEdit)
{
  if (!aEdit.IsRow(TZORInsType::iyPolyText)) return;
  using P = TZORInsProp;
  using T = TKVNBasePoly;
  // Positions are counted within the row and are only unique together with the kind: 1 is the
  // digits flag under ipBool and the data source under ipList.
  const int pos = aEdit.Pos();
  switch (aEdit.Prop()) {
    case P::ipFloat:
      if (pos == 5) aEdit.NumberField(*this, &T::SetBarWidth, &T::GetBarWidth);
      if (pos == 6) aEdit.NumberField(*this, &T::SetBarHeight, &T::GetBarHeight);
      if (pos == 9) aEdit.NumberField(*this, &T::SetBarWidthFactor, &T::GetBarWidthFactor);
      break;
    case P::ipBool:
      if (pos == 1) aEdit.FlagField(*this, &T::SetShowNumber, &T::ShowNumber);
      if (pos == 2) aEdit.FlagField(*this, &T::SetChecksum, &T::Checksum);
      break;
    case P::ipList:
      if (pos == 1) aEdit.TextField(*this, [](T& p, const QString& v) { p.SetData(v); }, &T::SymData);
      if (pos == 2) aEdit.ListField(TZORBarType::btPOSTNET, *this, &T::SetCodeType, &T::CodeType);
      if (pos == 10) aEdit.ListField(TZORPolyType::poDataMatrix, *this, &T::SetPolyType, &T::PolyType);
      break;
    default: break;
  }
}
