/*
 * Keeps a picture as encoded bytes, a file name or a bound data field, and saves, loads, edits and
 * exports it without decoding anything. Whatever changes the source of the picture raises
 * fNeedRead; the renderer then decodes it and reports the pixel size through SetImageSize, and
 * WriteSVG depends on that size. When both are present, bytes in fArrayB take precedence over the
 * file named in fFile. Geometry, radius and padding are held as whole micrometres and converted to
 * the document unit at the accessors. The undoable enum setters record their command before they
 * write the field.
 */
#include "items/geometry/image.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/grip_writer.h"
#include "document/image_files.h"
#include "document/data.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/base64.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"
#include "items/text/text_common.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>

#include <cmath>

TKVNBaseImage::TKVNBaseImage(TKVNBaseLabel& aOwner, bool aPreview) : TKVN2DItem(aOwner, TZORItemType::itImage, aPreview)
{
  Init();
}

TKVNBaseImage::TKVNBaseImage(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itImage, aLayer, aPreview)
{
  Init();
}

// Both constructors end here, so a new item counts as unread until the renderer has looked at it.
void TKVNBaseImage::Init() { fNeedRead = true; }

// An empty name or the name already held does nothing: no copy is made and no new read is asked
// for. The comparison is with the stored name, so a full path to the same picture still goes
// through the import.
void TKVNBaseImage::SetFileName(const QString& aValue)
{
  if (aValue.isEmpty() || aValue == fFile) return;
  TZORImgType type = TZORImgType::itNone;
  // The copy comes first: a failure leaves the picture as it was.
  const QString name = ImportImageFile(ZOLab(), aValue, type);
  SetImportedFile(name, type);
}

// The old bytes have to go, because MissingFileText looks at them before the file and would go on
// answering for the previous picture. The pixel size stays as it was until the renderer reports a
// new one.
void TKVNBaseImage::SetImportedFile(const QString& aName, TZORImgType aType)
{
  fArrayB.clear();
  fFile = aName;
  fImageType = aType;
  fNeedRead = true;
}

// The test is on the bytes themselves, not on fEmbeded: an embedded item whose bytes have not been
// taken in yet still depends on its file. An empty path from the label gives a message with an
// empty list of places.
QString TKVNBaseImage::MissingFileText() const
{
  if (!fArrayB.isEmpty() || fFile.isEmpty()) return {};
  // A name leading out of the image folder is never read: it is looked for
  // nowhere.
  const QString path = ZOLab().ImageFilePath(fFile);
  if (!path.isEmpty() && QFileInfo::exists(path)) return {};
  return TKVNMsg::NoFileText(fFile, path.isEmpty() ? QStringList() : QStringList{path});
}

// Only the bytes change here. File name, image type and pixel size keep their values.
void TKVNBaseImage::LoadStream(const QByteArray& aBytes)
{
  fArrayB = aBytes;
  fNeedRead = true;
}

// Negative sizes become 0, which WriteSVG treats as having no picture to draw.
void TKVNBaseImage::SetImageSize(std::int32_t aWidth, std::int32_t aHeight)
{
  fImgWidth = std::max(0, aWidth);
  fImgHeight = std::max(0, aHeight);
}

// The number 22 is the index under which GetKindEnum and SetKindEnum reach the filter, so the
// three places must agree. The command is added while the field still holds the old value, and an
// unchanged value adds none.
void TKVNBaseImage::SetFilter(TZORImgFilter aValue)
{
  if (aValue == fFilter) return;
  TKVNEnumValueCmd::AddCommand(*this, 22);
  fFilter = aValue;
}

// Works as SetFilter does, with index 21 for the frame.
void TKVNBaseImage::SetFrame(TZORFrame aValue)
{
  if (aValue == fFrame) return;
  TKVNEnumValueCmd::AddCommand(*this, 21);
  fFrame = aValue;
}

// An index other than these two answers 0, which cannot be told from an enum value of 0.
std::int32_t TKVNBaseImage::GetKindEnum(std::uint16_t aIndex)
{
  if (aIndex == 21) return Ord(fFrame);
  if (aIndex == 22) return Ord(fFilter);
  return 0;
}

