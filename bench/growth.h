#pragma once
// Growth of a cost with the size of its input. A benchmark registered at the
// scales 1, 4 and 16 (in that order) reports its time per unit of input
// (ns_per_unit) and, at 4× and 16×, that time over the time per unit at 1×
// (growth): a path linear in its input stays near 1 at every scale, a
// quadratic one shows about 4 and 16. Rounds are timed in the thread's CPU
// time (system time included), so that other work on a shared machine does
// not bend the ratios.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include <time.h>

class TGrowth {
public:
  // Starts the clock of one measured round.
  void Start() { fStart = Now(); }
  // Stops it; the round counts aUnits units of input.
  void Stop(double aUnits)
  {
    fSeconds += Now() - fStart;
    fUnits += aUnits;
  }
  // Seconds of CPU time of the calling thread.
  static double Now()
  {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  // Reports ns_per_unit and, beyond the first scale, growth against it;
  // the counters' names start with aPrefix, for a benchmark that times
  // several steps.
  void Report(benchmark::State& state, const std::string& aKey, const std::string& aPrefix = {}) const
  {
    if (fUnits <= 0) return;
    const double perUnit = fSeconds * 1e9 / fUnits;
    state.counters[aPrefix + "ns_per_unit"] = perUnit;
    double& base = Bases()[aKey];
    if (state.range(0) == 1 || base <= 0)
      base = perUnit;
    else
      state.counters[aPrefix + "growth"] = perUnit / base;
  }

private:
  static std::map<std::string, double>& Bases()
  {
    static std::map<std::string, double> bases;
    return bases;
  }
  double fStart = 0;
  double fSeconds = 0;
  double fUnits = 0;
};
