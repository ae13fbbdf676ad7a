// A document of pictures shown on the design surface, as a whole process,
// for the surface picture benchmark (surface_picture_bench.cpp) to read its
// times and peak memory. It uses only what every build the benchmark sets
// side by side has, so one source serves them all.
//
// korvane_surface_job draw DOC OUT.pdf
//   Opens the document (the opening reads its pictures), shows it on the
//   design surface (a 1280 x 800 TKVNEditor, offscreen) at 25 %, and draws
//   the surface twice with nothing changed between the draws. Then it
//   clicks, with the selection tool, the centre of the document's last item
//   (the topmost: the one the click selects) as a user does, and draws the
//   surface again. Then it draws the page as the preview does (fitted into
//   1200 x 800 pixels), and prints it into the PDF. Prints, one per line:
//   "open_s", "first_draw_s", "second_draw_s", "click_events_s" (the press
//   and the release), "click_draw_s" (the draw that follows them),
//   "click_s" (both), "preview_s", "print_s", the CPU seconds of the draws
//   and the click ("..._cpu_s": every thread of the process, so a draw that
//   decodes on other threads shows there too), "selected 1" when the click
//   selected that item alone (else 0), "problems N" (the lines the opening and the print
//   reported) and "peak_kb N" (VmHWM, the process's own peak resident
//   size, reached anywhere in the whole sequence).
//
// korvane_surface_job moire DOC
//   Opens a document of two image items holding the same fine grid (lines
//   one pixel wide every 3 pixels, both ways), the first unturned and the
//   second turned a quarter, and draws the surface at 100 % without a grid.
//   For each item, the part of the surface inside its box (3 pixels in from
//   each side) against the grid scaled down smoothly to that size: "rms_0"
//   and "rms_90", the root mean square of the grey difference (0 to 255),
//   and "spread_0", "spread_90", the standard deviation of the grey drawn
//   (a smooth picture of such a grid is an even grey; moire shows as
//   bands).
//
// Exit code 0 on success, 1 on an error (its text on stderr), 2 on wrong
// arguments.

#include "picture_runs.h"

#include "component/korvane.h"
#include "component/page_painter.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "foundation/act.h"
#include "foundation/errors.h"
#include "items/geometry/image.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// CPU seconds of every thread of the process so far.
double SurfaceJobCpuSeconds()
{
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// Wall and CPU seconds of one step, printed as "NAME_s" and "NAME_cpu_s".
class TSurfaceJobStep {
public:
  explicit TSurfaceJobStep(const char* aName) : fName(aName), fCpu(SurfaceJobCpuSeconds()) { fWall.start(); }
  double End(bool aCpu = true)
  {
    const double wall = static_cast<double>(fWall.nsecsElapsed()) / 1e9;
    std::printf("%s_s %.4f\n", fName, wall);
    if (aCpu) std::printf("%s_cpu_s %.4f\n", fName, SurfaceJobCpuSeconds() - fCpu);
    std::fflush(stdout);
    return wall;
  }

private:
  const char* fName;
  double fCpu;
  QElapsedTimer fWall;
};

// One full draw of the surface's canvas, as its paint event draws it.
// A 1280 x 800 design surface showing aDoc at aZoom.
void ShowOn(TKVNEditor& aSurface, TKorvaneFMX& aDoc, TZORZoom aZoom)
{
  aSurface.resize(1280, 800);
  aSurface.show();
  aSurface.SetKorvane(&aDoc);
  aSurface.SetZoom(aZoom);
}

void DrawSurface(TKVNBackEditor& aCanvas, QImage& aImage)
{
  QPainter painter(&aImage);
  aCanvas.Draw(painter, aImage.rect());
}

// The page as the preview shows it at fit: the paper scaled into the
// picture, items and pictures drawn through the page painter.
void DrawPreview(TKorvaneFMX& aDoc)
{
  const double dpi = 96;
  const double paperW = aDoc.Measure()->PaperWidth() / 25.4 * dpi, paperH = aDoc.Measure()->PaperHeight() / 25.4 * dpi;
  QImage page(1200, 800, QImage::Format_ARGB32_Premultiplied);
  page.fill(Qt::white);
  const auto zoom = static_cast<float>(std::min(page.width() / paperW, page.height() / paperH));
  QPainter painter(&page);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(zoom, zoom);
  TKVNPageTarget target;
  target.State = TZORDrawState::dsPreview;
  target.Zoom = zoom;
  QStringList problems;
  target.Problems = &problems;
  aDoc.CheckPrintData();
  const TKVNBasePrintInfo& info = *aDoc.PrintInfo();
  PaintPage(aDoc, painter, std::max(1, info.CurrentPage()), std::max(1, info.CurrentLabel()), info.LabelsToPrint(),
            target);
}

int RunDraw(const QString& aDocument, const QString& aPdf)
{
  TSurfaceJobStep open("open");
  TKorvaneFMX doc;
  doc.LoadFromFile(aDocument);
  open.End(false);
  if (doc.ItemsCount() == 0) {
    std::fprintf(stderr, "the document holds no item\n");
    return 1;
  }
  {
    TKVNEditor surface;
    ShowOn(surface, doc, TZORZoom::zm25);
    TKVNBackEditor& canvas = *surface.BackEditor();
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);

    TSurfaceJobStep first("first_draw");
    DrawSurface(canvas, image);
    first.End();
    TSurfaceJobStep second("second_draw");
    DrawSurface(canvas, image);
    second.End();

    // The topmost item, clicked at its centre with the selection tool.
    doc.SetAction(TZOREdAction::eaSelection);
    TKVNBaseItem& target = *doc.GetItem(doc.ItemsCount());  // from 1
    const TZORBase centre = target.CenterPoint();
    const QPoint at(canvas.BaseToScreenX(centre.X), canvas.BaseToScreenY(centre.Y));
    if (!canvas.rect().contains(at)) {
      std::fprintf(stderr, "the item's centre (%d, %d) lies outside the surface\n", at.x(), at.y());
      return 1;
    }
    const double cpu = SurfaceJobCpuSeconds();
    TSurfaceJobStep events("click_events");
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, at);
    const double eventsS = events.End(false);
    TSurfaceJobStep redraw("click_draw");
    DrawSurface(canvas, image);
    const double redrawS = redraw.End(false);
    std::printf("click_s %.4f\nclick_cpu_s %.4f\n", eventsS + redrawS, SurfaceJobCpuSeconds() - cpu);
    std::printf("selected %d\n", doc.SelectionCount() == 1 && doc.IsSelected(&target) ? 1 : 0);
    // The surface goes before the preview: nothing paints it meanwhile.
  }

  TSurfaceJobStep preview("preview");
  DrawPreview(doc);
  preview.End();

  TSurfaceJobStep print("print");
  doc.PrintToPdf(aPdf);
  print.End();
  std::printf("problems %lld\n", static_cast<long long>(doc.LoadWarnings().size() + doc.PrintProblems().size()));
  std::printf("peak_kb %ld\n", picturerun::PeakKb());
  return 0;
}

