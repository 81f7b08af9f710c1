// Recording events: the checks against the event table, batching and the batched events kept over a pause.

#include "TrackingFixture.h"

#include <trevik/DeviceInfo.h>
#include <trevik/EventValue.h>
#include <trevik/TrackingEvent.h>

#include <host/Clock.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace tracking_test;
using trevik::EventValue;

/// The events that reach the read file, after a rotation.
std::vector<Json::Value> Stored(trevik::TrackingManager& manager)
{
    // Recorded events lie in the write file until the rotation makes it the read file. Batches
    // still waiting for their count are not emitted by it.
    manager.RotateEventFiles();
    std::vector<Json::Value> events;
    for (;;)
    {
        trevik::TrackingEvent event;
        // The first read that fails ends the list, whether the file is at its end or the record
        // cannot be read.
        if (!event.ReadFrom(manager.GetGameVersion(), manager.ReadEventsFile()))
            return events;
        events.push_back(*event.GetData());
    }
}

class RecordingTest : public TrackingTest
{
protected:
    // No test here advances the clock, so a batch leaves because its count is reached or because
    // the test flushes it.
    host::ManualClock m_clock;
};

// Event 1000 takes four values: three give -5, five or forty give -6. Five of the calls fail but
// four reports are counted, so one refusal is silent, and the two reports under 57252 differ in
// their reason and keep separate entries.
TEST_F(RecordingTest, AddEventChecksTheDefinition)
{
    const struct
    {
        const char* name;
        int32_t result;
        std::function<int32_t(trevik::TrackingManager&)> add;
    } cases[] = {
        {"whole", 0, [](auto& m) { return m.AddEvent(1000, "car", int32_t{1}, uint32_t{2}, 3.0); }},
        {"an empty text is a value", 0,
         [](auto& m) { return m.AddEvent(1000, std::string(), int32_t{1}, uint32_t{2}, 3.0); }},
        {"too few", -5, [](auto& m) { return m.AddEvent(1000, "car", int32_t{1}, uint32_t{2}); }},
        {"too many", -6, [](auto& m) { return m.AddEvent(1000, "car", int32_t{1}, uint32_t{2}, 3.0, true); }},
        {"unknown", -3, [](auto& m) { return m.AddEvent(4242); }},
        {"disabled", -4, [](auto& m) { return m.AddEvent(1003); }},
        {"forty values, no terminator", -6,
         [](auto& m) {
             const std::vector<EventValue> values(40, EventValue(int32_t{1}));
             return m.AddEvent(1000, values);
         }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.add(Manager()), c.result) << c.name;
    // The library's errors are counted in batches, stored as the batches are emitted.
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 4u) << "one for each code and reason";
    // Each entry holds a single report and would otherwise stay in memory, out of reach of
    // `Stored`.
    Manager().FlushBatchedEvents();

    const std::vector<Json::Value> events = Stored(Manager());
    std::map<int, int> errors;  // error code → reports
    int races = 0;
    for (const Json::Value& event : events)
    {
        // The sum over "count_sb" gives the number of reports, however many records they were
        // merged into.
        if (event["type"] == Json::Value(1000))
            ++races;
        else
            errors[std::stoi(event["data"]["error_tracker_id"].asString())] += event["data"]["count_sb"].asInt();
    }
    EXPECT_EQ(races, 2);
    EXPECT_EQ(errors, (std::map<int, int>{{57251, 1}, {57252, 2}, {57253, 1}}));
}

// The same values are accepted with 0 after `Init`. A base directory alone does not make the
// manager ready.
TEST_F(RecordingTest, NothingIsRecordedBeforeInit)
{
    trevik::TrackingManager::DestroyInstance();
    Manager().SetBaseDirectory(m_home.Path().string());
    EXPECT_EQ(Manager().AddEvent(1000, "car", int32_t{1}, uint32_t{2}, 3.0), -1);
}

