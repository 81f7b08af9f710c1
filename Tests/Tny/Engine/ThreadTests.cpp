/*
 * Runs the engine with its own updates instead of manual ones, so calls, mixing and notifications
 * really overlap. The first test lets several threads make random calls while another pulls the
 * output, and shuts the engine down with that one still pulling. The second takes the sound device
 * away and waits for a sound to end by itself. Both start from StartEngine, which replaces the
 * engine that an earlier test may have left.
 */
#include "Support/TestFiles.h"
#include "Tny/Support/Signal.h"
#include "host/AudioOutput.h"
#include "host/Log.h"
#include "tny/FileSystemInterface.h"
#include "tny/TnyEngine.h"

#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <random>

namespace test
{
namespace
{

using namespace std::chrono_literals;
using tny::TnyEngine;

TnyEngine& StartEngine()
{
    TnyEngine::DestroyTnyEngine();
    TnyEngine::GetTnyEngine()->Initialize();
    tny::FileSystemInterface::GetInstance()->AddArchive(Fixture("soundpack.cvk"), true, true, true);
    return *TnyEngine::GetTnyEngine();
}

tny::DataHandle Load(TnyEngine& engine, const char* name, int flags)
{
    tny::DataSourceParams params;
    params.streamType = tny::StreamType::File;
    params.streamParams = name;
    params.decoderType = tny::DecoderType::Wav;
    params.loadFlags = flags;
    return engine.LoadDataSource(params);
}

void UseAtRandom(TnyEngine& engine, int bank, unsigned seed, std::vector<tny::EmitterHandle>& emitters)
{
    // A fixed seed repeats the same calls in each run; only their interleaving between the threads
    // varies.
    std::minstd_rand random(seed);
    tny::DataHandle sound;
    tny::EmitterParams params;
    params.priorityBank = bank;
    params.callback = [](const tny::EmitterHandle& emitter, void* user, tny::EmitterNotification state) {
        // Calls back into the engine from within a notification, which would deadlock if a lock
        // that Play needs were held here.
        if (state == tny::EmitterNotification::Paused)
            static_cast<TnyEngine*>(user)->Play(tny::EmitterHandle(emitter));
    };
    params.callbackUserData = &engine;

    for (int step = 0; step < 1500; ++step)
    {
        // The handles start out empty, and so does the sound, so the calls below also have to cope
        // with handles that refer to nothing.
        tny::EmitterHandle& emitter = emitters[random() % emitters.size()];
        const auto place = static_cast<float>(random() % 100);
        switch (random() % 10)
        {
        // Each step divisible by seven asks for a file that is meant to be absent, so failed loads
        // mix with good ones.
        case 0: sound = Load(engine, step % 7 ? "beep.wav" : "none.wav", random() % 3 | (step % 2) << 16); break;
        // Overwrites a handle whose emitter may still be playing, then falls through to play the
        // new one.
        case 1: emitter = engine.CreateEmitterAsync(sound, params); [[fallthrough]];
        case 2: engine.Play(emitter); break;
        case 3: engine.Pause(emitter, 0.0f); break;
        case 4: engine.Set3DEmitterPosition(emitter, place, 0, 0); break;
        case 5: engine.Set3DListenerPosition(place, 0, 0); break;
        case 6: engine.GetEmitterHandles(sound, &emitter, 1); break;
        case 7: engine.SetDSPEmitterParameter(emitter, 0, step % 2 ? "AUX1" : nullptr); break;
        case 8: step % 9 ? engine.SetGroupVolume("master", 0.5f, 0.1f) : engine.StopGroup("master"); break;
        default:
            // Suspending is kept rare, so that the engine spends its time playing.
            if (step % 20 == 0)
            {
                engine.Suspend();
                engine.Resume();
            }
        }
        std::this_thread::sleep_for(300us);
    }
}

/// Most telling under ThreadSanitizer.
TEST(EngineThreads, PlayStealSuspendAndShutDownAtOnce)
{
    const host::LogCapture quiet;
    host::AudioSink sink;
    TnyEngine& engine = StartEngine();
    // Four places for up to eighteen handles, so that stealing happens often.
    const int bank = engine.AddPriorityBank({"few", tny::kLowestPriority, 4, tny::StealBehaviour::Quietest});

    std::atomic<int> peak = 0;
    // Declared after the sink and the peak it uses, so it is stopped and joined before they go.
    const std::jthread card([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::sleep_for(3ms))
            peak = std::max<int>(peak, Peak(sink.Pull()));
    });
    std::vector emitters(3, std::vector<tny::EmitterHandle>(6));
    {
        // Leaving this scope joins the users, so none of them calls an engine that is being
        // destroyed.
        std::vector<std::jthread> users;
        // The number is captured by value because the loop changes it; each thread works on its
        // own handles.
        for (unsigned user = 0; user < emitters.size(); ++user)
            users.emplace_back([&, user] { UseAtRandom(engine, bank, user + 1, emitters[user]); });
    }
    // The handles are still alive here and are released only after the engine has gone.
    TnyEngine::DestroyTnyEngine();
    EXPECT_GT(peak, 0);
}

TEST(EngineThreads, SoundsRunTheirCourseWithoutASoundCard)
{
    const host::LogCapture log;
    // SDL reads this variable when audio is opened, so it must be set before the engine starts.
    // The dummy driver is put back straight afterwards for later tests.
    setenv("SDL_AUDIODRIVER", "none", true);
    TnyEngine& engine = StartEngine();
    setenv("SDL_AUDIODRIVER", "dummy", true);
    EXPECT_TRUE(log.Contains("playing without sound"));

    std::promise<void> stopped;
    tny::EmitterParams params;
    params.callback = [](const tny::EmitterHandle&, void* user, tny::EmitterNotification state) {
        if (state == tny::EmitterNotification::Stopped)
            static_cast<std::promise<void>*>(user)->set_value();
    };
    params.callbackUserData = &stopped;
    const auto emitter = engine.CreateEmitterAsync(Load(engine, "beep.wav", tny::kLoadAsync), params);
    engine.Play(emitter);
    // The limit only keeps a failure from hanging; a sound that ends wakes the wait at once.
    EXPECT_EQ(stopped.get_future().wait_for(20s), std::future_status::ready);
    // Comes before the promise goes out of scope, because the callback holds a pointer to it.
    TnyEngine::DestroyTnyEngine();
}

}  // namespace
}  // namespace test
