// The preview control: its layout arithmetic by table, then the widget
// rendered offscreen with grab(): the paper where the layout puts it, and
// the data of page 2 on page 2 (the EAN-13 read back by zxing-cpp).

#include "component/korvane.h"
#include "component/preview.h"
#include "component/support/label_sheet.h"
#include "component/preview_form.h"
#include "document/print_info.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>

TEST(Preview, LayoutFitsThePageOrTheWidth)
{
  // A4 at 96 dpi: 793.7 x 1122.5 pixels; margin 10, bar 16.
  const float pw = 793.70081f, ph = 1122.5197f;
  struct Case {
    const char* name;
    TZORViewType view;
    int w, h;
    TKVNPreviewLayout expected;
  } cases[] = {
      // Wide window: the height limits; centred horizontally.
      {"fit page, wide", TZORViewType::vtFitPage, 1000, 600, {399, 564, 1000, 600, 300, 18, 399 / pw}},
      // Tall window: the width limits; centred vertically.
      {"fit page, tall", TZORViewType::vtFitPage, 400, 1000, {364, 515, 400, 1000, 18, 242, 364 / pw}},
      // Fit width in a low window: the content is taller and starts at the margin.
      {"fit width, low", TZORViewType::vtFitWidth, 1000, 600, {964, 1363, 1000, 1383, 18, 10, 964 / pw}},
  };
  for (const Case& c : cases) {
    const TKVNPreviewLayout l = LayoutPreview({}, c.view, c.w, c.h, 10, 16, pw, ph);
    EXPECT_EQ(l.cw, c.expected.cw) << c.name;
    EXPECT_EQ(l.ch, c.expected.ch) << c.name;
    EXPECT_EQ(l.ContentWidth, c.expected.ContentWidth) << c.name;
    EXPECT_EQ(l.ContentHeight, c.expected.ContentHeight) << c.name;
    EXPECT_EQ(l.MarginLeft, c.expected.MarginLeft) << c.name;
    EXPECT_EQ(l.MarginTop, c.expected.MarginTop) << c.name;
    EXPECT_FLOAT_EQ(l.ZScale, c.expected.ZScale) << c.name;
  }
  // Two pages and zoom keep the layout they had.
  const TKVNPreviewLayout before = LayoutPreview({}, TZORViewType::vtFitPage, 1000, 600, 10, 16, pw, ph);
  const TKVNPreviewLayout kept = LayoutPreview(before, TZORViewType::vtTwoPages, 300, 300, 10, 16, pw, ph);
  EXPECT_EQ(kept.cw, before.cw);
  EXPECT_EQ(kept.MarginTop, before.MarginTop);
  // A vertical bar moves the page left by half its width.
  EXPECT_EQ(PreviewOrigin(before, 0, 5, true, 16, false, 16).X0, before.MarginLeft - 8);
  EXPECT_EQ(PreviewOrigin(before, 0, 5, true, 16, false, 16).Y0, before.MarginTop - 5);
}

TEST(Preview, ShowsThePaperAndTheDataOfTheCurrentPage)
{
  TKorvaneFMX doc;
  const QString csv = TempPath(QStringLiteral("preview-records.csv"));
  ASSERT_TRUE(labelsheet::WriteRecords(csv, 50));
  ASSERT_TRUE(labelsheet::SetUpSheet(doc, csv));
  labelsheet::AddLabelItems(doc, false);
  doc.CheckPrintData();
  doc.GoToPage(2, true, false);

  TKVNPreview preview;
  preview.resize(700, 500);
  preview.SetKorvane(&doc);
  preview.show();
  const QImage page = preview.grab().toImage();
  const TKVNPreviewLayout& l = preview.Layout();
  ASSERT_GT(l.cw, 0);
  const TKVNPreviewOrigin o = preview.Origin();
  // Grey ground left of the paper, white paper inside it.
  EXPECT_EQ(page.pixel(o.X0 - 3, o.Y0 + l.ch / 2), qRgb(0x80, 0x80, 0x80));
  EXPECT_EQ(page.pixel(o.X0 + 3, o.Y0 + 3), qRgb(255, 255, 255));
  EXPECT_EQ(page.pixel(o.X0 + l.cw + 3, o.Y0 + l.ch / 2), qRgb(0x80, 0x80, 0x80));
  EXPECT_FALSE(preview.VerticalBar()->isVisible());

  // Fit width on a wide window: large enough to read the codes; the page
  // scrolls vertically.
  preview.resize(1800, 900);
  preview.SetViewType(TZORViewType::vtFitWidth);
  EXPECT_TRUE(preview.VerticalBar()->isVisible());
  EXPECT_EQ(preview.Layout().MarginTop, 10);
  const QImage wide = preview.grab().toImage();
  const TKVNPreviewOrigin w = preview.Origin();
  const double px = 96 / 25.4 * preview.Layout().ZScale;
  const QRectF cell = labelsheet::CellMM(1, 1);  // record 25 on page 2
  const QRect eanRect = labelsheet::EanRegion(cell, px, QPoint(w.X0, w.Y0));
  const auto ean = DecodeRegion(wide, eanRect, "EAN13");
  ASSERT_TRUE(ean.has_value());
  EXPECT_EQ(QString::fromStdString(ean->text), labelsheet::Ean(25));

  // Repainting shows the same page: the data did not move.
  const QImage again = preview.grab().toImage();
  EXPECT_EQ(again, wide);
  EXPECT_EQ(doc.PrintInfo()->CurrentPage(), 2);

  // Scrolling moves the page up.
  preview.VerticalBar()->setValue(100);
  EXPECT_EQ(preview.Origin().Y0, w.Y0 - 100);
  preview.SetKorvane(nullptr);
}

