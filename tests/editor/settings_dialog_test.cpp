// The editor settings dialog: filled from a surface and its document,
// limits of its number fields, colour swatches, and writing back.

#include "component/korvane.h"
#include "document/base_label.h"
#include "document/measure.h"
#include "document/settings.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "editor/settings_dialog.h"
#include "foundation/errors.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

// Runs the settings form against a document and a surface, first through Ini and Apply directly,
// then through EditSettings with a runner function in place of a user. Ini loads the controls from
// both objects, and Apply writes the controls back to both. The runner edits the form, and its
// result decides whether those edits are written. Other tests check the move steps, whose limits
// depend on the document's drawing scale, and a write-back interrupted by an exception, after
// which document and surface must both be out of their update state.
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
  // An out-of-range value is moved to the nearest limit, not refused: 0.1 becomes 0.5 and, below,
  // 12 becomes 10.
  EXPECT_DOUBLE_EQ(form.spinEdTermSize->value(), 0.5);
  form.spinEdTermSize->setValue(12);
  EXPECT_DOUBLE_EQ(form.spinEdTermSize->value(), 10);
  form.SEGap->setValue(31);
  EXPECT_EQ(form.SEGap->value(), 30);

  // A cancelled colour choice keeps the swatch; a chosen one takes it.
  const TAlphaColor before = form.shpGridColor->Color();
  // The chooser's result says whether a colour was picked; the colour itself comes back through
  // the reference parameter.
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
  // The gap and terminator size written here are the clamped leftovers of the limit checks above,
  // so 30 and 10 are expected below, not the 7 and 3.5 first loaded.
  form.Apply(doc, surface);
  EXPECT_EQ(surface.Grid().Style(), TZORGridDraw::gdPoints);
  EXPECT_EQ(surface.Grid().StepColor, 0xFF112233u);
  EXPECT_TRUE(surface.Snap().Contains(TZORSnap::snGrid));
  EXPECT_EQ(surface.Gap(), 30);
  EXPECT_FLOAT_EQ(doc.Settings()->TermSize(), 10.0f);
}

TEST(SettingsDialog, MoveStepsStayWithinTheirLimitsAtEveryDrawingScale)
{
  TKVNEditor surface;
  // Without a document the steps read 0 and take nothing.
  surface.SetMoveX(5);
  EXPECT_EQ(surface.MoveX(), 0.0f);
  EXPECT_EQ(surface.MinMoveValue(), 0.0f);
  EXPECT_EQ(surface.MaxMoveValue(), 0.0f);

  TKorvaneFMX doc;
  surface.SetKorvane(&doc);
  ASSERT_EQ(doc.Units(), TZORUnits::unMM);
  // Set and Read are in the document's unit. The lower limit is 0.1 mm times the scale, the upper
  // one the larger of that and 1000 mm. At scale 50 the range is 5 to 1000, so 1 reads 5; at 20000
  // both limits are 2000, so 1 reads 2000.
  struct TCase {
    std::int64_t Scale;
    float Set;
    float Read;
  };
  // In millimetres: 0.1 mm of paper to 1 m of model (or 0.1 mm of paper).
  for (const TCase& c : {TCase{1, 0.05f, 0.1f}, TCase{1, 2000, 1000}, TCase{1, 2.5f, 2.5f}, TCase{50, 5, 5},
                         TCase{50, 1, 5}, TCase{50, 5000, 1000}, TCase{20000, 1, 2000}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.Scale << " set " << c.Set);
    // The cases share one document and nothing here switches the mode back, so the scale 1 cases
    // come first in the list.
    if (c.Scale != 1) doc.SetEditorMode(TZOREditorMode::emDrawing);
    // The scale has to be set before the step, because the step's limits follow from it.
    doc.Measure()->SetDrawScale(c.Scale);
    surface.SetMoveX(c.Set);
    EXPECT_FLOAT_EQ(surface.MoveX(), c.Read);
  }
  doc.Measure()->SetDrawScale(1);
  EXPECT_FLOAT_EQ(surface.MinMoveValue(), 0.1f);
  EXPECT_FLOAT_EQ(surface.MaxMoveValue(), 1000);
  doc.Measure()->SetDrawScale(50);
  EXPECT_FLOAT_EQ(surface.MinMoveValue(), 5);
  EXPECT_FLOAT_EQ(surface.MaxMoveValue(), 1000);
  // A step stored at scale 1 is clamped when the scale grows.
  doc.Measure()->SetDrawScale(1);
  // 900 is itself within 5 to 1000, so reading 1000 shows that the stored step is multiplied by
  // the scale: 900 times 50 is 45000, cut to 1000.
  surface.SetMoveY(900);
  doc.Measure()->SetDrawScale(50);
  EXPECT_FLOAT_EQ(surface.MoveY(), 1000);
}

