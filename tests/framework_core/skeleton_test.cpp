/*
 * Checks only that the test framework builds and runs.
 */
#include <gtest/gtest.h>
TEST(Skeleton, Runs) { EXPECT_EQ(1 + 1, 2); }
