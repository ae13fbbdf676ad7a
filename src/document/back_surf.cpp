/*
 * Keeps a label's background values, reports their changes to the owning label and carries them
 * through the binary and JSON records. Apart from the two guide positions, a setter here does
 * nothing when the value is unchanged. Colour changes go out as noBackColor and guide changes as
 * noBackMarks, while print flag, style and image name mark the document modified. Both readers
 * store the style without checking it against the label, so dropping one that does not suit the
 * outline takes a separate FitOutline call.
 */
#include "document/back_surf.h"

#include "document/base_label.h"
#include "document/measure.h"
#include "document/store_changed.h"
#include "foundation/binary_stream.h"
#include "foundation/ordinals.h"

#include <QFileInfo>

#include <algorithm>

// Sends no notice and does not test the copied style against this label's outline, which may
// differ from the source's.
void TKVNBackSurf::Assign(const TKVNBackSurf& aSource)
{
  fColor = aSource.fColor;
  fStyle = aSource.fStyle;
  fAlignColor = aSource.fAlignColor;
  fToColor = aSource.fToColor;
  fFileName = aSource.fFileName;
  fAlignLeft = aSource.fAlignLeft;
  fAlignTop = aSource.fAlignTop;
  fShowAlign = aSource.fShowAlign;
  fPrint = aSource.fPrint;
}

void TKVNBackSurf::SetColor(TAlphaColor aValue)
{
  if (kvn::StoreChanged(fColor, aValue)) fOwner->NotifyObservers(TZONotice::noBackColor);
}

void TKVNBackSurf::SetToColor(TAlphaColor aValue)
{
  if (kvn::StoreChanged(fToColor, aValue)) fOwner->NotifyObservers(TZONotice::noBackColor);
}

void TKVNBackSurf::SetAlignColor(TAlphaColor aValue)
{
  if (!kvn::StoreChanged(fAlignColor, aValue)) return;
  fOwner->SetModified(true);
  if (fShowAlign) fOwner->NotifyObservers(TZONotice::noBackMarks);
}

void TKVNBackSurf::SetShowAlign(bool aValue)
{
  if (!kvn::StoreChanged(fShowAlign, aValue)) return;
  if (aValue && !fOwner->IsLoading()) fOwner->NotifyObservers(TZONotice::noBackMarks);
}

void TKVNBackSurf::SetPrint(bool aValue)
{
  if (kvn::StoreChanged(fPrint, aValue)) fOwner->SetModified(true);
}

bool TKVNBackSurf::FitsOutline(TZORBackStyle aStyle, TKorvaneType aOutline)
{
  using enum TZORBackStyle;
  switch (aStyle) {
    case biGradHor:
    case biGradVer: return aOutline == TKorvaneType::ltRect;
    case biGraCircle:
    case biHalf1:
    case biHalf2:
    case biQuarter: return aOutline == TKorvaneType::ltCircle;
    // The remaining styles, biNone and biImage among them, do not depend on the outline.
    default: return true;
  }
}

void TKVNBackSurf::FitOutline()
{
  if (!FitsOutline(fStyle, fOwner->Measure()->LabelType())) fStyle = TZORBackStyle::biNone;
}

void TKVNBackSurf::SetStyle(TZORBackStyle aValue)
{
  if (!kvn::StoreChanged(fStyle, aValue)) return;
  // The new style is already stored here, so during loading it stays as given, even biImage with
  // no file name yet.
  if (fOwner->IsLoading()) return;
  if (fStyle == TZORBackStyle::biImage && fFileName.isEmpty()) fStyle = TZORBackStyle::biNone;
  // Tests what the image check left: biGraCircle asked for on an ltRect label ends as biNone.
  FitOutline();
  fOwner->SetModified(true);
}

void TKVNBackSurf::SetFileImage(const QString& aValue)
{
  if (!kvn::StoreChanged(fFileName, aValue)) return;
  // Runs after the new name is stored, so a missing file leaves the name empty rather than
  // bringing the old one back.
  CheckFileImage();
  fNeedPaint = true;
  fOwner->SetModified(true);
}

void TKVNBackSurf::CheckFileImage()
{
  if (!fFileName.isEmpty() && !QFileInfo::exists(fFileName)) fFileName.clear();
}

float TKVNBackSurf::AlignX() const { return fOwner->GetVal(fAlignLeft, true); }
float TKVNBackSurf::AlignY() const { return fOwner->GetVal(fAlignTop, true); }
void TKVNBackSurf::SetAlignX(float aValue) { SetAlign(aValue, fAlignLeft, TZORMeasureType::mtLabelWidth); }
void TKVNBackSurf::SetAlignY(float aValue) { SetAlign(aValue, fAlignTop, TZORMeasureType::mtLabelHeight); }

void TKVNBackSurf::SetAlign(float aValue, std::int32_t& aField, TZORMeasureType aSide)
{
  // A negative size would give std::clamp a lower bound above its upper one, which is undefined.
  const std::int64_t side = std::max<std::int64_t>(fOwner->Measure()->GetSize(aSide, false), 0);
  // Clamped in 64 bits before narrowing: with a side of 50000, 60000 is stored as 50000 and -5 as
  // 0.
  aField = static_cast<std::int32_t>(std::clamp<std::int64_t>(fOwner->SetVal(aValue, false), 0, side));
  // Drawn again even when the position stayed.
  if (fShowAlign) fOwner->NotifyObservers(TZONotice::noBackMarks);
}

// The field order must match ReadData. The guides' positions, colour and visibility are not part
// of the record.
void TKVNBackSurf::WriteData(TZORBinaryWriter& aWriter) const
{
  aWriter.WriteString(fFileName);
  aWriter.WriteUInt32(fColor);
  aWriter.WriteUInt32(fToColor);
  aWriter.WriteInt32(Ord(fStyle));
  aWriter.WriteBoolean(fPrint);
}

void TKVNBackSurf::ReadData(std::int32_t /*aVersion*/, TZORBinaryReader& aReader)
{
  fFileName = aReader.ReadString();
  fColor = aReader.ReadUInt32();
  fToColor = aReader.ReadUInt32();
  fStyle = CheckedOrdinal(aReader, aReader.ReadInt32(), TZORBackStyle::biQuarter, "back style");
  fPrint = aReader.ReadBoolean();
}

void TKVNBackSurf::WriteJson(TJSONValue& aParent) const
{
  TJSONValue j = TJSONValue::object();
  j["Color"] = TJSONUtils::SetAlphaColor(fColor);
  j["ToColor"] = TJSONUtils::SetAlphaColor(fToColor);
  j["Print"] = fPrint;
  j["FileNameImg"] = fFileName.toStdString();
  j["Style"] = Ord(fStyle);
  aParent["BackSurface"] = std::move(j);
}

void TKVNBackSurf::ReadJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  SetColor(U::GetAlphaColor(U::GetObject(aJson, "Color")));
  SetToColor(U::GetAlphaColor(U::GetObject(aJson, "ToColor")));
  fPrint = U::GetBool(aJson, "Print");
  // Kept whether or not the picture is there now, as the binary reader
  // keeps it: a document opened where its picture cannot be found (another
  // folder, another machine) must not lose the name when it is saved.
  if (kvn::StoreChanged(fFileName, U::GetString(aJson, "FileNameImg"))) fNeedPaint = true;
  // Bypasses SetStyle, so neither its image check nor its outline check runs, and the result does
  // not depend on whether the label's outline has been read yet.
  fStyle = JsonOrdinal(aJson, "Style", TZORBackStyle::biQuarter);
}
