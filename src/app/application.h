#pragma once
// The designer's application object. An error of the program (an EZORError
// or any other std::exception) raised while an event is handled, a press on
// the design surface, a key, a timer, is caught where the event is handed
// out, shown to the user and the program goes on, as after an error of a
// menu command: the document's operations leave it whole when they raise.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

// The text the user is shown for an error: the message of an EZORError,
// else what the exception tells.
QString ErrorText(const std::exception& aError);

class TOstrelleApp : public QApplication {
public:
  TOstrelleApp(int& argc, char** argv);

  bool notify(QObject* aReceiver, QEvent* aEvent) override;

  // How an error caught in an event handler is shown; by default a message
  // box over the active window. Answers the reporter it replaces.
  using TErrorReporter = std::function<void(const QString& aText)>;
  TErrorReporter SetErrorReporter(TErrorReporter aReporter);
  static void ShowErrorBox(const QString& aText);

private:
  TErrorReporter fReporter;
};
