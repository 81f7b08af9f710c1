/*
 * Checks platform services that need no window: the log, the clock, the key-value store, device
 * identifiers, alerts and the opening of links. They keep state for the whole process, so the
 * tests that change the log level or the home directory put the old value back. A manual clock or
 * a log capture works by scope: it takes over while the object lives and gives way when it is
 * destroyed.
 */
#include "Support/TestFiles.h"
#include "host/Alerts.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Directories.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <gmock/gmock.h>
#include <thread>

namespace
{

using namespace host;
using namespace std::string_literals;
using testing::MatchesRegex;

// The threshold governs what reaches stderr: the Info line is dropped and the Warning printed.
// While a capture lives it takes lines of every level, Debug included, and even the Error stays
// off stderr. A missing line end is added, but the one in the format string is not doubled.
TEST(Log, ShowsWarningsAndCapturesEverything)
{
    const LogLevel previous = SetLogLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    Log(LogLevel::Info, "lib", "quiet");
    LogFormat(LogLevel::Warning, "lib", "loud %d\n", 7);
    {
        const LogCapture capture;
        Log(LogLevel::Debug, "lib", "one");
        Log(LogLevel::Error, "lib", "two");
        EXPECT_EQ(capture.Text(), "one\ntwo\n");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lib warning: loud 7\n");
    SetLogLevel(previous);
}

TEST(ManualClock, MovesOnlyWhenItsOwnerSaysAndNeverGoesBack)
{
    uint64_t start = 0;
    {
        ManualClock clock(1000);
        start = MonotonicMilliseconds();
        // A sleep on another thread really waits and leaves the manual time alone, whereas a sleep
        // on the owner's thread, as further down, moves it at once.
        std::jthread([] { SleepMilliseconds(2); }).join();
        EXPECT_EQ(MonotonicMilliseconds(), start);

        clock.AdvanceMilliseconds(500);
        SleepMilliseconds(3'600'000);
        AdvanceCalendar(60);
        EXPECT_EQ(MonotonicMilliseconds(), start + 3'600'500);
        // The half second advanced above is too short to show in whole seconds, and
        // AdvanceCalendar moved the calendar without touching the monotonic time.
        EXPECT_EQ(CalendarSeconds(), 1000 + 3600 + 60);
        EXPECT_EQ(RandomSeed(), 4660u);
    }
    // With the manual clock gone the calendar is real again, but monotonic time must not fall
    // behind the last value handed out.
    EXPECT_GE(MonotonicMilliseconds(), start + 3'600'500);
    EXPECT_NEAR(CalendarSeconds(), std::time(nullptr), 5);
}

TEST(KeyValueStore, KeepsAnyBytesForTheNextRunInAPrivateFile)
{
    // The s suffix makes a std::string of the full literal; as a plain C string it would end at
    // the embedded zero byte.
    const std::string awkward = "a=b\n%41\0\xff%"s;
    KeyValueStore first("store.txt");
    first.SetString(awkward, awkward);
    // Too large for 32 bits, so a narrower integer on the way would change it.
    first.SetInteger("big", -5'000'000'000);
    first.SetDouble("third", 1.0 / 3);
    first.SetBool("gone", true);
    first.Remove("gone");

    // The first store is still alive here, so its values must have reached the file without the
    // help of its destructor.
    KeyValueStore second("store.txt");
    EXPECT_EQ(second.GetString(awkward), awkward);
    EXPECT_EQ(second.GetInteger("big"), -5'000'000'000);
    EXPECT_EQ(second.GetDouble("third"), 1.0 / 3);
    EXPECT_FALSE(second.Contains("gone"));

    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(GetDirectory(Directory::Library) + "/store.txt").permissions(),
              perms::owner_read | perms::owner_write);
}

TEST(Device, IdentifiersBelongToTheHomeDirectory)
{
    const std::string home = GetDirectory(Directory::Home);
    const std::string vendor = VendorIdentifier();
    // The shape of a random UUID, with version digit 4 at the head of the third group. The MAC
    // address below begins with 02, which marks a locally administered address.
    EXPECT_THAT(vendor, MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[0-9A-F]{4}-[0-9A-F]{12}"));
    EXPECT_THAT(MacAddress(), MatchesRegex("02(:[0-9A-F]{2}){5}"));
    EXPECT_NE(Device().bundle.buildUuid, std::string(32, '0'));

    const test::TempDir other;
    // Another home has to give another identifier, and going back has to give the first one again.
    SetHomeDirectory(other.Path());
    EXPECT_NE(VendorIdentifier(), vendor);
    SetHomeDirectory(home);
    EXPECT_EQ(VendorIdentifier(), vendor);
}

TEST(Alerts, WaitForAnAnswerWithoutADisplay)
{
    int pressed = -1;
    // With nobody to show it to, the alert stays pending until AnswerAlert picks a button by its
    // index, here 1 for "Yes". That empties the list, so a second answer finds nothing and returns
    // false.
    ShowAlert({"Title", "Message", {"No", "Yes"}, [&](int index) { pressed = index; }});
    ASSERT_EQ(PendingAlerts().size(), 1u);
    EXPECT_TRUE(AnswerAlert(1));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(AnswerAlert(0));
}

TEST(OpenUrl, RefusesSchemesThatCouldStartAProgram)
{
    EXPECT_TRUE(OpenUrl("https://example.invalid/"));
    // Besides the file scheme, these are a bare path, a word that a launcher could read as an
    // option, and an empty string.
    for (const char* url : {"file:///bin/sh", "/bin/sh", "--help", ""})
        EXPECT_FALSE(OpenUrl(url)) << url;
}

}  // namespace
