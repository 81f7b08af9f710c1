/*
 * Runs GameOptions through its calls of RegisterDeviceSpecs and checks which reports it sends,
 * which files it saves and where its refresh ends. The fixture puts in a fake asset source and a
 * report sink that turns events into JSON; Start() then builds GameOptions and the tests step it
 * frame by frame. Files outlast a Start() because the temporary directory belongs to the fixture,
 * so a second Start() in one test acts as the next launch of the same installation. The last test
 * drives PerformanceCounter with a clock of its own.
 */
#include "GameOptions/GameOptions.h"
#include "GameOptions/PerformanceCounter.h"
#include "Support/TestFiles.h"
#include "host/Log.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace
{

const GO::DeviceRecord kDevice = {"client:1:2", "maker", "iphone_5", "", 8, 3000, 16384, 640, 1136};
constexpr const char* kShipped = R"({"header": {"library_version": 1, "file_version": 7}, "profiles": {}})";

/// An asset service that answers from a thread of its own, as the online client does.
struct FakeAssets : GO::AssetSource
{
    bool IsReady() override { return ready; }
    int32_t RequestEtag(const std::string& name, Done done) override { return Answer("etag " + name, etag, done); }
    int32_t RequestAsset(const std::string& name, Done done) override { return Answer("asset " + name, asset, done); }

    // Notes the request before it can fail, so the list holds refused requests too. A refused
    // start returns -1 and never calls done.
    int32_t Answer(const std::string& request, const std::string& text, Done done)
    {
        requests.push_back(request);
        if (failStart)
            return -1;
        // The callback runs on another thread, but the join makes it finish before the request
        // returns, so a test needs no waiting. A caller that held a plain mutex which done also
        // locks would hang here.
        std::thread([done, text, result = failResult] { done(result, text); }).join();
        return 0;
    }

    bool ready = true;
    bool failStart = false;
    int32_t failResult = 0;
    std::string etag = "\"v2\"";
    // File version 8 against the shipped 7 lets GetConfigVersion() tell which of the two files was
    // loaded.
    std::string asset = R"({"header": {"library_version": 1, "file_version": 8}, "profiles": {}})";
    std::vector<std::string> requests;
};

class DeviceReportTest : public testing::Test
{
protected:
    DeviceReportTest()
    {
        GameOptions::SetAssetSource(&assets);
        GameOptions::SetReportSink({[this] { return trackingReady; },
                                    [this](int32_t id, std::span<const trevik::EventValue> values) {
                                        Json::Value event(Json::arrayValue);
                                        // The span only views the sender's values, so they are
                                        // turned into JSON before the call returns.
                                        for (const trevik::EventValue& value : values)
                                            event.append(trevik::EventValueToJson(value));
                                        reports.emplace_back(id, event);
                                    }});
    }
    // The source and the sink are registered through static functions and point into this fixture,
    // so they are taken back before its members are destroyed.
    ~DeviceReportTest() override
    {
        GameOptions::SetAssetSource(nullptr);
        GameOptions::SetReportSink({});
    }

    // emplace destroys the earlier GameOptions before it builds the new one. Only the reports are
    // cleared: saved files and noted requests stay.
    GameOptions& Start(GO::ProfileTweak cpuTweak = GO::ProfileTweak::None)
    {
        reports.clear();
        options.emplace().init({"options", saved.Path(), [](const std::string&) { return kShipped; }}, kDevice,
                               cpuTweak);
        return *options;
    }

    void Frames(int count)
    {
        while (count-- > 0)
            options->RegisterDeviceSpecs();
    }

    std::string Saved(const char* name) const { return test::ReadFile(saved.Path() / name); }
    bool Exists(const char* name) const { return std::filesystem::exists(saved.Path() / name); }

    std::vector<int32_t> ReportIds() const
    {
        std::vector<int32_t> ids;
        for (const auto& [id, values] : reports)
            ids.push_back(id);
        return ids;
    }

    host::LogCapture log;
    test::TempDir saved;
    FakeAssets assets;
    bool trackingReady = true;
    std::vector<std::pair<int32_t, Json::Value>> reports;
    std::optional<GameOptions> options;
};

TEST_F(DeviceReportTest, TheFirstRunReportsTheDeviceAndFetchesTheProfileFile)
{
    Start();
    options->RegisterDeviceSpecs();
    EXPECT_TRUE(reports.empty()) << "the first call only starts";
    Frames(4);
    ASSERT_EQ(ReportIds(), std::vector<int32_t>{119453});
    const Json::Value& specs = reports[0].second;
    ASSERT_EQ(specs.size(), 9u);
    EXPECT_EQ(specs[1].asString(), "") << "an empty text stays a value";
    // 640 and 1136 are the last two entries of kDevice but land at 2 and 8, so the report has an
    // order of its own.
    EXPECT_EQ(specs[2].asInt(), 640);
    EXPECT_EQ(specs[8].asInt(), 1136);
    EXPECT_EQ(Saved("dyanmicSpecs.t"), "sent");
    EXPECT_EQ(Saved("sliderUpdates.t"), "0 0 0 0");
    // With no ETag saved yet, the asset is requested right after its ETag.
    EXPECT_EQ(assets.requests, (std::vector<std::string>{"etag GameOptions", "asset GameOptions"}));
    EXPECT_EQ(options->GetRefreshState(), GO::STATE_DONE);
    EXPECT_EQ(Saved("GameOptionsEtag.t"), "\"v2\"");
    EXPECT_EQ(Saved("GameOptions_saved.json"), assets.asset);
    EXPECT_EQ(options->GetConfigVersion(), 7) << "the download waits for the next start";

    // Only the list of requests is emptied. The saved copy now supplies version 8, and the saved
    // "sent" keeps 119453 from being reported again.
    assets.requests.clear();
    Start(GO::ProfileTweak::Lower);
    EXPECT_EQ(options->GetConfigVersion(), 8);
    Frames(5);
    ASSERT_EQ(ReportIds(), std::vector<int32_t>{119455}) << "once per installation; the CPU tweak changed";
    EXPECT_EQ(reports[0].second[1].asInt(), 8);
    EXPECT_EQ(Saved("sliderUpdates.t"), "0 1 0 0");
    EXPECT_EQ(assets.requests, std::vector<std::string>{"etag GameOptions"}) << "the ETag is unchanged";
}

TEST_F(DeviceReportTest, WaitsForTheTrackingLibraryAndTheOnlineClient)
{
    trackingReady = false;
    assets.ready = false;
    Start();
    Frames(10);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(options->GetRefreshState(), GO::STATE_SEND_DEVICE_SPECS);

    // Only the online client becomes ready. Without dyanmicSpecs.t on disk, a later run can still
    // send what this one left out.
    assets.ready = true;
    Frames(10);
    EXPECT_TRUE(reports.empty()) << "the refresh goes on; the reports are left to a later run";
    EXPECT_FALSE(Exists("dyanmicSpecs.t"));
    EXPECT_EQ(options->GetRefreshState(), GO::STATE_DONE);
}

TEST_F(DeviceReportTest, AFailedRequestEndsTheRefreshAndChangesNoFile)
{
    for (const bool failStart : {true, false})
    {
        assets.failStart = failStart;
        // Each pass has one cause of failure: first the request is refused with -1, then it starts
        // but answers with 404.
        assets.failResult = failStart ? 0 : 404;
        Start();
        Frames(5);
        EXPECT_EQ(options->GetRefreshState(), GO::STATE_DONE) << failStart;
        EXPECT_FALSE(Exists("GameOptionsEtag.t"));
        EXPECT_FALSE(Exists("GameOptions_saved.json"));
    }
    EXPECT_TRUE(log.Contains("Problem obtaining ETag for 'GameOptions'"));
    EXPECT_TRUE(log.Contains("Error starting GetAssetETag task for GameOptions"));
}

TEST_F(DeviceReportTest, TheFrameRateOfARaceStartIsReportedInRealTime)
{
    Start();
    int64_t now = 0;
    PerformanceCounter& counter = *PerformanceCounter::FindInstance();
    counter.SetClock([&now] { return now; });
    // The clock moves 16 ms a tick: 59 ticks take 944 ms and report nothing, 60 take 960 ms and
    // report once. The clock is not set back between the passes, so the second one must measure
    // from its own start.
    for (const int ticks : {59, 60})
    {
        reports.clear();
        GameOptions::StartPerformanceCounter();
        EXPECT_EQ(counter.GetMinimum(), 10000.0);
        for (int i = 0; i < ticks; ++i)
        {
            now += 16;
            counter.Tick();
        }
        GameOptions::StopPerformanceCounter();
        // The second stop must add nothing: the pass of 60 ticks expects exactly one report.
        GameOptions::StopPerformanceCounter();
        if (ticks == 59)
        {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(ReportIds(), std::vector<int32_t>{119456});
        const Json::Value& fps = reports[0].second;
        EXPECT_EQ(fps[1].asInt(), 7) << "the config version";
        // 60 frames in 960 ms are 62.5 a second. As all frames last equally long, the next value
        // is 62.5 too.
        EXPECT_DOUBLE_EQ(fps[3].asDouble(), 60 * 1000.0 / (60 * 16));
        EXPECT_DOUBLE_EQ(fps[4].asDouble(), 62.5);
    }
    counter.Tick();
    EXPECT_EQ(counter.GetFrameCount(), 60) << "no counting while not recording";
    // The clock refers to the local variable now, so it is removed before that variable goes out
    // of scope.
    counter.SetClock(nullptr);
}

}  // namespace
