#include "swfplayer/render/DrawBatch.h"

#include <gtest/gtest.h>

namespace swfplayer
{
namespace
{

/// One run for each letter, whose key it names. They lie side by side, but for those in lower case, which overlap.
std::string reorder(std::string_view runs)
{
    DrawBatch batch;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        BatchedItem item;
        item.state.blendMode = static_cast<BlendMode>(std::toupper(runs[i]) - 'A');
        const float x = std::islower(runs[i]) ? -10.0f : 10.0f * float(i);
        batch.add(item, {x, x + 5, 0, 5});
    }

    std::string order;
    for (const int index : batch.reorder())
        order += runs.substr(batch.getRun(index).first, batch.getRun(index).count);
    return order;
}

TEST(DrawBatch, BringsEqualStatesTogetherWithoutCrossingOverlaps)
{
    const std::pair<const char*, const char*> cases[] = {{"ABA", "BAA"},   {"ABC", "BAC"},       {"abA", "abA"},
                                                         {"AABB", "AABB"}, {"ABABAB", "AAABBB"}, {"aBCba", "abBCa"}};
    for (const auto& [submitted, drawn] : cases)
        EXPECT_EQ(reorder(submitted), drawn) << submitted;
}

}  // namespace
}  // namespace swfplayer
