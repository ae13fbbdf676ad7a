/*
 * Runs a long random sequence of edits on a TZORPointList and a std::vector side by side and
 * compares them after each step. Each case must change both containers alike, or leave both
 * contents unchanged, for the comparison to mean anything.
 */
#include "foundation/point_list.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Random edits applied alike to a point list and to a std::vector, the
// oracle: both hold the same points after every step, inline and on the heap.
TEST(PointList, BehavesAsAVectorOfPoints)
{
  // The fixed seed repeats the same edits on every run, so a reported step number can be
  // reproduced.
  std::mt19937 rng(7);
  TZORPointList list;
  TZORPtoA vec;
  const auto point = [&] { return TZORPto{static_cast<std::int64_t>(rng() % 1000), static_cast<std::int64_t>(rng())}; };
  for (int step = 0; step < 4000; ++step) {
    // May equal the size, which is a valid place to insert but not to erase; case 2 therefore
    // checks it.
    const std::size_t at = vec.empty() ? 0 : rng() % (vec.size() + 1);
    switch (rng() % 9) {
      case 0: {
        const TZORPto p = point();
        list.push_back(p);
        vec.push_back(p);
        break;
      }
      case 1: {
        const TZORPto p = point();
        list.insert(list.begin() + at, p);
        vec.insert(vec.begin() + static_cast<std::ptrdiff_t>(at), p);
        break;
      }
      case 2:
        if (at < vec.size()) {
          list.erase(list.begin() + at);
          vec.erase(vec.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
      case 3: {
        const std::size_t n = rng() % 9;
        // Growing must fill with the same zero points that the vector creates.
        list.resize(n);
        vec.resize(n);
        break;
      }
      case 4: {
        const std::size_t n = rng() % 7;
        const TZORPto p = point();
        list.assign(n, p);
        vec.assign(n, p);
        break;
      }
      case 5: {
        // A copy of the list's own front half, inserted into itself.
        const TZORPtoA half(vec.begin(), vec.begin() + static_cast<std::ptrdiff_t>(vec.size() / 2));
        // The source lies inside the list being changed. With a, b, c, d and position 1 the result
        // is a, a, b, b, c, d. The vector needs the separate copy because its insert forbids a
        // range from itself.
        list.insert(list.begin() + at, list.begin(), list.begin() + half.size());
        vec.insert(vec.begin() + static_cast<std::ptrdiff_t>(at), half.begin(), half.end());
        break;
      }
      case 6: {
        // Passes the points through move construction, copy assignment into the moved-from list,
        // and two move assignments. The contents end unchanged, so the vector is not touched.
        TZORPointList moved(std::move(list));
        list = moved;
        TZORPointList other = {point()};
        other = std::move(list);
        list = std::move(other);
        break;
      }
      case 7:
        if (!vec.empty()) {
          // Assigning the list its own tail equals erasing the first point.
          list.assign(list.begin() + 1, list.end());
          vec.erase(vec.begin());
        }
        break;
      default:
        // Clearing only above 12 points lets the list grow between clears.
        if (vec.size() > 12) {
          list.clear();
          vec.clear();
        }
        break;
    }
    ASSERT_EQ(list, vec) << "step " << step;
    ASSERT_EQ(TZORPtoA(list), vec);
  }
  TZORPointList fromVector = vec;
  EXPECT_EQ(fromVector, list);
}

}  // namespace
