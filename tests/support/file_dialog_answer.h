#pragma once
// Answers the platform's open-file dialogs a test's code opens in a nested
// event loop: the name is typed into the dialog's name box (its own
// selection leaves a focused box alone) and the dialog accepted.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>

namespace testwait {

// Starts aTimer; each time it fires, a visible file dialog that is the
// active modal widget takes aName. Runs until aTimer stops or goes.
inline void AnswerFileDialogs(QTimer& aTimer, const QString& aName)
{
  QObject::connect(&aTimer, &QTimer::timeout, [aName] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* name = d != nullptr ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (name == nullptr || !d->isVisible()) return;
    name->setText(aName);
    static_cast<QDialog*>(d)->accept();
  });
  aTimer.start(20);
}

}  // namespace testwait
