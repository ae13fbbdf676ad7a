/*
 * Keeps the sheet of a document as whole base units, converts them to and from the units callers
 * use, and saves and loads them in a binary and a JSON form. Edits go through setters that
 * convert, limit and store a value, carry it over where label and paper are one, and then mark the
 * owning document modified or notify its observers. The readers store file values directly instead
 * and finish in SettleRead, which mends or refuses what the rest cannot work with. The owner's
 * editor mode is asked afresh on every call and decides units, scaling and title block, so it has
 * to be right before a sheet is read or written.
 */
#include "document/measure.h"

#include "document/back_surf.h"
#include "document/base_label.h"
#include "document/store_changed.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// A millimetre is 1000 base units, so an A4 width of 210 mm is held as 210000.
constexpr std::int32_t kMinSide = 5000;         // 5 mm: the smallest label and paper
constexpr std::int32_t kMinMargin = -5000;      // a first label may start 5 mm outside the paper
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Multiplies in 64 bits and stops at the nearer end of the range when the product does not fit, so
// a huge scale never flips the sign of a length.
std::int64_t ScaledProduct(std::int32_t aValue, std::int64_t aScale)
{
  std::int64_t r = 0;
  if (!__builtin_mul_overflow(static_cast<std::int64_t>(aValue), aScale, &r)) return r;
  // A product with a zero factor cannot overflow, so the two signs alone tell which end was
  // passed: a margin of -5000 at a scale of 2^62 gives the lowest 64-bit value, a width of 5000
  // the highest.
  return (aValue < 0) != (aScale < 0) ? std::numeric_limits<std::int64_t>::min() : kInt64Max;
}

}  // namespace

// The member initialisers supply the A4 sheet with 7 rows and 3 columns, and Reset adds what
// depends on the document. The owner must already be able to answer EditorMode at this point. The
// pointer is only borrowed and has to outlive the measure.
TKVNMeasure::TKVNMeasure(TKVNBaseLabel& aOwner) : fOwner(&aOwner)
{
  Reset();
}

// Writes the fields directly, so the document is neither marked modified nor notified.
void TKVNMeasure::Reset()
{
  // The default name is chosen by the editor mode at the time of the call; a later change of mode
  // leaves the name as it is.
  fLabelName = fOwner->EditorMode() != TZOREditorMode::emLabelling ? TKVNMsg::GetInfoValue(QStringLiteral("DrawingName"))
                                                                    : TKVNMsg::GetInfoValue(QStringLiteral("LabelName"));
  fLabelType = TKorvaneType::ltRect;
  ClearTitleBlock();
  fAuthor.clear();
  fNote.clear();
  fInnerCircle = 0;
  fDrawScale = 1;
  fFormat.clear();
  fIncludeUnit = true;
}

// A value field added to the class has to be added here as well, or copies lose it. The scale and
// the title block arrive as the source has them, without a test against this owner's editor mode.
// The owner and the four floats that SetOffset fills while loading stay as they were.
void TKVNMeasure::Assign(const TKVNMeasure& aSource)
{
  if (&aSource == this) return;
  fWidth = aSource.fWidth;
  fHeight = aSource.fHeight;
  fMarLeft = aSource.fMarLeft;
  fMarTop = aSource.fMarTop;
  fDiHor = aSource.fDiHor;
  fDiVer = aSource.fDiVer;
  fNuHor = aSource.fNuHor;
  fNuVer = aSource.fNuVer;
  fPaperWidth = aSource.fPaperWidth;
  fPaperHeight = aSource.fPaperHeight;
  fPaperSize = aSource.fPaperSize;
  fContinousPaper = aSource.fContinousPaper;
  fDrawScale = aSource.fDrawScale;
  fPaperName = aSource.fPaperName;
  fLabelName = aSource.fLabelName;
  fLabelType = aSource.fLabelType;
  fInnerCircle = aSource.fInnerCircle;
  fPromoter = aSource.fPromoter;
  fAuthor = aSource.fAuthor;
  fProject = aSource.fProject;
  fTitle = aSource.fTitle;
  fDate = aSource.fDate;
  fNote = aSource.fNote;
  fPlanNumber = aSource.fPlanNumber;
  fFormat = aSource.fFormat;
  fIncludeUnit = aSource.fIncludeUnit;
}

