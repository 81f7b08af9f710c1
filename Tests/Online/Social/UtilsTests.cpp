#include "Online/Support/WebToolsServer.h"

#include "sociallib/Utils.h"

#include "host/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using sociallib::Utils;

TEST(SocialUtils, WritesIntegersInAnyBase)
{
    struct Case
    {
        int32_t value;
        int32_t base;
        const char* text;
    };
    const Case cases[] = {
        {0, 10, "0"},
        {-5, 10, "-5"},
        {INT_MAX, 10, "2147483647"},
        {255, 16, "FF"},
        {29, 30, "T"},
        {30, 30, "10"},
        {-255, 2, "-11111111"},
        {INT_MIN, 10, "-2147483648"},
        {INT_MIN, 16, "-80000000"},
    };
    for (const Case& row : cases)
    {
        char buffer[40];
        EXPECT_STREQ(Utils::intToString(row.value, buffer, row.base), row.text) << row.value << " in " << row.base;
    }
    EXPECT_EQ(Utils::strLen(nullptr), 0);
    EXPECT_EQ(Utils::strLen("abc"), 3);
}

// The clock keeps 16 bits of seconds: it starts again every 65,536 s, and differences are taken across the wrap.
TEST(SocialUtils, MillisecondsWrapEvery65536Seconds)
{
    host::ManualClock clock(65'536LL * 1000 - 1);  // one second before a wrap
    const int32_t before = Utils::getTimeMs();
    EXPECT_EQ(before, 65'535'000);
    clock.AdvanceMilliseconds(1500);
    const int32_t after = Utils::getTimeMs();
    EXPECT_EQ(after, 500);
    EXPECT_EQ(Utils::elapsedMs(after, before), 1500);
    EXPECT_EQ(Utils::elapsedMs(before, before), 0);
}

TEST(SocialUtils, DownloadsPicturesOnlyOverHttpsWithinTheCap)
{
    test::WebToolsServer plain;
    test::WebToolsServer tls(/*tls=*/true);
    const std::string oldCa = std::getenv("SPEEDHALL_CA_FILE") ? std::getenv("SPEEDHALL_CA_FILE") : "";
    setenv("SPEEDHALL_CA_FILE", tls.CaFile().c_str(), 1);

    const sociallib::DynamicDataBuffer picture = Utils::downloadToBuffer(tls.Url("/bytes?count=1000"));
    EXPECT_EQ(picture.getLength(), 1000);
    EXPECT_EQ(picture.getPosition(), 1000);
    const std::string cap = std::to_string(Utils::kDownloadMaxBytes + 1);
    for (const std::string& refused :
         {plain.Url("/bytes?count=10"), std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x"),
          tls.Url("/bytes?count=" + cap), tls.Url("/status/404"), std::string("https://127.0.0.1:1/none"),
          std::string("")})
        EXPECT_EQ(Utils::downloadToBuffer(refused).getLength(), 0) << refused;

    oldCa.empty() ? unsetenv("SPEEDHALL_CA_FILE") : setenv("SPEEDHALL_CA_FILE", oldCa.c_str(), 1);
}
