#include "document/measure.h"

#include "document/base_label.h"
#include "foundation/msg.h"

TKVNMeasure::TKVNMeasure(TKVNBaseLabel& aOwner) : fOwner(&aOwner)
{
  Reset();
}

void TKVNMeasure::Reset()
{
  fLabelName = fOwner->EditorMode() != TZOREditorMode::emLabelling ? TKVNMsg::GetInfoValue(QStringLiteral("DrawingName"))
                                                                    : TKVNMsg::GetInfoValue(QStringLiteral("LabelName"));
  fLabelType = TKorvaneType::ltRect;
  fPromoter.clear();
  fAuthor.clear();
  fProject.clear();
  fTitle.clear();
  fDate.clear();
  fNote.clear();
  fPlanNumber = 1;
  fInnerCircle = 0;
  fDrawScale = 1;
  fFormat.clear();
  fIncludeUnit = true;
}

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

std::int64_t TKVNMeasure::GetSize(TZORMeasureType aType, bool incScale) const
{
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
  // The drawing-scale guard keeps paper sides times the scale inside 64 bits.
  return incScale ? static_cast<std::int64_t>(v) * fDrawScale : v;
}

void TKVNMeasure::SendInfo()
{
  fOwner->NotifyObservers(0);
}

void TKVNMeasure::SetLabelName(const QString& aValue)
{
  if (aValue == fLabelName) return;
  fLabelName = aValue;
  if (!fOwner->IsLoadingOrReading()) fOwner->SetModified(true);
}

void TKVNMeasure::SetContinousPaper(bool aValue)
{
  if (aValue == fContinousPaper) return;
  const bool wasOn = fContinousPaper;
  // Drawing sheets are always one label on continuous paper.
  fContinousPaper = aValue || fOwner->EditorMode() != TZOREditorMode::emLabelling;
  if (fContinousPaper && !wasOn) {
    fMarLeft = fMarTop = fDiHor = fDiVer = 0;
    fNuHor = fNuVer = 1;
    fWidth = fPaperWidth;
    fHeight = fPaperHeight;
  }
  fOwner->SetModified(true);
}
