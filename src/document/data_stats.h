#pragma once
// Footer statistics of a table over the records of a detail source: count,
// minimum, maximum, sum, mean, median, sample variance and its square root.

#include "foundation/enums.h"

#include <optional>
#include <vector>

// The statistic aCalc over aValues, computed in extended precision and
// rounded to double. The median sorts aValues in place. No value when the
// statistic is undefined: minimum, maximum, mean and median of no values, the
// variance and standard deviation of fewer than two values.
std::optional<double> FooterStatistic(std::vector<double>& aValues, TZORFooter aCalc);
