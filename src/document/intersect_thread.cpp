#include "document/intersect_thread.h"

TIntersectThread::TIntersectThread(TPublish aPublish) : fPublish(std::move(aPublish)), fThread([this] { Run(); }) {}

TIntersectThread::~TIntersectThread()
{
  Stop();
}

void TIntersectThread::Request(std::vector<TCrossShape> aShapes, std::uint64_t aGeneration)
{
  {
    std::lock_guard lock(fMutex);
    if (fStop) return;
    fPending = TJob{std::move(aShapes), aGeneration};
    if (fRunning) fCancel.store(true);
  }
  fWake.notify_one();
}

void TIntersectThread::Stop()
{
  {
    std::lock_guard lock(fMutex);
    fStop = true;
    fPending.reset();
    fCancel.store(true);
  }
  fWake.notify_one();
  if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id()) fThread.join();
}

bool TIntersectThread::Busy() const
{
  std::lock_guard lock(fMutex);
  return fRunning || fPending.has_value();
}

bool TIntersectThread::WaitIdle(std::chrono::milliseconds aTimeout) const
{
  std::unique_lock lock(fMutex);
  return fIdle.wait_for(lock, aTimeout, [this] { return !fRunning && !fPending.has_value(); });
}

void TIntersectThread::Run()
{
  std::unique_lock lock(fMutex);
  for (;;) {
    fWake.wait(lock, [this] { return fStop || fPending.has_value(); });
    if (fStop) break;
    TJob job = std::move(*fPending);
    fPending.reset();
    fRunning = true;
    fCancel.store(false);
    lock.unlock();
    // Nothing may leave the thread: a failed pass is counted and dropped,
    // and the next request runs as usual.
    try {
      TCrossStats stats;
      std::vector<TIntSecPoint> points = CrossAll(job.Shapes, &fCancel, &stats);
      if (stats.Cancelled) {
        ++fCancelled;
      } else {
        fPublish(job.Generation, std::move(points));
        ++fFinished;
      }
    } catch (...) {
      ++fFailed;
    }
    job.Shapes.clear();
    lock.lock();
    fRunning = false;
    if (!fPending.has_value()) fIdle.notify_all();
  }
  fRunning = false;
  fIdle.notify_all();
}
