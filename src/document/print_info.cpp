/*
 * Keeps the print choices within range and carries them to and from the binary and JSON forms.
 * Setters limit a value against the owner's sheet or label and, where the document is concerned,
 * tell the owner; Assign and the readers write the fields directly and tell it nothing. The binary
 * form is in two parts, a header record and a block for the label count after the items, and
 * either count may be absent from a file. ResetDocumentValues therefore has to run before a file
 * is read, or values of the previous document would stay. Label counts per page come from
 * TKVNPageLayout.
 */
#include "document/print_info.h"

#include "document/base_label.h"
#include "document/document_format.h"
#include "document/measure.h"
#include "document/page_layout.h"
#include "document/store_changed.h"
#include "foundation/binary_stream.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"

#include <algorithm>
#include <limits>

// The first row and column are not limited again to this document's sheet here; TKVNPageLayout
// does that whenever it is built from them.
void TKVNBasePrintInfo::Assign(const TKVNBasePrintInfo& aSource)
{
  fFirstRow = aSource.fFirstRow;
  fFirstCol = aSource.fFirstCol;
  fFirstLab = aSource.fFirstLab;
  fColor = aSource.fColor;
  fLastLab = aSource.fLastLab;
  fLabs = aSource.fLabs;
  fRepetition = aSource.fRepetition;
  fOrient = aSource.fOrient;
  fPrinterIndex = aSource.fPrinterIndex;
  fCopies = aSource.fCopies;
}

template <class... M>
void TKVNBasePrintInfo::ResetToNew(M TKVNBasePrintInfo::*... aFields)
{
  // A fresh object holds just the member initializers of the class, so the defaults stay in one
  // place; the fold expression copies each named field from it.
  const TKVNBasePrintInfo fresh(*fOwner);
  ((this->*aFields = fresh.*aFields), ...);
}

void TKVNBasePrintInfo::ResetDocumentValues()
{
  using P = TKVNBasePrintInfo;
  // A field added to the saved forms belongs in this list too, or a file lacking it would show the
  // value of the document read before.
  ResetToNew(&P::fLabs, &P::fRepetition, &P::fCopies, &P::fOrient);
}

void TKVNBasePrintInfo::ClearRun()
{
  using P = TKVNBasePrintInfo;
  // With the fill type back at ftNone, GetPage answers 0.
  ResetToNew(&P::fPagesToPrint, &P::fLabelsToPrint, &P::fLastPageFill, &P::fCurrentPage, &P::fCurrentLabel,
             &P::fFindDetail, &P::fFillType);
}

void TKVNBasePrintInfo::SetFirstRow(std::int32_t aValue)
{
  if (aValue == fFirstRow) return;
  // The minimum is taken first, so the result is at least 1 even if the sheet reports no rows. On
  // 8 rows, 12 becomes 8 and 0 becomes 1.
  fFirstRow = std::max(std::min(aValue, fOwner->Measure()->Rows()), 1);
}

void TKVNBasePrintInfo::SetFirstCol(std::int32_t aValue)
{
  if (aValue == fFirstCol) return;
  fFirstCol = std::max(std::min(aValue, fOwner->Measure()->Columns()), 1);
}

void TKVNBasePrintInfo::SetFirstLab(std::int32_t aValue)
{
  if (aValue == fFirstLab) return;
  fFirstLab = std::max(aValue, 1);
  // With a range of 3 to 7, a first label of 9 makes it 9 to 9.
  fLastLab = std::max(fLastLab, fFirstLab);
}

void TKVNBasePrintInfo::SetLastLab(std::int32_t aValue)
{
  if (aValue == fLastLab) return;
  fLastLab = std::max(aValue, 1);
  // With a range of 3 to 7, a last label of 2 makes it 2 to 2.
  fFirstLab = std::min(fFirstLab, fLastLab);
}

void TKVNBasePrintInfo::SetNumLabs(std::int32_t aValue)
{
  if (aValue == fLabs) return;
  fLabs = std::max(aValue, 1);
  fOwner->SetModified(true);
}

