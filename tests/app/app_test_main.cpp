// The window and inspector tests need a Qt widget application; they run on
// the offscreen platform unless told otherwise. It is the designer's own
// application object, so that errors raised in event handlers are caught as
// in the program; here such an error fails the running test unless the test
// itself sets how it is shown.

#include "app/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TOstrelleApp app(argc, argv);
  app.SetErrorReporter([](const QString& aText) {
    ADD_FAILURE() << "error raised in an event handler: " << aText.toStdString();
  });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