// The grid the moire document's pictures hold, as the writer of the
// document makes it: black lines one pixel wide every 3 pixels on white.
QImage MoireGrid(int aSide)
{
  QImage grid(aSide, aSide, QImage::Format_RGB32);
  for (int y = 0; y < aSide; ++y) {
    auto* line = reinterpret_cast<QRgb*>(grid.scanLine(y));
    for (int x = 0; x < aSide; ++x) line[x] = x % 3 == 0 || y % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  }
  return grid;
}

int RunMoire(const QString& aDocument)
{
  TKorvaneFMX doc;
  doc.LoadFromFile(aDocument);
  if (doc.ItemsCount() != 2) {
    std::fprintf(stderr, "the document holds %d items, not 2\n", doc.ItemsCount());
    return 1;
  }
  TKVNEditor surface;
  ShowOn(surface, doc, TZORZoom::zm100);
  surface.Grid().SetStyle(TZORGridDraw::gdNone);
  TKVNBackEditor& canvas = *surface.BackEditor();
  QImage image(canvas.size(), QImage::Format_RGB32);
  {
    QPainter painter(&image);
    canvas.Draw(painter, image.rect());
  }
  const char* names[] = {"0", "90"};
  for (int i = 0; i < 2; ++i) {
    auto* item = dynamic_cast<TKVNBaseImage*>(doc.GetItem(i + 1));  // from 1
    if (item == nullptr || item->ImgWidth() <= 0) {
      std::fprintf(stderr, "item %d holds no picture\n", i + 1);
      return 1;
    }
    const TZORRect& box = item->BoundsRect();
    const QRect inside =
        QRect(QPoint(canvas.BaseToScreenX(box.Left), canvas.BaseToScreenY(box.Top)),
              QPoint(canvas.BaseToScreenX(box.Right) - 1, canvas.BaseToScreenY(box.Bottom) - 1))
            .adjusted(3, 3, -3, -3);
    if (inside.width() < 16 || inside.height() < 16 || !image.rect().contains(inside)) {
      std::fprintf(stderr, "item %d is not shown whole\n", i + 1);
      return 1;
    }
    // The whole grid scaled to the box, then cut as the surface's part is.
    const QImage smooth = MoireGrid(item->ImgWidth())
                              .scaled(inside.width() + 6, inside.height() + 6, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation)
                              .copy(3, 3, inside.width(), inside.height());
    double sum = 0, sumSq = 0, diffSq = 0;
    const double n = static_cast<double>(inside.width()) * inside.height();
    for (int y = 0; y < inside.height(); ++y)
      for (int x = 0; x < inside.width(); ++x) {
        const double drawn = qGray(image.pixel(inside.left() + x, inside.top() + y));
        const double wanted = qGray(smooth.pixel(x, y));
        sum += drawn;
        sumSq += drawn * drawn;
        diffSq += (drawn - wanted) * (drawn - wanted);
      }
    const double mean = sum / n;
    std::printf("rms_%s %.2f\nspread_%s %.2f\n", names[i], std::sqrt(diffSq / n), names[i],
                std::sqrt(std::max(0.0, sumSq / n - mean * mean)));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool draw = argc == 4 && std::strcmp(argv[1], "draw") == 0;
  const bool moire = argc == 3 && std::strcmp(argv[1], "moire") == 0;
  if (!draw && !moire) {
    std::fprintf(stderr, "usage: korvane_surface_job draw DOC OUT.pdf | korvane_surface_job moire DOC\n");
    return 2;
  }
  try {
    return draw ? RunDraw(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))
                : RunMoire(QString::fromLocal8Bit(argv[2]));
  } catch (const EZORError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
}
