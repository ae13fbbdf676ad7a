#pragma once
// The intersection worker: one thread that crosses snapshots of the
// document's shapes in the background. It never sees an item: the document
// copies the shapes out on the main thread and hands them over with a
// generation number. A pass starts once requests have paused for a moment
// (a burst of them costs one pass). A newer snapshot stops the pass of an
// older one, which then reports nothing; a finished pass hands its points to
// the publish function, which keeps them only when their generation is still
// the document's. An error in a pass drops that pass and the worker goes on with
// the next request. Stopping (and the destructor) cancels the pass and joins
// the thread.
//
// Starting a thread costs more than loading a small document, so a document
// that goes (or loads another file) parks its worker idle for the next
// document of the process instead of joining it (Acquire, Release).

#include "document/crossings.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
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
  // A parked worker publishing through aPublish, or a new one.
  static std::unique_ptr<TIntersectThread> Acquire(TPublish aPublish);
  // Cancels the running pass, drops a waiting snapshot, waits until the
  // worker is idle and forgets its publish function, so that nothing of the
  // document that held it runs afterwards; then parks it for Acquire (or
  // stops it when enough are parked).
  static void Release(std::unique_ptr<TIntersectThread> aThread);
  ~TIntersectThread();
  TIntersectThread(const TIntersectThread&) = delete;
  TIntersectThread& operator=(const TIntersectThread&) = delete;

  // The snapshot to cross next, replacing one still waiting; a running pass
  // stops at its next check.
  void Request(std::vector<TCrossShape> aShapes, std::uint64_t aGeneration);
  // A list to fill with the next snapshot: the shapes of a finished pass
  // when there is one, to be written over, so that a snapshot does not touch
  // fresh pages. Its size is whatever that pass left.
  std::vector<TCrossShape> Buffer();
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
    std::uint64_t Lease = 0;  // the holder that asked for it
  };

  void Run();
  // Under fMutex: keeps aShapes for the next snapshot to write over when
  // its memory is larger than the spare's (within the limit for idle
  // workers).
  void KeepSpare(std::vector<TCrossShape>&& aShapes);
  // Under fMutex: drops the waiting snapshot, keeping its memory.
  void DropPending();
  // The first step of Release; false for a stopped worker.
  bool Quiesce();

  // The publish function and the lease of the current holder, guarded by
  // fPublishMutex (fLease changes under both locks). A publish runs under
  // that lock, so that letting the worker go never waits for a pass.
  std::mutex fPublishMutex;
  TPublish fPublish;
  std::uint64_t fLease = 0;
  std::uint64_t fRunningLease = 0;
  mutable std::mutex fMutex;
  mutable std::condition_variable fWake;
  mutable std::condition_variable fIdle;
  std::optional<TJob> fPending;
  std::uint64_t fRequests = 0;  // requests so far, for the quiet wait
  bool fIdleWaiting = false;     // the worker waits for a request
  std::vector<TCrossShape> fSpare;  // the shapes of an earlier snapshot
  // Whether fSpare may take the memory of a snapshot past kMaxSpareShapes:
  // while a document holds the worker, and for one idle worker.
  bool fKeepLarge = true;
  bool fRunning = false;
  bool fStop = false;
  std::atomic<bool> fCancel{false};
  std::atomic<std::uint64_t> fFinished{0};
  std::atomic<std::uint64_t> fCancelled{0};
  std::atomic<std::uint64_t> fFailed{0};
  std::thread fThread;  // last: started once everything above exists
};
