// Diagrams printed and exported whole, where the layout (and so the surface)
// puts them, on the paper the loader sized: read back from the PDF with
// pdftotext -bbox and from rasters with pdftoppm. The document starts as a
// label sheet with margins and several cells, as a component's does.
//
// Gantt names too wide for their bars stand on one line beside them: every
// name of a 100-task chart of one-day bars is read whole from its row.

#include "component/korvane.h"
#include "component/page_export.h"
#include "component/preview.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "foundation/interfaces.h"
#include "import/diagram_model.h"
#include "items/geometry/flow.h"
#include "render/support/render_test_support.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr double kPtPerUm = 72.0 / 25400.0;

QRectF PtRect(const TZORRect& aRect, double aGrowMM = 0)
{
  const double g = aGrowMM * 1000;
  return QRectF(QPointF((aRect.Left - g) * kPtPerUm, (aRect.Top - g) * kPtPerUm),
                QPointF((aRect.Right + g) * kPtPerUm, (aRect.Bottom + g) * kPtPerUm));
}

// Every word of every item's text is found in the PDF inside the item's
// own box (its bounds, 1 mm of slack), and every word of the PDF lies on
// its page. Answers the number of words checked.
int ExpectWordsInTheirItems(TKorvaneFMX& aDoc, const QString& aPdf)
{
  const std::optional<QSizeF> page = PdfPageSize(aPdf);
  EXPECT_TRUE(page.has_value());
  if (!page) return 0;
  const TKVNMeasure& m = *aDoc.Measure();
  EXPECT_NEAR(page->width(), m.GetSize(TZORMeasureType::mtPaperWidth, false) * kPtPerUm, 0.5);
  EXPECT_NEAR(page->height(), m.GetSize(TZORMeasureType::mtPaperHeight, false) * kPtPerUm, 0.5);
  const std::vector<TPdfWord> words = PdfWords(aPdf);
  for (const TPdfWord& w : words)
    EXPECT_TRUE(QRectF(QPointF(-0.5, -0.5), *page + QSizeF(1, 1)).contains(w.Box)) << w.Text.toStdString();
  int checked = 0;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) {
    TKVNBaseItem* item = aDoc.GetItem(i);
    QString shown;
    if (auto* text = dynamic_cast<IZORText*>(item))
      shown = text->GetText();
    else if (auto* flow = dynamic_cast<TKVNBaseFlow*>(item))
      shown = flow->Text();
    const QRectF box = PtRect(item->BoundsRect(), 1);
    for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
      ++checked;
      const bool found = std::any_of(words.begin(), words.end(), [&](const TPdfWord& w) {
        return w.Text == word && box.contains(w.Box.center());
      });
      EXPECT_TRUE(found) << "item " << i << " (" << item->ID().toStdString() << "): " << word.toStdString();
    }
  }
  return checked;
}

// A component's document with the label sheet it starts with (margins 5
// and 10 mm, 7 x 3 cells of 60 x 35 mm) and the diagram loaded.
struct TDiagramCase {
  const char* name;
  QString text;
};

std::vector<TDiagramCase> DiagramCases()
{
  const auto file = [](const char* aName) {
    return ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/") + QLatin1String(aName)));
  };
  return {
      {"flowchart (Mermaid-like)",
       QStringLiteral("flowchart TD\nA[Step 0] --> B[Step 1]\nB --> C{Ready}\nC -->|yes| D[Ship it]\nC --> E[Wait]\n")},
      {"class diagram (PlantUML-like)", file("class.puml")},
      {"sequence (Mermaid-like)",
       QStringLiteral("sequenceDiagram\nparticipant Shop\nparticipant Clerk\nClerk->>Shop: Log in\n"
                      "Shop-->>Clerk: Welcome\nNote right of Shop: Busy day\n")},
      {"sequence (PlantUML-like)", file("sequence.puml")},
      {"Gantt (Mermaid-like)", file("gantt.mmd")},
      {"Gantt (PlantUML-like)", file("gantt.puml")},
  };
}

}  // namespace

// Printed and exported to PDF, each drawing's words stand in the boxes the
// layout made for them, on a page of the drawing's size: the sheet's label
// margins move nothing.
TEST(DiagramPrint, WordsStandWhereTheLayoutPutThem)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  int n = 0;
  for (const TDiagramCase& c : DiagramCases()) {
    SCOPED_TRACE(c.name);
    TKorvaneFMX doc;
    ASSERT_TRUE(doc.LoadFromDiagramText(c.text, TZORDiagramFormat::dgAuto));
    const QString printed = TempPath(QStringLiteral("diagram-print-%1.pdf").arg(n));
    doc.PrintToPdf(printed);
    EXPECT_GT(ExpectWordsInTheirItems(doc, printed), 5);

    // The export job's way: a private copy of the document, through its
    // stream, on page 1.
    TKVNExportOptions o;
    o.Type = TZORExport::exPDF;
    o.CheckData = true;
    o.FileName = TempPath(QStringLiteral("diagram-export-%1.pdf").arg(n));
    ExportPage(*RestoreExportSnapshot(TakeExportSnapshot(doc), o), o);
    EXPECT_GT(ExpectWordsInTheirItems(doc, o.FileName), 5);
    ++n;
  }
}