// The range is checked before the cast, so a number outside the enum is ignored and never stored.
// A new last enumerator must also be entered here as the upper bound. The setters are used, so a
// changed value adds its own undo command.
void TKVNBaseImage::SetKindEnum(std::uint16_t aIndex, std::int32_t aValue)
{
  if (aIndex == 21 && aValue >= 0 && aValue <= Ord(TZORFrame::pfCropCircle)) SetFrame(static_cast<TZORFrame>(aValue));
  if (aIndex == 22 && aValue >= 0 && aValue <= Ord(TZORImgFilter::ifBlackWhite))
    SetFilter(static_cast<TZORImgFilter>(aValue));
}

float TKVNBaseImage::Padding() const { return ZOLab().GetVal(fPadding, false); }

// The limit comes from the present height, so the item's points must be set first. With a height
// of 20, a padding of 8 is cut to 5; a negative value ends as 0.
void TKVNBaseImage::SetPadding(float aValue)
{
  const float height = const_cast<TKVNBaseImage*>(this)->GetHeight();
  if (aValue > height / 4) aValue = height / 4;
  fPadding = num::ClampToInt32(std::max<std::int64_t>(0, ZOLab().SetVal(aValue, false)));
}

float TKVNBaseImage::Radio() const { return ZOLab().GetVal(fRadio, false); }

// The limit is the whole height here: with a height of 20, a radius of 30 is cut to 20 and one of
// 15 is kept.
void TKVNBaseImage::SetRadio(float aValue)
{
  const float height = const_cast<TKVNBaseImage*>(this)->GetHeight();
  if (aValue > height) aValue = height;
  fRadio = num::ClampToInt32(std::max<std::int64_t>(0, ZOLab().SetVal(aValue, false)));
}

// Quarter points on the far half are measured back from the right or bottom edge, so integer
// division keeps them symmetrical. In a box 10 wide, W / 4 is 2, which puts anchor 2 at 2 and
// anchor 4 at 8. A number outside 1 to 16 answers a default point.
TZORBase TKVNBaseImage::LinkPoint(std::uint16_t aPos)
{
  const TZORRect& b = BoundsRect();
  const std::int64_t W = b.Right - b.Left, H = b.Bottom - b.Top;
  switch (aPos) {
    case 1: return {b.Left, b.Top};
    case 2: return {b.Left + W / 4, b.Top};
    case 3: return {b.Left + W / 2, b.Top};
    case 4: return {b.Right - W / 4, b.Top};
    case 5: return {b.Right, b.Top};
    case 6: return {b.Right, b.Top + H / 4};
    case 7: return {b.Right, b.Top + H / 2};
    case 8: return {b.Right, b.Bottom - H / 4};
    case 9: return {b.Right, b.Bottom};
    case 10: return {b.Right - W / 4, b.Bottom};
    case 11: return {b.Left + W / 2, b.Bottom};
    case 12: return {b.Left + W / 4, b.Bottom};
    case 13: return {b.Left, b.Bottom};
    case 14: return {b.Left, b.Bottom - H / 4};
    case 15: return {b.Left, b.Top + H / 2};
    case 16: return {b.Left, b.Top + H / 4};
    default: return {};
  }
}

