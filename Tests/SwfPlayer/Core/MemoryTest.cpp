/*
 * Tests the memory pool, array, hash table and string that the player is built on, without
 * creating a player. Several tests pin exact addresses, capacities, iteration orders and hash
 * values, so a change of growth rule or hash function shows up here even when behaviour stays
 * correct. Others compare against a standard container or a table of byte sequences.
 */
#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/core/strings/Utf8.h"

#include <cstring>
#include <map>
#include <random>

namespace swfplayer
{
namespace
{

TEST(Heap, ReusesUnitsOverflowsIntoTheGeneralAllocatorAndReportsLeaks)
{
#ifdef SPEEDHALL_SANITIZED
    GTEST_SKIP() << "the sanitizers' builds pool nothing";
#endif
    RecordingHost host;
    setHostInterface(&host);
    heapInit();

    // 17 and 20 bytes fit the same unit, so the block stays where it is; 40 bytes do not, and the
    // contents move. The freed unit is then the first one handed out again.
    void* block = std::strcpy(static_cast<char*>(heapAlloc(17)), "kept");
    EXPECT_EQ(heapRealloc(block, 20, 17), block);
    void* moved = heapRealloc(block, 40, 20);
    EXPECT_STREQ(static_cast<char*>(moved), "kept");
    heapFree(moved, 40);
    EXPECT_EQ(heapAlloc(18), block);
    // A size of 0 must still bring the unit back to its pool, since the leak report below may name
    // only the 16-byte units.
    heapFree(block, 0);

    std::vector<void*> many(31 * 2048 + 10);
    std::ranges::generate(many, [] { return heapAlloc(4); });
    // Shuffled so that pooled units and those from the general allocator are freed in mixed order.
    std::ranges::shuffle(many, std::mt19937(1));
    for (void* unit : many)
        heapFree(unit, 4);

    // Left allocated on purpose: 3 * 16 gives the 48 bytes of the warning.
    for (int i = 0; i < 3; ++i)
        heapAlloc(16);
    heapShutdown();
    EXPECT_EQ(host.text, "warning: heap size=16 still has 48 bytes used\n");
    setHostInterface(nullptr);
}

TEST(Array, GrowsByHalfAndLeavesItsInlineRoom)
{
    Array<int> numbers;
    std::vector<int> capacities;
    for (int i = 0; i < 30; ++i)
    {
        numbers.push_back(i);
        if (capacities.empty() || capacities.back() != numbers.capacity())
            capacities.push_back(numbers.capacity());
    }
    // The new capacity is the needed size plus half of it: the 2nd element gives 2 + 1 = 3, the
    // 4th gives 4 + 2 = 6, the 7th gives 7 + 3 = 10.
    EXPECT_EQ(capacities, (std::vector{1, 3, 6, 10, 16, 25, 39}));

    Array<std::string, 2> words;
    words.push_back(std::string(40, 'a'));
    // The argument refers to an element of the array itself, so growth must not destroy it before
    // it is copied.
    for (int i = 0; i < 5; ++i)
        words.push_back(words[0]);
    const Array<std::string, 2> moved = std::move(words);
    EXPECT_EQ(moved.back(), std::string(40, 'a'));
}

TEST(Hash, AgreesWithAMapUnderRandomChanges)
{
    IdHash<int> table;
    std::map<int, int> oracle;
    std::mt19937 random(2);
    for (int step = 0; step < 20000; ++step)
    {
        // Ids are multiples of 64, so their low six bits are always zero and a weak hash would
        // pile them up.
        const int id = static_cast<int>(random() % 200) * 64;
        ASSERT_EQ(table.get(id) ? *table.get(id) : -1, oracle.contains(id) ? oracle[id] : -1);
        if (random() % 3 == 0)
        {
            // Also runs for ids that are absent, so erasing what a failed find returns must change
            // nothing.
            table.erase(table.find(id));
            oracle.erase(id);
        }
        else
        {
            oracle[id] = table.set(id, step);
        }
    }
    std::map<int, int> walked;
    for (const auto& entry : IdHash<int>(table))
        walked[entry.key] = entry.value;
    EXPECT_EQ(walked, oracle);
}

TEST(Hash, PutsTheNewestKeyAtTheHeadAndDoublesPastTwoThirds)
{
    Hash<char, int> table;
    table.insert(2, 'a', 0);
    table.insert(10, 'b', 0);  // same chain: a moves to slot 3
    table.insert(3, 'c', 0);   // a is a guest there and moves to slot 4
    std::string order;
    for (const auto& entry : table)
        order += entry.key;
    EXPECT_EQ(order, "bca");

    // The table holds three entries here. Six still fit in eight slots, and the seventh doubles
    // it. Equal keys are added again, not replaced.
    for (const int capacity : {8, 8, 8, 16})
    {
        table.insert(0, 'x', 0);
        EXPECT_EQ(table.capacity(), capacity);
    }
}

TEST(String, HashesWithoutCaseAndInternsWithIt)
{
    EXPECT_EQ(String("").hash(), 5381u);
    // The numbers fit a hash that starts at 5381 and, from the last character to the first,
    // multiplies by 33 and XORs the lower-case letter, keeping 23 bits. For "_x": 177573 ^ 120 =
    // 177629, then 177629 * 33 ^ 95 = 5861666.
    EXPECT_EQ(String("AbC").hash(), 477957u);
    String grown = "_";
    // Hashing before the append makes sure that no remembered value survives the change.
    grown.hash();
    EXPECT_EQ(grown.append("x").hash(), 5861666u);

    PermanentStringTable table;
    const String& width = table.intern("Width");
    for (int i = 0; i < 5000; ++i)
        table.intern(String::format("a rather long name, number %d", i));
    EXPECT_EQ(&table.intern("Width"), &width);
    EXPECT_NE(&table.intern("width"), &width);
    EXPECT_TRUE(width.isPermanent());
    EXPECT_FALSE(String(width).isPermanent());
}

TEST(String, DecodesAndEncodesUtf8)
{
    // Overlong forms, surrogates and U+FFFE each become one replacement character. A byte that
    // breaks a sequence is read again, as the "A" shows, while a sequence cut off by the end is
    // dropped.
    const std::pair<const char*, std::wstring> cases[] = {
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", L"\u00E9\u20AC\U0001F600"},
        {"\xC0\x80", L"\uFFFD"},
        {"\xED\xA0\x80", L"\uFFFD"},
        {"\xEF\xBF\xBE", L"\uFFFD"},
        {"\xE2\x41", L"\uFFFDA"},
        {"a\xE2\x82", L"a"},
        {"\x80\xFF", L"\uFFFD\uFFFD"}};
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(String(bytes).toWideString(), expected);

    String encoded;
    // 0 and 0x80000000 must add nothing, so the result equals the first case's bytes.
    for (const uint32_t codePoint : {0xE9u, 0u, 0x20ACu, 0x80000000u, 0x1F600u})
        encoded.appendCodepoint(codePoint);
    EXPECT_STREQ(encoded.c_str(), cases[0].first);
    EXPECT_STREQ(encoded.substr(1, 2).c_str(), "\u20AC");
    // Each half of the surrogate pair is encoded separately, in three bytes.
    EXPECT_EQ(String::fromUTF16(u"\U0001F600").length(), 6);
    EXPECT_EQ(String("a,b,").split(',').size(), 3);
}

}  // namespace
}  // namespace swfplayer
