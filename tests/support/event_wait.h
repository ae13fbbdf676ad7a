#pragma once
// Waiting on the event loop instead of sleeping: a check that something did
// NOT happen waits for an event that must come after it, so that a late
// event on a loaded machine fails the check instead of passing it unseen.

#include "support/wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

namespace testwait {

// Counts the events of one type that reach an object (a paint of a widget),
// so that a test can wait for the next one.
class TEventCounter : public QObject {
public:
  TEventCounter(QObject* aWatched, QEvent::Type aType, int& aCount) : fType(aType), fCount(aCount)
  {
    aWatched->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* aEvent) override
  {
    if (aEvent->type() == fType) ++fCount;
    return false;
  }

private:
  QEvent::Type fType;
  int& fCount;
};

// Waits until every call queued to aReceiver's thread before this one has
// run: a marker queued now comes after them. True when the marker ran.
inline bool QueuedCallsDone(QObject* aReceiver, int aTimeoutMs = kCeilingMs)
{
  auto done = std::make_shared<bool>(false);
  QMetaObject::invokeMethod(aReceiver, [done] { *done = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([done] { return *done; }, aTimeoutMs);
}

// Waits until a precise timer of aDelay started now has fired. The thread's
// timers fire in the order they fall due, so every timer due before it (a
// repeat of a shorter interval still running) has fired first, however late
// the loop comes round. True when it fired.
inline bool TimersDueWithin(std::chrono::milliseconds aDelay, int aTimeoutMs = kCeilingMs)
{
  auto fired = std::make_shared<bool>(false);
  QTimer::singleShot(aDelay, Qt::PreciseTimer, QCoreApplication::instance(), [fired] { *fired = true; });
  return QTest::qWaitFor([fired] { return *fired; }, static_cast<int>(aDelay.count()) + aTimeoutMs);
}

}  // namespace testwait