TEST(SettingsDialog, EditSettingsChangesTheSurfaceOnOkOnly)
{
  TKVNEditor surface;
  int shown = 0;
  bool ok = false;
  // The runner captures ok by reference, so the same edits are first cancelled and later accepted.
  surface.SetSettingsRunner([&](TfSettings& aForm) {
    ++shown;
    aForm.RulerBoxes[0]->setChecked(false);  // right ruler
    aForm.ckShowSizes->setChecked(true);
    aForm.seMoveX->setValue(3);
    aForm.SnapBoxes[0]->setChecked(true);
    return ok;
  });
  surface.EditSettings();
  EXPECT_EQ(shown, 0);  // no document, no dialog

  TKorvaneFMX doc;
  surface.SetKorvane(&doc);
  // Both side rulers start visible, so the accepted run can show that unchecking the right one
  // leaves the left one alone.
  surface.Rulers().SetVisible({TZORRulerView::rvLeft, TZORRulerView::rvRight});
  surface.EditSettings();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(surface.Rulers().Visible().Contains(TZORRulerView::rvRight));
  EXPECT_FALSE(surface.Rulers().ShowSize());
  EXPECT_FLOAT_EQ(surface.MoveX(), 1);
  EXPECT_FALSE(surface.Snap().Contains(TZORSnap::snGrid));

  ok = true;
  surface.EditSettings();
  EXPECT_FALSE(surface.Rulers().Visible().Contains(TZORRulerView::rvRight));
  EXPECT_TRUE(surface.Rulers().Visible().Contains(TZORRulerView::rvLeft));
  EXPECT_TRUE(surface.Rulers().ShowSize());
  EXPECT_FLOAT_EQ(surface.MoveX(), 3);
  EXPECT_TRUE(surface.Snap().Contains(TZORSnap::snGrid));
  EXPECT_TRUE(surface.BackEditor()->Ready());  // painting resumes
}

TEST(SettingsDialog, AWriteBackThatFailsLeavesTheDocumentOutOfItsBatch)
{
  // A view that fails on the first repaint notice: the document's line-end
  // colour sends one while the dialog writes back.
  struct TFailingView : IZOObserver {
    // Throws once only, so that notices sent while the batch closes, or later in the test, do not
    // raise again.
    bool armed = true;
    int sheetChanges = 0;
    TZOObserverKind Kind() override { return TZOObserverKind::okSurface; }
    void Update(TZONotice aCode, const TZOChangeValue&) override
    {
      if (aCode == TZONotice::noSheetChanged) ++sheetChanges;
      if (aCode != TZONotice::noRepaint || !armed) return;
      armed = false;
      throw EZORError(QStringLiteral("view"));
    }
  } view;
  // Declared after the view and so destroyed before it: the document never outlives an observer it
  // may still point to.
  TKorvaneFMX doc;
  TKVNEditor surface;
  surface.SetKorvane(&doc);
  doc.Attach(&view);
  surface.SetSettingsRunner([&](TfSettings& aForm) {
    // Only the colour is edited; the changed value is what makes the document send the repaint
    // notice during the write-back.
    aForm.shpTermColor->SetColor(0xFF123456);
    return true;
  });
  EXPECT_THROW(surface.EditSettings(), EZORError);

  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
  EXPECT_TRUE(surface.BackEditor()->Ready());
  // Sheet changes reach the views at once again.
  doc.NotifyObservers(TZONotice::noSheetChanged);
  // Exactly one means that the failed write-back delivered no sheet change of its own and that the
  // direct notice was not held back.
  EXPECT_EQ(view.sheetChanges, 1);
  doc.Detach(&view);
}
