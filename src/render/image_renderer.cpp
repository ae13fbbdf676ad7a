#include "render/image_renderer.h"

#include "document/base_label.h"
#include "document/measure.h"
#include "render/draw.h"
#include "render/picture_cache.h"
#include "render/shared_draw.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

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

QSizeF TKVNImage::DrawnPixels() const
{
  const long double scale = static_cast<long double>(std::max<std::int64_t>(1, ZOLab().Measure()->DrawScale()));
  const long double perMicrometre = kPictureDpi / (25400.0L * scale);
  const auto side = [&](std::int64_t a, std::int64_t b) {
    return static_cast<double>(std::abs(static_cast<long double>(b) - static_cast<long double>(a)) * perMicrometre);
  };
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  double w = side(p1.bX, p2.bX), h = side(p1.bY, p2.bY);
  // A quarter turn lays the picture's width along the box's height.
  if (QuarterTurns(Angle()) % 2 == 1) std::swap(w, h);
  return {w, h};
}

bool TKVNImage::ReadPicture()
{
  const qsizetype bytesBefore = fArrayB.size();
  const std::int32_t widthBefore = fImgWidth, heightBefore = fImgHeight;
  {
    std::lock_guard<std::mutex> lock(fLock);
    // A picture that could not be read is not read again at every drawing:
    // only a new reading asked for tries again.
    if (!fNeedRead && fRead) return false;
    QByteArray bytes = fArrayB;
    // Only a file inside the image folder: a document never reaches the
    // user's other files.
    const QString path = bytes.isEmpty() ? ZOLab().ImageFilePath(fFile) : QString();
    fReadError.clear();
    QFile file(path);
    if (!path.isEmpty() && file.exists() && !file.open(QIODevice::ReadOnly))
      fReadError = QStringLiteral("The file \"%1\" cannot be read: %2").arg(fFile, file.errorString());
    if (file.isOpen()) {
      bytes = file.readAll();
      if (fEmbeded && !bytes.isEmpty()) {
        // The item carries the picture from now on.
        if (TEmbeddedPicture embedded = EmbeddedPicture(bytes); !embedded.Bytes.isEmpty()) {
          fArrayB = std::move(embedded.Bytes);
          if (embedded.Format == "png") fImageType = TZORImgType::itPng;
          if (embedded.Format == "jpeg") fImageType = TZORImgType::itJpeg;
          if (embedded.Format == "gif") fImageType = TZORImgType::itGif;
          bytes = fArrayB;
        }
      }
    }
    // The very bytes read last (shared, so unchanged): their digest holds.
    const bool same = !bytes.isEmpty() && bytes.size() == fContent.size() && bytes.constData() == fContent.constData();
    if (!same) {
      fDigest = bytes.isEmpty() ? QByteArray() : PictureDigest(bytes);
      fOwnSize = bytes.isEmpty() ? QSize() : PictureHeader(bytes).Size;
    }
    fContent = bytes;
    fRead = true;
    fNeedRead = false;
  }
  // The picture at its printed size is decoded now and kept for the first
  // drawing. Only a picture read gives the size. Bytes that do not decode
  // (damaged, or too large) and a named file that cannot be read (gone from
  // the image folder since the record was written) leave the size the
  // record gave: the bytes are kept, the file may come back, and a save
  // must not write the picture's size away.
  const TPictureRead read = Picture();
  if (!read.Image.isNull()) SetImageSize(read.Size.width(), read.Size.height());
  return fArrayB.size() != bytesBefore || fImgWidth != widthBefore || fImgHeight != heightBefore;
}

TKVNImage::TReading TKVNImage::Reading()
{
  ReadPicture();
  std::lock_guard<std::mutex> lock(fLock);
  return {fDigest, fOwnSize, fContent};
}

TPictureRead TKVNImage::Printed(const TReading& aReading) const
{
  return CachedPicture(aReading.Digest, aReading.Own, DrawnPixels(), fAspectRatio, aReading.Bytes);
}

TPictureRead TKVNImage::Picture()
{
  return Printed(Reading());
}

QString TKVNImage::Problem(const TPictureRead& aRead)
{
  if (aRead.Fault != TPictureFault::pfNone) return PictureFaultText(aRead);
  if (!aRead.Image.isNull()) return {};
  // No picture and no word on one: a named file that is not there, or that
  // the reading could not open.
  if (QString missing = MissingFileText(); !missing.isEmpty()) return missing;
  std::lock_guard<std::mutex> lock(fLock);
  return fReadError;
}

