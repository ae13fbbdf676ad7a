/*
 * Checks FooterStatistic against reference results read from a JSON file, putting each data set
 * through eight calculations and expecting no value where the reference is null. A second test
 * pins two effects a caller can see: a median reorders the caller's vector, and foNone gives zero
 * even for an empty one.
 */
#include "document/data_stats.h"
#include "support/test_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>

namespace {

// Footer statistics against Python's statistics module
// (tests/data/stats/make_expected.py); null where Python refuses.
TEST(FooterStatistics, AgreeWithPythonStatistics)
{
  QFile f(TestDataPath(QStringLiteral("stats/expected.json")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const auto sets = nlohmann::json::parse(f.readAll().toStdString());
  const std::pair<const char*, TZORFooter> calcs[] = {
      {"count", TZORFooter::foCount}, {"min", TZORFooter::foMin},           {"max", TZORFooter::foMax},
      {"sum", TZORFooter::foSum},     {"mean", TZORFooter::foMean},         {"median", TZORFooter::foMedian},
      {"variance", TZORFooter::foVariance}, {"stdev", TZORFooter::foStdDev}};
  for (const auto& set : sets) {
    for (const auto& [key, calc] : calcs) {
      SCOPED_TRACE(set["name"].get<std::string>() + " " + key);
      // Copied anew for each calculation, because FooterStatistic may reorder the vector it gets.
      std::vector<double> values = set["values"].get<std::vector<double>>();
      const std::optional<double> got = FooterStatistic(values, calc);
      if (set[key].is_null()) {
        EXPECT_FALSE(got.has_value());
      } else {
        ASSERT_TRUE(got.has_value());
        EXPECT_DOUBLE_EQ(*got, set[key].get<double>());
      }
    }
  }
}

TEST(FooterStatistics, MedianSortsInPlaceAndNoneGivesZero)
{
  // Sorted this is 1, 2, 3, 5; the count is even, so the median is the mean of 2 and 3.
  std::vector<double> v{5, 1, 3, 2};
  EXPECT_EQ(FooterStatistic(v, TZORFooter::foMedian), 2.5);
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3, 5}));
  std::vector<double> empty;
  EXPECT_EQ(FooterStatistic(empty, TZORFooter::foNone), 0.0);
}

}  // namespace
