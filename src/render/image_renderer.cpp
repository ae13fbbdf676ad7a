#include "render/image_renderer.h"

#include "document/base_label.h"
#include "render/draw.h"
#include "render/shared_draw.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTransform>

#include <cmath>

namespace {

constexpr float kGrayMatrix[20] = {0.299f, 0.587f, 0.114f, 0, 0, 0.299f, 0.587f, 0.114f, 0, 0,
                                   0.299f, 0.587f, 0.114f, 0, 0, 0,      0,      0,      1, 0};
constexpr float kBlackWhiteMatrix[20] = {1.5f, 1.5f, 1.5f, 0, 0, 1.5f, 1.5f, 1.5f, 0, 0,
                                         1.5f, 1.5f, 1.5f, 0, 0, 0,    0,    0,    1, 0};

int QuarterTurns(TZORAngle aAngle) { return static_cast<int>(aAngle); }

// The box a picture is drawn in: the item's box, or for the circle frames
// the square centred in it.
struct TImageBox {
  QRectF Dest;
  double Radius = 0;
};

TImageBox ImageBox(const QPointF& aP1, const QPointF& aP2, TZORFrame aFrame)
{
  const QRectF box = QRectF(aP1, aP2).normalized();
  if (aFrame != TZORFrame::pfCircle && aFrame != TZORFrame::pfCropCircle) return {box, 0};
  const double W = box.width(), H = box.height();
  double x1 = box.left(), y1 = box.top(), ra = 0;
  if (H >= W) {
    ra = W / 2;
    y1 += H / 2 - ra;
  } else {
    ra = H / 2;
    x1 += W / 2 - ra;
  }
  return {QRectF(x1, y1, 2 * ra, 2 * ra), ra};
}

// The rectangle the picture fills: inside the frame's pen and the padding,
// then (keeping the proportions) fitted into what remains by the alignment.
QRectF PictureRect(const TImageBox& aBox, TZORFrame aFrame, double aPenPx, double aPadX, double aPadY, bool aAspect,
                   TZORImgAlign aAlign, double aWidth, double aHeight)
{
  QRectF r = aBox.Dest;
  if (aFrame != TZORFrame::pfNone) {
    if (aFrame == TZORFrame::pfCircle) {
      const double half = aBox.Radius * std::sqrt(2.0) / 2;
      const QPointF c = r.center();
      r = QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half);
    }
    const double t = aPenPx / 2;
    r.adjust(t + aPadX, t + aPadY, -(t + aPadX), -(t + aPadY));
  }
  if (!aAspect || aWidth <= 0 || aHeight <= 0 || r.width() <= 0 || r.height() <= 0) return r;
  const double bw = r.width(), bh = r.height();
  if (aWidth / aHeight >= bw / bh) {
    const double mid = bh - bw * aHeight / aWidth;
    if (aAlign == TZORImgAlign::iaLeftTop)
      r.setBottom(r.bottom() - mid);
    else if (aAlign == TZORImgAlign::iaCenter)
      r.adjust(0, mid / 2, 0, -mid / 2);
    else
      r.setTop(r.top() + mid);
  } else {
    const double mid = bw - bh * aWidth / aHeight;
    if (aAlign == TZORImgAlign::iaLeftTop)
      r.setRight(r.right() - mid);
    else if (aAlign == TZORImgAlign::iaCenter)
      r.adjust(mid / 2, 0, -mid / 2, 0);
    else
      r.setLeft(r.left() + mid);
  }
  return r;
}

}  // namespace

TPictureRead TKVNImage::LoadPicture(bool aEmbedFile)
{
  if (!fArrayB.isEmpty()) return DecodePicture(fArrayB);
  // Only a file inside the image folder: a document never reaches the
  // user's other files.
  const QString path = ZOLab().ImageFilePath(fFile);
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
  TPictureRead read = DecodePictureFile(path);
  if (aEmbedFile && fEmbeded && !read.Image.isNull()) {
    QBuffer buffer(&fArrayB);
    buffer.open(QIODevice::WriteOnly);
    read.Image.save(&buffer, "PNG", 80);
    fImageType = TZORImgType::itPng;
  }
  return read;
}

