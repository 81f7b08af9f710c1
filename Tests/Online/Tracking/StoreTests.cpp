// The event store: records written by the library, checked against protoc and zlib, and read back.

#include "TrackingFixture.h"

#include <trevik/Crc32.h>
#include <trevik/EventValue.h>
#include <trevik/TrackingEvent.h>

#include <host/Clock.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <vector>

namespace
{

using namespace tracking_test;

constexpr int32_t kRaceEvent = 1000;
constexpr int64_t kNow = 1'700'000'000;

/// Stamps that make every automatic field known: gt 5, sts 1400000000, session 7 of 8 s.
void SetKnownTime(trevik::TrackingManager& manager)
{
    // Times are rounded to whole seconds with halves going up: 4500 ms becomes gt 5, and 10,000 -
    // 2500 = 7500 ms becomes ses_t 8. Call this before recording, because the stamps are taken
    // when an event is serialized.
    trevik::TimeData& time = manager.Time();
    time.gameTimeMs = 4500;
    time.lastServerTime = 1'400'000'000;
    time.sessionNumber = 7;
    time.lastSessionStartMs = 2500;
    time.lastUpTimeMs = 10'000;
}

void RecordRaces(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The values stand in the order of the event's parameters: car, laps, place, time. The
        // place equals the index, so a test can tell which race a record came from, and the quotes
        // in the car's name test escaping.
        const trevik::EventValue values[] = {trevik::EventValue("Comet \"GT\""), trevik::EventValue(int32_t{3}),
                                             trevik::EventValue(static_cast<uint32_t>(i)),
                                             trevik::EventValue(61.25 + i)};
        // A failed ASSERT leaves only this helper, and the calling test goes on. The callers' own
        // checks on the number of records or events then catch the shortfall.
        ASSERT_EQ(trevik::TrevikEventWrapper::GetInstance()->SerializeEvent(
                      kRaceEvent, 4, values, trevik::TrackingManager::GetInstance().WriteEventsFile()),
                  1);
    }
}

