#pragma once
// The sheet of a document: label size and outline, paper, margins, gaps,
// rows and columns, continuous paper, drawing scale and the title-block texts.
// Lengths are base units held in 32 bits; only the drawing scale is 64-bit.

#include "foundation/enums.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;

class TKVNMeasure {
public:
  explicit TKVNMeasure(TKVNBaseLabel& aOwner);

  // Back to the sheet's defaults of a new document. Sizes, margins, gaps,
  // rows, columns, paper and continuous paper are kept.
  void Reset();
  // Copies every value field by field: no setter runs, nothing is notified.
  // The measure keeps its own document.
  void Assign(const TKVNMeasure& aSource);

  // One stored length, optionally multiplied by the drawing scale. The
  // product is 64-bit: drawing scales reach values at which a 32-bit product
  // of a paper side would wrap.
  std::int64_t GetSize(TZORMeasureType aType, bool incScale) const;
  // Sends the label size to the views (notification code 0).
  void SendInfo();

  const QString& LabelName() const { return fLabelName; }
  void SetLabelName(const QString& aValue);
  bool ContinousPaper() const { return fContinousPaper; }
  void SetContinousPaper(bool aValue);
  std::int64_t DrawScale() const { return fDrawScale; }

  std::int32_t Rows() const { return fNuHor; }
  std::int32_t Columns() const { return fNuVer; }
  std::int16_t PaperSize() const { return fPaperSize; }
  const QString& PaperName() const { return fPaperName; }
  TKorvaneType LabelType() const { return fLabelType; }

  const QString& Promoter() const { return fPromoter; }
  const QString& Author() const { return fAuthor; }
  const QString& Project() const { return fProject; }
  const QString& Title() const { return fTitle; }
  const QString& Date() const { return fDate; }
  const QString& Note() const { return fNote; }
  std::int32_t PlanNumber() const { return fPlanNumber; }
  const QString& Format() const { return fFormat; }
  bool IncludeUnit() const { return fIncludeUnit; }

private:
  // The document sets the drawing scale directly when its editor mode forces
  // scale 1 (no notification).
  friend class TKVNBaseLabel;

  TKVNBaseLabel* fOwner;
  std::int32_t fHeight = 35000;
  std::int32_t fWidth = 60000;
  std::int32_t fMarLeft = 5000;
  std::int32_t fMarTop = 10000;
  std::int32_t fDiHor = 4000;  // gap between rows
  std::int32_t fDiVer = 4000;  // gap between columns
  std::int32_t fNuHor = 7;     // rows
  std::int32_t fNuVer = 3;     // columns
  std::int32_t fPaperHeight = 297000;
  std::int32_t fPaperWidth = 210000;
  std::int16_t fPaperSize = 9;  // Windows paper code; 256 is a user size
  std::int32_t fInnerCircle = 0;
  QString fPaperName = QStringLiteral("A4");
  QString fLabelName;
  QString fPromoter, fAuthor, fProject, fTitle, fDate, fNote;
  std::int32_t fPlanNumber = 1;
  TKorvaneType fLabelType = TKorvaneType::ltRect;
  // Margins and gaps given while the document was being set up by its host.
  float fML = 0, fMT = 0, fDH = 0, fDV = 0;
  bool fContinousPaper = false;
  std::int64_t fDrawScale = 1;
  QString fFormat;  // empty means "0.00"
  bool fIncludeUnit = true;
};
