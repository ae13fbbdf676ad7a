/*
 * Computes one footer statistic per call from a list of numbers. FooterStatistic answers the cases
 * that are defined for an empty list first, then returns no value for an empty list before any
 * branch that dereferences an element or divides by the count. Sums and variance are accumulated
 * in long double and narrowed to double only at the return.
 */
#include "document/data_stats.h"

#include "foundation/placement.h"

#include <algorithm>
#include <cmath>

namespace {

long double SumOf(const std::vector<double>& aValues)
{
  long double sum = 0;
  for (double v : aValues)
    sum += v;
  return sum;
}

// Sample variance: the mean first, then the squared deviations summed with
// compensated (Kahan) summation, divided by n - 1.
long double SampleVariance(const std::vector<double>& aValues)
{
  const auto n = static_cast<long double>(aValues.size());
  const long double mean = SumOf(aValues) / n;
  long double acc = 0;
  long double comp = 0;
  for (double v : aValues) {
    const long double d = mean - v;
    const long double y = d * d - comp;
    const long double t = acc + y;
    // What the addition just rounded off; the next term is corrected by it.
    comp = (t - acc) - y;
    acc = t;
  }
  // Needs at least two values, which the caller checks, or this divides by zero. For 2, 4 and 9
  // the mean is 5, the squares add up to 26 and the result is 13.
  return acc / (n - 1);
}

}  // namespace

std::optional<double> FooterStatistic(std::vector<double>& aValues, TZORFooter aCalc)
{
  const std::size_t n = aValues.size();
  switch (aCalc) {
    case TZORFooter::foNone: return 0.0;
    case TZORFooter::foCount: return static_cast<double>(n);
    case TZORFooter::foSum: return static_cast<double>(SumOf(aValues));
    default: break;
  }
  if (n == 0)
    return std::nullopt;
  switch (aCalc) {
    case TZORFooter::foMin: return *std::min_element(aValues.begin(), aValues.end());
    case TZORFooter::foMax: return *std::max_element(aValues.begin(), aValues.end());
    case TZORFooter::foMean: return static_cast<double>(SumOf(aValues) / static_cast<long double>(n));
    case TZORFooter::foMedian: return ArrayMedian(aValues);
    case TZORFooter::foVariance:
      if (n < 2) return std::nullopt;
      return static_cast<double>(SampleVariance(aValues));
    case TZORFooter::foStdDev:
      if (n < 2) return std::nullopt;
      return static_cast<double>(std::sqrt(SampleVariance(aValues)));
    default: break;
  }
  return std::nullopt;
}