void TKVNBasePrintInfo::SetRepetition(std::int32_t aValue)
{
  if (aValue == fRepetition) return;
  fRepetition = std::max(aValue, 1);
  fOwner->SetModified(true);
}

void TKVNBasePrintInfo::SetOrientation(TPrinterOrientation aValue)
{
  if (kvn::StoreChanged(fOrient, aValue)) fOwner->SetModified(true);
}

void TKVNBasePrintInfo::SetPrinterIndex(std::int32_t aValue)
{
  if (aValue == fPrinterIndex) return;
  // Stored before the call, so that PrinterChanged already finds the new index here.
  fPrinterIndex = aValue;
  fOwner->PrinterChanged();
}

// Getters and setters are not mirror images: in a document kept in dm the getter answers
// millimetres while the setter takes dm, so a value read must be converted before it is set again.
float TKVNBasePrintInfo::Shown(std::int32_t aField) const { return fOwner->GetVal(aField, true); }
float TKVNBasePrintInfo::MarginLeft() const { return Shown(fMaLeft); }
float TKVNBasePrintInfo::MarginTop() const { return Shown(fMaTop); }
float TKVNBasePrintInfo::MarginRight() const { return Shown(fMaRight); }
float TKVNBasePrintInfo::MarginBottom() const { return Shown(fMaBottom); }
float TKVNBasePrintInfo::Width() const { return Shown(fWidth); }
float TKVNBasePrintInfo::Height() const { return Shown(fHeight); }

// Horizontal values are limited by the label's width, vertical ones by its height. Each is limited
// alone, not the sum of two margins.
void TKVNBasePrintInfo::SetMarginLeft(float aValue) { SetWithin(aValue, fMaLeft, TZORMeasureType::mtLabelWidth); }
void TKVNBasePrintInfo::SetMarginRight(float aValue) { SetWithin(aValue, fMaRight, TZORMeasureType::mtLabelWidth); }
void TKVNBasePrintInfo::SetWidth(float aValue) { SetWithin(aValue, fWidth, TZORMeasureType::mtLabelWidth); }
void TKVNBasePrintInfo::SetMarginTop(float aValue) { SetWithin(aValue, fMaTop, TZORMeasureType::mtLabelHeight); }
void TKVNBasePrintInfo::SetMarginBottom(float aValue) { SetWithin(aValue, fMaBottom, TZORMeasureType::mtLabelHeight); }
void TKVNBasePrintInfo::SetHeight(float aValue) { SetWithin(aValue, fHeight, TZORMeasureType::mtLabelHeight); }

void TKVNBasePrintInfo::SetWithin(float aValue, std::int32_t& aField, TZORMeasureType aSide)
{
  // A negative side counts as 0, so the bounds of the clamp cannot cross. On a label 50 mm wide, a
  // width of 60 mm is stored as 50000.
  const std::int64_t side = std::max<std::int64_t>(fOwner->Measure()->GetSize(aSide, false), 0);
  aField = static_cast<std::int32_t>(std::clamp<std::int64_t>(fOwner->SetVal(aValue, false), 0, side));
}

std::int32_t TKVNBasePrintInfo::FirstPageLabels() const
{
  // The layout is built anew on each call, so a changed sheet or first cell counts at once. Its
  // 64-bit count is limited to what the return type holds.
  return num::ClampToInt32(TKVNPageLayout(*fOwner).FirstPageLabels());
}

std::int32_t TKVNBasePrintInfo::LabelsPerPage() const
{
  return num::ClampToInt32(TKVNPageLayout(*fOwner).LabelsPerPage());
}

std::int32_t TKVNBasePrintInfo::GetPage() const
{
  return fFillType != TZORFillType::ftNone ? fCurrentPage : 0;
}

void TKVNBasePrintInfo::WriteData(TZORBinaryWriter& aWriter) const
{
  // ReadData takes the fields in this same order and these widths; a change here must be made
  // there too.
  aWriter.WriteInt32(fRepetition);
  aWriter.WriteUInt8(static_cast<std::uint8_t>(fOrient));
  aWriter.WriteInt32(fCopies);
}

