// The designer: one window with the document, its design surface and its
// property inspector. The program reads no command line; its sample data
// come from the data folder (see app_data.h).

#include "app/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ostrelle"));
  QApplication::setOrganizationName(QStringLiteral("Ostrelle"));
  TFMainFMX window;
  window.show();
  return QApplication::exec();
}
