#pragma once
// The label background: colour, second colour of gradients, background image
// file, background style and the two alignment guides of the design surface.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;

class TKVNBackSurf {
public:
  TKVNBackSurf(TKVNBaseLabel& aOwner, bool CreateImage) : fOwner(&aOwner), fCreateImage(CreateImage) {}

  // Copies the stored values; the run-time flags stay. The back surface keeps
  // its own document.
  void Assign(const TKVNBackSurf& aSource);

  TAlphaColor Color() const { return fColor; }
  TAlphaColor ToColor() const { return fToColor; }
  // A changed colour is sent to the design surfaces (notification code 1).
  void SetColor(TAlphaColor aValue);
  void SetToColor(TAlphaColor aValue);
  TAlphaColor AlignColor() const { return fAlignColor; }
  TZORBackStyle Style() const { return fStyle; }
  const QString& FileImage() const { return fFileName; }
  bool ShowAlign() const { return fShowAlign; }
  bool Print() const { return fPrint; }
  bool CreateImage() const { return fCreateImage; }

private:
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