bool TKVNImage::ReadPicture()
{
  std::lock_guard<std::mutex> lock(fLock);
  // A picture that could not be read is not read again at every drawing:
  // only a new reading asked for tries again.
  if (!fNeedRead && (!fPicture.isNull() || !fProblem.isEmpty())) return false;
  const qsizetype bytesBefore = fArrayB.size();
  const std::int32_t widthBefore = fImgWidth, heightBefore = fImgHeight;
  const TPictureRead read = LoadPicture(true);
  fPicture = read.Image;
  fProblem = PictureFaultText(read);
  // Only a picture read gives the size. Bytes that do not decode (damaged,
  // or past the bound) and a named file that cannot be read (gone from the
  // image folder since the record was written) leave the size the record
  // gave: the bytes are kept, the file may come back, and a save must not
  // write the picture's size away.
  if (!fPicture.isNull()) SetImageSize(fPicture.width(), fPicture.height());
  fNeedRead = false;
  return fArrayB.size() != bytesBefore || fImgWidth != widthBefore || fImgHeight != heightBefore;
}

QString TKVNImage::PictureProblem()
{
  // A named file is only looked for: reading it here would embed it while
  // the document is being opened.
  if (QString missing = TKVNBaseImage::PictureProblem(); !missing.isEmpty() || fArrayB.isEmpty()) return missing;
  ReadPicture();
  std::lock_guard<std::mutex> lock(fLock);
  return fProblem;
}

void TKVNImage::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  p.ClearPathEffect();
  p.Style = TKVNPaintStyle::psFill;
  p.AntiAlias = true;
  p.StrokeWidth = 0;
  QImage picture;
  QString problem;
  {
    ReadPicture();
    std::lock_guard<std::mutex> lock(fLock);
    picture = fPicture;
    problem = fProblem;
  }
  // A page of the run whose picture cannot be read says so with the label;
  // the design surface keeps no list.
  if (!problem.isEmpty() && (d.State == TZORDrawState::dsPreview || d.State == TZORDrawState::dsExport))
    d.Problems << ID() + QStringLiteral(": ") + problem;
  const QPointF p1 = d.ScreenPoint(GetPoint(1));
  if (fImgWidth > 0 && fImgHeight > 0 && !picture.isNull()) {
    const int turns = QuarterTurns(Angle());
    const bool swap = turns % 2 == 1;
    const double angW = swap ? fImgHeight : fImgWidth, angH = swap ? fImgWidth : fImgHeight;
    const TImageBox box = ImageBox(p1, d.ScreenPoint(GetPoint(2)), fFrame);
    const QRectF& dest = box.Dest;
    const bool rounded = fRadio != 0;
    const float rx = d.GetDrawX(fRadio), ry = d.GetDrawY(fRadio);
    const auto shape = [&](const QRectF& aRect) {
      if (fFrame == TZORFrame::pfCircle || fFrame == TZORFrame::pfCropCircle)
        c.DrawOval(aRect, p);
      else if (rounded)
        c.DrawRoundRect(aRect, rx, ry, p);
      else
        c.DrawRect(aRect, p);
    };
    const float pen = fPenWidth > 0 ? d.BasePtoY(GetPenWidth()) : 0;
    if (fFrame == TZORFrame::pfNone) {
      if (d.State == TZORDrawState::dsLabel && fState == TZORItemState::isNormal) {
        p.Color = 0xFFC0C0C0;
        p.Style = TKVNPaintStyle::psStroke;
        p.StrokeWidth = d.BasePtoY(0.1f);
        const float h = p.StrokeWidth / 2;
        shape(dest.adjusted(h, h, -h, -h));
        p.StrokeWidth = 0;
      }
    } else {
      const bool inset = fFrame == TZORFrame::pfRectangle;
      if (fFill && BackAlpha() != 0) {
        p.Color = fBackColor;
        p.Style = TKVNPaintStyle::psFill;
        shape(dest);
        if (pen > 0) {
          p.Color = fColor;
          p.Style = TKVNPaintStyle::psStroke;
          p.StrokeWidth = pen;
          shape(dest);
        }
      } else if (pen > 0) {
        p.Color = fColor;
        p.Style = TKVNPaintStyle::psStroke;
        p.StrokeWidth = pen;
        const float h = inset ? pen / 2 : 0;
        shape(dest.adjusted(h, h, -h, -h));
      }
    }
    if (fFilter == TZORImgFilter::ifGrayScale) ApplyColorMatrix(picture, kGrayMatrix);
    if (fFilter == TZORImgFilter::ifBlackWhite) ApplyColorMatrix(picture, kBlackWhiteMatrix);
    const QRectF target = PictureRect(box, fFrame, pen, d.BasePtoX(fPadding / 1000.0f),
                                      d.BasePtoY(fPadding / 1000.0f), fAspectRatio, fImgAlign, angW, angH);
    c.Save();
    if (fFrame == TZORFrame::pfCropCircle) {
      TKVNPath clip;
      clip.AddOval(target);
      c.ClipPath(clip);
    }
    QRectF drawn = target;
    if (turns != 0) {
      c.Translate(static_cast<float>(target.center().x()), static_cast<float>(target.center().y()));
      c.Rotate(-90.0f * turns);
      const double w = swap ? target.height() : target.width(), h = swap ? target.width() : target.height();
      drawn = QRectF(-w / 2, -h / 2, w, h);
    }
    c.DrawImageRect(picture, QRectF(picture.rect()), drawn, false);
    c.Restore();
  }
  if (aIsData && d.State == TZORDrawState::dsLabel)
    DrawDataMark(d, static_cast<float>(p1.x()), static_cast<float>(p1.y()));
}

