#pragma once
// The packaging die: a box of width, length and height drawn isometrically
// inside the item rectangle, or a flat wooden part with drill holes and slots,
// in one of six styles (wire frame, solid, part with drills; each with or
// without sizes). The sizes, the drill points and the slots come from the
// properties or from the short notation in Data (wood_notation.h), which can
// also be bound to variable data so that every label shows its own part.
//
// The sizes are plain numbers that the drawing scales into the item
// rectangle; the item rectangle is the box of points 1 and 2. A notation that
// cannot be read never loses the text: the item keeps it, holds no drill
// points or slots and remembers the message (NotationError) until a later
// parse succeeds. Drawing belongs to the renderer class of the kind, whose
// layout recalculation measures the two fonts into the metric fields.

#include "document/base_item.h"
#include "foundation/interfaces.h"
#include "items/geometry/wood_notation.h"

#include <vector>

// Where the parts of a die's drawing lie, in base units: what the SVG writer
// and the renderers share. Nothing but the item rectangle is drawn when the
// width or the length is not above 0 (View is dvNone).
struct TDieLayout {
  enum TView : std::uint8_t { dvNone, dvFlat, dvBox };

  TZORRect Frame;               // the item rectangle, normalised
  bool Legend = false;          // the dimensioned box styles show names and values at the left
  std::int64_t LegendWidth = 0; // the legend column, from the frame's left edge
  TZORRect Window;              // the room of the die, inside the margins
  TView View = dvNone;
  TZORRect Part;                // the flat part, fitted and centred in the window
  // The box: a die point (w, l, h) lies at X0 + cos 30 (w - l) S,
  // Y0 - sin 30 (w + l) S + h S; (0, 0, 0) is the front corner of the top face.
  double X0 = 0, Y0 = 0, S = 0;
  double W = 0, L = 0, H = 0;   // the sizes drawn, millimetres

  TPoint2D At(double w, double l, double h) const;
  // A length of the flat part (millimetres along the width or the length) in
  // whole base units, and a drill position: x from the part's left edge, y up
  // from its bottom edge. In double, so that any number a notation holds maps
  // without overflow.
  double PartDX(double v) const;
  double PartDY(double v) const;
  double PartX(double v) const { return static_cast<double>(Part.Left) + PartDX(v); }
  double PartY(double v) const { return static_cast<double>(Part.Bottom) - PartDY(v); }
};