// Looks for the first anchor near the point and fills aLink from it; without a hit aLink is left
// untouched. The left and right edges are tried first and own the corners, which is why the top
// and bottom edges list just their three inner anchors.
bool TKVNBaseImage::CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink)
{
  constexpr std::int64_t kGap = 1000;
  const TZORRect& b = BoundsRect();
  const std::int64_t W = b.Right - b.Left, H = b.Bottom - b.Top;
  // The bounds are inclusive and each axis is tested alone, so the catching area is a square: a
  // point 1000 off in both directions still hits.
  const auto near = [](std::int64_t c, std::int64_t v) { return v - kGap <= c && c <= v + kGap; };
  // The link receives the anchor's exact coordinates, not those of the point, so a connector snaps
  // onto the item.
  const auto take = [&](std::uint16_t aPos) {
    const TZORBase p = LinkPoint(aPos);
    aLink.ID = InID();
    aLink.draw = true;
    aLink.SetPos(static_cast<std::int16_t>(aPos));
    aLink.bX = p.X;
    aLink.bY = p.Y;
    return true;
  };
  // These must use the same divisions as LinkPoint, or the place tested and the place linked would
  // differ.
  const std::int64_t ys[] = {b.Top, b.Top + H / 4, b.Top + H / 2, b.Bottom - H / 4, b.Bottom};
  const std::int64_t xs[] = {b.Left + W / 4, b.Left + W / 2, b.Right - W / 4};
  // The first match wins. In a box 1600 high, a point halfway down the left edge is 800 from the
  // top, so it already takes anchor 1 rather than 15.
  if (near(bx, b.Left)) {
    // The list follows ys from top to bottom, while the numbering runs clockwise, so the left edge
    // reads 1 and then 16 down to 13.
    const std::uint16_t pos[] = {1, 16, 15, 14, 13};
    for (int k = 0; k < 5; ++k)
      if (near(by, ys[k])) return take(pos[k]);
  }
  if (near(bx, b.Right)) {
    const std::uint16_t pos[] = {5, 6, 7, 8, 9};
    for (int k = 0; k < 5; ++k)
      if (near(by, ys[k])) return take(pos[k]);
  }
  if (near(by, b.Top)) {
    const std::uint16_t pos[] = {2, 3, 4};
    for (int k = 0; k < 3; ++k)
      if (near(bx, xs[k])) return take(pos[k]);
  }
  if (near(by, b.Bottom)) {
    // Read from left to right the bottom edge counts down, again because the numbering is
    // clockwise.
    const std::uint16_t pos[] = {12, 11, 10};
    for (int k = 0; k < 3; ++k)
      if (near(bx, xs[k])) return take(pos[k]);
  }
  return false;
}

// The binding is reported only while the label's data is linked. The stored fFillType is kept
// meanwhile and is what the writers save.
TZORFillType TKVNBaseImage::FillType()
{
  return ZOLab().Data()->LinkData() ? fFillType : TZORFillType::ftNone;
}

// A leading mark in the name overrides aType: "6Photo" gives ftImg64 with the field "Photo", and
// "[Photo" gives ftField with the same field. A name without a mark is stored whole with aType.
// The unassign text is tested first and wins wherever it occurs in the name.
void TKVNBaseImage::SetData(TZORFillType aType, const QString& aName, const QString&)
{
  if (aName.contains(TKVNMsg::GetListValue(QStringLiteral("Unassign")))) {
    fFillType = TZORFillType::ftNone;
    fField.clear();
  } else if (aName.startsWith(QLatin1Char('6'))) {
    fFillType = TZORFillType::ftImg64;
    fField = aName.mid(1);
  } else if (aName.startsWith(QLatin1Char('['))) {
    fFillType = TZORFillType::ftField;
    fField = aName.mid(1);
  } else {
    fFillType = aType;
    fField = aName;
  }
  // Both parts are needed: the name "6" alone sets a type but leaves an empty field, so the item
  // is not bound. The readers derive the flag in the same way, and any other change of type or
  // field must do so too.
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
}

// The flag says that a binding was made; the label's data must also accept that type and field at
// the time of asking.
bool TKVNBaseImage::GetIsData() { return aIsData && ZOLab().Data()->IsValidData(fFillType, fField); }

TJSONValue TKVNBaseImage::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["ImageType"] = Ord(fImageType);
  j["ImageAlign"] = Ord(fImgAlign);
  j["Frame"] = Ord(fFrame);
  j["ImgWidth"] = fImgWidth;
  j["ImgHeight"] = fImgHeight;
  j["File"] = fFile.toStdString();
  // Radius and padding are saved in the document unit with three decimals, unlike WriteData, which
  // stores the base integers.
  j["Radio"] = num::RoundTo(Radio(), 3);
  j["Padding"] = num::RoundTo(Padding(), 3);
  j["Filter"] = Ord(fFilter);
  j["AspectRatio"] = fAspectRatio;
  j["Embeded"] = fEmbeded;
  TJSONValue data = TJSONValue::object();
  data["Field"] = fField.toStdString();
  // The stored type is written rather than FillType(), so that saving while no data is linked does
  // not lose the binding.
  data["FillType"] = Ord(fFillType);
  j["Data"] = data;
  if (fEmbeded) j["Img"] = b64::Encode(fArrayB).toStdString();
  return j;
}

