// The editor settings dialog: filled from a surface and its document,
// limits of its number fields, colour swatches, and writing back.

#include "component/korvane.h"
#include "document/measure.h"
#include "document/settings.h"
#include "editor/editor.h"
#include "editor/settings_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

TEST(SettingsDialog, ShowsTheSurfaceAndWritesItBack)
{
  TKorvaneFMX doc;
  doc.Measure()->SetPaperSizeMM(60, 40);
  doc.Measure()->SetLabelSizeMM(60, 40);
  TKVNEditor surface;
  surface.SetKorvane(&doc);
  surface.Grid().SetStyle(TZORGridDraw::gdLines);
  surface.SetSnap(TZORSnapOptions{TZORSnap::snEnd, TZORSnap::snCross});
  surface.SetGap(7);
  doc.Settings()->SetTermSize(3.5f);

  TfSettings form;
  form.Ini(doc, surface);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("    Editor settings"));
  EXPECT_TRUE(form.RB3->isChecked());
  EXPECT_EQ(form.GridStyle(), TZORGridDraw::gdLines);
  EXPECT_EQ(form.SEGap->value(), 7);
  EXPECT_FALSE(form.SnapBoxes[0]->isChecked());  // grid
  EXPECT_TRUE(form.SnapBoxes[1]->isChecked());   // end
  EXPECT_TRUE(form.SnapBoxes[7]->isChecked());   // cross
  EXPECT_EQ(form.ckOrtoLines->text(), QStringLiteral("Ortogonal Lines (F8)"));
  EXPECT_DOUBLE_EQ(form.spinEdTermSize->value(), 3.5);

  // Limits: the terminator size 0.5 to 10, the pick tolerance up to 30.
  form.spinEdTermSize->setValue(0.1);
  EXPECT_DOUBLE_EQ(form.spinEdTermSize->value(), 0.5);
  form.spinEdTermSize->setValue(12);
  EXPECT_DOUBLE_EQ(form.spinEdTermSize->value(), 10);
  form.SEGap->setValue(31);
  EXPECT_EQ(form.SEGap->value(), 30);

  // A cancelled colour choice keeps the swatch; a chosen one takes it.
  const TAlphaColor before = form.shpGridColor->Color();
  form.SetColorChooser([](QWidget*, TAlphaColor&) { return false; });
  QTest::mouseClick(form.shpGridColor, Qt::LeftButton);
  EXPECT_EQ(form.shpGridColor->Color(), before);
  form.SetColorChooser([](QWidget*, TAlphaColor& aColor) {
    aColor = 0xFF112233;
    return true;
  });
  QTest::mouseClick(form.shpGridColor, Qt::LeftButton);
  EXPECT_EQ(form.shpGridColor->Color(), 0xFF112233u);

  form.RB2->setChecked(true);
  form.SnapBoxes[0]->setChecked(true);
  form.Apply(doc, surface);
  EXPECT_EQ(surface.Grid().Style(), TZORGridDraw::gdPoints);
  EXPECT_EQ(surface.Grid().StepColor, 0xFF112233u);
  EXPECT_TRUE(surface.Snap().Contains(TZORSnap::snGrid));
  EXPECT_EQ(surface.Gap(), 30);
  EXPECT_FLOAT_EQ(doc.Settings()->TermSize(), 10.0f);
}