// Event 1002 is counted for each distinct value and emitted at the third, event 1001 sums its
// amounts for each item and is emitted at the fifth. The totals land in different members: 1002
// reports its three in "count" and leaves "count_sb" at 1, while 1001 has "count" 1 and "count_sb"
// 5.
TEST_F(RecordingTest, BatchedEventsAreCountedAndSummed)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Manager().AddEvent(1002, int32_t{7}), 0);
    ASSERT_EQ(Manager().AddEvent(1002, int32_t{8}), 0);  // a second entry
    // The third amount takes the running sum to 2147483659, past 32 bits, and the last two bring
    // it to 2147483661.
    const int32_t amounts[] = {5, 7, 2147483647, 1, 1};
    for (const int32_t amount : amounts)
        ASSERT_EQ(Manager().AddEvent(1001, amount, "coins"), 0);
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 1u) << "the lap of 8 waits for two more";

    // The laps of 7 come first because their batch was full first; the lap of 8 is still in
    // memory.
    const std::vector<Json::Value> events = Stored(Manager());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["type"].asInt(), 1002);
    EXPECT_EQ(events[0]["data"]["n"].asInt(), 7);
    EXPECT_EQ(events[0]["data"]["count"].asInt(), 3);
    EXPECT_EQ(events[0]["data"]["count_sb"].asInt(), 1);
    EXPECT_EQ(events[1]["type"].asInt(), 1001);
    EXPECT_EQ(events[1]["data"]["item"].asString(), "coins");
    EXPECT_EQ(events[1]["data"]["amount"].asString(), "2147483661") << "beyond 32 bits the sum is decimal text";
    EXPECT_EQ(events[1]["data"]["count"].asInt(), 1);
    EXPECT_EQ(events[1]["data"]["count_sb"].asInt(), 5);
}

TEST_F(RecordingTest, NumberTextsAreSummedAsTheirNumbers)
{
    // The summing table: a text adds its leading decimal, read as scanf would, signed when it starts with "-".
    const EventValue amounts[] = {EventValue("5"), EventValue(int32_t{3}), EventValue("12ab"), EventValue("x1"),
                                  EventValue("-30")};
    // The fifth add emits the sum. "x1" adds 0 but still counts as one of the five.
    for (const EventValue& amount : amounts)
        ASSERT_EQ(Manager().AddEvent(1001, amount, EventValue("coins")), 0);
    const std::vector<Json::Value> events = Stored(Manager());
    ASSERT_EQ(events.size(), 1u);
    // The sum is -10, which fits 32 bits and is therefore a JSON number, not text.
    EXPECT_EQ(events[0]["data"]["amount"], Json::Value(5 + 3 + 12 - 30)) << "x1 holds no number and adds nothing";

    // The sign picks the output that holds the result: -5 is returned in the signed one, and
    // 18446744073709551615, too large for it, in the unsigned one. Twenty nines fit neither and
    // are refused, while a leading space is skipped.
    const struct
    {
        const char* text;
        bool read;
        bool isSigned;
        int64_t value;
        uint64_t unsignedValue;
    } texts[] = {
        {"-5", true, true, -5, 0}, {"18446744073709551615", true, false, 0, UINT64_MAX},
        {" 7", true, false, 0, 7}, {"abc", false, false, 0, 0},
        {"", false, false, 0, 0},  {"99999999999999999999", false, false, 0, 0},
    };
    for (const auto& t : texts)
    {
        int64_t value = 0;
        uint64_t unsignedValue = 0;
        bool isSigned = false;
        EXPECT_EQ(trevik::DeviceInfo::ParseInt64Text(Json::Value(t.text), value, unsignedValue, isSigned), t.read)
            << t.text;
        // After a refusal the outputs are not looked at.
        if (!t.read)
            continue;
        EXPECT_EQ(isSigned, t.isSigned) << t.text;
        EXPECT_EQ(t.isSigned ? value : static_cast<int64_t>(unsignedValue),
                  t.isSigned ? t.value : static_cast<int64_t>(t.unsignedValue))
            << t.text;
    }
    // A JSON number is refused even though its value would fit: the function reads text and
    // nothing else.
    int64_t value = 0;
    uint64_t unsignedValue = 0;
    bool isSigned = false;
    EXPECT_FALSE(trevik::DeviceInfo::ParseInt64Text(Json::Value(7), value, unsignedValue, isSigned)) << "no text";
}

