// Event values, the library's JSON writer and the upload package.

#include "TrackingFixture.h"

#include <json/reader.h>
#include <json/writer.h>
#include <trevik/EventValue.h>
#include <trevik/TrackingEvent.h>
#include <trevik/TrackingPackage.h>
#include <trevik/TrevikWriter.h>

#include <host/Clock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace tracking_test;

// A null text pointer and the default constructor give the same value, the one `IsTerminator`
// recognises. An empty `std::string` is an ordinary value, so an event can carry an empty text
// without ending its list of values early.
TEST(EventValueTest, TerminatorAndCopies)
{
    const trevik::EventValue none(static_cast<const char*>(nullptr));
    const trevik::EventValue empty(std::string{});
    EXPECT_TRUE(none == trevik::EventValue());
    EXPECT_TRUE(none.IsTerminator());
    EXPECT_FALSE(empty.IsTerminator());
    EXPECT_FALSE(empty == none);

    // The original is destroyed before the copy is read, so the copy must not lean on anything the
    // original owned.
    auto original = std::make_unique<trevik::EventValue>("car");
    const trevik::EventValue copy(*original);
    original.reset();
    EXPECT_STREQ(copy.AsText(), "car");

    // Equality looks at the kind as well as the number: 1.5 is exact both as float and as double,
    // and 5 fits both integer kinds, yet neither pair is equal.
    EXPECT_FALSE(trevik::EventValue(1.5f) == trevik::EventValue(1.5));
    EXPECT_FALSE(trevik::EventValue(int32_t{5}) == trevik::EventValue(uint32_t{5}));
    // NaN follows the floating-point rule and differs even from itself, so a lookup by equality
    // cannot find such a value.
    const trevik::EventValue nan(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(nan == nan);
}

// The cases sit on both sides of each limit: signed 2147483647 stays a number and 2147483648
// becomes text, unsigned 4294967295 stays a number and 4294967296 becomes text.
TEST(EventValueTest, SixtyFourBitValuesOutsideThirtyTwoBitsBecomeText)
{
    const struct
    {
        trevik::EventValue value;
        Json::Value json;
    } cases[] = {
        {trevik::EventValue(int64_t{2147483647}), Json::Value(2147483647)},
        {trevik::EventValue(int64_t{2147483648}), Json::Value("2147483648")},
        {trevik::EventValue(int64_t{-2147483649}), Json::Value("-2147483649")},
        {trevik::EventValue(int64_t{-5000000000}), Json::Value("-5000000000")},
        {trevik::EventValue(uint64_t{4294967295}), Json::Value(Json::UInt{4294967295u})},
        {trevik::EventValue(uint64_t{4294967296}), Json::Value("4294967296")},
        {trevik::EventValue(std::numeric_limits<uint64_t>::max()), Json::Value("18446744073709551615")},
    };
    for (const auto& c : cases)
    {
        const Json::Value json = trevik::EventValueToJson(c.value);
        // jsoncpp tells signed from unsigned numbers, so a signed input must give a signed number
        // and an unsigned input an unsigned one.
        EXPECT_EQ(json.type(), c.json.type()) << trevik::JsonToText(c.json);
        EXPECT_EQ(json, c.json);
    }
}

TEST(TrevikWriterTest, WritesCompactSortedTextWithFixedDecimals)
{
    Json::Value value(Json::objectValue);
    value["b"] = 12.5;
    value["a"] = 3.0;
    value["c"] = Json::Value(Json::arrayValue);
    value["c"].append(0.125);
    value["c"].append(1.05);
    value["c"].append(std::nan(""));
    value["d"] = "quote\" and é";
    value["e"] = Json::Value(Json::UInt{4000000000u});
    EXPECT_EQ(trevik::JsonToText(value),
              "{\"a\":3.0,\"b\":12.50,\"c\":[0.125,1.050,0],\"d\":\"quote\\\" and é\",\"e\":4000000000}\n");
}

// The replacement goes byte by byte, not once for a broken sequence: the two bytes of a cut
// three-byte character give two U+FFFD, the surrogate gives three and the code point past U+10FFFF
// four. Well-formed text of two, three and four bytes passes unchanged.
TEST(TrevikWriterTest, WritesOnlyUtf8)
{
    // A server's reply cut into an error text, and every kind of ill-formed byte: each becomes U+FFFD.
    const struct
    {
        const char* text;
        const char* written;
    } cases[] = {
        {"ServerError(2\xff)", "\"ServerError(2\xEF\xBF\xBD)\""},
        {"cut \xC3", "\"cut \xEF\xBF\xBD\""},
        {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"past \xF4\x90\x80\x80", "\"past \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"kept \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x81", "\"kept \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x81\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trevik::JsonToText(Json::Value(c.text)), std::string(c.written) + "\n") << c.text;
}

class PackageTest : public TrackingTest
{
protected:
    // Built with the fixture object, so it exists before gtest calls `SetUp`. Nothing here
    // advances it, hence the default calendar seconds in a package made without a server time.
    host::ManualClock m_clock;
};

TEST_F(PackageTest, FreshPackageText)
{
    // Differs from the last constructor argument, so the text shows which goes where: 1400000123
    // into "ts", 1400000000 into the second half of "pkg_id".
    Manager().Time().lastServerTime = 1'400'000'123;
    const trevik::TrackingPackage package(1234, "A", "V", "M", "N", "3", 1'400'000'000);
    EXPECT_EQ(trevik::JsonToText(package.GetJson()),
              "{\"anon_id\":\"N\",\"events\":[],\"idfv\":\"V\",\"mac\":\"M\",\"pkg_id\":\"0 | 1400000000\","
              "\"proto_ver\":\"3\",\"ts\":1400000123,\"udid\":\"A\",\"xjwid\":1234}\n");

    // With no server time "ts" falls back to the clock. An empty vendor id or MAC is left out
    // instead of being written as an empty text, and the negative last argument keeps its sign in
    // the id.
    Manager().Time().lastServerTime = 0;
    const trevik::TrackingPackage bare(1234, "A", "", "", "N", "3", -5);
    const Json::Value json = bare.GetJson();
    EXPECT_FALSE(json.isMember("idfv"));
    EXPECT_FALSE(json.isMember("mac"));
    EXPECT_EQ(json["pkg_id"].asString(), "0 | -5");
    EXPECT_EQ(json["ts"].asUInt(), static_cast<uint32_t>(host::ManualClock::kDefaultCalendarSeconds));
}

// Makes an event that ends at `endOffset` in the event file. Each character of `textLength` adds
// exactly one byte to its JSON, which the test of the text limit relies on.
trevik::TrackingEvent MakeEvent(int32_t endOffset, size_t textLength = 0)
{
    Json::Value json(Json::objectValue);
    json["type"] = 1000;
    json["data"]["car"] = std::string(textLength, 'x');
    trevik::TrackingEvent event(1000);
    event.SetData(json);
    event.SetEndOffset(endOffset);
    return event;
}

TEST_F(PackageTest, TakesNinetyNineEventsAndNoMore)
{
    trevik::TrackingPackage package(1, "A", "", "", "N", "3", 7);
    for (int i = 1; i <= 99; ++i)
    {
        trevik::TrackingEvent event = MakeEvent(i * 10);
        ASSERT_TRUE(package.AddEvent(&event)) << i;
    }
    // The refused event ends at 1000, but the id must stay at 990, the end of the ninety-ninth: an
    // id of 1000 would claim an event the package does not carry.
    trevik::TrackingEvent hundredth = MakeEvent(1000);
    EXPECT_FALSE(package.AddEvent(&hundredth));
    EXPECT_EQ(package.GetEventCount(), 99);
    EXPECT_EQ(package.GetJson()["pkg_id"].asString(), "990 | 7");
}

TEST_F(PackageTest, RefusesAnEventThatWouldPassTheTextLimit)
{
    trevik::TrackingPackage package(1, "A", "", "", "N", "3", 7);
    const size_t packageText = trevik::JsonToText(package.GetJson()).size();
    trevik::TrackingEvent probe = MakeEvent(0, 0);
    // Measured after `SetData`, which adds the "ver" member, so the overhead is that of the
    // finished event.
    const size_t eventOverhead = trevik::JsonToText(*probe.GetData()).size();
    // Leaves exactly the text that brings package and event together to `kMaxTextLength`. That
    // length is still accepted, and one character more is refused.
    const size_t room = trevik::TrackingPackage::kMaxTextLength - packageText - eventOverhead;

    trevik::TrackingEvent tooBig = MakeEvent(50, room + 1);
    EXPECT_FALSE(package.AddEvent(&tooBig));
    EXPECT_EQ(package.GetJson()["pkg_id"].asString(), "0 | 7");
    // Added after the refusal, which must leave the package unchanged and usable.
    trevik::TrackingEvent fits = MakeEvent(60, room);
    EXPECT_TRUE(package.AddEvent(&fits));
}

TEST_F(PackageTest, ErrorEventsAndPassedOverEventsNeverMoveTheMarkerBack)
{
    trevik::TrackingPackage package(1, "A", "", "", "N", "3", 7);
    trevik::TrackingEvent fileEvent = MakeEvent(400);
    ASSERT_TRUE(package.AddEvent(&fileEvent));
    trevik::TrackingEvent errorEvent = MakeEvent(0);  // error events have no place in the file
    ASSERT_TRUE(package.AddEvent(&errorEvent));
    // The end offset of 0 is below 400, so the larger one stays.
    EXPECT_EQ(package.GetJson()["pkg_id"].asString(), "400 | 7");

    // An event without a "type" is accepted but not carried: the count stays at 2 while the marker
    // moves on to 520. A bad record is thus consumed instead of holding up those behind it.
    trevik::TrackingEvent untyped;
    untyped.SetData(Json::Value(Json::objectValue));
    untyped.SetEndOffset(520);
    EXPECT_TRUE(package.AddEvent(&untyped));
    EXPECT_EQ(package.GetEventCount(), 2);
    EXPECT_EQ(package.GetJson()["pkg_id"].asString(), "520 | 7");
    EXPECT_FALSE(package.AddEvent(nullptr));
}

TEST_F(PackageTest, SetDataFillsTheVersionOnlyWhereItIsMissing)
{
    trevik::TrackingEvent event;
    // Null has no "data" to fill in; the same event then takes each case in turn, so every
    // `SetData` must replace what was there.
    event.SetData(Json::Value::null);
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"data":{"a":1},"type":5})", "{\"data\":{\"a\":1,\"ver\":\"1.2.0\"},\"type\":5}\n"},
        {R"({"data":{"ver":"9"}})", "{\"data\":{\"ver\":\"9\"}}\n"},
        {R"({"data":[1]})", "{\"data\":[1]}\n"},
    };
    for (const auto& c : cases)
    {
        Json::Value in;
        ASSERT_TRUE(Json::Reader().parse(c.in, in));
        event.SetData(in);
        EXPECT_EQ(trevik::JsonToText(*event.GetData()), c.out);
    }
}

}  // namespace
