#pragma once
// The image item: a picture in the box of its two points, embedded as the
// encoded bytes of a PNG, JPEG or GIF file, named by a file in the
// document's image folder, or delivered per label by variable data. It can
// be framed (rectangle, circle, cropped to a circle), filtered (grey, black
// and white), kept in its proportions with an alignment, turned in quarter
// turns, and offers 16 anchors to connectors. The renderer decodes and draws
// the picture and reports its pixel size.

#include "document/base_item.h"
#include "foundation/interfaces.h"

#include <QByteArray>

class TKVNBaseImage : public TKVN2DItem, public IZORLink, public IZORWidthHeight, public IZORData, public IZORAngle {
public:
  TKVNBaseImage(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseImage(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  const QString& FileName() const { return fFile; }
  // A picture file the user chose: copied into the image folder (under a
  // free name when another picture holds its name), then it replaces the
  // embedded bytes. A failing copy raises EInOutError and the item keeps its
  // picture.
  void SetFileName(const QString& aValue);
  // A picture already copied into the image folder (ImportImageFile's name
  // and kind) replaces the embedded bytes.
  void SetImportedFile(const QString& aName, TZORImgType aType);
  // The embedded bytes become aBytes (the whole picture file).
  void LoadStream(const QByteArray& aBytes);
  const QByteArray& Bytes() const { return fArrayB; }

  TZORImgFilter Filter() const { return fFilter; }
  void SetFilter(TZORImgFilter aValue);
  TZORFrame Frame() const { return fFrame; }
  void SetFrame(TZORFrame aValue);
  bool AspectRatio() const { return fAspectRatio; }
  void SetAspectRatio(bool aValue) { fAspectRatio = aValue; }
  bool Embeded() const { return fEmbeded; }
  // Embedding takes the picture's bytes in when it is next read, as a read
  // of the record does; the picture already shown is read again for it.
  void SetEmbeded(bool aValue)
  {
    if (aValue != fEmbeded) fNeedRead = true;
    fEmbeded = aValue;
  }
  TZORImgAlign ImageAlign() const { return fImgAlign; }
  void SetImageAlign(TZORImgAlign aValue) { fImgAlign = aValue; }
  TZORImgType ImageType() const { return fImageType; }
  // In the document unit: the padding at most a quarter of the height, the
  // corner radius at most the height.
  float Padding() const;
  void SetPadding(float aValue);
  float Radio() const;
  void SetRadio(float aValue);
  std::int32_t BasePadding() const { return fPadding; }
  std::int32_t BaseRadio() const { return fRadio; }

  // What an opening says of a picture file the item shows and the image
  // folder does not hold: the missing-file message (as for a missing CSV
  // file), naming the file and where it was looked for. Empty while the
  // item holds its picture's bytes, names no file, or finds its file.
  QString MissingFileText() const;
  // What an opening says of the picture the item shows and cannot show, in
  // one line after the item's id; empty when nothing is wrong. The model
  // decodes nothing and answers MissingFileText; the renderer also finds
  // the bytes the item holds damaged or too large.
  virtual QString PictureProblem() { return MissingFileText(); }

  // The picture's pixel size, 0 while there is none; set by the renderer.
  std::int32_t ImgWidth() const { return fImgWidth; }
  std::int32_t ImgHeight() const { return fImgHeight; }
  void SetImageSize(std::int32_t aWidth, std::int32_t aHeight);
  // The bytes or the file must be decoded again.
  bool NeedRead() const { return fNeedRead; }
  void ClearNeedRead() { fNeedRead = false; }

  // IZORLink: anchors 1 to 16 clockwise from the top-left corner.
  TZORBase LinkPoint(std::uint16_t aPos) override;
  std::int32_t InternalID() override { return InID(); }
  // The anchor within 1 mm of the point.
  bool CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink) override;

  // IZORWidthHeight.
  float GetHeight() override { return TKVN2DItem::GetHeight(); }
  float GetWidth() override { return TKVN2DItem::GetWidth(); }
  void SetHeight(float aValue) override { TKVN2DItem::SetHeight(aValue); }
  void SetWidth(float aValue) override { TKVN2DItem::SetWidth(aValue); }

  // IZORData: "6" binds a Base64 field, "[" a picture field.
  TZORFillType FillType() override;
  QString FillName() override { return fField; }
  QString SymFillName() override { return {}; }
  QString GetFormat() override { return {}; }
  void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) override;

  // IZORAngle.
  TZORAngle GetAngle() override { return Angle(); }
  void SetAngle(TZORAngle aValue) override { TKVNBaseItem::SetAngle(aValue); }

  TJSONValue WriteJson() override;
  bool GetIsData() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // The picture of the bound field becomes the embedded bytes; none leaves
  // the item without a picture.
  void RefreshData() override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The image rows: file, binding, filter, frame and flags.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;

  std::int32_t GetKindEnum(std::uint16_t aIndex) override;
  void SetKindEnum(std::uint16_t aIndex, std::int32_t aValue) override;

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  QString fFile;
  TZORImgFilter fFilter = TZORImgFilter::ifNone;
  bool fAspectRatio = true;
  bool fEmbeded = true;
  TZORImgAlign fImgAlign = TZORImgAlign::iaCenter;
  TZORFrame fFrame = TZORFrame::pfNone;
  QString fField;
  TZORFillType fFillType = TZORFillType::ftNone;
  std::int32_t fImgWidth = 0, fImgHeight = 0;
  std::int32_t fRadio = 0;    // base units
  std::int32_t fPadding = 0;  // base units
  TZORImgType fImageType = TZORImgType::itNone;
  QByteArray fArrayB;

private:
  void Init();
};