// At a drawing scale of 50 an A4 paper width of 210000 is answered as 10500000, which is 10.5 m.
// Without incScale the stored value is returned as it is.
std::int64_t TKVNMeasure::GetSize(TZORMeasureType aType, bool incScale) const
{
  // A type the switch does not list is answered with the paper width.
  std::int32_t v = fPaperWidth;
  switch (aType) {
    case TZORMeasureType::mtPaperWidth: v = fPaperWidth; break;
    case TZORMeasureType::mtPaperHeight: v = fPaperHeight; break;
    case TZORMeasureType::mtLabelWidth: v = fWidth; break;
    case TZORMeasureType::mtLabelHeight: v = fHeight; break;
    case TZORMeasureType::mtMarginLeft: v = fMarLeft; break;
    case TZORMeasureType::mtMarginTop: v = fMarTop; break;
    case TZORMeasureType::mtGapHorz: v = fDiHor; break;
    case TZORMeasureType::mtGapVert: v = fDiVer; break;
  }
  // The drawing-scale guard keeps paper sides times the scale inside 64 bits;
  // a scale read from a file unchecked still cannot wrap.
  return incScale ? ScaledProduct(v, fDrawScale) : v;
}

// The scale is applied to the whole number before the conversion, so it does not multiply a
// rounding error of the float. Units() is asked here rather than SideUnit, because this is the
// size in the world and not the size on paper.
float TKVNMeasure::WidthUnits() const
{
  return BaseToUnits(fOwner->Units(), ScaledProduct(fWidth, fDrawScale));
}

float TKVNMeasure::HeightUnits() const
{
  return BaseToUnits(fOwner->Units(), ScaledProduct(fHeight, fDrawScale));
}

void TKVNMeasure::SendInfo()
{
  fOwner->NotifyObservers(TZONotice::noLabelSize);
}

void TKVNMeasure::SetSheetText(QString& aField, const QString& aValue, bool aKept)
{
  // StoreChanged stands first in the condition so that the text is stored in every case; the other
  // two tests only decide whether the document counts as modified.
  if (kvn::StoreChanged(aField, aValue) && aKept && !fOwner->IsLoadingOrReading()) fOwner->SetModified(true);
}

// The title-block texts other than author and note belong to drawing and
// flowchart sheets.
bool TKVNMeasure::HasTitleBlock() const { return !Labelling(); }

void TKVNMeasure::SetLabelName(const QString& aValue) { SetSheetText(fLabelName, aValue, true); }
void TKVNMeasure::SetAuthor(const QString& aValue) { SetSheetText(fAuthor, aValue, true); }
void TKVNMeasure::SetNote(const QString& aValue) { SetSheetText(fNote, aValue, true); }
// On a label sheet this text and the three below are held in memory only, as WriteData leaves them
// out, so changing them gives nothing to save.
void TKVNMeasure::SetPromoter(const QString& aValue) { SetSheetText(fPromoter, aValue, HasTitleBlock()); }
void TKVNMeasure::SetProject(const QString& aValue) { SetSheetText(fProject, aValue, HasTitleBlock()); }
void TKVNMeasure::SetTitle(const QString& aValue) { SetSheetText(fTitle, aValue, HasTitleBlock()); }
void TKVNMeasure::SetDate(const QString& aValue) { SetSheetText(fDate, aValue, HasTitleBlock()); }

void TKVNMeasure::SetContinousPaper(bool aValue)
{
  if (aValue == fContinousPaper) return;
  const bool wasOn = fContinousPaper;
  // Drawing sheets are always one label on continuous paper.
  fContinousPaper = aValue || fOwner->EditorMode() != TZOREditorMode::emLabelling;
  // Runs only when the paper turns continuous. The label grows to the paper, which itself keeps
  // its size, so the drawing scale needs no new check. Switching off later leaves this layout of
  // one label in place, since the former margins, gaps, counts and label size are not remembered.
  if (fContinousPaper && !wasOn) {
    fMarLeft = fMarTop = fDiHor = fDiVer = 0;
    fNuHor = fNuVer = 1;
    fWidth = fPaperWidth;
    fHeight = fPaperHeight;
  }
  fOwner->SetModified(true);
}

