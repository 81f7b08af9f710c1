#include "Scenes/TrackScene.h"

#include "App/Core/GameRandom.h"
#include "Data/GameEnums.h"

#include <algorithm>
#include <cstdio>

// The rules of the track scene that need nothing but their arguments.

namespace
{

constexpr int kGridNodeCount = 80;

/// The grid's node numbers by race type: the first, and the step from one racer to the next.
struct GridPattern
{
    int base = 0;
    int stride = 1;
    bool spread = false;  ///< a random gap of up to seven nodes between racers
};

GridPattern GridPatternFor(RaceType raceType)
{
    switch (raceType)
    {
    case RaceType::Qualification: return {7, 0, true};
    case RaceType::Overtake: return {29, -3, false};
    default: return {};
    }
}

}  // namespace

std::vector<int> TrackScene::GridNodeNumbers(int racerCount, RaceType raceType, bool isReversed, GameRandom& random)
{
    const GridPattern pattern = GridPatternFor(raceType);
    std::vector<int> numbers;
    int spreadSum = 0;
    for (int i = 0; i < racerCount; ++i)
    {
        int n = isReversed ? pattern.base + pattern.stride * i + 1 : kGridNodeCount - pattern.base - pattern.stride * i;
        if (pattern.spread && i > 0)
        {
            const int gap = random.NextAlternate() % 8;
            spreadSum += isReversed ? -gap : gap;
            n += spreadSum;
        }
        if (n > kGridNodeCount)
            n -= kGridNodeCount;
        else if (n < 1)
            n += kGridNodeCount;
        numbers.push_back(n);
    }
    return numbers;
}

std::string TrackScene::GridNodeName(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "CarDummy_%02d", number);
    return name;
}

std::string TrackScene::FormatEliminationMessage(std::string_view text, std::string_view racerName)
{
    // The text comes from the string packs: only its first "%s" is filled in, and no other directive is read.
    std::string message;
    bool named = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 1 < text.size())
        {
            if (text[i + 1] == 's' && !named)
            {
                message += racerName;
                named = true;
                ++i;
                continue;
            }
            if (text[i + 1] == '%')
            {
                message += '%';
                ++i;
                continue;
            }
        }
        message += text[i];
    }
    return message;
}

int TrackScene::ComputeSoundBudget(int configured, int racerCount)
{
    const int most = std::min(racerCount, 6);
    return configured > most ? most : std::max(configured, 1);
}

float TrackScene::MusicGainForSpeed(float speed)
{
    if (speed < 80.0f)
        return 1.0f;
    if (speed > 150.0f)
        return 0.316f;
    return (150.0f - speed) * 0.684f / 70.0f + 0.316f;
}

float TrackScene::SplineSoundLagForSpeed(float speed)
{
    if (speed < 60.0f)
        return 0.0f;
    if (speed > 150.0f)
        return 0.8f;
    return (speed - 60.0f) * 0.8f / 90.0f;
}