// A sheet of 3 x 8 labels, each with an EAN-13 and a QR code of 0.3 mm
// modules, in the preview window at its own size. At "Whole page" a module
// is about 0.7 screen pixels and at "Page width" about 1.3: each symbol is
// drawn at its true width (within one module, measured on the grabbed
// picture) and stays inside its label, the third column included.
TEST(Preview, CodesKeepTheirTrueSizeAtWholePageAndPageWidth)
{
  TKorvaneFMX doc;
  labelsheet::SetUpPaper(doc);
  doc.PrintInfo()->SetNumLabs(labelsheet::kRows * labelsheet::kColumns);
  // One batch, as a user's edit: the codes are laid out when it closes.
  doc.BeginUpdate(false);
  doc.AddBaseBarcode(labelsheet::kEanX * 1000, labelsheet::kEanY * 1000, "4006381333931", TZORBarType::btEAN13);
  doc.AddBaseQRCode(labelsheet::kQrX * 1000, labelsheet::kQrY * 1000, QStringLiteral("1001"));
  doc.EndUpdate();
  TfPreview form;
  form.Ini(doc);
  form.show();
  TKVNPreview& preview = *form.PreviewControl();
  // The symbols' geometry in millimetres from the label's corner: the EAN's
  // bars after its 3 mm padding, the QR's 21 modules after its 2 mm.
  constexpr double kModule = 0.3, kEanBars = 95 * kModule, kQrSide = 21 * kModule;
  constexpr double kEanLeft = labelsheet::kEanX + 3, kQrLeft = labelsheet::kQrX + 2, kQrTop = labelsheet::kQrY + 2;
  for (const char* view : {"sbPageFull", "sbPageWidth"}) {
    form.findChild<QToolButton*>(QLatin1String(view))->click();
    const QImage page = preview.grab().toImage();
    if (qEnvironmentVariableIsSet("PREVIEW_SHOT")) page.save(qEnvironmentVariable("PREVIEW_SHOT") + view + ".png");
    const TKVNPreviewOrigin o = preview.Origin();
    const double px = 96 / 25.4 * preview.Layout().ZScale;
    ASSERT_LT(kModule * px, 1.5) << view;  // below a pixel and a half: no pixel grid
    const auto X = [&](double aMM) { return o.X0 + aMM * px; };
    const auto Y = [&](double aMM) { return o.Y0 + aMM * px; };
    // A band of rows across a symbol, from aLeft to aRight (millimetres on
    // the paper), its ends rounded outwards.
    const auto band = [&](double aLeft, double aTop, double aRight, double aBottom) {
      return QRect(QPoint(static_cast<int>(std::floor(X(aLeft))), static_cast<int>(std::ceil(Y(aTop)))),
                   QPoint(static_cast<int>(std::ceil(X(aRight))), static_cast<int>(std::floor(Y(aBottom)))));
    };
    int measured = 0;
    for (int r = 1; r <= labelsheet::kRows; ++r)
      for (int c = 1; c <= labelsheet::kColumns; ++c) {
        const QRectF cell = labelsheet::CellMM(r, c);
        if (Y(cell.bottom()) >= page.height()) continue;  // scrolled out of sight
        const std::string where = std::string(view) + " label " + std::to_string(r) + "," + std::to_string(c);
        // From the cell's corner to beyond the next cell's left padding, where
        // nothing else is drawn: the bars' rows, and the QR's top finder rows.
        const double reach = std::min(cell.right() + 6, 209.5);
        const TInkSpan ean = InkSpanX(page, band(cell.left(), cell.top() + labelsheet::kEanY + 1, reach,
                                                 cell.top() + labelsheet::kEanY + 8));
        EXPECT_NEAR(ean.Width(), kEanBars * px, kModule * px) << where;
        EXPECT_NEAR(ean.Left, X(cell.left() + kEanLeft), kModule * px) << where;
        const TInkSpan qr = InkSpanX(page, band(cell.left() + kQrLeft - 2, cell.top() + kQrTop + 0.5, reach,
                                                cell.top() + kQrTop + 1.6));
        EXPECT_NEAR(qr.Width(), kQrSide * px, kModule * px) << where;
        EXPECT_NEAR(qr.Left, X(cell.left() + kQrLeft), kModule * px) << where;
        // Digits included, the EAN-13 stays in its cell.
        const QRect all = InkBounds(page, band(cell.left(), cell.top(), reach, cell.bottom()), 250);
        EXPECT_GE(all.left(), X(cell.left()) - 1) << where;
        EXPECT_LE(all.right(), X(cell.right()) + 1) << where;
        ++measured;
      }
    EXPECT_GE(measured, 12) << view;
  }
}