// ---------------------------------------------------------------- sheet lengths

bool TKVNMeasure::Labelling() const
{
  return fOwner->EditorMode() == TZOREditorMode::emLabelling;
}

// Narrower than the opposite of Labelling: a mode that is neither labelling nor one of these two
// still has a title block and sides in millimetres, but stays at scale 1.
bool TKVNMeasure::ScaledMode() const
{
  const TZOREditorMode m = fOwner->EditorMode();
  return m == TZOREditorMode::emDrawing || m == TZOREditorMode::emInteractive;
}

// Outside the labelling mode the answer is yes whatever the flag holds, so a file that stores the
// flag as off cannot part label and paper there.
bool TKVNMeasure::LabelFollowsPaper() const
{
  return fContinousPaper || !Labelling();
}

TZORUnits TKVNMeasure::SideUnit() const
{
  // Drawing sheets are always given in millimetres.
  return Labelling() ? fOwner->LengthUnit(true) : TZORUnits::unMM;
}

// Answers in 64 bits so that the setters can compare and limit a very large request before it is
// narrowed to the 32-bit field. On a drawing sheet 60 mm becomes 60000.
std::int64_t TKVNMeasure::SheetToBase(float aValue) const
{
  return UnitsToBase(SideUnit(), aValue);
}

float TKVNMeasure::BaseToSheet(std::int32_t aValue) const
{
  return BaseToUnits(SideUnit(), aValue);
}

float TKVNMeasure::Width() const { return BaseToSheet(fWidth); }
float TKVNMeasure::Height() const { return BaseToSheet(fHeight); }
float TKVNMeasure::PaperWidth() const { return BaseToSheet(fPaperWidth); }
float TKVNMeasure::PaperHeight() const { return BaseToSheet(fPaperHeight); }
void TKVNMeasure::SetWidth(float aValue) { SetLabelSide(aValue, true); }
void TKVNMeasure::SetHeight(float aValue) { SetLabelSide(aValue, false); }
void TKVNMeasure::SetPaperWidth(float aValue) { SetPaperSide(aValue, true); }
void TKVNMeasure::SetPaperHeight(float aValue) { SetPaperSide(aValue, false); }

// The side is raised to the minimum before anything is stored: 3 mm on a drawing sheet is 3000
// base units and is kept as 5000.
void TKVNMeasure::SetLabelSide(float aValue, bool aWidth)
{
  std::int32_t& side = aWidth ? fWidth : fHeight;
  const std::int64_t asked = SheetToBase(aValue);
  if (asked == side) return;
  const std::int32_t v = num::ClampToInt32(std::max<std::int64_t>(asked, kMinSide));
  // The new label side is tested as the paper side it is about to become, together with the other
  // paper side as it stands. The check can throw, so it has to come before the first store.
  if (!Labelling()) CheckDrawScale(aWidth ? v : fPaperWidth, aWidth ? fPaperHeight : v);
  side = v;
  // A round label is as high as it is wide.
  if (fLabelType == TKorvaneType::ltCircle) (aWidth ? fHeight : fWidth) = v;
  if (LabelFollowsPaper()) (aWidth ? fPaperWidth : fPaperHeight) = side;
  fOwner->SetModified(true);
  fOwner->NotifyObservers(TZONotice::noSheetChanged);
}

void TKVNMeasure::SetPaperSide(float aValue, bool aWidth)
{
  std::int32_t& side = aWidth ? fPaperWidth : fPaperHeight;
  const std::int64_t asked = SheetToBase(aValue);
  if (asked == side) return;
  const std::int32_t p = num::ClampToInt32(std::max<std::int64_t>(asked, kMinSide));
  // Comes before the store so that a refused size leaves label and paper untouched. On a label
  // sheet the call returns at once.
  CheckDrawScale(aWidth ? p : fPaperWidth, aWidth ? fPaperHeight : p);
  side = p;
  if (LabelFollowsPaper()) {
    (aWidth ? fWidth : fHeight) = p;
    fOwner->NotifyObservers(TZONotice::noSheetChanged);
  }
  // Separate labels on a label sheet: nothing the views show has changed.
  fOwner->SetModified(true);
}