std::string ProtocDecode(const std::string& payload, const test::TempDir& scratch)
{
    // The same file is overwritten on each call, so one scratch folder serves all records. The
    // payload is binary and goes in through a shell redirection, which is why the command runs
    // under sh.
    const auto payloadFile = scratch / "payload.bin";
    test::WriteFile(payloadFile, payload);
    const std::string protoDir = std::string(SPEEDHALL_SOURCE_DIR) + "/Externals/TREVIK_V2/src/ProtocolBuffers";
    const test::ProcessResult result = test::RunProcess({"sh", "-c",
                                                         "protoc --decode=TrevikEvents.Event -I '" + protoDir +
                                                             "' TrevikEvents.proto < '" + payloadFile.string() + "'"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

std::string ExpectedDecode(int i)
{
    char time[32];
    // %g drops trailing zeros as protoc's text output does: 61.25 stays 61.25, where
    // std::to_string would give 61.250000. Its six significant digits are enough for the values
    // used, up to 72.25.
    std::snprintf(time, sizeof time, "%g", 61.25 + i);
    // Tokens count from 1 while the index counts from 0. Race 0 must still show uint_value: 0, so
    // a zero value has to be present in the record and not left out as a default.
    return "type: 1000\ntoken: " + std::to_string(i + 1) +
           "\nts: 1700000000\nconnectivity: false\ngt: 5\nsts: 1400000000\nver: \"1.2.0\"\n"
           "params {\n  string_value: \"Comet \\\"GT\\\"\"\n}\nparams {\n  int_value: 3\n}\n"
           "params {\n  uint_value: " +
           std::to_string(i) + "\n}\nparams {\n  double_value: " + time + "\n}\nses_id: 7\nses_t: 8\n";
}

/// Reads the read file to its end; each entry is one event handed on.
std::vector<Json::Value> ReadAll(trevik::TrackingManager& manager)
{
    std::vector<Json::Value> events;
    // The bound ends the loop even if the reader never reports the end, so a fault shows up as a
    // wrong count and not as a hang.
    for (int guard = 0; guard < 1000; ++guard)
    {
        trevik::TrackingEvent event;
        if (!event.ReadFrom(manager.GetGameVersion(), manager.ReadEventsFile()))
            break;
        // The event is stored before the damage check, because the read that gives up the rest of
        // the file still hands on an error event, and the tests expect to see it.
        events.push_back(*event.GetData());
        if (trevik::TrevikEventWrapper::GetInstance()->m_readDamaged)
            break;
    }
    return events;
}

class StoreTest : public TrackingTest
{
protected:
    // gtest calls SetUp only after the whole fixture is built, so the clock already stands at kNow
    // by then. The ts checks depend on it.
    host::ManualClock m_clock{kNow};
};

TEST_F(StoreTest, RecordsDecodeWithProtocAndCarryZlibChecksums)
{
    constexpr int kCount = 12;
    SetKnownTime(Manager());
    RecordRaces(kCount);

    // The write file is still open here, so each record must have reached the disk by the time
    // RecordRaces returns.
    const std::vector<StoredRecord> records = SplitRecords(test::ReadFile(File("w_ev.dat")));
    ASSERT_EQ(records.size(), static_cast<size_t>(kCount));
    test::TempDir scratch;
    for (int i = 0; i < kCount; ++i)
    {
        const StoredRecord& record = records[i];
        SCOPED_TRACE(i);
        // The checksum covers the payload alone, not the size and checksum that stand before it.
        EXPECT_EQ(record.crc, crc32(0, reinterpret_cast<const Bytef*>(record.payload.data()), record.size));
        EXPECT_EQ(ProtocDecode(record.payload, scratch), ExpectedDecode(i));
    }
}

TEST_F(StoreTest, RecordsReadBackFieldForField)
{
    constexpr int kCount = 6;
    SetKnownTime(Manager());
    RecordRaces(kCount);
    ASSERT_TRUE(Manager().RotateEventFiles());

    const std::vector<Json::Value> events = ReadAll(Manager());
    ASSERT_EQ(events.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
    {
        const Json::Value& event = events[i];
        const Json::Value& data = event["data"];
        EXPECT_EQ(event["type"].asInt(), kRaceEvent);
        EXPECT_EQ(event["token"].asInt(), i + 1);
        EXPECT_EQ(event["ts"].asUInt(), static_cast<uint32_t>(kNow));
        EXPECT_EQ(data["car"].asString(), "Comet \"GT\"");
        // Comparing as Json::Value also checks signedness: laps has to come back as a signed
        // integer and place as an unsigned one.
        EXPECT_EQ(data["laps"], Json::Value(3));
        EXPECT_EQ(data["place"], Json::Value(static_cast<Json::UInt>(i)));
        EXPECT_DOUBLE_EQ(data["time"].asDouble(), 61.25 + i);
        EXPECT_EQ(data["ver"].asString(), "1.2.0");
        // The record itself holds connectivity: false, as ExpectedDecode shows, and reading turns
        // that into kConnectivityOnline.
        EXPECT_EQ(data["connectivity"].asInt(), trevik::kConnectivityOnline);
        EXPECT_EQ(data["gt"].asInt(), 5);
        EXPECT_EQ(data["sts"].asUInt(), 1'400'000'000u);
        EXPECT_EQ(data["ses_id"].asUInt(), 7u);
        EXPECT_EQ(data["ses_t"].asUInt(), 8u);
    }
    EXPECT_TRUE(Wrapper().m_readEnd);
    EXPECT_EQ(Wrapper().m_readOffset, Manager().fs);
}

// One way to damage a file of five races, and what the reader must then hand on. The offsets given
// to the damage function are those of the intact file.
struct DamageCase
{
    const char* name;
    std::function<void(std::string& bytes, const std::vector<StoredRecord>&)> damage;
    std::vector<int> expected;  ///< per event handed on: the place of a race, or -code for an error event
    const char* reason;         ///< of the error event
    // True where the damage hides the start of the next record or cuts the file off, so that
    // reading cannot go on.
    bool givesUpRest;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from StoreTest.
class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedStoreTest, CostsWhatTheDamageReaches)
{
    const DamageCase& damage = GetParam();
    RecordRaces(5);
    // Closing flushes the stream, so the bytes read next are complete and no open stream writes
    // over the damaged file. It is opened again before the rotation.
    Manager().WriteEventsFile().close();
    std::string bytes = test::ReadFile(File("w_ev.dat"));
    damage.damage(bytes, SplitRecords(bytes));
    test::WriteFile(File("w_ev.dat"), bytes);
    Manager().OpenWriteEventsFile();
    ASSERT_TRUE(Manager().RotateEventFiles());

    const std::vector<Json::Value> events = ReadAll(Manager());
    ASSERT_EQ(events.size(), damage.expected.size());
    for (size_t i = 0; i < events.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Json::Value& data = events[i]["data"];
        // Places start at 0 and error codes are stored negated, so the sign tells them apart: 2
        // means race 2, -57262 means an error event with error_tracker_id 57262.
        if (damage.expected[i] >= 0)
        {
            EXPECT_EQ(events[i]["type"].asInt(), kRaceEvent);
            EXPECT_EQ(data["place"].asInt(), damage.expected[i]);
            continue;
        }
        EXPECT_EQ(events[i]["type"].asString(), "51885");
        EXPECT_EQ(data["error_tracker_id"].asInt(), -damage.expected[i]);
        // Only the start of the reason is compared, so the details after it may vary.
        EXPECT_THAT(data["reason"].asString(), ::testing::StartsWith(damage.reason));
        EXPECT_EQ(data["trevik_revision"].asString(), "794");
    }
    EXPECT_EQ(Wrapper().m_readDamaged, damage.givesUpRest);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Values(DamageCase{"FlippedPayloadByte",
                                                      [](std::string& bytes, const std::vector<StoredRecord>& records) {
                                                          // A record starts with four bytes of size and four
                                                          // of checksum, so + 8 reaches the payload and size /
                                                          // 2 its middle. The size is untouched, so the reader
                                                          // still finds races 3 and 4.
                                                          bytes[records[2].offset + 8 + records[2].size / 2] ^= 0x40;
                                                      },
                                                      {0, 1, -57262, 3, 4},
                                                      "CRC",
                                                      false},
                                           DamageCase{"FlippedChecksumByte",
                                                      [](std::string& bytes, const std::vector<StoredRecord>& records) {
                                                          // Offset 5 lies within the checksum, bytes 4 to 7.
                                                          // The payload is intact, but the record is refused
                                                          // all the same.
                                                          bytes[records[0].offset + 5] ^= 0x01;
                                                      },
                                                      {-57262, 1, 2, 3, 4},
                                                      "CRC",
                                                      false},
                                           DamageCase{"ImpossibleSize",
                                                      [](std::string& bytes, const std::vector<StoredRecord>& records) {
                                                          const uint32_t size = 6000;
                                                          // This overwrites the size of record 3. The next
                                                          // record is found by that size, so race 4 is lost
                                                          // too although its own bytes are intact.
                                                          std::memcpy(&bytes[records[3].offset], &size, 4);
                                                      },
                                                      {0, 1, 2, -57259},
                                                      "size(6000)",
                                                      true},
                                           DamageCase{"CutShort",
                                                      [](std::string& bytes, const std::vector<StoredRecord>& records) {
                                                          // The last record keeps its size field but lacks its
                                                          // final three bytes. The four races before it are
                                                          // read as usual.
                                                          bytes.resize(records[4].offset + 8 + records[4].size - 3);
                                                      },
                                                      {0, 1, 2, 3, -57262},
                                                      "error:6 (",
                                                      true}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(Crc32Test, MatchesTheCheckValueAndZlib)
{
    // This is the published check value of the common CRC-32, the one zlib computes.
    EXPECT_EQ(trevik::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(trevik::Crc32("", 0), 0u);
    // An update over no bytes must return the running value unchanged, whatever it is.
    EXPECT_EQ(trevik::Crc32Update(0x1234u, "x", 0), 0x1234u);
    std::string bytes;
    // As 7 is odd, i * 7 takes every byte value within 256 steps. That includes those from 0x80
    // up, where a signed char used as a table index would go wrong.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7);
    EXPECT_EQ(trevik::Crc32(bytes.data(), bytes.size()),
              crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace
