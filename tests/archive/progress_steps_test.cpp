// The positions the extraction and the copy phase hand to the progress bar.
#include "archive/progress_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Reported(int total) {
  archive::ProgressSteps steps(total);
  std::vector<int> reported;
  for (int index = 0; index < total; ++index)
    if (steps.Due(index)) reported.push_back(index);
  return reported;
}

}  // namespace

TEST(ProgressSteps, FewFilesShowEachOne) {
  EXPECT_EQ(Reported(1), std::vector<int>{0});
  EXPECT_EQ(Reported(3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Reported(100).size(), 100u);
  EXPECT_TRUE(Reported(0).empty());
}

TEST(ProgressSteps, ManyFilesMoveTheBarInAtMostAHundredEvenSteps) {
  const std::vector<int> reported = Reported(2000);
  ASSERT_EQ(reported.size(), 100u);
  EXPECT_EQ(reported.front(), 0);
  for (size_t i = 1; i < reported.size(); ++i) EXPECT_EQ(reported[i] - reported[i - 1], 20);
  // An uneven count still starts each step once and never goes back.
  const std::vector<int> odd = Reported(257);
  EXPECT_EQ(odd.size(), 100u);
  for (size_t i = 1; i < odd.size(); ++i) EXPECT_GT(odd[i], odd[i - 1]);
  // Counts near the table's limit do not overflow the step arithmetic.
  archive::ProgressSteps large(2000000000);
  EXPECT_TRUE(large.Due(0));
  EXPECT_FALSE(large.Due(1));
  EXPECT_TRUE(large.Due(1999999999));
}
