// The colour picker: the number boxes and the panel kept in step, the
// shared custom swatches and Save.

#include "component/color_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The colour a widget shows at its centre.
QRgb CentreOf(QWidget* aWidget)
{
  return aWidget->grab().toImage().pixel(aWidget->width() / 2, aWidget->height() / 2);
}

// A left-button press at aPos (QTest takes the point 0,0 for "the centre").
void PressAt(QWidget* aWidget, QPoint aPos)
{
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(aPos), aWidget->mapToGlobal(QPointF(aPos)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(aWidget, &press);
}

class ColorPicker : public ::testing::Test {
 protected:
  // Each test starts as a fresh program run would.
  void SetUp() override { TfSelColor::ClearSwatches(); }
  void TearDown() override { TfSelColor::ClearSwatches(); }
};

}  // namespace

TEST_F(ColorPicker, BoxesAndPanelFollowEachOther)
{
  TfSelColor dialog;
  dialog.Ini(QStringLiteral("ignored"), 0xC0336699u);
  EXPECT_EQ(dialog.SelColor(), 0xC0336699u);
  EXPECT_EQ(dialog.Red()->value(), 0x33);
  EXPECT_EQ(dialog.Green()->value(), 0x66);
  EXPECT_EQ(dialog.Blue()->value(), 0x99);
  EXPECT_EQ(dialog.Alpha()->value(), 0xC0);

  // Each box changes its own byte and nothing else.
  struct TCase {
    QSpinBox* Box;
    int Value;
    TAlphaColor Expected;
  };
  const TCase cases[] = {
      {dialog.Alpha(), 0, 0x00336699u},
      {dialog.Red(), 255, 0x00FF6699u},
      {dialog.Green(), 1, 0x00FF0199u},
      {dialog.Blue(), 0, 0x00FF0100u},
      {dialog.Alpha(), 255, 0xFFFF0100u},
  };
  for (const TCase& c : cases) {
    c.Box->setValue(c.Value);
    EXPECT_EQ(dialog.SelColor(), c.Expected) << c.Box->objectName().toStdString();
  }

  // A click in the panel's top left corner is white at the alpha kept; the
  // boxes follow it.
  dialog.Alpha()->setValue(0x80);
  dialog.resize(341, 247);
  dialog.show();
  PressAt(dialog.ColorPanel(), QPoint(0, 0));
  EXPECT_EQ(dialog.SelColor(), 0x80FFFFFFu);
  EXPECT_EQ(dialog.Red()->value(), 255);
  EXPECT_EQ(dialog.Green()->value(), 255);
  EXPECT_EQ(dialog.Blue()->value(), 255);
  EXPECT_EQ(dialog.Alpha()->value(), 0x80);
  // The bottom left corner is black.
  PressAt(dialog.ColorPanel(), QPoint(0, dialog.ColorPanel()->height() - 1));
  EXPECT_EQ(dialog.SelColor(), 0x80000000u);
}

TEST_F(ColorPicker, SavedSwatchesLastBetweenPickers)
{
  {
    // The first opening selects rec01 for Save.
    TfSelColor dialog;
    dialog.Ini(QString(), 0xFF2050A0u);
    EXPECT_EQ(dialog.SelectedSwatch(), 0);
    dialog.SaveButton()->click();
    EXPECT_TRUE(TfSelColor::SwatchUsed(0));
    EXPECT_EQ(TfSelColor::SwatchColor(0), 0xFF2050A0u);
  }
  TfSelColor dialog;
  dialog.Ini(QString(), 0xFFFFFFFFu);
  dialog.show();
  // The next opening shows the colour on rec01 and selects rec02.
  EXPECT_EQ(dialog.SelectedSwatch(), 1);
  EXPECT_EQ(dialog.Swatch(0)->objectName(), QStringLiteral("rec01"));
  EXPECT_EQ(CentreOf(dialog.Swatch(0)), 0xFF2050A0u);
  EXPECT_EQ(dialog.SelColor(), 0xFFFFFFFFu);

  // An unused swatch is only selected; a used one gives its colour.
  QTest::mouseClick(dialog.Swatch(5), Qt::LeftButton);
  EXPECT_EQ(dialog.SelectedSwatch(), 5);
  EXPECT_EQ(dialog.SelColor(), 0xFFFFFFFFu);
  QTest::mouseClick(dialog.Swatch(0), Qt::LeftButton);
  EXPECT_EQ(dialog.SelectedSwatch(), 0);
  EXPECT_EQ(dialog.SelColor(), 0xFF2050A0u);
  EXPECT_EQ(dialog.Blue()->value(), 0xA0);

  // Save overwrites the selected swatch.
  dialog.Green()->setValue(0);
  dialog.SaveButton()->click();
  EXPECT_EQ(TfSelColor::SwatchColor(0), 0xFF2000A0u);
  EXPECT_EQ(CentreOf(dialog.Swatch(0)), 0xFF2000A0u);
}

TEST_F(ColorPicker, SaveIsOffWhileNoSwatchIsSelected)
{
  // With every swatch saved, a new picker selects none: Save would do
  // nothing, so it is disabled until a swatch is clicked.
  {
    TfSelColor dialog;
    dialog.Ini(QString(), 0xFF000000u);
    for (int tag = 0; tag < TfSelColor::kSwatches; ++tag) {
      QTest::mouseClick(dialog.Swatch(tag), Qt::LeftButton);
      dialog.Red()->setValue(tag);
      dialog.SaveButton()->click();
    }
  }
  TfSelColor dialog;
  dialog.Ini(QString(), 0xFF000000u);
  dialog.show();
  EXPECT_EQ(dialog.SelectedSwatch(), -1);
  EXPECT_FALSE(dialog.SaveButton()->isEnabled());
  QTest::mouseClick(dialog.Swatch(7), Qt::LeftButton);
  EXPECT_TRUE(dialog.SaveButton()->isEnabled());
  EXPECT_EQ(dialog.SelColor(), 0xFF070000u);
}
