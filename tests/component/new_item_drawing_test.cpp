// Items made with the surface's tools draw what their saved and reopened
// selves draw, pixel for pixel, and the packaging die keeps its size legend
// inside its box on screen and in the printed PDF (read back by pdftoppm and
// pdftotext).

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "items/geometry/base_package.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

using enum TZOREdAction;

namespace {

constexpr int kDrawDpi = 200;
constexpr double kDrawPt = 72.0 / 25.4;

TRenderOptions Design()
{
  TRenderOptions o;
  o.State = TZORDrawState::dsLabel;
  return o;
}

// The item a two-click tool makes from (x1, y1) to (x2, y2), unselected so
// that its outline shows no selection dash.
TKVNBaseItem* MakeWithTool(TKorvaneFMX& aDoc, TZOREdAction aTool, QRect aBoxMM)
{
  aDoc.SetAction(aTool);
  aDoc.PickEditor(aBoxMM.left() * 1000LL, aBoxMM.top() * 1000LL, 500, {}, false);
  aDoc.PickEditor((aBoxMM.left() + aBoxMM.width()) * 1000LL, (aBoxMM.top() + aBoxMM.height()) * 1000LL, 500, {},
                  false);
  aDoc.ClearSelection(false);
  return aDoc.ItemsCount() > 0 ? aDoc.GetItem(aDoc.ItemsCount()) : nullptr;
}

// The design view of the document and of its copy saved and opened again.
std::pair<QImage, QImage> FreshAndReopened(TKorvaneFMX& aDoc, const QString& aName)
{
  const QImage fresh = RenderToImage(aDoc, kDrawDpi, Design());
  const QString path = TempPath(aName + QStringLiteral(".eti"));
  aDoc.SaveToFile(path, TZORExt::lfBin);
  TKorvaneFMX copy;
  copy.LoadFromFile(path);
  return {fresh, RenderToImage(copy, kDrawDpi, Design())};
}

QRect PixelBox(const TZORRect& aBox)
{
  return QRect(PixelOf(aBox.Left, aBox.Top, kDrawDpi), PixelOf(aBox.Right, aBox.Bottom, kDrawDpi));
}

// Ink of the image outside the rectangle.
int InkOutside(const QImage& aImage, const QRect& aInside)
{
  return InkCount(aImage, aImage.rect()) - InkCount(aImage, aInside & aImage.rect());
}

}  // namespace

// A new table is drawn as the saved one is: its whole outline, not only its
// top line; so is a new packaging die.
TEST(NewItemDrawing, NewItemsDrawAsTheirSavedAndReopenedSelves)
{
  struct Case {
    TZOREdAction Tool;
    const char* Name;
  } cases[] = {{eaTable, "table"}, {eaPackage, "package"}};
  for (const Case& c : cases) {
    TKorvaneFMX doc;
    TKVNBaseItem* item = MakeWithTool(doc, c.Tool, QRect(4, 3, 48, 26));
    ASSERT_NE(item, nullptr) << c.Name;
    const auto [fresh, reopened] = FreshAndReopened(doc, QString::fromLatin1(c.Name));
    EXPECT_EQ(fresh, reopened) << c.Name;
    if (c.Tool == eaTable) {
      // The bottom edge of the box is drawn.
      const QRect box = PixelBox(item->BoundsRect());
      EXPECT_GT(InkCount(fresh, QRect(box.left() + 4, box.bottom() - 2, box.width() - 8, 4)), box.width() / 2)
          << c.Name;
    }
  }
}

// The legend of a die with sizes lies in its column at the left of the
// die's box (35 % of the width), on screen and in the printed PDF, whatever
// the box's height: a low box gets a smaller legend rather than one that
// runs over the die, past the box or off the label.
TEST(NewItemDrawing, PackageLegendStaysInsideItsColumn)
{
  const bool poppler = PopplerAvailable();
  for (const int height : {30, 16, 8}) {
    SCOPED_TRACE(testing::Message() << "box height " << height << " mm");
    TKorvaneFMX doc;
    auto& die = dynamic_cast<TKVNBasePackage&>(*MakeWithTool(doc, eaPackage, QRect(2, 2, 54, height)));
    die.SetStyle(TZORPackageStyle::psWireFrameDim);
    const TZORRect& b = die.BoundsRect();
    const QRect box = PixelBox(b);
    const std::int64_t columnRight = b.Left + (b.Right - b.Left) * 35 / 100;
    const QImage screen = RenderToImage(doc, kDrawDpi, Design());
    ASSERT_TRUE(QRect(QPoint(0, 0), screen.size()).contains(box));
    EXPECT_EQ(InkOutside(screen, box.adjusted(-1, -1, 1, 1)), 0);
    // Inside the frame the column holds the legend; the die keeps a margin
    // of more than a millimetre right of it, where nothing is drawn.
    const QRect column(QPoint(box.left() + 3, box.top() + 3), PixelOf(columnRight, b.Bottom, kDrawDpi) - QPoint(0, 3));
    EXPECT_GT(InkCount(screen, column), 0);
    EXPECT_EQ(InkCount(screen, QRect(column.right() + 1, column.top(), kDrawDpi * 8 / 254, column.height())), 0);

    if (!poppler) continue;
    const QString pdf = TempPath(QStringLiteral("legend%1.pdf").arg(height));
    doc.PrintToPdf(pdf);
    const auto raster = RasterisePdf(pdf, kDrawDpi);
    ASSERT_TRUE(raster.has_value());
    // The label stands somewhere on the paper: its frame is all the ink
    // there is, so nothing runs past it.
    const QRect ink = InkBounds(*raster, raster->rect());
    EXPECT_NEAR(ink.width(), box.width(), 3);
    EXPECT_NEAR(ink.height(), box.height(), 3);
    // The names and values are printed whole, in the column.
    const double x0 = ink.left() * 72.0 / kDrawDpi, y0 = ink.top() * 72.0 / kDrawDpi;
    const QRectF columnPt(x0, y0, (columnRight - b.Left) / 1000.0 * kDrawPt, (b.Bottom - b.Top) / 1000.0 * kDrawPt);
    const std::vector<TPdfWord> words = PdfWords(pdf);
    for (const QString& text : QStringList{die.NameWidth(), die.NameLength(), QStringLiteral("50"),
                                           QStringLiteral("40")}) {
      const auto it = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
        return w.Text == text && columnPt.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.Box);
      });
      EXPECT_NE(it, words.end()) << text.toStdString();
    }
  }
}
