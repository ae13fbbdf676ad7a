#pragma once
// Waiting for an event instead of timing it: a step that must end promptly
// (stopping a worker, destroying a document in the middle of a pass) is run
// on a thread of its own and waited for with a ceiling far above any normal
// duration, so that a slow or sanitized run cannot fail it and a step that
// hangs still fails the test instead of blocking the run.

#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace testwait {

// The ceiling of a wait for something a test drives (a worker's pass, a
// dialog, a repaint, a queued call): minutes, far above what any of them
// takes on a busy machine, so that load only makes a test slower. Only a
// fault reaches it.
inline constexpr int kCeilingMs = 3 * 60 * 1000;
inline constexpr std::chrono::milliseconds kCeiling{kCeilingMs};

// Runs aStep (which may own what it ends) on a thread of its own and waits at
// most aCeiling for it: true when it ended. A step still running then is
// left to itself.
template <class TStep>
bool EndsWithin(TStep aStep, std::chrono::milliseconds aCeiling)
{
  std::promise<void> done;
  std::future<void> ended = done.get_future();
  std::thread runner([step = std::move(aStep), done = std::move(done)]() mutable {
    step();
    done.set_value();
  });
  if (ended.wait_for(aCeiling) != std::future_status::ready) {
    runner.detach();
    return false;
  }
  runner.join();
  return true;
}

}  // namespace testwait