QString TKVNImage::PictureProblem()
{
  // A named file is only looked for: reading it here would embed it while
  // the document is being opened.
  if (QString missing = TKVNBaseImage::PictureProblem(); !missing.isEmpty() || fArrayB.isEmpty()) return missing;
  return PictureFaultText(Picture());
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
  // A view draws a copy of the picture at the pixels it shows it at; an
  // export, the picture decoded for paper.
  const bool view = d.State != TZORDrawState::dsExport;
  const TReading reading = Reading();
  const int turns = QuarterTurns(Angle());
  const bool swap = turns % 2 == 1;
  const QPointF p1 = d.ScreenPoint(GetPoint(1));
  const TImageBox box = ImageBox(p1, d.ScreenPoint(GetPoint(2)), fFrame);
  const float pen = fPenWidth > 0 ? d.BasePtoY(GetPenWidth()) : 0;
  const double angW = swap ? fImgHeight : fImgWidth, angH = swap ? fImgWidth : fImgHeight;
  const QRectF target = PictureRect(box, fFrame, pen, d.BasePtoX(fPadding / 1000.0f), d.BasePtoY(fPadding / 1000.0f),
                                    fAspectRatio, fImgAlign, angW, angH);
  const float(*matrix)[20] = fFilter == TZORImgFilter::ifGrayScale    ? &kGrayMatrix
                             : fFilter == TZORImgFilter::ifBlackWhite ? &kBlackWhiteMatrix
                                                                      : nullptr;
  TPictureRead read;
  if (!view || fImgWidth <= 0 || fImgHeight <= 0) {
    // Also what a view says of a picture it cannot draw: the reading kept
    // why.
    read = Printed(reading);
  } else {
    // The picture's own width lies along the box's height once turned.
    QSizeF shown = DevicePixels(c.Painter().deviceTransform(), target);
    if (swap) shown.transpose();
    std::function<void(QImage&)> filter;
    if (matrix != nullptr) filter = [matrix](QImage& aPicture) { ApplyColorMatrix(aPicture, *matrix); };
    read = ShownPicture(reading.Digest, reading.Own, shown, static_cast<std::uint32_t>(fFilter), filter, reading.Bytes);
  }
  QImage picture = read.Image;
  // A page of the run whose picture cannot be read says so with the label;
  // the design surface keeps no list.
  if (d.State == TZORDrawState::dsPreview || d.State == TZORDrawState::dsExport)
    if (const QString problem = Problem(read); !problem.isEmpty()) d.Problems << ID() + QStringLiteral(": ") + problem;
  if (fImgWidth > 0 && fImgHeight > 0 && !picture.isNull()) {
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
    // A view's copy is filtered already.
    if (!view && matrix != nullptr) ApplyColorMatrix(picture, *matrix);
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
  QByteArray digest;
  if (!fField.isEmpty()) {
    // A field that delivers no picture prints none, without a word; the
    // record's picture goes through the cache, so records showing the same
    // picture share it too.
    QByteArray bytes;
    if (ZOLab().DataGraphic(fField, bytes)) {
      digest = PictureDigest(bytes);
      read = Printed({digest, PictureHeader(bytes).Size, bytes});
      if (read.Fault != TPictureFault::pfNone) d.Problems << ID() + QStringLiteral(": ") + PictureFaultText(read);
    }
  } else {
    const TReading reading = Reading();
    digest = reading.Digest;
    read = Printed(reading);
    if (const QString problem = Problem(read); !problem.isEmpty()) d.Problems << ID() + QStringLiteral(": ") + problem;
  }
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
  // The picture's own proportions, as the header gives them, fit the box
  // whatever size it was decoded at.
  const QSize own = read.Size.isValid() && !read.Size.isEmpty() ? read.Size : picture.size();
  const double angW = turns % 2 == 1 ? own.height() : own.width(), angH = turns % 2 == 1 ? own.width() : own.height();
  // The turned, filtered or masked picture is made once and kept beside the
  // picture for every label that prints it.
  const std::uint32_t form = static_cast<std::uint32_t>(turns) | static_cast<std::uint32_t>(fFilter) << 2 |
                             (fFrame == TZORFrame::pfCropCircle ? 1u : 0u) << 4;
  if (form != 0)
    picture = TKVNPictureCache::Instance().Form(digest, picture, form, [&](QImage aPicture) {
      if (turns != 0) aPicture = aPicture.transformed(QTransform().rotate(-90.0 * turns));
      if (fFilter == TZORImgFilter::ifGrayScale) GrayScaleBitmap(aPicture);
      if (fFilter == TZORImgFilter::ifBlackWhite) BlackWhiteBitmap(aPicture, 128);
      if (fFrame == TZORFrame::pfCropCircle) CircleMaskBitmap(aPicture);
      return aPicture;
    });
  const float pen = fPenWidth > 0 ? d.BasePtoY(GetPenWidth()) : 0;
  const QRectF target = PictureRect(box, fFrame, pen, d.BasePtoX(fPadding / 1000.0f), d.BasePtoY(fPadding / 1000.0f),
                                    fAspectRatio, fImgAlign, angW, angH);
  c.DrawImageRect(picture, QRectF(picture.rect()), target, false);
  c.RestoreState();
}
