// The render tests need a Qt GUI application for fonts; they run on the
// offscreen platform unless told otherwise.

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