void TKVNImage::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  TPictureRead read;
  if (!fField.isEmpty()) {
    // A field that delivers no picture prints none, without a word.
    QByteArray bytes;
    if (ZOLab().DataGraphic(fField, bytes)) read = DecodePicture(bytes);
  } else {
    std::lock_guard<std::mutex> lock(fLock);
    read = LoadPicture(false);
  }
  if (read.Fault != TPictureFault::pfNone) d.Problems << ID() + QStringLiteral(": ") + PictureFaultText(read);
  QImage picture = std::move(read.Image);
  if (picture.isNull() || picture.width() == 0 || picture.height() == 0) return;
  const TImageBox box = ImageBox(d.PrinterPointF(GetPoint(1)), d.PrinterPointF(GetPoint(2)), fFrame);
  const QRectF& dest = box.Dest;
  c.SaveState();
  const float rx = fRadio > 0 ? d.GetDrawX(fRadio) : 0, ry = fRadio > 0 ? d.GetDrawY(fRadio) : 0;
  // The frame is solid, whatever the item printed before left.
  c.Stroke.Dash = TKVNDashKind::dkSolid;
  c.Stroke.Color = fColor;
  c.Stroke.Thickness = d.DrawBasePtoX(GetPenWidth());
  c.Fill.Color = fBackColor;
  c.Fill.None = false;
  if (fFrame == TZORFrame::pfRectangle) {
    if (fFill) c.FillRect(dest, rx, ry, 1);
    if (fPenWidth > 0) c.DrawRect(dest, rx, ry, 1);
  } else if (fFrame == TZORFrame::pfCircle || fFrame == TZORFrame::pfCropCircle) {
    if (fFill) c.FillEllipse(dest, 1);
    if (fPenWidth > 0) c.DrawEllipse(dest, 1);
  }
  const int turns = QuarterTurns(Angle());
  if (turns != 0) picture = picture.transformed(QTransform().rotate(-90.0 * turns));
  if (fFilter == TZORImgFilter::ifGrayScale) GrayScaleBitmap(picture);
  if (fFilter == TZORImgFilter::ifBlackWhite) BlackWhiteBitmap(picture, 128);
  if (fFrame == TZORFrame::pfCropCircle) CircleMaskBitmap(picture);
  const float pen = fPenWidth > 0 ? d.BasePtoY(GetPenWidth()) : 0;
  const QRectF target = PictureRect(box, fFrame, pen, d.BasePtoX(fPadding / 1000.0f), d.BasePtoY(fPadding / 1000.0f),
                                    fAspectRatio, fImgAlign, picture.width(), picture.height());
  c.DrawImageRect(picture, QRectF(picture.rect()), target, false);
  c.RestoreState();
}