void TKVNBasePrintInfo::ReadData(std::int32_t /*aVersion*/, TZORBinaryReader& aReader)
{
  // The page stepping divides by the repetition.
  fRepetition = std::max(aReader.ReadInt32(), 1);
  fOrient = CheckedOrdinal(aReader, aReader.ReadUInt8(), TPrinterOrientation::poLandscape, "printer orientation");
  fCopies = aReader.ReadInt32();
}

void TKVNBasePrintInfo::WriteRunBlock(TZORBinaryWriter& aWriter) const
{
  using namespace kvn::docfmt;
  // No block means a new document's count, which holds on reading only if fLabs was reset
  // beforehand.
  if (fLabs == TKVNBasePrintInfo(*fOwner).fLabs) return;
  aWriter.WriteInt32(kRunBlockTag);
  // The size counts only the bytes after itself: ReadRunBlock compares it with what remains once
  // the size has been read.
  aWriter.WriteInt32(kRunBlockSize);
  aWriter.WriteInt32(fLabs);
}

void TKVNBasePrintInfo::ReadRunBlock(TZORBinaryReader& aReader)
{
  using namespace kvn::docfmt;
  const std::int64_t after = aReader.Remaining();
  if (after <= 0) return;
  // Bytes that do not begin as the tag does (or, fewer than a tag, are not
  // its first bytes) are not ours: left as every reader has left bytes after
  // the items. A block is refused alike wherever it is cut, in its tag too.
  const char tag[] = {static_cast<char>(kRunBlockTag & 0xFF), static_cast<char>(kRunBlockTag >> 8 & 0xFF),
                      static_cast<char>(kRunBlockTag >> 16 & 0xFF), static_cast<char>(kRunBlockTag >> 24 & 0xFF)};
  // Taken as raw bytes, since an integer could not be read from fewer than four. If the file ends
  // after two bytes of the tag, they still match its beginning, the size becomes -1 and the check
  // below fails the read.
  const QByteArray head = aReader.ReadRaw(std::min<std::int64_t>(after, sizeof tag));
  if (!QByteArrayView(tag, sizeof tag).startsWith(head)) return;
  const std::int32_t size = head.size() == static_cast<qsizetype>(sizeof tag) && aReader.Remaining() >= 4
                                ? aReader.ReadInt32()
                                : -1;
  if (size < kRunBlockSize || size > aReader.Remaining())
    aReader.Fail(QStringLiteral("the labels to print after the items are cut short"));
  fLabs = std::max(aReader.ReadInt32(), 1);
  // A later system may add to the block: what this one does not know is
  // passed over.
  aReader.Skip(size - kRunBlockSize);
}

void TKVNBasePrintInfo::WriteJson(TJSONValue& aParent) const
{
  TJSONValue j = TJSONValue::object();
  // Written even when it is 1, unlike the binary block. The copies are not part of this form.
  j["NumLabels"] = fLabs;
  j["Repetition"] = fRepetition;
  j["PrinterOrientation"] = Ord(fOrient);
  aParent["PrintInfo"] = std::move(j);
}

// Expects the inner "PrintInfo" object, not the parent that WriteJson adds it to.
void TKVNBasePrintInfo::ReadJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  // As the binary reader: at least one label and one repetition (the page
  // stepping divides by the repetition), an orientation of the two.
  const auto count = [&aJson](const char* aKey, std::int32_t& aField) {
    // Limited in 64 bits before narrowing: 3000000000 becomes 2147483647 instead of wrapping to a
    // negative number, and 0 becomes 1.
    if (U::Has(aJson, aKey))
      aField = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(U::GetInt64(aJson, aKey), 1, std::numeric_limits<std::int32_t>::max()));
  };
  count("NumLabels", fLabs);
  count("Repetition", fRepetition);
  if (U::Has(aJson, "PrinterOrientation"))
    fOrient = JsonOrdinal(aJson, "PrinterOrientation", TPrinterOrientation::poLandscape);
}