void TKVNMeasure::SetLabelSizeMM(float MMWidth, float MMHeight)
{
  const std::int32_t w = num::ClampToInt32(MMToBase(MMWidth));
  const std::int32_t h = num::ClampToInt32(MMToBase(MMHeight));
  // The sizes are compared after narrowing, so asking again for the size already held neither
  // marks the document nor notifies.
  if (w == fWidth && h == fHeight) return;
  fWidth = w;
  fHeight = h;
  if (LabelFollowsPaper()) {
    fPaperWidth = w;
    fPaperHeight = h;
    fOwner->NotifyObservers(TZONotice::noSheetChanged);
  }
  fOwner->SetModified(true);
  fOwner->NotifyObservers(TZONotice::noSheetChanged);
}

void TKVNMeasure::SetPaperSizeMM(float MMWidth, float MMHeight)
{
  const std::int32_t w = num::ClampToInt32(MMToBase(MMWidth));
  const std::int32_t h = num::ClampToInt32(MMToBase(MMHeight));
  // Stands ahead of the comparison, so even the size already held is tested against the scale.
  CheckDrawScale(w, h);
  if (w == fPaperWidth && h == fPaperHeight) return;
  fPaperWidth = w;
  fPaperHeight = h;
  if (LabelFollowsPaper()) {
    fWidth = w;
    fHeight = h;
    fOwner->NotifyObservers(TZONotice::noSheetChanged);
  }
  fOwner->SetModified(true);
  fOwner->NotifyObservers(TZONotice::noSheetChanged);
}

void TKVNMeasure::SetDrawingSheetMM(float MMWidth, float MMHeight)
{
  const std::int32_t w = num::ClampToInt32(MMToBase(MMWidth));
  const std::int32_t h = num::ClampToInt32(MMToBase(MMHeight));
  CheckDrawScale(w, h);
  // Goes through the setter because leaving the round outline also clears the inner circle and
  // refits the back surface. It follows the scale check, so a refused sheet keeps its outline.
  if (fLabelType != TKorvaneType::ltRect) SetLabelType(TKorvaneType::ltRect);
  // The layout is written out here because SetContinousPaper returns early when the paper is
  // already continuous, and such a sheet may still have margins, gaps or several rows from a file
  // or from later edits.
  fContinousPaper = true;
  fMarLeft = fMarTop = fDiHor = fDiVer = 0;
  fNuHor = fNuVer = 1;
  fPaperWidth = fWidth = w;
  fPaperHeight = fHeight = h;
  fOwner->SetModified(true);
  fOwner->NotifyObservers(TZONotice::noSheetChanged);
}

float TKVNMeasure::MarginLeft() const { return fOwner->GetVal(fMarLeft, true); }
float TKVNMeasure::MarginTop() const { return fOwner->GetVal(fMarTop, true); }
// The fields ending in Hor belong to the rows and those ending in Ver to the columns, for gaps and
// counts alike. Pairing them the other way round would transpose the label grid.
float TKVNMeasure::GapRows() const { return fOwner->GetVal(fDiHor, true); }
float TKVNMeasure::GapColumns() const { return fOwner->GetVal(fDiVer, true); }
void TKVNMeasure::SetMarginLeft(float aValue) { SetOffset(aValue, fML, fMarLeft, kMinMargin); }
void TKVNMeasure::SetMarginTop(float aValue) { SetOffset(aValue, fMT, fMarTop, kMinMargin); }
void TKVNMeasure::SetGapRows(float aValue) { SetOffset(aValue, fDH, fDiHor, 0); }
void TKVNMeasure::SetGapColumns(float aValue) { SetOffset(aValue, fDV, fDiVer, 0); }

// Shared by margins and gaps, which differ only in the lower limit passed in: a margin that
// converts to -8000 base units is stored as -5000, while any negative gap becomes 0.
void TKVNMeasure::SetOffset(float aValue, float& aStreamed, std::int32_t& aField, std::int32_t aMin)
{
  const std::int64_t b = fOwner->SetVal(aValue, true);
  if (fOwner->IsLoading()) {
    aStreamed = aValue;
    return;
  }
  if (b == aField) return;
  aField = num::ClampToInt32(std::max<std::int64_t>(b, aMin));
  fOwner->SetModified(true);
}

