// The designer's application object: an error raised in an event handler is
// shown in a message box with the error's text, and the program goes on
// handling events.

#include "app/application.h"
#include "error_boxes.h"
#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <stdexcept>

namespace {

// A press raises a library error, a key the program's own.
class TFailingWidget : public QWidget {
public:
  int Presses = 0, Keys = 0;

protected:
  void mousePressEvent(QMouseEvent*) override
  {
    if (++Presses == 1) throw std::runtime_error("the press failed");
  }
  void keyPressEvent(QKeyEvent*) override
  {
    if (++Keys == 1) throw EInOutError(QStringLiteral("Cannot create \u00ABImages/two.png\u00BB for output"));
  }
};

}  // namespace

TEST(DesignerApplication, AnErrorInAnEventHandlerIsShownAndTheProgramGoesOn)
{
  TErrorBoxes boxes;
  ASSERT_TRUE(boxes.Active());
  TFailingWidget w;
  w.resize(100, 100);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::keyClick(&w, Qt::Key_A);
  EXPECT_EQ(boxes.Texts, (QStringList{QStringLiteral("the press failed"),
                                      QStringLiteral("Cannot create \u00ABImages/two.png\u00BB for output")}));
  // The widget still gets its events.
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::keyClick(&w, Qt::Key_A);
  EXPECT_EQ(w.Presses, 2);
  EXPECT_EQ(w.Keys, 2);
  EXPECT_EQ(boxes.Texts.size(), 2);
}
