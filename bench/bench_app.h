#pragma once
// The Qt application the drawing benchmarks need (fonts, image codecs,
// printer devices), made once on the offscreen platform unless told
// otherwise.

#include <QApplication>

inline void EnsureApplication()
{
  static int argc = 1;
  static char name[] = "korvane_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return QCoreApplication::instance() ? nullptr : new QApplication(argc, argv);
  }();
  (void)app;
}