void TKVNBaseImage::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  using U = TJSONUtils;
  // The base part must be read first: SetRadio and SetPadding below limit their values by the
  // item's height.
  TKVN2DItem::ReadJson(aVersion, aJson);
  fImageType = JsonOrdinal(aJson, "ImageType", TZORImgType::itGif);
  fImgAlign = JsonOrdinal(aJson, "ImageAlign", TZORImgAlign::iaRightBottom);
  // Frame and filter are assigned directly, since their setters would add undo commands during a
  // load.
  fFrame = JsonOrdinal(aJson, "Frame", TZORFrame::pfCropCircle);
  fImgWidth = std::max(0, U::GetInt(aJson, "ImgWidth"));
  fImgHeight = std::max(0, U::GetInt(aJson, "ImgHeight"));
  fFile = U::GetString(aJson, "File");
  SetRadio(static_cast<float>(U::GetFloat(aJson, "Radio")));
  SetPadding(static_cast<float>(U::GetFloat(aJson, "Padding")));
  fFilter = JsonOrdinal(aJson, "Filter", TZORImgFilter::ifBlackWhite);
  fAspectRatio = U::GetBool(aJson, "AspectRatio");
  fEmbeded = U::GetBool(aJson, "Embeded");
  const TJSONValue& data = U::GetObject(aJson, "Data");
  fField = U::GetString(data, "Field");
  fFillType = JsonOrdinal(data, "FillType", TZORFillType::ftImg64);
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  // Without embedding the old bytes are dropped, so the next read has to turn to the file.
  fArrayB = fEmbeded ? b64::Decode(U::GetString(aJson, "Img")) : QByteArray();
  fNeedRead = true;
  CalcBounds();
}

