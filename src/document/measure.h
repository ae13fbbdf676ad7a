#pragma once
// The sheet of a document: label size and outline, paper, margins, gaps,
// rows and columns, continuous paper, drawing scale and the title-block texts.
// Lengths are base units held in 32 bits; only the drawing scale is 64-bit.

#include "foundation/enums.h"
#include "foundation/json_utils.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;
class TZORBinaryReader;
class TZORBinaryWriter;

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
  // product is 64-bit (saturating): drawing scales reach values at which a
  // 32-bit product of a paper side would wrap.
  std::int64_t GetSize(TZORMeasureType aType, bool incScale) const;
  // The label width (height) times the drawing scale in the document unit:
  // the real-world size a drawing sheet stands for.
  float WidthUnits() const;
  float HeightUnits() const;
  // Sends the label size to the views (noLabelSize).
  void SendInfo();

  // ------------------------------------------------------------ sheet lengths
  // Label and paper sizes are given in the document unit (dm, m, ft and yd
  // count as millimetres) on label sheets, and in millimetres on drawing
  // sheets. Sizes are at least 5 mm. Outside the labelling mode, and with
  // continuous paper, the label and the paper are one: setting either sets
  // both. Outside the labelling mode a size the drawing scale cannot
  // represent is refused (CheckDrawScale) before anything changes.

  float Width() const;
  void SetWidth(float aValue);
  float Height() const;
  void SetHeight(float aValue);
  float PaperWidth() const;
  void SetPaperWidth(float aValue);
  float PaperHeight() const;
  void SetPaperHeight(float aValue);
  // Both label sides at once from millimetres: no lower bound, no scale check.
  void SetLabelSizeMM(float MMWidth, float MMHeight);
  // Both paper sides at once from millimetres; the scale is checked first.
  void SetPaperSizeMM(float MMWidth, float MMHeight);
  // The sheet of a drawing an import makes (diagrams, Gantt charts): one
  // rectangular label on continuous paper, without margins or gaps, label
  // and paper both MMWidth x MMHeight millimetres, whatever the editor mode.
  // The drawing then prints, exports and previews where the surface shows
  // it, on paper of its own size. The scale is checked first.
  void SetDrawingSheetMM(float MMWidth, float MMHeight);

  // The following are in the document unit, dm, m, ft and yd counting as
  // millimetres. Margins are at least -5 mm (a first label may start outside
  // the paper), gaps at least 0; none of the four notifies.
  float MarginLeft() const;
  void SetMarginLeft(float aValue);
  float MarginTop() const;
  void SetMarginTop(float aValue);
  float GapRows() const;
  void SetGapRows(float aValue);
  float GapColumns() const;
  void SetGapColumns(float aValue);
  // The inner circle of a round label, 0 to the label width.
  float InnerCircle() const;
  void SetInnerCircle(float aValue);

  // ------------------------------------------------------------ layout and names

  std::int32_t Rows() const { return fNuHor; }
  std::int32_t Columns() const { return fNuVer; }
  // At least 1.
  void SetRows(std::int32_t aValue);
  void SetColumns(std::int32_t aValue);
  TKorvaneType LabelType() const { return fLabelType; }
  // A round label is as high as it is wide; a rectangular one has no inner
  // circle. A back style that does not suit the new outline is dropped.
  void SetLabelType(TKorvaneType aValue);
  bool ContinousPaper() const { return fContinousPaper; }
  // One label per page, the size of the paper: margins and gaps 0, one row
  // and one column. Drawing sheets cannot switch it off.
  void SetContinousPaper(bool aValue);
  const QString& PaperName() const { return fPaperName; }
  // A name of the paper table (any case) also sets the paper's code and size.
  void SetPaperName(const QString& aValue);
  std::int16_t PaperSize() const { return fPaperSize; }
  const QString& LabelName() const { return fLabelName; }
  void SetLabelName(const QString& aValue);

  // The title-block texts. A change marks the document modified where a
  // saved file keeps it: author and note always, the others on drawing and
  // flowchart sheets.
  const QString& Promoter() const { return fPromoter; }
  void SetPromoter(const QString& aValue);
  const QString& Author() const { return fAuthor; }
  void SetAuthor(const QString& aValue);
  const QString& Project() const { return fProject; }
  void SetProject(const QString& aValue);
  const QString& Title() const { return fTitle; }
  void SetTitle(const QString& aValue);
  const QString& Date() const { return fDate; }
  void SetDate(const QString& aValue);
  const QString& Note() const { return fNote; }
  void SetNote(const QString& aValue);
  std::int32_t PlanNumber() const { return fPlanNumber; }
  void SetPlanNumber(std::int32_t aValue) { fPlanNumber = aValue; }
  // Number format of the lengths measuring arrow lines show; empty is "0.00".
  const QString& Format() const { return fFormat; }
  void SetFormat(const QString& aValue) { fFormat = aValue; }
  bool IncludeUnit() const { return fIncludeUnit; }
  void SetIncludeUnit(bool aValue) { fIncludeUnit = aValue; }

  // ------------------------------------------------------------ drawing scale

  std::int64_t DrawScale() const { return fDrawScale; }
  // Only the drawing and interactive modes keep a scale other than 1. A
  // scale outside 1 to MaxDrawScale raises EArgumentOutOfRange and changes
  // nothing.
  void SetDrawScale(std::int64_t aValue);
  // The largest scale for the current paper.
  std::int64_t MaxDrawScale() const { return MaxScaleForPaper(fPaperWidth, fPaperHeight); }
  // The largest scale n for which paper coordinates times n still fit in a
  // signed 64-bit base coordinate.
  static std::int64_t MaxScaleForPaper(std::int32_t aWidth, std::int32_t aHeight);
  // In the drawing and interactive modes, raises EInvalidOperation when the
  // current scale is too large for a paper of this size.
  void CheckDrawScale(std::int32_t aWidth, std::int32_t aHeight) const;

  // ------------------------------------------------------------ persistence

  // The binary sheet record. The title-block texts are written, and read,
  // only on drawing and flowchart sheets, as the document's editor mode says.
  void WriteData(TZORBinaryWriter& aWriter) const;
  // Files before version 3200 carry a 32-bit scale.
  void ReadData(std::int32_t aVersion, TZORBinaryReader& aReader);
  // Stores the "Measures" object in aParent.
  void WriteJson(TJSONValue& aParent) const;
  // Reads the "Measures" object. Both readers store the values as written,
  // without the setters' limits and couplings, and settle them alike
  // (SettleRead): a sheet reads the same from either form.
  void ReadJson(const TJSONValue& aJson);