float TKVNMeasure::InnerCircle() const { return fOwner->GetVal(fInnerCircle, true); }

void TKVNMeasure::SetInnerCircle(float aValue)
{
  const std::int64_t b = fOwner->SetVal(aValue, true);
  if (b == fInnerCircle) return;
  // The upper bound is itself kept from going below 0, because a width from a file or from
  // SetLabelSizeMM may be negative and std::clamp needs its bounds in order. With a label 60000
  // wide, a request of 70000 is stored as 60000. Both bounds fit in 32 bits, so the cast loses
  // nothing.
  fInnerCircle = static_cast<std::int32_t>(std::clamp<std::int64_t>(b, 0, std::max(fWidth, 0)));
  fOwner->SetModified(true);
  fOwner->NotifyObservers(TZONotice::noSheetChanged);
}

// ---------------------------------------------------------------- layout and names

void TKVNMeasure::SetRows(std::int32_t aValue)
{
  if (aValue == fNuHor) return;
  // Zero and negative counts become 1, the same floor SettleRead gives to counts from a file.
  fNuHor = std::max(aValue, 1);
  fOwner->SetModified(true);
}

void TKVNMeasure::SetColumns(std::int32_t aValue)
{
  if (aValue == fNuVer) return;
  fNuVer = std::max(aValue, 1);
  fOwner->SetModified(true);
}

void TKVNMeasure::SetLabelType(TKorvaneType aValue)
{
  if (aValue == fLabelType) return;
  fLabelType = aValue;
  // Width decides when a label turns round: 60000 by 35000 becomes 60000 by 60000. Going back to a
  // rectangle keeps that height and drops the inner circle.
  if (aValue == TKorvaneType::ltCircle)
    fHeight = fWidth;
  else
    fInnerCircle = 0;
  // Called once the new outline and sides are stored, so that anything it asks of the measure is
  // already the new state.
  fOwner->BackSurf()->FitOutline();
  fOwner->SetModified(true);
}

void TKVNMeasure::SetPaperName(const QString& aValue)
{
  if (aValue == fPaperName) return;
  fPaperName = aValue;
  // While a document is being read only the name is taken; the code and the sides come from the
  // file and must not be replaced by those of the paper table.
  if (fOwner->IsLoadingOrReading()) return;
  float w = 0, h = 0;
  const std::uint16_t code = FindPaperByName(aValue, w, h);
  // A name that is not found is still kept as the paper's name, with the code and the size left as
  // they were.
  if (code != kPaperNotFound) {
    fPaperSize = static_cast<std::int16_t>(code);
    // The code for user paper stands for no fixed size, so the sides already set stay.
    if (code != kUserPaperCode) {
      fPaperWidth = num::ClampToInt32(std::max<std::int64_t>(MMToBase(w), kMinSide));
      fPaperHeight = num::ClampToInt32(std::max<std::int64_t>(MMToBase(h), kMinSide));
      if (LabelFollowsPaper()) {
        fWidth = fPaperWidth;
        fHeight = fPaperHeight;
      }
      fOwner->NotifyObservers(TZONotice::noSheetChanged);
    }
  }
  fOwner->SetModified(true);
}

// ---------------------------------------------------------------- drawing scale

std::int64_t TKVNMeasure::MaxScaleForPaper(std::int32_t aWidth, std::int32_t aHeight)
{
  // The longer side decides, as it is the first to overflow. The values are widened before
  // std::abs because the lowest 32-bit number has no positive counterpart in 32 bits.
  const std::int64_t side = std::max(std::abs(static_cast<std::int64_t>(aWidth)), std::abs(static_cast<std::int64_t>(aHeight)));
  // For A4 the longer side is 297000 and the limit comes to 31055124703214. A paper without any
  // extent sets no limit, and the test also avoids a division by zero.
  return side == 0 ? kInt64Max : kInt64Max / side;
}

