/*
 * Records what a QPainter draws as XPS page markup and packs it into a zip archive in memory. The
 * painter calls the engine, which follows pen, brush, transform and clip in updateState and
 * appends markup to the body of the current page. Shapes are mapped to device pixels, clipped
 * there, and scaled to page units as they are written; pictures keep their own coordinates and
 * carry a transform. NewPage moves the finished body to the page list. Package then wraps the
 * bodies in the document parts, adds the relationships and PNG files, and hands the list to Zip.
 */
#include "component/xps_writer.h"

#include "foundation/errors.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QTransform>

#include <zip.h>

#include <climits>
#include <cstdio>
#include <vector>

namespace {

// XPS page units are 1/96 inch.
constexpr double kUnitsPerInch = 96.0;

// Writes at most three decimals and drops trailing zeros: 12.500 becomes 12.5 and 100.000 becomes
// 100. The loop ends once the point is gone, so the zeros of a whole number stay. A tiny negative
// such as -0.0001 would end as -0 and is written as 0.
QString Num(double aValue)
{
  QString s = QString::number(aValue, 'f', 3);
  while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
  return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

QString Color(const QColor& aColor, double aOpacity)
{
  const int alpha = qBound(0, static_cast<int>(aColor.alphaF() * aOpacity * 255.0 + 0.5), 255);
  return QStringLiteral("#%1%2%3%4")
      .arg(alpha, 2, 16, QLatin1Char('0'))
      .arg(aColor.red(), 2, 16, QLatin1Char('0'))
      .arg(aColor.green(), 2, 16, QLatin1Char('0'))
      .arg(aColor.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

// The abbreviated path syntax of XPS: "F 1" for the non-zero rule, then
// M, L and C commands.
QString PathData(const QPainterPath& aPath)
{
  // There is no close command here: QPainterPath stores the closing of a subpath as a line back to
  // its start, which comes out as an L.
  QString d = aPath.fillRule() == Qt::WindingFill ? QStringLiteral("F 1") : QStringLiteral("F 0");
  for (int i = 0; i < aPath.elementCount(); ++i) {
    const QPainterPath::Element e = aPath.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement: d += QStringLiteral(" M ") + Num(e.x) + QLatin1Char(',') + Num(e.y); break;
      case QPainterPath::LineToElement: d += QStringLiteral(" L ") + Num(e.x) + QLatin1Char(',') + Num(e.y); break;
      case QPainterPath::CurveToElement: {
        d += QStringLiteral(" C ") + Num(e.x) + QLatin1Char(',') + Num(e.y);
        // QPainterPath spreads a cubic curve over three elements: the first control point, then
        // two data elements for the second control point and the end. The inner ++i consumes those
        // two, so the outer loop goes on after the curve.
        for (int k = 1; k <= 2 && i + 1 < aPath.elementCount(); ++k) {
          const QPainterPath::Element c = aPath.elementAt(++i);
          d += QLatin1Char(' ') + Num(c.x) + QLatin1Char(',') + Num(c.y);
        }
        break;
      }
      case QPainterPath::CurveToDataElement: break;
    }
  }
  return d;
}

// Qt and XPS both multiply row vectors from the left, so the six numbers keep Qt's order,
// translation last.
QString Matrix(const QTransform& t)
{
  return Num(t.m11()) + QLatin1Char(',') + Num(t.m12()) + QLatin1Char(',') + Num(t.m21()) + QLatin1Char(',') +
         Num(t.m22()) + QLatin1Char(',') + Num(t.dx()) + QLatin1Char(',') + Num(t.dy());
}

}  // namespace

// The engine keeps the markup of every page and the pictures they use.
class TKVNXpsEngine : public QPaintEngine {
public:
  // With AllFeatures QPainter leaves transforms, clips and opacity to the engine instead of
  // emulating them. Text has no override: the base class turns glyphs into paths, which arrive in
  // drawPath.
  TKVNXpsEngine(double aUnitsPerPixel) : QPaintEngine(QPaintEngine::AllFeatures), fToUnits(QTransform::fromScale(aUnitsPerPixel, aUnitsPerPixel)) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& aState) override
  {
    const DirtyFlags f = aState.state();
    if (f & DirtyPen) fPen = aState.pen();
    if (f & DirtyBrush) fBrush = aState.brush();
    // The transform has to be taken over before the clips below, since SetClip maps the new clip
    // with fTransform and both may change in one update.
    if (f & DirtyTransform) fTransform = aState.transform();
    if (f & DirtyOpacity) fOpacity = aState.opacity();
    if (f & DirtyClipEnabled) fClipEnabled = aState.isClipEnabled();
    if (f & DirtyClipRegion) {
      QPainterPath p;
      p.addRegion(aState.clipRegion());
      SetClip(p, aState.clipOperation());
    }
    if (f & DirtyClipPath) SetClip(aState.clipPath(), aState.clipOperation());
  }

  void drawPath(const QPainterPath& aPath) override { Draw(aPath, true); }

  void drawPolygon(const QPointF* aPoints, int aCount, PolygonDrawMode aMode) override
  {
    if (aCount < 1) return;
    QPainterPath path;
    path.moveTo(aPoints[0]);
    for (int i = 1; i < aCount; ++i) path.lineTo(aPoints[i]);
    // A polyline stays open and gets no fill; the other modes are closed and filled, with the
    // odd-even rule just for OddEvenMode.
    if (aMode != PolylineMode) {
      path.closeSubpath();
      path.setFillRule(aMode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    }
    Draw(path, aMode != PolylineMode);
  }

  void drawPixmap(const QRectF& aRect, const QPixmap& aPixmap, const QRectF& aSource) override
  {
    drawImage(aRect, aPixmap.toImage(), aSource, Qt::AutoColor);
  }

  void drawImage(const QRectF& aRect, const QImage& aImage, const QRectF& aSource,
                 Qt::ImageConversionFlags) override
  {
    QImage part = aImage.copy(aSource.toAlignedRect()).convertToFormat(QImage::Format_ARGB32);
    // A null part or an empty target leaves before a name is given out, so no unused picture
    // enters the package.
    if (part.isNull() || aRect.isEmpty()) return;
    // Pixels are taken as 1/96 inch, so the viewbox counts pixels.
    part.setDotsPerMeterX(3780);
    part.setDotsPerMeterY(3780);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    part.save(&buffer, "PNG");
    // Numbers run on over all pages, which keeps part names unique in the package. A picture drawn
    // twice is stored twice.
    const QString name = QStringLiteral("/Resources/Images/%1.png").arg(fImages.size() + 1);
    fImages.push_back({name, png});
    fPageImages.push_back(name);
    QPainterPath rect;
    rect.addRect(aRect);
    // The rectangle and viewport stay in the painter's logical coordinates, and RenderTransform
    // takes them to page units. That way rotation and shear act on the picture itself, which
    // geometry mapped in advance could not express.
    QString markup = QStringLiteral("<Path RenderTransform=\"%1\" Data=\"%2\"><Path.Fill><ImageBrush ImageSource=\"%3\" "
                                    "Viewbox=\"0,0,%4,%5\" ViewboxUnits=\"Absolute\" Viewport=\"%6,%7,%8,%9\" "
                                    "ViewportUnits=\"Absolute\" TileMode=\"None\" Opacity=\"%10\"/></Path.Fill></Path>")
                         .arg(Matrix(fTransform * fToUnits), PathData(rect), name)
                         .arg(part.width())
                         .arg(part.height())
                         .arg(Num(aRect.x()), Num(aRect.y()), Num(aRect.width()), Num(aRect.height()), Num(fOpacity));
    // The clip is held in device pixels, so it goes on a Canvas around the path, outside the reach
    // of its RenderTransform. Both values are passed to one arg call, which replaces in a single
    // pass and does not search the inserted markup for place markers.
    if (fClipEnabled && fHasClip)
      markup = QStringLiteral("<Canvas Clip=\"%1\">%2</Canvas>").arg(PathData(fToUnits.map(fClip)), markup);
    fBody += markup;
  }

  // Moves just the markup and the picture names. Pen, transform and clip stay as they are, since
  // the same painter goes on drawing. A page without drawing is kept as a blank one.
  void NewPage()
  {
    fPages.push_back({fBody, fPageImages});
    fBody.clear();
    fPageImages.clear();
  }

  struct TPage {
    QString Body;
    std::vector<QString> Images;
  };
  struct TImagePart {
    QString Name;
    QByteArray Png;
  };
  // Adds the page still being drawn to the finished ones, so n calls of NewPage give n + 1 pages
  // and an untouched writer gives one blank page. The engine itself is not changed, and the
  // package can be asked for again.
  std::vector<TPage> Pages() const
  {
    std::vector<TPage> all = fPages;
    all.push_back({fBody, fPageImages});
    return all;
  }
  const std::vector<TImagePart>& Images() const { return fImages; }

private:
  void SetClip(const QPainterPath& aPath, Qt::ClipOperation aOp)
  {
    // The clip is fixed in device pixels when it is set, so a later change of the transform does
    // not move it.
    const QPainterPath device = fTransform.map(aPath);
    if (aOp == Qt::NoClip) {
      fHasClip = false;
    } else if (aOp == Qt::IntersectClip && fHasClip) {
      // Intersecting needs an earlier clip; without one the new path becomes the clip, as in the
      // branch below.
      fClip = fClip.intersected(device);
    } else {
      fClip = device;
      fHasClip = true;
    }
  }

  // Fills the path with the brush (when aFill) and its outline with the pen,
  // both in device pixels, clipped, as page geometry.
  void Draw(const QPainterPath& aPath, bool aFill)
  {
    // The fill goes first so that the outline lies on top of it.
    if (aFill && fBrush.style() != Qt::NoBrush) Emit(fTransform.map(aPath), fBrush.color());
    if (fPen.style() == Qt::NoPen) return;
    QPainterPathStroker stroker;
    stroker.setCapStyle(fPen.capStyle());
    stroker.setJoinStyle(fPen.joinStyle());
    stroker.setMiterLimit(fPen.miterLimit());
    if (fPen.style() != Qt::SolidLine) {
      stroker.setDashPattern(fPen.dashPattern());
      stroker.setDashOffset(fPen.dashOffset());
    }
    QPainterPath outline;
    // The order of stroking and mapping decides the line width. Under a scale of 3, a cosmetic pen
    // of width 2 is stroked after mapping and stays 2 pixels wide, while another pen is stroked
    // first and grows to 6. Qt counts a pen of width 0 as cosmetic, and it is drawn 1 pixel wide.
    if (fPen.isCosmetic()) {
      stroker.setWidth(fPen.widthF() > 0 ? fPen.widthF() : 1.0);
      outline = stroker.createStroke(fTransform.map(aPath));
    } else {
      stroker.setWidth(fPen.widthF());
      outline = fTransform.map(stroker.createStroke(aPath));
    }
    // The outline of a stroke can overlap itself; the winding rule fills those places, where
    // odd-even would leave holes.
    outline.setFillRule(Qt::WindingFill);
    Emit(outline, fPen.brush().color());
  }

  // Takes a path in device pixels by value, since clipping replaces it. The clip is worked into
  // the geometry, so the markup needs no clip attribute, and a shape wholly outside it writes
  // nothing.
  void Emit(QPainterPath aDevicePath, const QColor& aColor)
  {
    if (aColor.alpha() == 0) return;
    if (fClipEnabled && fHasClip) {
      // The intersection is a new path that need not have the same fill rule, so the rule is saved
      // and put back.
      const Qt::FillRule rule = aDevicePath.fillRule();
      aDevicePath = aDevicePath.intersected(fClip);
      aDevicePath.setFillRule(rule);
    }
    if (aDevicePath.isEmpty()) return;
    fBody += QStringLiteral("<Path Data=\"%1\" Fill=\"%2\"/>").arg(PathData(fToUnits.map(aDevicePath)), Color(aColor, fOpacity));
  }

  QTransform fToUnits;
  QPen fPen;
  QBrush fBrush;
  QTransform fTransform;
  double fOpacity = 1;
  // A clip applies when both flags are set. Switching clipping off leaves fClip in place, so
  // switching it on again brings the same clip back.
  bool fClipEnabled = false;
  bool fHasClip = false;
  QPainterPath fClip;  // device pixels
  QString fBody;
  std::vector<QString> fPageImages;
  std::vector<TPage> fPages;
  std::vector<TImagePart> fImages;
};

// A resolution that is not positive becomes 96. The engine's scale is computed from fDpi, so that
// member has to stay declared before fEngine. At 300 dpi one pixel is 0.32 page units.
TKVNXpsWriter::TKVNXpsWriter(const QSizeF& aPageMM, int aDpi)
    : fPageMM(aPageMM), fDpi(aDpi > 0 ? aDpi : 96), fEngine(std::make_unique<TKVNXpsEngine>(kUnitsPerInch / fDpi))
{
}

// Defined here, where the engine is a complete type, as the unique_ptr needs it to be for
// deletion.
TKVNXpsWriter::~TKVNXpsWriter() = default;

void TKVNXpsWriter::NewPage() { fEngine->NewPage(); }

QPaintEngine* TKVNXpsWriter::paintEngine() const { return fEngine.get(); }

int TKVNXpsWriter::metric(PaintDeviceMetric aMetric) const
{
  // Rounds to the nearest pixel: 210 mm at 300 dpi is 2480.3 and gives 2480.
  const auto px = [this](double aMM) { return static_cast<int>(aMM / 25.4 * fDpi + 0.5); };
  switch (aMetric) {
    case PdmWidth: return px(fPageMM.width());
    case PdmHeight: return px(fPageMM.height());
    case PdmWidthMM: return static_cast<int>(fPageMM.width() + 0.5);
    case PdmHeightMM: return static_cast<int>(fPageMM.height() + 0.5);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return fDpi;
    case PdmDevicePixelRatio: return 1;
    // Qt divides this value by the same factor, which yields a pixel ratio of 1.
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
  }
}

namespace {

constexpr const char* kNs = "http://schemas.openxps.org/oxps/v1.0";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// libzip owns nothing of ours: the part bytes live in aParts until the
// archive is closed.
QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& aParts)
{
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (memory == nullptr) throw EInOutError(QStringLiteral("Cannot pack the XPS document: %1").arg(zip_error_strerror(&error)));
  zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    // A failed open leaves the source with the caller, so it is released here.
    zip_source_free(memory);
    throw EInOutError(QStringLiteral("Cannot pack the XPS document: %1").arg(zip_error_strerror(&error)));
  }
  // The archive releases its reference to the buffer when it closes. This second reference keeps
  // the packed bytes readable afterwards and is given back on each way out below.
  zip_source_keep(memory);
  const auto fail = [&](const QString& aWhat) {
    // The text is copied first, because zip_discard destroys the archive that holds it.
    const QString message = QStringLiteral("Cannot pack the XPS document: %1 (%2)").arg(aWhat, zip_strerror(archive));
    zip_discard(archive);
    zip_source_free(memory);
    throw EInOutError(message);
  };
  for (const auto& [name, bytes] : aParts) {
    // The last argument 0 tells libzip not to free the bytes. It reads them when the archive is
    // closed, not here.
    zip_source_t* part = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (part == nullptr) fail(name);
    if (zip_file_add(archive, name.toUtf8().constData(), part, ZIP_FL_ENC_UTF_8) < 0) {
      // After a successful add the archive owns the part; after a failed one it is still ours to
      // free.
      zip_source_free(part);
      fail(name);
    }
  }
  if (zip_close(archive) < 0) fail(QStringLiteral("closing"));
  QByteArray out;
  // Reads the archive back from memory, taking its length from the position at the end. A failed
  // open, an unknown size or a short read leaves out empty, which raises the error below.
  if (zip_source_open(memory) == 0) {
    zip_source_seek(memory, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(memory);
    zip_source_seek(memory, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<qsizetype>(size));
      if (zip_source_read(memory, out.data(), static_cast<zip_uint64_t>(size)) != size) out.clear();
    }
    zip_source_close(memory);
  }
  zip_source_free(memory);
  if (out.isEmpty()) throw EInOutError(QStringLiteral("Cannot pack the XPS document"));
  return out;
}

}  // namespace