// Writes the frame, then the image element. L, T, Rt and B form one running rectangle that starts
// as the item's box, becomes the circle's square where needed, is inset by pen and padding and is
// at last fitted to the picture's proportions. The order matters, because each step works on what
// the one before left.
void TKVNBaseImage::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                             bool attrID)
{
  QString filter;
  // The definitions are shared by the items of the export. Looking for the opening line first
  // keeps one filter per id, however many pictures use it.
  const auto addFilter = [&](const QString& aId, const QString& aValues) {
    const QString open = QStringLiteral(" <filter id=\"") + aId + QStringLiteral("\">");
    if (!defs.contains(open))
      defs << open
           << QStringLiteral("  <feColorMatrix type=\"matrix\" values=\"") + aValues + QStringLiteral("\" />")
           << QStringLiteral(" </filter>");
    filter = QStringLiteral(" filter=\"url(#") + aId + QStringLiteral(")\" ");
  };
  // Grey gives each channel the mean of red, green and blue. Black and white gives each channel
  // 1.5 times their sum, limited to 1: three channels of 0.1 give 0.45, while three of 0.3 give
  // 1.35 and so full white. Both leave alpha alone.
  if (fFilter == TZORImgFilter::ifGrayScale)
    addFilter(QStringLiteral("grayFilter"),
              QStringLiteral("0.3333 0.3333 0.3333 0 0 0.3333 0.3333 0.3333 0 0 0.3333 0.3333 0.3333 0 0 0 0 0 1 0"));
  else if (fFilter == TZORImgFilter::ifBlackWhite)
    addFilter(QStringLiteral("bwFilter"), QStringLiteral("1.5 1.5 1.5 0 0 1.5 1.5 1.5 0 0 1.5 1.5 1.5 0 0 0 0 0 1 0"));
  // Without a pixel size nothing is drawn, not even the frame. This also keeps the ratio iw / ih
  // below from dividing by zero.
  if (fImgWidth <= 0 || fImgHeight <= 0) return;
  const auto coord = [&](double aValue) { return SvgCoord(ExportType, static_cast<float>(aValue), Factor); };
  const QString penText = SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, GetPenWidth(), 1);
  // Every length in millimetres of paper, so that the frame, the padding and
  // the picture agree whatever the document's unit and scale.
  const double pen = GetPenWidth(), pad = fPadding / 1000.0;
  double L = GetPointMMX(1), T = GetPointMMY(1), Rt = GetPointMMX(2), B = GetPointMMY(2);
  const auto shrink = [&](double aBy) {
    L += aBy, T += aBy, Rt -= aBy, B -= aBy;
  };
  const QString stroke = SvgStroke(fColor) + QStringLiteral(" stroke-width=\"") + penText + QStringLiteral("\"/>");
  double c = 0, X0 = L, Y0 = T;
  switch (fFrame) {
    case TZORFrame::pfRectangle: {
      const QString radius = fRadio != 0 ? QStringLiteral(" rx=\"") +
                                               SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed,
                                                         static_cast<float>(fRadio / 1000.0), 1) +
                                               QStringLiteral("\" ")
                                         : QString();
      svg << QStringLiteral("<rect x=\"") + coord(L) + QStringLiteral("\" y=\"") + coord(T) +
                 QStringLiteral("\" width=\"") + coord(Rt - L) + QStringLiteral("\" height=\"") + coord(B - T) +
                 QStringLiteral("\" ") + radius +
                 (fFill ? SvgFill(fBackColor, true) + QLatin1Char(' ') : QStringLiteral(" fill=\"none\" ")) + stroke;
      shrink(pen + pad);
      break;
    }
    case TZORFrame::pfCircle:
    case TZORFrame::pfCropCircle: {
      // The circle takes the shorter side and is centred along the longer one. A box 100 by 60 at
      // the origin gives c = 30 and X0 = 50 - 30 = 20, so the square runs from 20 to 80 across and
      // from 0 to 60 down.
      if (B - T < Rt - L) {
        c = (B - T) / 2;
        X0 += (Rt - L) / 2 - c;
      } else {
        c = (Rt - L) / 2;
        Y0 += (B - T) / 2 - c;
      }
      L = X0, T = Y0, Rt = X0 + 2 * c, B = Y0 + 2 * c;
      const QString geometry = QStringLiteral("<circle cx=\"") + coord(L + (Rt - L) / 2) + QStringLiteral("\" cy=\"") +
                               coord(T + (B - T) / 2) + QStringLiteral("\" r=\"") + coord((Rt - L) / 2) +
                               QStringLiteral("\" ");
      // With neither fill nor pen the circle would be invisible and is left out.
      if (fFill)
        svg << geometry + SvgFill(fBackColor, true) + QLatin1Char(' ') + stroke;
      else if (fPenWidth > 0)
        svg << geometry + QStringLiteral("fill=\"none\" ") + stroke;
      break;
    }
    default: break;
  }
  // The stroke is centred on the outline, so half its width lies inside the frame and is added to
  // the padding.
  if (fFrame == TZORFrame::pfRectangle || fFrame == TZORFrame::pfCropCircle) shrink(pad + pen / 2);
  if (fFrame == TZORFrame::pfCircle) {
    // The uncropped picture goes into the largest square inside the circle, whose half side is c
    // times the square root of one half. For c = 30 that is about 21.2, which puts its corners on
    // the circle.
    const double s = std::sqrt(2.0) * c / 2;
    L = X0 + c - s, T = Y0 + c - s, Rt = X0 + c + s, B = Y0 + c + s;
    shrink(pad + pen / 2);
  }
  QString clip;
  // The clip circle is taken after the inset but before the fit to proportions, so it stays round
  // and centred in the frame even when the picture is narrower. The item's id in the name keeps
  // one item's clip apart from another's.
  if (fFrame == TZORFrame::pfCropCircle) {
    const QString id = QString::number(InID());
    defs << QStringLiteral("<clipPath id=\"circle") + id + QStringLiteral("\">")
         << QStringLiteral(" <circle cx=\"") + coord(L + (Rt - L) / 2) + QStringLiteral("\" cy=\"") +
                coord(T + (B - T) / 2) + QStringLiteral("\" r=\"") + coord((Rt - L) / 2) + QStringLiteral("\" />")
         << QStringLiteral("</clipPath>");
    clip = QStringLiteral(" clip-path=\"url(#circle") + id + QStringLiteral(")\"");
  }
  if (fAspectRatio) {
    const double iw = fImgWidth, ih = fImgHeight, w = Rt - L, h = B - T;
    // The inset can use up a small box; then there is no ratio to fit and the rectangle is left as
    // it is.
    if (w > 0 && h > 0) {
      // A picture wider in proportion than the box keeps the width and gives up height. One of 400
      // by 200 in a box of 100 by 80 gets n = 100 * 200 / 400 = 50, so m = 30 is left over, and
      // centring takes 15 from the top and 15 from the bottom.
      if (iw / ih >= w / h) {
        const double n = w * ih / iw, m = h - n;
        if (fImgAlign == TZORImgAlign::iaLeftTop) B -= m;
        else if (fImgAlign == TZORImgAlign::iaCenter) T += m / 2, B -= m / 2;
        else T += m;
      } else {
        // The taller picture keeps the height: 200 by 400 in the same box gets n = 40 and leaves m
        // = 60 of the width. An alignment other than left-top or centre puts all the slack before
        // the picture.
        const double n = h * iw / ih, m = w - n;
        if (fImgAlign == TZORImgAlign::iaLeftTop) Rt -= m;
        else if (fImgAlign == TZORImgAlign::iaCenter) L += m / 2, Rt -= m / 2;
        else L += m;
      }
    }
  }
  QString id;
  SvgIdAttribute(attrID, id);
  QString href;
  // Both the flag and the bytes are needed; an embedded item without bytes is written as a
  // reference to its file. The table is indexed by the image type, so its order must follow the
  // enum, and the readers admit nothing above itGif.
  if (fEmbeded && !fArrayB.isEmpty()) {
    static const char* const kTypes[] = {"none", "jpeg", "png", "gif"};
    href = QStringLiteral(" href=\"data:image/") + QLatin1String(kTypes[Ord(fImageType)]) +
           QStringLiteral(";base64,") + b64::Encode(fArrayB);
  } else {
    QString folder = ZOLab().ImageFolder();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // The name is escaped because a character such as an ampersand or a quote would break the
    // attribute.
    href = QStringLiteral(" href=\"") + XmlEscape(folder + fFile);
  }
  // Both forms of href leave their value open; the quote before x closes it.
  svg << QStringLiteral("<image") + id + href + QStringLiteral("\" x=\"") + coord(L) + QStringLiteral("\" y=\"") +
             coord(T) + QStringLiteral("\" width=\"") + coord(Rt - L) + QStringLiteral("\" height=\"") + coord(B - T) +
             QStringLiteral("\"") + clip + filter + QStringLiteral("/>");
}