// The PNG export and the print preview draw the page the print draws: the
// ink of a flowchart begins at its first box's corner (10 mm, 10 mm) and
// ends within the paper.
TEST(DiagramPrint, PngExportAndPreviewShowThePrintedPage)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  TKorvaneFMX doc;
  ASSERT_TRUE(doc.LoadFromDiagramText(DiagramCases()[0].text, TZORDiagramFormat::dgAuto));
  const QString printed = TempPath(QStringLiteral("diagram-agree.pdf"));
  doc.PrintToPdf(printed);
  const std::optional<QImage> print96 = RasterisePdf(printed, 96);
  ASSERT_TRUE(print96.has_value());
  const QRect printInk = InkBounds(*print96, print96->rect(), 160);
  const double px = 96 / 25.4;
  EXPECT_NEAR(printInk.left() / px, 10, 0.5);
  EXPECT_NEAR(printInk.top() / px, 10, 0.5);

  TKVNExportOptions o;
  o.Type = TZORExport::exPNG;
  o.CheckData = true;
  o.FileName = TempPath(QStringLiteral("diagram-agree.png"));
  ExportPage(*RestoreExportSnapshot(TakeExportSnapshot(doc), o), o);
  const QImage png(o.FileName);
  ASSERT_FALSE(png.isNull());
  EXPECT_LE(std::abs(png.width() - print96->width()), 1);
  EXPECT_LE(std::abs(png.height() - print96->height()), 1);
  const QRect pngInk = InkBounds(png, png.rect(), 160);
  for (const auto& [a, b] : {std::pair{pngInk.left(), printInk.left()}, {pngInk.top(), printInk.top()},
                             {pngInk.right(), printInk.right()}, {pngInk.bottom(), printInk.bottom()}})
    EXPECT_LE(std::abs(a - b), 1);

  doc.CheckPrintData();
  TKVNPreview preview;
  preview.resize(700, 900);
  preview.SetKorvane(&doc);
  preview.show();
  const QImage shown = preview.grab().toImage();
  const TKVNPreviewLayout& l = preview.Layout();
  const TKVNPreviewOrigin origin = preview.Origin();
  ASSERT_GT(l.cw, 0);
  const double zoom = 96 / 25.4 * l.ZScale;
  const QRect paper(origin.X0, origin.Y0, l.cw, l.ch);
  const QRect shownInk = InkBounds(shown, paper.adjusted(1, 1, -1, -1), 160);
  EXPECT_NEAR((shownInk.left() - origin.X0) / zoom, printInk.left() / px, 1);
  EXPECT_NEAR((shownInk.top() - origin.Y0) / zoom, printInk.top() / px, 1);
  EXPECT_NEAR((shownInk.bottom() - origin.Y0) / zoom, printInk.bottom() / px, 1);
  preview.SetKorvane(nullptr);
}

// One hundred one-day tasks: each name is too wide for its 10 mm bar and is
// read whole, on one line, from its own row right of the bar; the last row
// is on the page. A name that fits stays in its bar.
TEST(DiagramPrint, EveryGanttNameIsReadWhole)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  QString text = QStringLiteral("gantt\ndateFormat YYYY-MM-DD\nWide : w, 2024-01-01, 12d\n");
  for (int i = 0; i < 100; ++i)
    text += QStringLiteral("Task %1 : t%1, %2, 1d\n").arg(i).arg(QDate(2024, 1, 1).addDays(i % 30).toString(Qt::ISODate));
  TKorvaneFMX doc;
  ASSERT_TRUE(doc.LoadFromDiagramText(text, TZORDiagramFormat::dgAuto));
  const QString pdf = TempPath(QStringLiteral("gantt-names.pdf"));
  doc.PrintToPdf(pdf);
  const std::vector<TPdfWord> words = PdfWords(pdf);
  const std::optional<QSizeF> page = PdfPageSize(pdf);
  ASSERT_TRUE(page.has_value());
  const double pt = 72 / 25.4;
  const auto inRow = [&](const TPdfWord& w, int aRow) {
    const double top = (12 + 5.0 * aRow) * pt;
    return w.Box.center().y() > top && w.Box.center().y() < top + 5 * pt;
  };
  // The bar of 12 days holds its name.
  const auto wide = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.Text == "Wide"; });
  ASSERT_NE(wide, words.end());
  EXPECT_TRUE(inRow(*wide, 0));
  EXPECT_GT(wide->Box.left(), 4 * pt);
  EXPECT_LT(wide->Box.right(), 124 * pt);
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    const int row = i + 1;
    const auto number = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
      return w.Text == QString::number(i) && inRow(w, row);
    });
    const auto task = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
      return w.Text == "Task" && inRow(w, row);
    });
    ASSERT_NE(number, words.end());
    ASSERT_NE(task, words.end());
    // One line: the number follows the word on the same baseline.
    EXPECT_NEAR(number->Box.bottom(), task->Box.bottom(), 0.5);
    EXPECT_GT(number->Box.left(), task->Box.right());
    // Beside the bar: after its right end (4 mm + 10 mm a day).
    const double barRight = 4 + 10.0 * (i % 30 + 1);
    EXPECT_GT(task->Box.left(), (barRight + 0.5) * pt);
    EXPECT_LT(task->Box.left(), (barRight + 2) * pt);
    EXPECT_LT(number->Box.right(), page->width());
  }
}