void TKVNMeasure::CheckDrawScale(std::int32_t aWidth, std::int32_t aHeight) const
{
  // The other modes work at scale 1, which fits every 32-bit side.
  if (!ScaledMode()) return;
  const std::int64_t most = MaxScaleForPaper(aWidth, aHeight);
  // The largest scale itself is still accepted; only one beyond it throws. The sides passed in are
  // the proposed ones, while the scale is the one currently held.
  if (fDrawScale > most)
    throw EInvalidOperation(QStringLiteral("Drawing scale 1:%1 cannot be represented with Int64 base coordinates for "
                                           "this paper size; maximum is 1:%2")
                                .arg(fDrawScale)
                                .arg(most));
}

void TKVNMeasure::SetDrawScale(std::int64_t aValue)
{
  // In the other modes the request is replaced before the range test, so even 0 or a negative
  // scale quietly becomes 1 there instead of raising.
  if (!ScaledMode()) aValue = 1;
  const std::int64_t most = MaxDrawScale();
  if (aValue < 1 || aValue > most)
    throw EArgumentOutOfRange(
        QStringLiteral("Drawing scale must be between 1:1 and 1:%1 for the current paper size").arg(most));
  if (aValue == fDrawScale) return;
  fDrawScale = aValue;
  // A scale set while the document is being read is stored after the same range test, but it is no
  // edit and the observers are not told.
  if (fOwner->IsLoadingOrReading()) return;
  fOwner->NotifyObservers(TZONotice::noSheetChanged);
  fOwner->SetModified(true);
}

// ---------------------------------------------------------------- persistence

void TKVNMeasure::ClearTitleBlock()
{
  fPromoter.clear();
  fProject.clear();
  fTitle.clear();
  fDate.clear();
  fPlanNumber = 1;
}

// Has to run after the scale, the counts and the paper sides are stored, and before the title
// block is read. When it answers with a problem the fields already hold the file's values and
// nothing is rolled back; turning the text into an error is left to the caller.
QString TKVNMeasure::SettleRead()
{
  // Only drawings are drawn to scale; a label's stored scale means nothing
  // and is 1, as the setter has it.
  if (!ScaledMode()) fDrawScale = 1;
  // A label's record has no title block, and neither has the label: the
  // sheet read before must not lend it one.
  if (!HasTitleBlock()) ClearTitleBlock();
  // Pages are counted by dividing by rows x columns, lengths on paper by
  // dividing by the scale: a file cannot make them 0.
  fNuHor = std::max(fNuHor, 1);
  fNuVer = std::max(fNuVer, 1);
  // A stored scale of 0 or -5 becomes 1, while one that is too large is not trimmed but reported
  // below.
  fDrawScale = std::max<std::int64_t>(fDrawScale, 1);
  // A file may hold any 64-bit scale; one the paper cannot be drawn at would
  // put every item beyond the drawing range, so it is refused as the setter
  // refuses it. Only the paper counts, as for the setter: the scaled sizes
  // of a label wider than its paper, which only a file holds, stop at the
  // 64-bit limit (GetSize).
  if (!ScaledMode() || fDrawScale <= MaxDrawScale()) return {};
  return QStringLiteral("drawing scale 1:%1 is beyond the largest scale of this paper size, 1:%2")
      .arg(fDrawScale)
      .arg(MaxDrawScale());
}