private:
  // The document sets the drawing scale directly when its editor mode forces
  // scale 1 (no notification).
  friend class TKVNBaseLabel;
  // Undo puts a sheet back exactly, without the setters' limits.
  friend class TKVNSheetCmd;

  bool Labelling() const;
  bool ScaledMode() const;
  // The unit of the label and paper sides of the setters and the JSON
  // object: the restricted document unit on label sheets, millimetres on
  // drawing sheets.
  TZORUnits SideUnit() const;
  // A size given to a setter, in base units, and back.
  std::int64_t SheetToBase(float aValue) const;
  float BaseToSheet(std::int32_t aValue) const;
  void SetLabelSide(float aValue, bool aWidth);
  // Stores a changed text; aKept: a saved file holds it, so the change
  // marks the document modified (not while it is being read).
  void SetSheetText(QString& aField, const QString& aValue, bool aKept);
  bool HasTitleBlock() const;
  void SetPaperSide(float aValue, bool aWidth);
  void SetOffset(float aValue, float& aStreamed, std::int32_t& aField, std::int32_t aMin);
  // The label takes the paper size when label and paper are one.
  bool LabelFollowsPaper() const;
  // The title-block texts but author and note, and the plan number, as a
  // new sheet has them.
  void ClearTitleBlock();
  // What both readers do with the values read: rows, columns and the scale
  // divide and stay at least 1, a label's scale is 1 and it has no title
  // block. Answers why the sheet cannot be held (a scale beyond the paper's
  // largest), empty when it can.
  QString SettleRead();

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
  // Margins and gaps given while the document was being set up by its host;
  // kept, never applied.
  float fML = 0, fMT = 0, fDH = 0, fDV = 0;
  bool fContinousPaper = false;
  std::int64_t fDrawScale = 1;
  QString fFormat;  // empty means "0.00"
  bool fIncludeUnit = true;
};
