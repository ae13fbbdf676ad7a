#pragma once
// While it lives, errors raised in event handlers are shown as the program
// shows them, in a message box; the test answers each box as a user would
// (OK) and keeps its text.

#include "app/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class TErrorBoxes {
public:
  TErrorBoxes()
  {
    fApp = dynamic_cast<TOstrelleApp*>(QCoreApplication::instance());
    if (fApp != nullptr) fPrevious = fApp->SetErrorReporter(&TOstrelleApp::ShowErrorBox);
    fPoll.setInterval(10);
    QObject::connect(&fPoll, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts << box->text();
        box->accept();
      }
    });
    fPoll.start();
  }
  ~TErrorBoxes()
  {
    if (fApp != nullptr) fApp->SetErrorReporter(fPrevious);
  }
  TErrorBoxes(const TErrorBoxes&) = delete;
  TErrorBoxes& operator=(const TErrorBoxes&) = delete;

  // Whether the designer's application object runs the tests.
  bool Active() const { return fApp != nullptr; }
  QStringList Texts;

private:
  TOstrelleApp* fApp = nullptr;
  TOstrelleApp::TErrorReporter fPrevious;
  QTimer fPoll;
};