TEST(DeviceInfoTest, DigestsAreLowerCaseMd5)
{
    EXPECT_EQ(trevik::DeviceInfo::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");  // RFC 1321's vector
    // Empty input gives an empty text, not the MD5 of zero bytes.
    EXPECT_EQ(trevik::DeviceInfo::Md5Hex(""), "");
    // The machine may have no address for this interface. The hashed form is then the plain zero
    // address, not a digest.
    const std::string address = trevik::DeviceInfo::GetMacAddress("en0");
    EXPECT_EQ(trevik::DeviceInfo::GetHashedMacAddress(),
              address.empty() ? "00:00:00:00:00:00" : trevik::DeviceInfo::Md5Hex(address));
    EXPECT_EQ(trevik::DeviceInfo::GetMacAddress("wlan7"), "") << "no such interface";
}

TEST_F(RecordingTest, CountedEventsSurviveAPauseAndMeetNewOnes)
{
    ASSERT_EQ(Manager().AddEvent(1002, uint32_t{4}), 0);  // read back, the unsigned 4 comes as an integer
    ASSERT_EQ(Manager().AddEvent(1002, int32_t{5}), 0);
    ASSERT_EQ(Manager().AddEvent(1001, int32_t{3}, "gems"), 0);
    // Saving moves the three entries to the file and empties the map, so no count exists in both
    // places.
    ASSERT_EQ(Manager().SaveCollectedBatchableEvents(), 0);
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 0u);
    ASSERT_TRUE(std::filesystem::exists(File("tracking_batchable_events")));

    // Loading removes the file, so a second load cannot add the same counts again.
    ASSERT_EQ(Manager().LoadCollectedBatchableEvents(), 0);
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 3u);
    EXPECT_FALSE(std::filesystem::exists(File("tracking_batchable_events")));
    // The saved count of 1 and these two laps make 3, which emits the entry. If the saved key, now
    // a signed 4, did not match the unsigned 4, a fourth entry would appear instead.
    ASSERT_EQ(Manager().AddEvent(1002, uint32_t{4}), 0);
    ASSERT_EQ(Manager().AddEvent(1002, uint32_t{4}), 0);
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 2u) << "the third lap of 4 met its saved entry and went";
    EXPECT_EQ(Manager().SaveCollectedBatchableEvents(), 0);
    EXPECT_EQ(Manager().SaveCollectedBatchableEvents(), 0) << "an empty map writes nothing";
}

// The file holds a count, then for each entry a key length, the key, a metric length and the
// metric, with four-byte little-endian numbers. In the second case one whole entry is kept and the
// damage report makes two; in the third neither an entry nor a report is left.
TEST_F(RecordingTest, ADamagedBatchFileKeepsWhatCameBefore)
{
    const struct
    {
        const char* name;
        // Built with explicit lengths where there are zero bytes, as a plain C string would end at
        // the first of them.
        std::string bytes;
        int32_t result;
        size_t kept;  ///< entries read before the damage, and the batched report of the damage
    } cases[] = {
        {"count 251", std::string("\xfb\x00\x00\x00", 4), -102, 1},
        {"second key length 0",
         std::string("\x02\x00\x00\x00", 4) + std::string("\x03\x00\x00\x00", 4) + "{}\n" +
             std::string("\x03\x00\x00\x00", 4) + "{}\n" + std::string(4, '\0'),
         -103, 2},
        {"key not JSON", std::string("\x01\x00\x00\x00\x02\x00\x00\x00{x\x02\x00\x00\x00{}", 16), -107, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, its damage report included, so that `kept` counts this
        // load alone.
        Manager().FlushBatchedEvents();
        test::WriteFile(File("tracking_batchable_events"), c.bytes);
        EXPECT_EQ(Manager().LoadCollectedBatchableEvents(), c.result);
        EXPECT_EQ(Manager().GetBatchedEntryCount(), c.kept);
        // The file goes even when it is damaged, so the next load does not meet the same damage.
        EXPECT_FALSE(std::filesystem::exists(File("tracking_batchable_events")));
    }
}

}  // namespace

namespace
{

TEST_F(RecordingTest, AFullStoreDropsAndCountsNewEvents)
{
    // The stream is closed first because the file is replaced beneath it and then opened again.
    Manager().WriteEventsFile().close();
    // Whole frames up to the cap: 1024 records of 4088 bytes.
    std::string frames;
    // The length 0x0FF8 is 4088. With the 8 bytes of header each frame takes 4096 bytes, so 1024
    // of them end exactly at the cap.
    while (frames.size() < trevik::kMaxWriteEventsBytes)
        frames += std::string("\xf8\x0f\x00\x00", 4) + std::string(4 + 4088, '\0');
    test::WriteFile(File("w_ev.dat"), frames);
    ASSERT_TRUE(Manager().OpenWriteEventsFile());
    EXPECT_EQ(Manager().AddEvent(1000, "car", int32_t{1}, uint32_t{2}, 3.0), -8);
    // Each refused event returns -8 and is counted. The unchanged file size shows that no record
    // about the loss is written either.
    EXPECT_EQ(Manager().AddEvent(1000, "car", int32_t{1}, uint32_t{2}, 3.0), -8);
    EXPECT_EQ(Manager().GetDroppedEventCount(), 2u);
    EXPECT_EQ(std::filesystem::file_size(File("w_ev.dat")), static_cast<uintmax_t>(trevik::kMaxWriteEventsBytes));
}

}  // namespace
