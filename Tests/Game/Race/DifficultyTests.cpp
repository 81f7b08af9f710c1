#include "Race/AI/OpponentTuning.h"

#include <gmock/gmock.h>

#include <optional>

namespace
{

struct DifficultyCase
{
    bool refresh;
    int upgradeLevels;
    int boostTotal;
    std::optional<float> standaloneEvent;
    float level;
    float value;
};

// The spawning's curve, then the refresh's flatter one, which also leaves an event's level below -20.
TEST(RaceDifficulty, LevelComesFromTheCarOrAStandaloneEvent)
{
    const DifficultyCase cases[] = {
        {false, 0, 0, std::nullopt, 20.0f, 10.0f},       // a new car sets the highest level
        {false, 4, 0, std::nullopt, 16.0f, 9.88f},       // each upgrade level takes one off
        {false, 0, 6, std::nullopt, 10.0f, 9.5f},        // 12 points of crew take 20 off
        {false, 16, 24, std::nullopt, -20.0f, 4.0f},     // held at -20
        {false, 4, 0, 3.0f, -3.0f, 7.8533f},             // a standalone event sets the level by itself
        {false, 0, 0, 40.0f, 20.0f, 10.0f},              // at most 20
        {false, 0, 0, -30.0f, -20.0f, 4.0f},             // and at least -20
        {false, 3, 1, std::nullopt, 15.3333f, 9.8496f},  // the crew's share is not rounded
        {true, 0, 0, std::nullopt, 20.0f, 10.0f},
        {true, 4, 0, std::nullopt, 16.0f, 9.792f},
        {true, 16, 24, std::nullopt, -20.0f, 6.0f},
        {true, 4, 0, 3.0f, -3.0f, 8.2213f},
        {true, 0, 0, -30.0f, -36.0f, 3.2054f},
        {true, 0, 0, 40.0f, 20.0f, 10.0f},
    };
    for (const DifficultyCase& c : cases)
    {
        const auto compute = c.refresh ? &RaceDifficulty::ForRefresh : &RaceDifficulty::ForSpawn;
        const RaceDifficulty difficulty = compute(c.upgradeLevels, c.boostTotal, c.standaloneEvent);
        SCOPED_TRACE(testing::Message() << (c.refresh ? "refresh" : "spawn") << ", L " << c.upgradeLevels << ", B "
                                        << c.boostTotal);
        EXPECT_NEAR(difficulty.level, c.level, 1e-3f);
        EXPECT_NEAR(difficulty.value, c.value, 1e-3f);
    }
}

TEST(RaceDifficulty, TheTuningTakesTheLevelPaceAndSkill)
{
    OpponentTuning tuning;
    tuning.SetDifficulty({.level = 16.0f, .value = 9.88f});
    EXPECT_FLOAT_EQ(tuning.difficultyLevel, 16.0f);
    EXPECT_FLOAT_EQ(tuning.aiDifficultyLevel, 16.0f);
    EXPECT_FLOAT_EQ(tuning.difficultyPace, 0.988f);
    EXPECT_FLOAT_EQ(tuning.aiSkillFactor, 4.764f);
}

}  // namespace
