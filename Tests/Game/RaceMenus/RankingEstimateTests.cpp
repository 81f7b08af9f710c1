#include "Menus/Race/RankingEstimates.h"

#include <gtest/gtest.h>

TEST(RankingEstimate, ScalesThePlayersTimeByTheDistanceCovered)
{
    // 90 s over 3000 m: a racer at 1500 m is at half the player's pace.
    EXPECT_EQ(ranking::EstimateFinishTime(90000.0f, 3000.0f, 1500.0f, 0), 180000);
    EXPECT_EQ(ranking::EstimateFinishTime(90000.0f, 3000.0f, 3000.0f, 0), 90000);
    // 500 m of its lap left at 1500 m in 90 s: 30 s more.
    EXPECT_EQ(ranking::EstimateBestLap(90000.0f, 500.0f, 1500.0f, 0), 120000);
}

TEST(RankingEstimate, ARacerThatCoveredNoDistanceKeepsItsOwnTime)
{
    for (const float distance : {0.0f, -4.0f})  // still on the grid, or behind the line at the start
    {
        EXPECT_EQ(ranking::EstimateFinishTime(90000.0f, 3000.0f, distance, 123), 123) << distance;
        EXPECT_EQ(ranking::EstimateBestLap(90000.0f, 500.0f, distance, 456), 456) << distance;
    }
}