void TKVNBaseImage::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                  TJSONValue& jA)
{
  using B = TZORInsTypeBase;
  // The base class adds its rows first. Each row below is added only when it is asked for and not
  // yet in jA.
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  if (aProps.Contains(TZORInsType::iyImage) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyImage)))
    TJSONUtils::AddPropImage(jA, fFile, fField, fAspectRatio, fEmbeded, fFilter, fFrame, Radio(), Padding());
  if (aPropsBase.Contains(B::iyWidthHeight) && TJSONUtils::NotPropExists(jA, 1, Ord(B::iyWidthHeight)))
    TJSONUtils::AddPropWidthHeight(jA, GetWidth(), GetHeight(), DrawScale(), 0, 0, LabelWidth(), LabelHeight(),
                                   Units());
  if (aPropsBase.Contains(B::iyAngle) && TJSONUtils::NotPropExists(jA, 1, Ord(B::iyAngle)))
    TJSONUtils::AddPropAngle(jA, Angle(), QString(), false, false, TZORNutriType{});
}

void TKVNBaseImage::RefreshData()
{
  // An unbound item, or a label without data, keeps its picture and is not marked for reading.
  if (fField.isEmpty() || !ZOLab().Data()->HasData()) return;
  QByteArray bytes;
  if (ZOLab().DataGraphic(fField, bytes) && !bytes.isEmpty())
    fArrayB = bytes;
  else
    fImgWidth = fImgHeight = 0;
  fNeedRead = true;
}

// The order and widths of these fields are the record format and must match ReadData step by step.
// The leading item type is the exception: ReadData starts after it, so it has to be consumed
// before that call.
void TKVNBaseImage::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(TZORItemType::itImage));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt16(Ord(fImageType));
  bW.WriteInt16(Ord(fImgAlign));
  bW.WriteInt16(Ord(fFrame));
  bW.WriteInt32(fImgWidth);
  bW.WriteInt32(fImgHeight);
  bW.WriteInt32(fRadio);
  bW.WriteInt32(fPadding);
  bW.WriteInt16(Ord(fFilter));
  bW.WriteBoolean(fAspectRatio);
  bW.WriteBoolean(fEmbeded);
  bW.WriteString(fFile);
  bW.WriteString(fField);
  bW.WriteInt16(Ord(fFillType));
  if (fEmbeded) {
    bW.WriteInt32(static_cast<std::int32_t>(fArrayB.size()));
    bW.WriteRaw(fArrayB);
  } else {
    // A count is written even without embedding, so that the reader finds the same layout in both
    // cases.
    bW.WriteInt32(0);
  }
}

