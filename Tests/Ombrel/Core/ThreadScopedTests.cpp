/*
 * Checks that values and option bits switched by a scope object hold only for the thread that made
 * it and only until it ends, with inner scopes covering outer ones.
 */
#include "ombrel/core/ThreadScoped.h"

#include <gtest/gtest.h>

#include <thread>

namespace ombrel::core
{
namespace
{

TEST(ThreadScopedOptions, NestedScopesSwitchTheirBitsForTheirOwnThreadAlone)
{
    CThreadScopedOptions options(0b0011);
    {
        const auto first = options.scope(0b0001, false);
        const auto second = options.scope(0b0100, true);
        // The shared word becomes 0b1011. This thread sees it with bit 0 off and bit 2 on, which
        // is 0b1110; the other thread sees it unchanged.
        options.setShared(0b1000, true);
        EXPECT_EQ(options.get(), 0b1110u) << "a bit that no scope switched follows the shared word";
        std::thread([&] { EXPECT_EQ(options.get(), 0b1011u); }).join();
        {
            // Covers both outer scopes at once, and its end must bring back their bits, not the
            // shared ones.
            const auto third = options.scope(0b0101, false);
            EXPECT_EQ(options.get(), 0b1010u);
        }
        EXPECT_EQ(options.get(), 0b1110u);
    }
    EXPECT_EQ(options.get(), 0b1011u);
}

TEST(ThreadScoped, ValuesOfOneTypeKeepTheirOwnScopes)
{
    CThreadScoped<int> first(1);
    CThreadScoped<int> second(2);
    // The scope must have a name, or it would end with this statement.
    const auto outer = first.scope(10);
    {
        const auto other = second.scope(20);
        const auto inner = first.scope(11);
        EXPECT_EQ(first.get(), 11);
        EXPECT_EQ(second.get(), 20);
    }
    EXPECT_EQ(first.get(), 10);
    EXPECT_EQ(second.get(), 2);
    EXPECT_EQ(first.getShared(), 1);
}

}  // namespace
}  // namespace ombrel::core
