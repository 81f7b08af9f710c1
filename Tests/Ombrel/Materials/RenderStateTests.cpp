/*
 * Pins down how render state is packed into eight 32-bit words, and how a sixteen-word description
 * is translated into it. The tests compare raw words through bit_cast, so moving a field or
 * changing the size of the state breaks them.
 */
#include "ombrel/video/SRenderState.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

namespace ombrel::video::detail::renderpass
{
namespace
{
using Words = std::array<uint32_t, 8>;
// The bit pattern of 1.0f.
constexpr uint32_t kOne = 0x3F800000;

TEST(RenderState, DefaultIsOpaqueAndDepthTested)
{
    EXPECT_EQ(std::bit_cast<Words>(SRenderState()), (Words{0x18FF0001, 0x00180007, 0, kOne, kOne, 0, kOne, kOne}));
}

TEST(RenderState, EveryDescriptionBitLandsInItsField)
{
    struct Run
    {
        unsigned fromWord, fromBit, count, toWord, toBit;
    };
    // For example, {0, 16, 16, 0, 8} sends bits 16 to 31 of description word 0 to bits 8 to 23 of
    // state word 0. Bits are tried singly, so a wrong shift or a spill into a neighbouring field
    // shows up.
    const Run runs[] = {{0, 0, 8, 0, 0},   {0, 16, 16, 0, 8}, {2, 12, 3, 0, 24}, {2, 18, 12, 1, 0}, {2, 30, 2, 0, 30},
                        {3, 12, 3, 0, 27}, {3, 15, 9, 1, 12}, {3, 25, 6, 1, 21}, {4, 0, 1, 1, 27},  {5, 0, 32, 2, 0},
                        {10, 0, 32, 3, 0}, {11, 0, 32, 4, 0}, {12, 0, 32, 5, 0}, {13, 0, 32, 6, 0}, {14, 0, 32, 7, 0}};
    for (const Run& run : runs)
    {
        for (unsigned i = 0; i < run.count; ++i)
        {
            std::array<uint32_t, 16> description{};
            description[run.fromWord] = 1u << (run.fromBit + i);
            Words expected{};
            expected[run.toWord] = 1u << (run.toBit + i);
            EXPECT_EQ(std::bit_cast<Words>(SRenderState::fromDescription(description)), expected)
                << "word " << run.fromWord << " bit " << run.fromBit + i;
        }
    }
}

TEST(RenderState, ValuesThatNameNothingFallBack)
{
    std::array<uint32_t, 16> description;
    // With all bits set, these enum fields hold values outside their range.
    description.fill(0xFFFFFFFF);
    const SRenderState state = SRenderState::fromDescription(description);
    EXPECT_TRUE(state.blendSource == EBF_ONE && state.blendEquation == EBE_ADD && state.cullFace == ECULL_BACK &&
                state.polygonMode == EPM_FILL);
}
}  // namespace
}  // namespace ombrel::video::detail::renderpass