// Fields are set directly, without undo commands. Radius and padding are only kept from being
// negative here; the limits by height belong to the setters.
void TKVNBaseImage::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fImageType = CheckedOrdinal(bR, bR.ReadInt16(), TZORImgType::itGif, "image type");
  fImgAlign = CheckedOrdinal(bR, bR.ReadInt16(), TZORImgAlign::iaRightBottom, "image alignment");
  fFrame = CheckedOrdinal(bR, bR.ReadInt16(), TZORFrame::pfCropCircle, "image frame");
  fImgWidth = std::max(0, bR.ReadInt32());
  fImgHeight = std::max(0, bR.ReadInt32());
  fRadio = std::max(0, bR.ReadInt32());
  fPadding = std::max(0, bR.ReadInt32());
  fFilter = CheckedOrdinal(bR, bR.ReadInt16(), TZORImgFilter::ifBlackWhite, "image filter");
  fAspectRatio = bR.ReadBoolean();
  fEmbeded = bR.ReadBoolean();
  fFile = bR.ReadString();
  fField = bR.ReadString();
  fFillType = textitem::ReadFillType(bR);
  // The count is checked against what the record holds before anything is
  // allocated.
  const std::int32_t count = bR.ReadCount(1);
  if (aReadType == TZORReadType::rdPreview)
    bR.Skip(count);  // a preview copy takes its picture from the data
  else
    fArrayB = count > 0 ? bR.ReadRaw(count) : QByteArray();
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  fNeedRead = true;
  // Pasting moves the item, so it waits until the record is read completely; the bounds are then
  // computed from the moved points.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  CalcBounds();
}

TZORBase TKVNBaseImage::CenterPoint()
{
  const TZORRect& b = BoundsRect();
  // Adding half the span to the near edge avoids the sum of two large coordinates. An odd span
  // rounds towards the left or top: 0 to 5 gives 2.
  return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

// The sets are intersected, never extended, so calling this on several items in turn leaves the
// rows they have in common.
void TKVNBaseImage::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyTwoPoint, iyBorder, iyAngle, iyFrame, iyWidthHeight};
  aProps &= TZORInpectorTypes{TZORInsType::iyDataImage, TZORInsType::iyImage};
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseImage::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddBox(*this, aSingle, true);
}

void TKVNBaseImage::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddBox(*this, aSingle, false);
}

void TKVNBaseImage::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseImage::AxisFlags() const
{
  return 3;
}

void TKVNBaseImage::ApplyKindProp(TKVNPropEdit& aEdit)
{
  // Edits of other rows are left alone. Below, the property kind picks the sort of field and the
  // position picks the field within the image row.
  if (!aEdit.IsRow(TZORInsType::iyImage)) return;
  using P = TZORInsProp;
  using T = TKVNBaseImage;
  const int pos = aEdit.Pos();
  switch (aEdit.Prop()) {
    // The frame's radius and padding answer what was asked, not the value
    // the height allows.
    case P::ipFloat:
      if (pos == 6) aEdit.NumberField(*this, &T::SetRadio, &T::Radio, true);
      if (pos == 7) aEdit.NumberField(*this, &T::SetPadding, &T::Padding, true);
      break;
    case P::ipBool:
      if (pos == 1) aEdit.FlagField(*this, &T::SetAspectRatio, &T::AspectRatio);
      if (pos == 2) aEdit.FlagField(*this, &T::SetEmbeded, &T::Embeded);
      break;
    case P::ipImage: aEdit.TextField(*this, &T::SetFileName, &T::FileName); break;
    case P::ipList:
      if (pos == 3) {
        // A chosen field drops the format.
        SetData(FillType(), aEdit.ReqTxt(), QString());
        aEdit.Txt(FillName());
      }
      if (pos == 4) aEdit.ListField(TZORImgFilter::ifBlackWhite, *this, &T::SetFilter, &T::Filter);
      if (pos == 5) aEdit.ListField(TZORFrame::pfCropCircle, *this, &T::SetFrame, &T::Frame);
      break;
    default: break;
  }
}
