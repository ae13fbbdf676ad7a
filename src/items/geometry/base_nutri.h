#pragma once
// The Nutri-Score badge: a title beside a strip of the five grade letters A
// to E, each on a rounded cell of its grade colour, the score's cell drawn
// last and larger. Two layouts (title above a horizontal strip, or title at
// the left of a vertical strip), each turned in quarter turns, and a
// black-and-white mode. The score can come from variable data.
//
// Lengths: margin, gaps and radii are micrometres on paper. Drawing belongs
// to the renderer class of the kind; the layout of the strip is shared here.

#include "items/geometry/bound_box.h"

#include <array>
#include <vector>

class TKVNBaseNutri : public TKVNBoundBox, public IZORWidthHeight, public IZORAngle, public IZORRadio {
public:
  TKVNBaseNutri(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseNutri(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ properties

  TZORNutriType NutriType() const { return fNutriType; }
  void SetNutriType(TZORNutriType aValue) { fNutriType = aValue; }
  // Millimetres; stored rounded to micrometres.
  float Gap() const { return static_cast<float>(fGap) / 1000.0f; }
  float GapValue() const { return static_cast<float>(fGapValue) / 1000.0f; }
  float Margin() const { return static_cast<float>(fMargin) / 1000.0f; }
  void SetGap(float aValue);
  void SetGapValue(float aValue);
  void SetMargin(float aValue);
  // The grade colours of A to E (0 .. 4).
  TAlphaColor GradeColor(int aIndex) const;
  void SetGradeColor(int aIndex, TAlphaColor aValue);
  TAlphaColor TitleColor() const { return fTitleColor; }
  TAlphaColor CharColor() const { return fCharColor; }
  TAlphaColor ValueColor() const { return fValueColor; }
  void SetTitleColor(TAlphaColor aValue) { fTitleColor = aValue; }
  void SetCharColor(TAlphaColor aValue) { fCharColor = aValue; }
  void SetValueColor(TAlphaColor aValue) { fValueColor = aValue; }
  // The score letter, always one of A to E: any other character stores 'A'.
  QChar Value() const { return fValue; }
  void SetValue(QChar aValue);
  // Index of the score letter: A 0 .. E 4. SetValChar takes 1 B, 2 C, 3 D,
  // 4 E, any other index A.
  int ValChar() const;
  void SetValChar(int aValue);
  const QString& Title() const { return fTitle; }
  void SetTitle(const QString& aValue) { fTitle = aValue; }
  TZORHorzAlign TitleAlign() const { return fTitleAlign; }
  void SetTitleAlign(TZORHorzAlign aValue) { fTitleAlign = aValue; }
  bool ShowTitle() const { return fShowTitle; }
  void SetShowTitle(bool aValue) { fShowTitle = aValue; }
  bool BlackWhite() const { return fBlackWhite; }
  void SetBlackWhite(bool aValue) { fBlackWhite = aValue; }
  // Corner radius of the letter cells in the document unit, at most a
  // twelfth of the box width.
  float InnerRadio();
  void SetInnerRadio(float aValue);
  std::int32_t BaseInnerRadio() const { return fInnerRadio; }
  // The radii in millimetres of paper.
  float RadioMM() const { return static_cast<float>(fRadio) / 1000.0f; }
  float InnerRadioMM() const { return static_cast<float>(fInnerRadio) / 1000.0f; }

  // IZORWidthHeight: the box.
  float GetHeight() override { return TKVN2DItem::GetHeight(); }
  float GetWidth() override { return TKVN2DItem::GetWidth(); }
  void SetHeight(float aValue) override { TKVN2DItem::SetHeight(aValue); }
  void SetWidth(float aValue) override { TKVN2DItem::SetWidth(aValue); }
  // IZORAngle: stores a new turn and the bounds follow; no undo command.
  TZORAngle GetAngle() override { return fAngle; }
  void SetAngle(TZORAngle aValue) override;
  // IZORRadio: the corner radius of the badge in the document unit, at most
  // half the box height; unconverted as stored.
  float GetRadio() override;
  void SetRadio(float aValue) override;
  std::int32_t GetBaseRadio() override { return fRadio; }
  void SetBaseRadio(std::int32_t aValue) override { fRadio = aValue; }

  // ------------------------------------------------------------ item contract

  // The bound letter, upper-cased: its first character when A to E,
  // otherwise (an empty value too) A.
  void RefreshData() override;
  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The badge, the title (escaped) and the five cells with their letters.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ layout

  // The letter a data value shows: the first character upper-cased when A to
  // E, else A.
  static QChar LetterOf(const QString& aValue);

  struct TCell {
    TRectF Rect;
    int Letter = 0;         // 0 A .. 4 E
    bool Selected = false;  // the score's cell, grown and drawn last
  };
  struct TLayout {
    bool HasTitle = false;
    float TitleSize = 0;     // font size of the title
    float TitleX = 0, TitleY = 0;  // the corner the title starts from
    int TitleTurn = 0;       // quarter turns counter-clockwise (0 .. 3)
    float CellSize = 0;      // side of a normal cell
    std::vector<TCell> Cells;  // in drawing order; empty when nothing fits
  };
  // The title and the cells in the body rectangle (the box less the
  // margins), in any unit: gap between cells, aGv the inset of the strip and
  // the growth of the score's cell.
  static TLayout Layout(TRectF aBody, float aGap, float aGv, bool aShowTitle, TZORNutriType aStyle,
                        TZORAngle aAngle, int aScore);

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;

protected:
  std::int32_t fMargin = 2000;
  std::int32_t fGap = 0;
  std::int32_t fGapValue = 1000;
  std::int32_t fRadio = 5000;
  std::int32_t fInnerRadio = 1000;
  QChar fValue = QLatin1Char('A');
  QString fTitle = QStringLiteral("NUTRI-SCORE");
  bool fShowTitle = true;
  bool fBlackWhite = false;
  TZORHorzAlign fTitleAlign = TZORHorzAlign::haLeft;
  TZORNutriType fNutriType = TZORNutriType::ntStyle1;
  std::array<TAlphaColor, 5> fColors{0xFF00862D, 0xFF5BBF00, 0xFFFFC800, 0xFFFE7000, 0xFFFF0000};
  TAlphaColor fTitleColor = 0xFFBDC8D1;
  TAlphaColor fCharColor = 0xFFFFFFFF;
  TAlphaColor fValueColor = 0xFF90EE90;
  std::int32_t fAscent = 0;
  std::int32_t fDescent = 0;
};
