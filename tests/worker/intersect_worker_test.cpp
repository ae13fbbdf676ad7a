// The intersection worker on its own, built with ThreadSanitizer: requests
// from one thread while passes run on the worker, results put in place under
// a lock only while their generation is current (as the document does),
// cancelled passes, a failing publish that does not stop the worker,
// stopping or destroying it in the middle of a pass, and a worker let go in
// the middle of a pass serving the next holder.

#include "document/intersect_thread.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <random>

namespace {

using namespace std::chrono_literals;

// A grid of horizontal and vertical lines: n * n crossings.
std::vector<TCrossShape> Grid(int n, std::int64_t aOffset, std::int32_t aFirstID = 1)
{
  std::vector<TCrossShape> shapes;
  for (int k = 0; k < 2 * n; ++k) {
    TCrossShape s;
    s.InID = aFirstID + k;
    s.Kind = TCrossKind::ckSegments;
    const std::int64_t at = aOffset + (k % n) * 1000 + 500;
    if (k < n)
      s.Points = {{aOffset, at}, {aOffset + n * 1000, at}};
    else
      s.Points = {{at, aOffset}, {at, aOffset + n * 1000}};
    s.Seal();
    shapes.push_back(s);
  }
  return shapes;
}

// What the document keeps: the list and the generation it belongs to.
struct TTarget {
  std::mutex lock;
  std::uint64_t generation = 0;
  std::vector<TIntSecPoint> points;
  int published = 0;

  TIntersectThread::TPublish Publisher()
  {
    return [this](std::uint64_t aGeneration, std::vector<TIntSecPoint>&& aPoints) {
      std::lock_guard guard(lock);
      if (aGeneration != generation) return;
      points = std::move(aPoints);
      ++published;
    };
  }
  std::uint64_t Next()
  {
    std::lock_guard guard(lock);
    points.clear();
    return ++generation;
  }
};

}  // namespace

// Requests in quick succession (a load and its first edits, loads in a row)
// wait for a pause: only the latest is put in place, and the burst costs far
// fewer passes than requests, not one started and cancelled each.
TEST(IntersectWorker, OnlyTheLatestOfManyRequestsIsPutInPlace)
{
  TTarget target;
  TIntersectThread worker(target.Publisher());
  std::uint64_t last = 0;
  for (int round = 0; round < 50; ++round) {
    last = target.Next();
    // Every snapshot lies elsewhere, so its points tell which one it was.
    worker.Request(Grid(30, round * 100000), last);
    EXPECT_TRUE(worker.Busy());
    if (round % 7 == 0) std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(worker.WaitIdle(testwait::kCeiling));
  std::lock_guard guard(target.lock);
  ASSERT_EQ(target.points.size(), 900u);
  for (const TIntSecPoint& p : target.points) EXPECT_GE(p.Point().bX, 49 * 100000);
  EXPECT_GE(worker.Finished(), 1u);
  // A stalled test thread may let a pass start early, but never most of them.
  EXPECT_LT(worker.Finished() + worker.Cancelled() + worker.Failed(), 25u);
}

TEST(IntersectWorker, AChangeDuringAPassCancelsIt)
{
  TTarget target;
  TIntersectThread worker(target.Publisher());
  const std::uint64_t first = target.Next();
  worker.Request(Grid(600, 0), first);  // 720,000 crossings: a long pass
  std::this_thread::sleep_for(60ms);      // past the quiet wait: the pass runs
  const std::uint64_t second = target.Next();
  worker.Request(Grid(3, 0), second);
  ASSERT_TRUE(worker.WaitIdle(testwait::kCeiling));
  std::lock_guard guard(target.lock);
  EXPECT_EQ(target.points.size(), 9u);  // the first pass, cancelled or too late, is not in place
}

TEST(IntersectWorker, AFailingPassDoesNotStopTheWorker)
{
  int calls = 0;
  std::mutex lock;
  std::vector<TIntSecPoint> kept;
  TIntersectThread worker([&](std::uint64_t aGeneration, std::vector<TIntSecPoint>&& aPoints) {
    std::lock_guard guard(lock);
    if (++calls == 1) throw std::runtime_error("no memory for the list");
    kept = std::move(aPoints);
  });
  worker.Request(Grid(4, 0), 1);
  ASSERT_TRUE(worker.WaitIdle(testwait::kCeiling));
  EXPECT_EQ(worker.Failed(), 1u);
  worker.Request(Grid(5, 0), 2);
  ASSERT_TRUE(worker.WaitIdle(testwait::kCeiling));
  std::lock_guard guard(lock);
  EXPECT_EQ(kept.size(), 25u);
}

TEST(IntersectWorker, StoppingAndDestroyingMidPassJoinPromptly)
{
  for (int round = 0; round < 5; ++round) {
    TTarget target;
    auto worker = std::make_unique<TIntersectThread>(target.Publisher());
    worker->Request(Grid(800, 0), target.Next());
    std::this_thread::sleep_for(std::chrono::milliseconds(round * 3));
    const bool stop = round % 2 == 0;
    EXPECT_TRUE(testwait::EndsWithin(
        [worker = std::move(worker), stop]() mutable {
          if (stop) worker->Stop();
          worker.reset();
        },
        testwait::kCeiling))
        << "round " << round;
  }
  // Requests after a stop are ignored, not run.
  TTarget target;
  TIntersectThread worker(target.Publisher());
  worker.Stop();
  worker.Request(Grid(3, 0), target.Next());
  EXPECT_FALSE(worker.Busy());
}

TEST(IntersectWorker, AWorkerLetGoMidPassServesTheNextHolderOnly)
{
  for (int round = 0; round < 4; ++round) {
    auto first = std::make_unique<TTarget>();
    auto worker = TIntersectThread::Acquire(first->Publisher());
    worker->Request(Grid(600, 0), first->Next());  // a long pass
    std::this_thread::sleep_for(std::chrono::milliseconds(round * 2));
    // Letting go cancels the pass rather than waiting for it, and nothing
    // reaches the first holder afterwards: it may go at once.
    ASSERT_TRUE(testwait::EndsWithin(
        [worker = std::move(worker)]() mutable { TIntersectThread::Release(std::move(worker)); }, testwait::kCeiling))
        << "round " << round;
    const int publishedBefore = first->published;
    first.reset();

    TTarget second;
    auto next = TIntersectThread::Acquire(second.Publisher());
    const std::uint64_t generation = second.Next();
    next->Request(Grid(4, 5000000), generation);
    ASSERT_TRUE(next->WaitIdle(testwait::kCeiling));
    {
      std::lock_guard guard(second.lock);
      EXPECT_EQ(second.published, 1);
      ASSERT_EQ(second.points.size(), 16u);
      EXPECT_GE(second.points.front().Point().bX, 5000000);
    }
    EXPECT_LE(publishedBefore, 1);
    TIntersectThread::Release(std::move(next));
  }
}
