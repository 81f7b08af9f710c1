#include "Online/Support/ReferenceService.h"

#include "nimbar/core/Nimbar.h"
#include "nimbar/crm/CrmManager.h"

#include "cvwebtools/Json.h"

#include "host/Directories.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace
{

using nimbar::Nimbar;

constexpr const char* kClientId = "2002:20020:1.0.0v:ios:appstore";

/// A home of its own, a reference service and an initialised client, for one benchmark.
class OnlineClient
{
public:
    OnlineClient()
    {
        host::SetHomeDirectory(m_home.Path().string());
        m_service.ExportSettings();
        if (Nimbar::GetInstance()->Initialize(kClientId, false, nullptr, nullptr) != 0)
            throw std::runtime_error("the online client did not start against the reference service");
    }
    ~OnlineClient() { Nimbar::DestroyInstance(); }

private:
    test::TempDir m_home;
    test::ReferenceService m_service;
};

struct Completion
{
    std::mutex mutex;
    std::condition_variable done;
    int calls = 0;
};

void Complete(int32_t, const std::string&, int32_t, void* user)
{
    auto& completion = *static_cast<Completion*>(user);
    std::lock_guard lock(completion.mutex);
    ++completion.calls;
    completion.done.notify_all();
}

void Ignore(int32_t, const std::string&, int32_t, void*) {}

/// What the online client costs the game thread in a frame while its requests run: the frame queues a call, and CRM
/// executes its pending actions. The calls themselves run on the client's threads. The time per iteration is the
/// cost of one frame; it must stay under 0.1 ms.
void GameThreadFrame(benchmark::State& state)
{
    OnlineClient client;
    Nimbar& facade = *Nimbar::GetInstance();
    nimbar::CrmManager& crm = *nimbar::CrmManager::GetInstance();
    Json::Value configuration;
    cvwebtools::json::Parse(R"({"pointcut_actions": [{"id": "a", "type": "log_event", "frequency": 1.0,
                                "pointcuts": [{"name": "pause"}]}]})",
                            configuration);
    crm.Initialize(configuration);
    std::vector<int64_t> times(static_cast<size_t>(state.max_iterations));
    size_t frame = 0;
    for (auto _ : state)
    {
        facade.GetServerTime(&times[frame++], true, &Ignore, nullptr);
        crm.ExecutePendingActions();
        benchmark::DoNotOptimize(Nimbar::IsInitialized());
    }
    crm.Shutdown();
}

/// One request's round trip on loopback, from queueing to its callback: the client's loop and the web tools' each poll
/// every 100 ms, so it takes a few hundred milliseconds.
void RoundTrip(benchmark::State& state)
{
    OnlineClient client;
    Nimbar& facade = *Nimbar::GetInstance();
    Completion completion;
    int64_t time = 0;
    for (auto _ : state)
    {
        const int expected = completion.calls + 1;
        facade.GetServerTime(&time, true, &Complete, &completion);
        std::unique_lock lock(completion.mutex);
        completion.done.wait(lock, [&] { return completion.calls >= expected; });
    }
}

}  // namespace

BENCHMARK(GameThreadFrame)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(RoundTrip)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
