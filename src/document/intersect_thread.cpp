#include "document/intersect_thread.h"

#include <algorithm>

TIntersectThread::TIntersectThread(TPublish aPublish) : fPublish(std::move(aPublish)), fThread([this] { Run(); }) {}

TIntersectThread::~TIntersectThread()
{
  Stop();
}

namespace {

// Idle workers of the process. The pool is never destroyed: a document that
// goes during the process's exit still parks its worker, and idle workers
// only wait for a request.
struct TParkedWorkers {
  std::mutex Mutex;
  std::vector<std::unique_ptr<TIntersectThread>> Idle;
};

TParkedWorkers& Parked()
{
  static auto* parked = new TParkedWorkers;
  return *parked;
}

// More idle workers than documents open at once are seldom needed.
constexpr std::size_t kMaxParked = 4;
// The largest snapshot whose memory an idle worker keeps for its next
// document. A worker a document holds keeps the memory of any size, the size
// of that document, and so does one idle worker: the next large document
// then fills pages it already has (fresh pages cost a fault each, which made
// loads of large documents grow faster than their size).
constexpr std::size_t kMaxSpareShapes = 1u << 16;

// Requests come in bursts (a load and the first edits, the steps of an
// arrangement, loads in a row): a pass starts once no newer request has come
// for this long, so that a burst costs one pass instead of passes started and
// cancelled. It also keeps the pass from reading a snapshot while the
// document still works: memory the worker has read is slow for the main
// thread to write again.
constexpr std::chrono::milliseconds kQuiet{20};
// Each request of a burst follows work that grows with the document (a load
// of 160,000 items takes about 20 ms): the quiet grows with the snapshot, or
// a pass would start between two loads of a large document and only be
// cancelled, slowing the second load meanwhile.
constexpr std::chrono::nanoseconds kQuietPerShape{500};

std::chrono::nanoseconds QuietFor(std::size_t aShapes)
{
  return kQuiet + kQuietPerShape * static_cast<std::int64_t>(aShapes);
}

}  // namespace

std::unique_ptr<TIntersectThread> TIntersectThread::Acquire(TPublish aPublish)
{
  std::unique_ptr<TIntersectThread> worker;
  {
    TParkedWorkers& parked = Parked();
    std::lock_guard lock(parked.Mutex);
    if (!parked.Idle.empty()) {
      worker = std::move(parked.Idle.back());
      parked.Idle.pop_back();
    }
  }
  if (!worker) return std::make_unique<TIntersectThread>(std::move(aPublish));
  // A pass of the document before may still be running to its next check:
  // a new lease keeps its points (and its state) from the new document.
  std::scoped_lock lock(worker->fMutex, worker->fPublishMutex);
  ++worker->fLease;
  worker->fPublish = std::move(aPublish);
  worker->fKeepLarge = true;
  return worker;
}

void TIntersectThread::Release(std::unique_ptr<TIntersectThread> aThread)
{
  if (!aThread) return;
  if (aThread->Quiesce()) {
    TParkedWorkers& parked = Parked();
    std::lock_guard lock(parked.Mutex);
    if (parked.Idle.size() < kMaxParked) {
      const bool largeKept = std::any_of(parked.Idle.begin(), parked.Idle.end(), [](const auto& aIdle) {
        std::lock_guard spare(aIdle->fMutex);
        return aIdle->fSpare.capacity() > kMaxSpareShapes;
      });
      {
        std::lock_guard spare(aThread->fMutex);
        if (largeKept && aThread->fSpare.capacity() > kMaxSpareShapes) aThread->fSpare = {};
        aThread->fKeepLarge = !largeKept;
      }
      parked.Idle.push_back(std::move(aThread));
      return;
    }
  }
  aThread->Stop();
}

bool TIntersectThread::Quiesce()
{
  bool stopped = false;
  {
    std::lock_guard lock(fMutex);
    DropPending();
    // The pass ends at its next check; nobody waits for it.
    if (fRunning) fCancel.store(true);
    stopped = fStop;
  }
  // Once this returns no publish of the document can run or start.
  std::scoped_lock lock(fMutex, fPublishMutex);
  ++fLease;
  fPublish = nullptr;
  return !stopped;
}

std::vector<TCrossShape> TIntersectThread::Buffer()
{
  std::lock_guard lock(fMutex);
  return std::move(fSpare);
}

void TIntersectThread::Request(std::vector<TCrossShape> aShapes, std::uint64_t aGeneration)
{
  {
    std::lock_guard lock(fMutex);
    if (fStop) return;
    DropPending();
    fPending = TJob{std::move(aShapes), aGeneration, fLease};
    ++fRequests;
    if (fRunning) fCancel.store(true);
    // A worker in its quiet wait sees the request when the wait ends, and a
    // running pass when it stops: only an idle worker is woken (waking a
    // thread is a system call, and loads and edits come in bursts).
    if (!fIdleWaiting) return;
  }
  fWake.notify_one();
}

void TIntersectThread::KeepSpare(std::vector<TCrossShape>&& aShapes)
{
  // Kept with its shapes: the next snapshot writes over them, which spares a
  // pass over a large snapshot's memory to empty it first.
  if (aShapes.capacity() > fSpare.capacity() && (fKeepLarge || aShapes.capacity() <= kMaxSpareShapes))
    fSpare = std::move(aShapes);
}

void TIntersectThread::DropPending()
{
  if (!fPending.has_value()) return;
  KeepSpare(std::move(fPending->Shapes));
  fPending.reset();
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
  return (fRunning && fRunningLease == fLease) || fPending.has_value();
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
    fIdleWaiting = true;
    fWake.wait(lock, [this] { return fStop || fPending.has_value(); });
    fIdleWaiting = false;
    if (fStop) break;
    // Waits for a quiet moment: a newer request starts the wait again.
    for (std::uint64_t seen = fRequests; fPending.has_value(); seen = fRequests)
      if (!fWake.wait_for(lock, QuietFor(fPending->Shapes.size()),
                          [&] { return fStop || !fPending.has_value() || fRequests != seen; }))
        break;
    if (fStop) break;
    if (!fPending.has_value()) continue;
    TJob job = std::move(*fPending);
    fPending.reset();
    fRunning = true;
    fRunningLease = job.Lease;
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
        std::lock_guard publish(fPublishMutex);
        if (fPublish && job.Lease == fLease) fPublish(job.Generation, std::move(points));
        ++fFinished;
      }
    } catch (...) {
      ++fFailed;
    }
    lock.lock();
    KeepSpare(std::move(job.Shapes));
    fRunning = false;
    if (!fPending.has_value()) fIdle.notify_all();
  }
  fRunning = false;
  fIdle.notify_all();
}
