#pragma once
// The label background: colour, second colour of gradients, background image
// file, background style and the two alignment guides of the design surface.

#include "foundation/enums.h"
#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;
class TZORBinaryReader;
class TZORBinaryWriter;

class TKVNBackSurf {
public:
  TKVNBackSurf(TKVNBaseLabel& aOwner, bool CreateImage) : fOwner(&aOwner), fCreateImage(CreateImage) {}

  // Copies the stored values; the run-time flags stay. The back surface keeps
  // its own document.
  void Assign(const TKVNBackSurf& aSource);

  TAlphaColor Color() const { return fColor; }
  TAlphaColor ToColor() const { return fToColor; }
  // A changed colour is sent to the design surfaces (noBackColor).
  void SetColor(TAlphaColor aValue);
  void SetToColor(TAlphaColor aValue);
  TAlphaColor AlignColor() const { return fAlignColor; }
  // Shown guides are drawn again in the new colour (noBackMarks).
  void SetAlignColor(TAlphaColor aValue);
  bool ShowAlign() const { return fShowAlign; }
  void SetShowAlign(bool aValue);
  bool Print() const { return fPrint; }
  void SetPrint(bool aValue);
  TZORBackStyle Style() const { return fStyle; }
  // An image style needs an image file; horizontal and vertical gradients
  // need a rectangular label, the circular and partial styles a round one.
  // A style that does not fit becomes biNone (except while the document is
  // being set up by its host, which sets it as given).
  void SetStyle(TZORBackStyle aValue);
  const QString& FileImage() const { return fFileName; }
  // A file that does not exist is dropped; the drawing side reads the image
  // again.
  void SetFileImage(const QString& aValue);
  // Clears the image file name when no such file exists.
  void CheckFileImage();
  bool CreateImage() const { return fCreateImage; }
  // The image file changed since the drawing side last read it.
  bool NeedPaint() const { return fNeedPaint; }
  void SetNeedPaint(bool aValue) { fNeedPaint = aValue; }

  // The guide positions on the label, read in the restricted document unit
  // (dm, m, ft and yd as millimetres), written in the document unit, kept
  // within the label. Shown guides are drawn again (noBackMarks).
  float AlignX() const;
  void SetAlignX(float aValue);
  float AlignY() const;
  void SetAlignY(float aValue);

  // Whether a style suits a label outline.
  static bool FitsOutline(TZORBackStyle aStyle, TKorvaneType aOutline);
  // Drops a style that no longer suits the label's outline (no other effect).
  void FitOutline();

  void WriteData(TZORBinaryWriter& aWriter) const;
  // Keeps any file name, existing or not.
  void ReadData(std::int32_t aVersion, TZORBinaryReader& aReader);
  // Stores the "BackSurface" object in aParent.
  void WriteJson(TJSONValue& aParent) const;
  // Colours and the file go through their setters, the style does not.
  void ReadJson(const TJSONValue& aJson);

private:
  void SetAlign(float aValue, std::int32_t& aField, TZORMeasureType aSide);
  void AlignChanged();

  TKVNBaseLabel* fOwner;
  TZORBackStyle fStyle = TZORBackStyle::biNone;
  TAlphaColor fColor = 0xFFFFFFFF;
  TAlphaColor fToColor = 0xFFFFFFFF;
  TAlphaColor fAlignColor = 0xFFFF0000;
  QString fFileName;
  std::int32_t fAlignLeft = 0, fAlignTop = 0;
  bool fShowAlign = false;
  bool fPrint = false;
  bool fChangingAlign = false, fDrawAlign = false;  // run-time flags, not stored
  bool fNeedPaint = false;                          // the drawing side reloads the image
  bool fCreateImage;
};