class TKVNBasePackage : public TKVN2DItem,
                        public IZORData,
                        public IZORWidthHeight,
                        public IZORStyle,
                        public IZORRadio {
public:
  // A solid 50 x 40 box with sizes, format "0 mm", on the base layer (or on
  // aLayer).
  TKVNBasePackage(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBasePackage(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  static bool IsDrillStyle(TZORPackageStyle aStyle);
  // The styles that show their sizes with names and values.
  static bool IsDimStyle(TZORPackageStyle aStyle);

  // ------------------------------------------------------------ properties

  TZORPackageStyle Style() const { return fStyle; }
  // Leaving the drill styles drops the drill points and slots; a notation is
  // read again for the new style and raises EWoodNotationError when it does
  // not fit it (the style is changed all the same).
  void SetStyle(TZORPackageStyle aValue);
  float SizeWidth() const { return fWidth; }
  float SizeLength() const { return fLength; }
  float SizeHeight() const { return fHeight; }
  // Until the next notation is read; no notice.
  void SetSizeWidth(float aValue);
  void SetSizeLength(float aValue);
  void SetSizeHeight(float aValue);
  const QString& Format() const { return fFormat; }
  void SetFormat(const QString& aValue);
  const QString& NameWidth() const { return fNameWidth; }
  const QString& NameLength() const { return fNameLength; }
  const QString& NameHeight() const { return fNameHeight; }
  void SetNameWidth(const QString& aValue);
  void SetNameLength(const QString& aValue);
  void SetNameHeight(const QString& aValue);
  TAlphaColor BoxColor() const { return fBoxColor; }
  TAlphaColor FontColor() const { return fFontColor; }
  void SetBoxColor(TAlphaColor aValue);
  void SetFontColor(TAlphaColor aValue);
  // Millimetres; stored in whole micrometres, at least 1 mm.
  float FontHeightSize() const { return static_cast<float>(fFontHSizes) / 1000.0f; }
  float FontHeightBox() const { return static_cast<float>(fFontHBox) / 1000.0f; }
  void SetFontHeightSize(float aValue);
  void SetFontHeightBox(float aValue);
  std::int32_t BaseFontHeightSize() const { return fFontHSizes; }
  std::int32_t BaseFontHeightBox() const { return fFontHBox; }

  // The notation. A new text is stored and read (an empty one drops the drill
  // points and slots), then the item is laid out again; a text that cannot be
  // read raises EWoodNotationError after all that.
  const QString& Data() const { return fData; }
  void SetData(const QString& aValue);
  // The message of the last notation that could not be read; empty when the
  // last one was read.
  const QString& NotationError() const { return fNotationError; }
  // The mirror flag of the last notation read.
  bool Mirrored() const { return fIsF1; }

  std::int32_t NumDrills() const { return static_cast<std::int32_t>(fDrillPoints.size()); }
  std::int32_t NumSlots() const { return static_cast<std::int32_t>(fSlots.size()); }
  // From 0; a reset record outside the list.
  TDrillPoint GetDrillPoint(std::int32_t aIndex) const;
  TSlot GetSlot(std::int32_t aIndex) const;

  // The corner radius in millimetres for the SVG; 0 when square.
  float RadioMM() const;

  // The metrics the renderer's layout measured (micrometres, and the scale
  // ratio of each font); 0 and 1 until then.
  std::int32_t AscSizes() const { return fAscSizes; }
  std::int32_t DesSizes() const { return fDesSizes; }
  double RatioSizes() const { return fRatioSizes; }
  std::int32_t AscBox() const { return fAscBox; }
  std::int32_t DesBox() const { return fDesBox; }
  double RatioBox() const { return fRatioBox; }

  // A size as the drawing writes it: with Format, or "0" when that is empty,
  // in the process's number format.
  QString SizeText(float aValue) const;
  // Where the drawing's parts lie for the style, sizes and metrics; the
  // second form for other sizes (a record's notation being printed).
  TDieLayout Layout() const { return Layout(fWidth, fLength, fHeight); }
  TDieLayout Layout(float aWidth, float aLength, float aHeight) const;
  const std::vector<TDrillPoint>& DrillPoints() const { return fDrillPoints; }
  const std::vector<TSlot>& Slots() const { return fSlots; }

  // ------------------------------------------------------------ interfaces

  // IZORData. The binding's format is the size format.
  TZORFillType FillType() override;
  QString FillName() override { return fField; }
  QString SymFillName() override;
  QString GetFormat() override { return fFormat; }
  // A name containing the list text "Unassign" unbinds; a first character
  // "@", "{", "~", "=" or "?" chooses counter, JSON, field, value list or
  // question and is dropped; any other name is bound as aType.
  void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) override;

  // IZORWidthHeight and IZORSize: the item rectangle.
  float GetHeight() override { return TKVN2DItem::GetHeight(); }
  float GetWidth() override { return TKVN2DItem::GetWidth(); }
  void SetHeight(float aValue) override { TKVN2DItem::SetHeight(aValue); }
  void SetWidth(float aValue) override { TKVN2DItem::SetWidth(aValue); }

  // IZORStyle: the dash pattern of the item rectangle, with an enumeration
  // undo command (index 0).
  TZOLineType GetLineType() override { return fLineType; }
  void SetLineType(TZOLineType aValue) override;
  TZOLineType LineType() const { return fLineType; }

  // IZORRadio: the corner radius of the item rectangle in the document unit,
  // at most half the item height; no undo command.
  float GetRadio() override;
  void SetRadio(float aValue) override;
  std::int32_t GetBaseRadio() override { return fRadio; }
  void SetBaseRadio(std::int32_t aValue) override;

  // ------------------------------------------------------------ item operations

  // Filled: anywhere in the box; unfilled: on the band of aGap plus the pen
  // width inside the border.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  bool SnapPoint(std::int32_t, TZORSnap, std::int64_t, std::int64_t, TZORRef&) override { return false; }
  TJSONValue WriteJson() override;
  bool GetIsData() override;
  // A notation that cannot be read leaves the item marked (NotationError)
  // and the document readable.
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The item rectangle, then the box or the part (base_package_svg.cpp).
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Takes the bound value as the notation. A value that cannot be read
  // marks the item and leaves it without drill points and slots: one bad
  // record never stops a run.
  void RefreshData() override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // With a notation, the sizes and the mirror a read of the record takes
  // from it, as they stand (a size set since the notation was parsed): undo
  // and redo put them back.
  void WriteExactState(TZORBinaryWriter& bW) const override;
  void ReadExactState(TZORBinaryReader& bR) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // The bound value of the current record; empty when unbound.
  QString BoundValue();

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  // Reads fData into the sizes, flag and lists; on an error the lists are
  // empty, the message is kept and the error raised.
  void ParseNotation();
  // The same for the readers and the data refresh: the error only marks the
  // item.
  void ParseNotationQuietly();

  std::int32_t fRadio = 0;  // corner radius, micrometres
  TZOLineType fLineType = TZOLineType::iiSolid;
  TZORPackageStyle fStyle = TZORPackageStyle::poSolidDim;
  float fWidth = 50;
  float fLength = 40;
  float fHeight = 0;
  QString fFormat = QStringLiteral("0 mm");
  QString fNameWidth = QStringLiteral("width");
  QString fNameLength = QStringLiteral("length");
  QString fNameHeight = QStringLiteral("height");
  TAlphaColor fFontColor = 0xFF000000;
  TAlphaColor fBoxColor = 0xFF808080;
  QString fData;
  QString fField;
  TZORFillType fFillType = TZORFillType::ftNone;
  std::vector<TDrillPoint> fDrillPoints;
  std::vector<TSlot> fSlots;
  std::int32_t fAscSizes = 0;
  std::int32_t fDesSizes = 0;
  std::int32_t fFontHSizes = 4000;
  double fRatioSizes = 1.0;
  std::int32_t fAscBox = 0;
  std::int32_t fDesBox = 0;
  std::int32_t fFontHBox = 2500;
  double fRatioBox = 1.0;
  bool fIsF1 = false;
  QString fNotationError;
};
