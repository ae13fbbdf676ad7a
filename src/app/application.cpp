#include "app/application.h"

#include "foundation/errors.h"

#include <QMessageBox>

QString ErrorText(const std::exception& aError)
{
  if (const auto* own = dynamic_cast<const EZORError*>(&aError)) return own->Message();
  return QString::fromLocal8Bit(aError.what());
}

TOstrelleApp::TOstrelleApp(int& argc, char** argv) : QApplication(argc, argv), fReporter(&ShowErrorBox) {}

bool TOstrelleApp::notify(QObject* aReceiver, QEvent* aEvent)
{
  // A handler's error ends here, at the nearest dispatch: the user learns
  // of it instead of the program ending. What the event would have done is
  // not done (the event counts as not handled).
  try {
    return QApplication::notify(aReceiver, aEvent);
  } catch (const std::exception& e) {
    if (fReporter) fReporter(ErrorText(e));
  }
  return false;
}

TOstrelleApp::TErrorReporter TOstrelleApp::SetErrorReporter(TErrorReporter aReporter)
{
  TErrorReporter previous = std::move(fReporter);
  fReporter = std::move(aReporter);
  return previous;
}

void TOstrelleApp::ShowErrorBox(const QString& aText)
{
  QMessageBox::critical(QApplication::activeWindow(), QString(), aText);
}
