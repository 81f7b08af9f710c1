/*
 * Loads a bank, records play requests and renders blocks, with one mutex around the shared state.
 * Requests write m_requested; GetData renders with it and then copies it to m_current, so the two
 * differ while a change is pending. A loader thread decodes ahead without the mutex, after parsing
 * the bank itself if the load is asynchronous. Offline there is no such thread and GetData
 * decodes.
 */
#include "VehicleSoundsInternal.h"

#include "tny/Log.h"
#include "tny/System.h"

#include <algorithm>
#include <condition_variable>

namespace tny::vs
{
namespace
{
constexpr int kMaxPathLength = 255;
constexpr int kMaxNameLength = 31;
}  // namespace

bool VehicleSoundsInternal::Load(const std::string& path, const std::string& name, const VehicleSounds3DState* initial,
                                 const VehicleSoundsLoadOptions& options)
{
    if (path.size() > kMaxPathLength)
    {
        Log(kLogError, "Filename exceeds the %d permitted characters\n", kMaxPathLength);
        return false;
    }
    if (name.size() > kMaxNameLength)
    {
        Log(kLogError, "Configuration label exceeds the %d permitted characters\n", kMaxNameLength);
        return false;
    }
    // A finished thread stays joinable, so an asynchronous load that failed cannot be repeated,
    // whereas a failed synchronous parse leaves no thread and can be.
    if (m_loader.joinable() || GetStatus().loaded)
    {
        LogAssertion("A vehicle's sounds are loaded only once");
        return false;
    }
    if (initial)
    {
        const ScopedLock lock(m_mutex);
        m_place.state = *initial;
    }
    if (options.offline)
        return Parse(path, name, options);
    if (!options.asynchronous && !Parse(path, name, options))
        return false;

    try
    {
        // For an asynchronous load the caller gets true before the bank is parsed, and learns the
        // outcome from GetStatus.
        m_loader = std::jthread([this, path, name, options](std::stop_token stop) {
            if (!options.asynchronous || Parse(path, name, options))
                KeepDecoding(stop, std::chrono::milliseconds(options.loaderPeriodMs));
        });
    }
    catch (const std::system_error&)
    {
        Log(kLogError, "Could not create thread responsible of loading vehicleSounds data\n");
        return false;
    }
    return true;
}

bool VehicleSoundsInternal::Parse(const std::string& path, const std::string& name,
                                  const VehicleSoundsLoadOptions& options)
{
    // Decoding a bank takes a while, so the lock is taken only to publish it.
    std::unique_ptr<VSSynthesiser> loaded = VSSynthesiser::Load(path, name, options);
    if (loaded && loaded->Configuration().outputGain)
        SetGain(*loaded->Configuration().outputGain);

    const ScopedLock lock(m_mutex);
    // Set on failure too: a status of {true, false} means a failed load, {false, false} one that
    // has not finished.
    m_parsed = true;
    m_offline = options.offline;
    m_synthesiser = std::move(loaded);
    return m_synthesiser != nullptr;
}

void VehicleSoundsInternal::KeepDecoding(std::stop_token stop, std::chrono::milliseconds period)
{
    // Local, because it guards no data and the wait merely needs a lock. A timeout makes the wait
    // return false, which leads to a refill; a stop request wakes it at once and ends the loop.
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any stopped;
    while (!stopped.wait_for(lock, stop, period, [&] { return stop.stop_requested(); }))
        m_synthesiser->Refill();
}

VehicleSounds::Status VehicleSoundsInternal::GetStatus()
{
    const ScopedLock lock(m_mutex);
    return {m_parsed, m_synthesiser != nullptr};
}

int VehicleSoundsInternal::GetIdleRpm()
{
    const ScopedLock lock(m_mutex);
    return m_synthesiser ? m_synthesiser->Configuration().idleRpm : 0;
}

void VehicleSoundsInternal::Play(VehicleSounds::PlayMode mode)
{
    const ScopedLock lock(m_mutex);
    // Resuming from a pause keeps the choice made at the start.
    if (m_current == PlayState::Idle)
        m_withStartSound = mode == VehicleSounds::PlayMode::WithStartSound;
    RequestLocked(PlayState::Play, {PlayState::Idle, PlayState::Pause});
}

void VehicleSoundsInternal::Request(PlayState state, std::initializer_list<PlayState> from)
{
    const ScopedLock lock(m_mutex);
    RequestLocked(state, from);
}

void VehicleSoundsInternal::RequestLocked(PlayState state, std::initializer_list<PlayState> from)
{
    // With Play running and Pause pending, a call to Play finds the current state outside `from`
    // and sets the request back to Play, so the pause never happens. Repeating the pending request
    // changes nothing.
    if (std::find(from.begin(), from.end(), m_current) != from.end())
        m_requested = state;
    else if (m_requested != state)
        m_requested = m_current;
}

VehicleSounds::State VehicleSoundsInternal::GetState()
{
    using State = VehicleSounds::State;
    const ScopedLock lock(m_mutex);
    if (!m_synthesiser)
        return State::Idle;

    // Answers from the request, not the last block: a pause counts as Pausing until a block has
    // been rendered with it.
    switch (m_requested)
    {
    case PlayState::Idle: return State::Idle;
    case PlayState::Stop: return State::Stopping;
    case PlayState::Pause: return m_current == PlayState::Pause ? State::Paused : State::Pausing;
    case PlayState::Play: break;
    }
    const bool aboutToStart = m_current == PlayState::Idle && m_withStartSound && m_synthesiser->HasStartSound();
    return aboutToStart || m_synthesiser->IsHoldingLoopBack() ? State::Starting : State::Playing;
}

void VehicleSoundsInternal::SetInputs(const VehicleSoundsInputs& inputs)
{
    const ScopedLock lock(m_mutex);
    m_place.state.listener.orientation = inputs.listener.orientation;
    m_place.state.emitter.direction = inputs.emitter.direction;
    // True from the request to resume until the first block rendered after it, since GetData
    // updates m_current last.
    const bool resuming = m_requested == PlayState::Play && m_current == PlayState::Pause;
    if (m_synthesiser)
        m_synthesiser->Model().SetInputs(inputs, GetTime(), resuming);
}

void VehicleSoundsInternal::GetData(int32_t* mix, int frames, int sampleRate)
{
    const ScopedLock lock(m_mutex);
    if (!m_synthesiser || frames <= 0)
        return;
    if (m_offline)
        m_synthesiser->Refill();

    // The second condition renders one more block after Play, in the Pause or Stop state. Without
    // inputs nothing is rendered and m_current stays, so a Play request remains pending.
    if (m_synthesiser->Model().HasInputs() && (m_requested == PlayState::Play || m_current == PlayState::Play))
    {
        // Keeps its storage between blocks, and is zeroed each time because Render adds to it.
        thread_local std::vector<int32_t> mono;
        mono.assign(frames, 0);
        m_synthesiser->Render(mono, sampleRate, m_requested, m_withStartSound, m_place);
        m_place.Mix(mono, mix, m_gain);
        m_current = m_requested;
    }
    if (m_requested == PlayState::Stop)
        CompleteStop();
}

void VehicleSoundsInternal::CompleteStop()
{
    // Called with the mutex held and a synthesiser present. The reset drops the inputs, so the
    // next Play stays silent until SetInputs is called, and the gain returns to 1 whatever was set
    // before.
    m_synthesiser->Reset();
    m_place.Restart();
    m_requested = m_current = PlayState::Idle;
    m_withStartSound = true;
    m_gain = 1.0f;
}
}  // namespace tny::vs
