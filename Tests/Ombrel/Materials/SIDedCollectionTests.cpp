/*
 * Pins down how SIDedCollection hands out ids, finds names and drops values, and how
 * createUniqueName picks an ending. Removing an entry leaves the other ids as they are and opens a
 * hole for a later insert. A value referenced from elsewhere resists removal unless it is forced.
 */
#include "ombrel/core/SIDedCollection.h"

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/UniqueName.h"

#include <gtest/gtest.h>

namespace ombrel::core::detail
{
namespace
{
using Collection = SIDedCollection<boost::intrusive_ptr<IReferenceCounted>>;

TEST(SIDedCollection, ReusesTheLowestFreeId)
{
    Collection collection;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(collection.insert("item" + std::to_string(i), new IReferenceCounted), i);
    for (const uint16_t id : {40, 7, 99})
        ASSERT_TRUE(collection.remove(id));

    EXPECT_EQ(collection.get(7), nullptr);
    EXPECT_EQ(collection.getId("item7"), kInvalidId);
    EXPECT_EQ(collection.getId("ITEM8"), kInvalidId);
    EXPECT_EQ(collection.getId("item98"), 98);
    // Holes fill from the lowest id, whatever order they were made in: 7, 40, 99, and then 100 as
    // a new id at the end.
    for (const uint16_t expected : {7, 40, 99, 100})
        EXPECT_EQ(collection.insert(std::to_string(expected), new IReferenceCounted), expected);
}

TEST(SIDedCollection, KeepsValuesInUseUnlessForced)
{
    Collection collection;
    const auto held = makeCounted<IReferenceCounted>();
    const uint16_t id = collection.insert("held", held);
    collection.insert("idle", new IReferenceCounted);

    // The test's own reference keeps "held" in use, so the unforced sweep counts just "idle".
    EXPECT_EQ(collection.removeAll(), 1u);
    EXPECT_EQ(collection.find("held"), held);
    EXPECT_TRUE(collection.remove(id, true));
    EXPECT_EQ(held->getReferenceCount(), 1);
    EXPECT_FALSE(collection.remove(id, true));
}

TEST(SIDedCollection, ARepeatedNameStaysWithItsFirstEntry)
{
    Collection collection;
    const uint16_t first = collection.insert("twin", new IReferenceCounted);
    const uint16_t second = collection.insert("twin", new IReferenceCounted);

    EXPECT_TRUE(collection.remove(second));
    EXPECT_EQ(collection.getId("twin"), first);
}

TEST(UniqueName, CountsThroughLetterEndings)
{
    // The last letter runs through the alphabet before the front grows: 1 to 26 give A to Z, 27 to
    // 52 give AA to AZ, 53 starts at BAA and 79 at BBAA.
    const std::pair<int, const char*> cases[] = {{0, "n"},    {1, "nA"},    {26, "nZ"},   {27, "nAA"},
                                                 {52, "nAZ"}, {53, "nBAA"}, {79, "nBBAA"}};
    for (const auto& [takenCount, expected] : cases)
        EXPECT_EQ(createUniqueName("n", [left = takenCount](const std::string&) mutable { return left-- > 0; }),
                  expected);
    // When no candidate is free the search has to give up rather than run on.
    EXPECT_EQ(createUniqueName("n", [](const std::string&) { return true; }), std::nullopt);
}
}  // namespace
}  // namespace ombrel::core::detail