// The order and width of these writes are the file format, and ReadData has to mirror them one for
// one. There are no field names or lengths to resynchronise on, so a new field needs a version
// test in the reader. The title block comes last, which lets a label's record simply end earlier.
void TKVNMeasure::WriteData(TZORBinaryWriter& aWriter) const
{
  aWriter.WriteString(fLabelName);
  aWriter.WriteString(fAuthor);
  aWriter.WriteString(fNote);
  aWriter.WriteInt32(fWidth);
  aWriter.WriteInt32(fHeight);
  aWriter.WriteInt32(fMarLeft);
  aWriter.WriteInt32(fMarTop);
  aWriter.WriteInt32(fNuHor);
  aWriter.WriteInt32(fNuVer);
  aWriter.WriteInt32(fDiHor);
  aWriter.WriteInt32(fDiVer);
  aWriter.WriteInt32(fPaperWidth);
  aWriter.WriteInt32(fPaperHeight);
  aWriter.WriteInt16(fPaperSize);
  aWriter.WriteString(fPaperName);
  aWriter.WriteInt64(fDrawScale);
  aWriter.WriteBoolean(fContinousPaper);
  // The outline is stored by its ordinal, here and in the JSON form, so reordering the enum would
  // change what existing files mean.
  aWriter.WriteUInt8(static_cast<std::uint8_t>(fLabelType));
  aWriter.WriteInt32(fInnerCircle);
  aWriter.WriteString(fFormat);
  aWriter.WriteBoolean(fIncludeUnit);
  if (!HasTitleBlock()) return;
  aWriter.WriteString(fPromoter);
  aWriter.WriteString(fProject);
  aWriter.WriteString(fTitle);
  aWriter.WriteString(fDate);
  aWriter.WriteInt32(fPlanNumber);
}

// Stores straight into the fields, so no setter limits a value or couples label and paper on the
// way. The reads follow the order of WriteData exactly.
void TKVNMeasure::ReadData(std::int32_t aVersion, TZORBinaryReader& aReader)
{
  fLabelName = aReader.ReadString();
  fAuthor = aReader.ReadString();
  fNote = aReader.ReadString();
  fWidth = aReader.ReadInt32();
  fHeight = aReader.ReadInt32();
  fMarLeft = aReader.ReadInt32();
  fMarTop = aReader.ReadInt32();
  fNuHor = aReader.ReadInt32();
  fNuVer = aReader.ReadInt32();
  fDiHor = aReader.ReadInt32();
  fDiVer = aReader.ReadInt32();
  fPaperWidth = aReader.ReadInt32();
  fPaperHeight = aReader.ReadInt32();
  fPaperSize = aReader.ReadInt16();
  fPaperName = aReader.ReadString();
  // Files before 3200 kept the scale in 32 bits.
  fDrawScale = aVersion < 3200 ? static_cast<std::int64_t>(aReader.ReadInt32()) : aReader.ReadInt64();
  fContinousPaper = aReader.ReadBoolean();
  // ltCircle is passed as the highest outline accepted; a value added to the enum after it needs a
  // new bound here and in ReadJson.
  fLabelType = CheckedOrdinal(aReader, aReader.ReadUInt8(), TKorvaneType::ltCircle, "label outline");
  fInnerCircle = aReader.ReadInt32();
  fFormat = aReader.ReadString();
  fIncludeUnit = aReader.ReadBoolean();
  if (const QString problem = SettleRead(); !problem.isEmpty()) aReader.Fail(problem);
  // The same test ended the record in WriteData. Reading on for a label sheet would consume bytes
  // that belong to whatever follows, so the editor mode must match the one the record was written
  // under.
  if (!HasTitleBlock()) return;
  fPromoter = aReader.ReadString();
  fProject = aReader.ReadString();
  fTitle = aReader.ReadString();
  fDate = aReader.ReadString();
  fPlanNumber = aReader.ReadInt32();
}

