#pragma once
// What render tests share: a document whose items are renderers, drawing a
// document or an item into a QImage at a resolution, printing it into a PDF
// through QPdfWriter and reading that PDF back with poppler (pdfinfo,
// pdftoppm, pdftotext -bbox), pixel probes at micrometre positions, and
// decoding a region of an image with zxing-cpp.
//
// Positions: a micrometre coordinate v lands on pixel v x dpi / 25400 of an
// image drawn at dpi with no offset; ProbeAt reads the pixel that contains
// that point.

#include "render/draw.h"
#include "support/barcode_oracle.h"
#include "support/picture_headers.h"
#include "support/test_document.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TKVNBaseItem;
class TKVNCanvas;

// A test document whose maker hook makes renderers for the document's
// creators and for every kind read from a record; kinds without a renderer
// stay test kinds.
class TRenderDocument : public TTestDocument {
public:
  TRenderDocument();

  TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) override;

  // Label of aWidth x aHeight millimetres on paper of the same size.
  void SetLabelMM(float aWidth, float aHeight);

protected:
  // Item records of streams (undo, paste) are read through the renderer frame.
  void ReadStreamItem(std::int32_t aVersion, TZORBinaryReader& aReader) override;
};

// How a picture is drawn.
struct TRenderOptions {
  TZORDrawState State = TZORDrawState::dsPreview;
  QSize Size;                   // pixels; empty: the label at the dpi
  QPointF Offset;               // DSX, DSY (screen) or DX, DY (printer)
  std::int16_t Row = 0, Col = 0;  // label cell of preview copies
  // Set up the context after the defaults (pen steps, options ...).
  std::function<void(TKVNDraw&)> Setup;
};

// The label size of the document in pixels at dpi.
QSize LabelPixels(const TKVNBaseLabel& aDoc, int aDpi);

// Every visible item, in paint order, on a white image at dpi (screen states
// through Draw, dsPrint through Print on the image as a printer canvas).
QImage RenderToImage(TKVNBaseLabel& aDoc, int aDpi, const TRenderOptions& aOptions = {});
// One item alone.
QImage RenderItem(TKVNBaseItem& aItem, int aDpi, const TRenderOptions& aOptions = {});
// Runs aPaint with a context drawing on a fresh white image of aSize at dpi
// (screen canvas kC, or printer canvas pC for dsPrint).
QImage PaintImage(QSize aSize, int aDpi, TZORDrawState aState, const std::function<void(TKVNDraw&)>& aPaint);

// Runs aPaint with a printer context (dsPrint, pC) on a one-page PDF of
// aSizeMM at dpi (QPdfWriter, no margins). Answers whether the file was
// written.
bool PaintPdf(const QString& aFileName, QSizeF aSizeMM, int aDpi, const std::function<void(TKVNDraw&)>& aPaint);
// Prints every visible item into a PDF of the label size.
bool PrintToPdf(TKVNBaseLabel& aDoc, const QString& aFileName, int aDpi);

// poppler tools, nothing when they are missing or fail.
bool PopplerAvailable();
std::optional<QString> PdfInfo(const QString& aFileName);
// Page size in PostScript points from pdfinfo.
std::optional<QSizeF> PdfPageSize(const QString& aFileName);
// Page aPage (from 1) of the PDF.
std::optional<QImage> RasterisePdf(const QString& aFileName, int aDpi, int aPage = 1);
struct TPdfWord {
  QString Text;
  QRectF Box;  // points, y down from the top of the page
};
std::vector<TPdfWord> PdfWords(const QString& aFileName);
// The pictures a PDF's pages draw, as pdfimages -list reads them: each use
// on a page, with the object that holds the pixels (a picture drawn on
// several labels from one object is written once), its size in pixels and
// its resolution as drawn.
struct TPdfImage {
  int Page = 0;
  QSize Size;
  int Object = 0;
  int PpiX = 0, PpiY = 0;
};
std::vector<TPdfImage> PdfImages(const QString& aFileName);

// Pixel of the image containing the micrometre point (x, y) drawn at dpi
// (plus an offset in pixels).
QPoint PixelOf(std::int64_t x, std::int64_t y, int aDpi, QPointF aOffset = {});
QRgb ProbeAt(const QImage& aImage, std::int64_t x, std::int64_t y, int aDpi, QPointF aOffset = {});
// Dark enough to count as ink (grey below aThreshold).
bool IsInk(QRgb aPixel, int aThreshold = 128);
// Pixels of the rectangle that are ink.
int InkCount(const QImage& aImage, const QRect& aRect, int aThreshold = 128);
// The ink's bounding box in the rectangle (null when there is none).
QRect InkBounds(const QImage& aImage, const QRect& aRect, int aThreshold = 128);

// The horizontal reach of the ink in the rectangle (drawn on white), in
// pixels with fractions. A column's darkness, averaged over the rows, is the
// share of it the ink covers; the outer edges of the first and the last
// inked column are put that far inside them, so that a symbol drawn
// anti-aliased at its true size measures within a fraction of a pixel.
// Right < Left when there is no ink.
struct TInkSpan {
  double Left = 0;
  double Right = -1;
  double Width() const { return Right - Left; }
};
TInkSpan InkSpanX(const QImage& aImage, const QRect& aRect);

// A region of the image in grey, framed by a white quiet zone of aQuiet
// pixels, for the decoder.
oracle::GreyImage ToGrey(const QImage& aImage, const QRect& aRegion, int aQuiet = 20);
std::optional<oracle::Decoded> DecodeRegion(const QImage& aImage, const QRect& aRegion, const std::string& aFormat);

// A file name in a fresh temporary folder of the test run.
QString TempPath(const QString& aName);

// Picture files a test makes in aFolder: "good.png", a aWidth x aHeight PNG
// whose left half is red and right half blue; "cut.png", its first half
// alone (a copy broken off); "notes.jpg", a text file named as a JPEG; and
// "huge.png", good.png whose header announces kHugeSide x kHugeSide pixels
// (400 megapixels, more than any camera takes), a few hundred bytes on disk.
struct TPictureFiles {
  QString Good, Cut, Text, Huge;
};
inline constexpr std::uint32_t kHugeSide = 20000;
TPictureFiles MakePictureFiles(const QString& aFolder, int aWidth = 120, int aHeight = 80);
// The PNG aPng with its header's size set to aWidth x aHeight (its CRC made
// good again): the pixels that follow are still aPng's.
QByteArray PngAnnouncing(const QByteArray& aPng, std::uint32_t aWidth, std::uint32_t aHeight);
// A JPEG of aWidth x aHeight pixels, left half red and right half blue
// (Qt's encoder: colours subsampled 2 x 2), sequential or progressive.
QByteArray RedBlueJpeg(int aWidth, int aHeight, bool aProgressive = false);
