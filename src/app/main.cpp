// The designer: one window with the document, its design surface and its
// property inspector. The program reads no command line; its sample data
// come from the data folder (see app_data.h). An error raised in an event
// handler is shown and the program goes on (see application.h).

#include "app/app_data.h"
#include "app/application.h"
#include "app/main_window.h"
#include "document/data_csv.h"
#include "document/map_services.h"

int main(int argc, char** argv)
{
  TOstrelleApp app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ostrelle"));
  QApplication::setOrganizationName(QStringLiteral("Ostrelle"));
  // Map hosts and the user's service key come from the user's own settings.
  TKVNMapServices::SetCurrent(TKVNMapServices::Load(TKVNMapServices::UserFile()));
  // A CSV file a document names relatively is also looked for in the data
  // folder, where the samples' files are, whatever the working folder.
  csv::SetDataFolder(appdata::DataFolder());
  TFMainFMX window;
  window.show();
  return QApplication::exec();
}