void TKVNMeasure::WriteJson(TJSONValue& aParent) const
{
  // The sides in the unit of the Width and PaperWidth properties, margins,
  // gaps and the inner circle in the document unit (dm, m, ft and yd as
  // millimetres), each without passing through a float.
  const auto side = [unit = SideUnit()](std::int32_t v) { return TJSONUtils::LengthValue(v, unit); };
  const auto offset = [unit = fOwner->LengthUnit(true)](std::int32_t v) { return TJSONUtils::LengthValue(v, unit); };
  TJSONValue j = TJSONValue::object();
  j["LabelName"] = fLabelName.toStdString();
  j["Author"] = fAuthor.toStdString();
  j["Note"] = fNote.toStdString();
  j["LabelWidth"] = side(fWidth);
  j["LabelHeight"] = side(fHeight);
  j["MarginLeft"] = offset(fMarLeft);
  j["MarginTop"] = offset(fMarTop);
  j["Rows"] = fNuHor;
  j["Columns"] = fNuVer;
  j["RowGap"] = offset(fDiHor);
  j["ColumnGap"] = offset(fDiVer);
  j["PaperWidth"] = side(fPaperWidth);
  j["PaperHeight"] = side(fPaperHeight);
  j["PaperSize"] = fPaperSize;
  j["PaperName"] = fPaperName.toStdString();
  // The key is left out where the scale can only be 1; ReadJson relies on SettleRead to set it
  // there.
  if (ScaledMode()) j["DrawScale"] = fDrawScale;
  j["ContinousPaper"] = fContinousPaper;
  j["LabelType"] = Ord(fLabelType);
  j["InnerCircle"] = offset(fInnerCircle);
  j["Format"] = fFormat.toStdString();
  j["IncludeUnit"] = fIncludeUnit;
  if (HasTitleBlock()) {
    j["Promoter"] = fPromoter.toStdString();
    j["Project"] = fProject.toStdString();
    j["Title"] = fTitle.toStdString();
    j["Date"] = fDate.toStdString();
    j["PlanNumber"] = fPlanNumber;
  }
  // Replaces a "Measures" member that aParent may already have. The object is moved, as it is not
  // used again.
  aParent["Measures"] = std::move(j);
}

void TKVNMeasure::ReadJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  // Every value is stored as the object holds it, as the binary reader
  // stores the record: the limits and couplings of the setters are for
  // edits, and they would make a sheet read in one form differ from the
  // same sheet read in the other (a label wider than its paper would widen
  // the paper), or refuse it against the scale the document had before. A
  // side the object lacks is the smallest side.
  const TZORUnits side = SideUnit();
  // Both units come from the owner, so its editor mode and length unit have to be settled before
  // this call, or the same numbers would turn into other lengths.
  const TZORUnits offset = fOwner->LengthUnit(true);
  fLabelName = U::GetString(aJson, "LabelName");
  fAuthor = U::GetString(aJson, "Author");
  fNote = U::GetString(aJson, "Note");
  fContinousPaper = U::GetBool(aJson, "ContinousPaper");
  fLabelType = JsonOrdinal(aJson, "LabelType", TKorvaneType::ltCircle);
  fPaperWidth = U::GetLength(aJson, "PaperWidth", side, kMinSide);
  fPaperHeight = U::GetLength(aJson, "PaperHeight", side, kMinSide);
  fWidth = U::GetLength(aJson, "LabelWidth", side, kMinSide);
  fHeight = U::GetLength(aJson, "LabelHeight", side, kMinSide);
  fMarLeft = U::GetLength(aJson, "MarginLeft", offset);
  fMarTop = U::GetLength(aJson, "MarginTop", offset);
  // Counts of 0 or less pass through here and are raised to 1 by SettleRead.
  fNuHor = U::GetInt(aJson, "Rows");
  fNuVer = U::GetInt(aJson, "Columns");
  fDiHor = U::GetLength(aJson, "RowGap", offset);
  fDiVer = U::GetLength(aJson, "ColumnGap", offset);
  fPaperSize = static_cast<std::int16_t>(U::GetInt(aJson, "PaperSize"));
  fPaperName = U::GetString(aJson, "PaperName");
  // Whatever this gives for a sheet that has no such key, SettleRead makes it 1 outside the scaled
  // modes and at least 1 within them.
  fDrawScale = U::GetInt64(aJson, "DrawScale");
  fInnerCircle = U::GetLength(aJson, "InnerCircle", offset);
  fFormat = U::GetString(aJson, "Format");
  fIncludeUnit = U::GetBool(aJson, "IncludeUnit");
  // There is no binary reader to report through, so the problem is thrown. The fields read above
  // keep the file's values when that happens.
  if (const QString problem = SettleRead(); !problem.isEmpty()) throw EZORReadError(problem);
  // Title-block keys in a label's object are ignored, and SettleRead has already emptied the
  // fields, so nothing of an earlier sheet remains.
  if (!HasTitleBlock()) return;
  fPromoter = U::GetString(aJson, "Promoter");
  fProject = U::GetString(aJson, "Project");
  fTitle = U::GetString(aJson, "Title");
  fDate = U::GetString(aJson, "Date");
  fPlanNumber = U::GetInt(aJson, "PlanNumber");
}
