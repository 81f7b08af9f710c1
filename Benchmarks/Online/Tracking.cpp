// What tracking costs the game's frame: recording one event (a record appended and flushed, and the token's
// markers rewritten and flushed) and one per-frame update, resting and while packages stream to a fake service;
// beside them, a bare fwrite and fflush of the same bytes, which no store that keeps every event can beat.

#include "Online/Tracking/FakeTrackingService.h"
#include "Support/TestFiles.h"

#include <trevik/EventValue.h>
#include <trevik/TrackingManager.h>

#include <host/Clock.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace
{

using namespace tracking_test;

constexpr const char* kClientId = "BENCH:1234:1.2.0:ios:appstore";
constexpr const char* kSetup =
    R"({"events":{"1000":{"name":"race","params":[{"p":"car"},{"p":"laps"},{"p":"place"},{"p":"time"}]}}})";
constexpr size_t kMarkersSize = 21;

/// A manager with its files in a folder of its own, connected to a fake service that takes everything.
struct Bench
{
    Bench()
    {
        trevik::TrackingManager::DestroyInstance();
        trevik::TrackingManager& manager = trevik::TrackingManager::GetInstance();
        manager.SetBaseDirectory(home.Path().string());
        manager.Init(kClientId, kSetup, std::char_traits<char>::length(kSetup));
        manager.SetOffline(false);
        manager.m_syncNeeded = false;
        manager.ResetEventFiles();
        manager.SetServices(&services);
        transport->responder = [this](const PostedRequest& request) { return store.Answer(request); };
        manager.SetTransport(std::make_unique<FakeTransport>(transport));
    }
    ~Bench() { trevik::TrackingManager::DestroyInstance(); }

    static bool Record(int place)
    {
        return trevik::TrackingManager::GetInstance().AddEvent(1000, "Comet GT", int32_t{3},
                                                               static_cast<uint32_t>(place), 61.25) == 0;
    }

    test::TempDir home;
    FakeServices services;
    FakeTrackingStore store;
    std::shared_ptr<FakeTransportState> transport = std::make_shared<FakeTransportState>();
};

void BM_RecordEvent(benchmark::State& state)
{
    Bench bench;
    int place = 0;
    int sinceReset = 0;
    double bytes = 0;
    // The store is emptied now and then, outside the timing, so that it never reaches its cap.
    constexpr int kEventsPerStore = 20000;
    for (auto _ : state)
    {
        if (!Bench::Record(place++))
            state.SkipWithError("the event was not stored");
        if (++sinceReset == kEventsPerStore)
        {
            state.PauseTiming();
            bytes += static_cast<double>(std::filesystem::file_size(bench.home / "w_ev.dat"));
            trevik::TrackingManager::GetInstance().ResetEventFiles();
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
    bytes += static_cast<double>(std::filesystem::file_size(bench.home / "w_ev.dat"));
    state.counters["record_bytes"] = bytes / static_cast<double>(place);
}
BENCHMARK(BM_RecordEvent)->Unit(benchmark::kMicrosecond);

/// The same bytes as one recorded event, written and flushed as bare C calls: the record, then the markers.
void BM_BareFflushOfTheSameSize(benchmark::State& state)
{
    test::TempDir home;
    std::FILE* records = std::fopen((home / "records").c_str(), "ab");
    std::FILE* markers = std::fopen((home / "markers").c_str(), "wb");
    const std::string record(static_cast<size_t>(state.range(0)), 'r');
    const char marker[kMarkersSize] = {};
    for (auto _ : state)
    {
        std::fseek(markers, 0, SEEK_SET);
        std::fwrite(marker, 1, sizeof marker, markers);
        std::fflush(markers);
        std::fwrite(record.data(), 1, record.size(), records);
        std::fflush(records);
    }
    std::fclose(records);
    std::fclose(markers);
}
BENCHMARK(BM_BareFflushOfTheSameSize)->Arg(71)->Unit(benchmark::kMicrosecond);

void BM_UpdateResting(benchmark::State& state)
{
    host::ManualClock clock;
    Bench bench;
    for (auto _ : state)
    {
        clock.AdvanceMilliseconds(16);
        trevik::TrackingManager::GetInstance().Update();
    }
}
BENCHMARK(BM_UpdateResting)->Unit(benchmark::kMicrosecond);

/// Frames while a backlog streams out: each frame reads and encodes one event, or posts, or takes a reply.
void BM_UpdateSending(benchmark::State& state)
{
    host::ManualClock clock;
    Bench bench;
    constexpr int kBacklog = 2000;
    int recorded = 0;
    for (auto _ : state)
    {
        if (bench.store.deliveries.size() >= static_cast<size_t>(recorded))
        {
            state.PauseTiming();
            for (int i = 0; i < kBacklog; ++i)
                Bench::Record(recorded++);
            state.ResumeTiming();
        }
        clock.AdvanceMilliseconds(16);
        bench.services.Deliver();
        trevik::TrackingManager::GetInstance().Update();
    }
    state.counters["events_sent"] = static_cast<double>(bench.store.deliveries.size());
    state.counters["packages"] = bench.store.packages;
}
BENCHMARK(BM_UpdateSending)->Unit(benchmark::kMicrosecond);

}  // namespace