QByteArray TKVNXpsWriter::Package() const
{
  const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  const QString ns = QString::fromLatin1(kNs);
  const QString relNs = QString::fromLatin1(kRelNs);
  std::vector<std::pair<QString, QByteArray>> parts;
  parts.emplace_back(QStringLiteral("[Content_Types].xml"),
                     (xml + QStringLiteral(
                                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                "<Default Extension=\"rels\" "
                                "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                "<Default Extension=\"fdseq\" "
                                "ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
                                "<Default Extension=\"fdoc\" "
                                "ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
                                "<Default Extension=\"fpage\" "
                                "ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
                                "<Default Extension=\"png\" ContentType=\"image/png\"/></Types>"))
                         .toUtf8());
  parts.emplace_back(QStringLiteral("_rels/.rels"),
                     (xml + QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"R0\" "
                                           "Type=\"http://schemas.openxps.org/oxps/v1.0/fixedrepresentation\" "
                                           "Target=\"/FixedDocumentSequence.fdseq\"/></Relationships>")
                                .arg(relNs))
                         .toUtf8());
  parts.emplace_back(QStringLiteral("FixedDocumentSequence.fdseq"),
                     (xml + QStringLiteral("<FixedDocumentSequence xmlns=\"%1\"><DocumentReference "
                                           "Source=\"/Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>")
                                .arg(ns))
                         .toUtf8());
  const std::vector<TKVNXpsEngine::TPage> pages = fEngine->Pages();
  QString doc = xml + QStringLiteral("<FixedDocument xmlns=\"%1\">").arg(ns);
  // Page sizes are written in 1/96 inch whatever the device resolution: 210 mm gives 793.701.
  const QString width = Num(fPageMM.width() / 25.4 * kUnitsPerInch);
  const QString height = Num(fPageMM.height() / 25.4 * kUnitsPerInch);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Zip entries carry no leading slash, while references between parts do; the slash is added in
    // the Source attribute.
    const QString page = QStringLiteral("Documents/1/Pages/%1.fpage").arg(i + 1);
    doc += QStringLiteral("<PageContent Source=\"/%1\" Width=\"%2\" Height=\"%3\"/>").arg(page, width, height);
    parts.emplace_back(page, (xml + QStringLiteral("<FixedPage xmlns=\"%1\" Width=\"%2\" Height=\"%3\" "
                                                   "xml:lang=\"und\">%4</FixedPage>")
                                        .arg(ns, width, height, pages[i].Body))
                                 .toUtf8());
    // Pictures used by a page have to be declared as its required resources, in a relationship
    // part named after the page. A page without pictures gets none.
    if (!pages[i].Images.empty()) {
      QString rels = xml + QStringLiteral("<Relationships xmlns=\"%1\">").arg(relNs);
      int id = 0;
      for (const QString& image : pages[i].Images)
        rels += QStringLiteral("<Relationship Id=\"I%1\" "
                               "Type=\"http://schemas.openxps.org/oxps/v1.0/required-resource\" Target=\"%2\"/>")
                    .arg(++id)
                    .arg(image);
      rels += QStringLiteral("</Relationships>");
      parts.emplace_back(QStringLiteral("Documents/1/Pages/_rels/%1.fpage.rels").arg(i + 1), rels.toUtf8());
    }
  }
  doc += QStringLiteral("</FixedDocument>");
  // Added after the loop because the document lists its pages, and that list grows with each page
  // written.
  parts.emplace_back(QStringLiteral("Documents/1/FixedDocument.fdoc"), doc.toUtf8());
  // mid(1) drops the slash that the markup uses, so the entry is Resources/Images/1.png.
  for (const auto& image : fEngine->Images()) parts.emplace_back(image.Name.mid(1), image.Png);
  return Zip(parts);
}
