#pragma once
// The intersection worker: one thread that crosses snapshots of the
// document's shapes in the background. It never sees an item: the document
// copies the shapes out on the main thread and hands them over with a
// generation number. A newer snapshot stops the pass of an older one, which
// then reports nothing; a finished pass hands its points to the publish
// function, which keeps them only when their generation is still the
// document's. An error in a pass drops that pass and the worker goes on with
// the next request. Stopping (and the destructor) cancels the pass and joins
// the thread.

#include "document/crossings.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TIntersectThread {
public:
  // Runs on the worker thread with the points of a finished pass and the
  // generation of its snapshot.
  using TPublish = std::function<void(std::uint64_t aGeneration, std::vector<TIntSecPoint>&& aPoints)>;

  explicit TIntersectThread(TPublish aPublish);
  ~TIntersectThread();
  TIntersectThread(const TIntersectThread&) = delete;
  TIntersectThread& operator=(const TIntersectThread&) = delete;

  // The snapshot to cross next, replacing one still waiting; a running pass
  // stops at its next check.
  void Request(std::vector<TCrossShape> aShapes, std::uint64_t aGeneration);
  // Cancels the running pass, drops a waiting snapshot and joins the thread.
  // Safe to call more than once.
  void Stop();
  // A snapshot waits or a pass runs.
  bool Busy() const;
  // Blocks until the worker is idle; false when the time ran out first.
  bool WaitIdle(std::chrono::milliseconds aTimeout) const;

  // Passes that ran to the end, passes stopped by a newer snapshot, passes
  // that failed.
  std::uint64_t Finished() const { return fFinished.load(); }
  std::uint64_t Cancelled() const { return fCancelled.load(); }
  std::uint64_t Failed() const { return fFailed.load(); }

private:
  struct TJob {
    std::vector<TCrossShape> Shapes;
    std::uint64_t Generation = 0;
  };

  void Run();

  TPublish fPublish;
  mutable std::mutex fMutex;
  mutable std::condition_variable fWake;
  mutable std::condition_variable fIdle;
  std::optional<TJob> fPending;
  bool fRunning = false;
  bool fStop = false;
  std::atomic<bool> fCancel{false};
  std::atomic<std::uint64_t> fFinished{0};
  std::atomic<std::uint64_t> fCancelled{0};
  std::atomic<std::uint64_t> fFailed{0};
  std::thread fThread;  // last: started once everything above exists
};
