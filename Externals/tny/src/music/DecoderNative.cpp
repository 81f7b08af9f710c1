/*
 * Decodes interactive music whose state can be changed while it plays. The decoder parses the
 * container once and lends it to its cursors, each of which has its own player. Requests for a
 * state wait in a queue guarded by the mutex, and Decode takes at most one per call before it
 * produces audio. To make a change heard sooner, a caller can ask GetRewindableBytes how far back
 * it may go and pass no more than that to Rewind, which restores a snapshot and skips forward to
 * the wanted place.
 */
#include "decoders/UnreadableCursor.h"
#include "music/SegmentPlayer.h"
#include "tny/DecoderInterface.h"
#include "tny/Log.h"
#include "tny/Mutex.h"

#include <deque>

namespace tny
{
namespace
{

/// Plays interactive music. It keeps two snapshots, about a second apart, so that it can take back what it has decoded
/// ahead when a change of state is asked for.
class DecoderNativeCursor final : public DecoderCursorInterface
{
public:
    DecoderNativeCursor(StreamCursorInterface& stream, const NativeContainer& container,
                        std::unique_ptr<TnyNativeSubDecoder> decoder)
        : DecoderCursorInterface(stream), m_container(container), m_player(container, std::move(decoder))
    {
        m_format = {container.format.channels, container.format.sampleRate, container.format.bitsPerSample, 0};
    }

    int Decode(void* buffer, int bytes) override
    {
        const int64_t bytesPerSecond = int64_t{m_format.sampleRate} * m_format.BytesPerFrame();
        // The call after a change takes a snapshot at once. Otherwise the newest one would predate
        // the change, and nothing could be rewound until the next second was full.
        if (m_justChangedState || m_newer.bytesSince + bytes > bytesPerSecond)
        {
            m_older = std::move(m_newer);
            m_newer = {m_player.GetState(), 0};
        }

        const bool first = m_player.GetState().currentState == NativeSubDecoderState::kNone;
        const auto request = TakeRequest();
        // Without a request, the first call starts state 0. The container is only accepted with at
        // least one state.
        m_justChangedState = (request || first) && m_player.ChangeState(request.value_or(0));
        if (m_justChangedState)
            m_bytesSinceChange = 0;

        const int frames = std::max(bytes, 0) / m_format.BytesPerFrame();
        const int decoded = m_player.Decode(static_cast<int16_t*>(buffer), frames) * m_format.BytesPerFrame();
        // The first chunk is not counted, because no snapshot of a playing state precedes it.
        if (!first)
            CountBytes(decoded);
        return decoded;
    }

    bool HasData() override { return m_player.IsPlaying(); }
    /// The playlists decide both the place and the looping.
    int Seek(uint32_t) override { return 0; }

    void Reset() override
    {
        // The snapshots must go along with the player's position, or a later Rewind would bring
        // the old one back.
        m_player.Reset();
        m_older = m_newer = {};
        m_bytesSinceChange = 0;
        m_justChangedState = false;
        const ScopedLock lock(m_mutex);
        m_requests.clear();
    }

    bool CanRequestState(std::string_view name) override
    {
        const ScopedLock lock(m_mutex);
        const int from = m_requests.empty() ? m_player.GetState().currentState : m_requests.front();
        // Before anything plays there is no state to leave, so no transition is needed and the
        // name is not looked up.
        if (from == NativeSubDecoderState::kNone)
            return true;
        const auto to = m_container.statesByName.find(name);
        return to != m_container.statesByName.end() && m_container.FindTransition(from, to->second);
    }

    void RequestState(std::string_view name) override
    {
        const ScopedLock lock(m_mutex);
        // An unknown name is dropped silently. Whether a transition exists is not checked here.
        if (const auto state = m_container.statesByName.find(name); state != m_container.statesByName.end())
            m_requests.push_back(state->second);
    }

    /// Never reaches back over a change of state.
    int GetRewindableBytes() const override
    {
        // With 250000 bytes since the older snapshot and 90000 since the newer, a change 300000
        // bytes ago allows 250000, one 200000 ago allows 90000, and one 90000 ago allows nothing.
        if (m_newer.bytesSince >= m_bytesSinceChange)
            return 0;
        return m_older.bytesSince < m_bytesSinceChange ? m_older.bytesSince : m_newer.bytesSince;
    }

    void Rewind(int bytes) override
    {
        if (bytes < 1)
            return;
        if (bytes > m_older.bytesSince)
        {
            Log(kLogNotice, "Trying to rewind native decoder before oldest snapshot");
            return;
        }
        // The newer snapshot lies after the target, so both now become the older one.
        if (bytes > m_newer.bytesSince)
            m_newer = m_older;
        // Once the counts are lowered, `bytesSince` is the distance from the snapshot to the
        // target. With counts of 250000 and 90000, going back 100000 restores the older snapshot
        // and skips 150000 bytes.
        CountBytes(-bytes);
        m_player.RestoreState(m_newer.state);
        m_player.Skip(m_newer.bytesSince / m_format.BytesPerFrame());
    }

private:
    struct Snapshot
    {
        NativeSubDecoderState state;
        int bytesSince = 0;
    };

    std::optional<int> TakeRequest()
    {
        const ScopedLock lock(m_mutex);
        if (m_requests.empty())
            return std::nullopt;
        const int state = m_requests.front();
        m_requests.pop_front();
        return state;
    }

    // Negative when rewinding, so that the counts keep matching the player's position.
    void CountBytes(int bytes)
    {
        // Until the second snapshot is taken, the older one is the first as well.
        if (m_older.state.playlists.empty())
            m_older = m_newer;
        m_older.bytesSince += bytes;
        m_newer.bytesSince += bytes;
        m_bytesSinceChange += bytes;
    }

    const NativeContainer& m_container;
    SegmentPlayer m_player;
    Snapshot m_older;
    Snapshot m_newer;
    int64_t m_bytesSinceChange = 0;
    bool m_justChangedState = false;

    Mutex m_mutex;  ///< guards the requests
    std::deque<int> m_requests;
};

class DecoderNative final : public DecoderInterface
{
public:
    std::unique_ptr<DecoderCursorInterface> CreateNewCursor(StreamCursorInterface& stream) override
    {
        // A failed parse leaves this empty, so the next cursor tries again with its own stream.
        if (!m_container)
            m_container = NativeContainer::ParseFile(stream);
        if (!m_container)
            return std::make_unique<UnreadableCursor>(stream);
        if (auto decoder = TnyNativeSubDecoder::Create(m_container->format, stream))
            return std::make_unique<DecoderNativeCursor>(stream, *m_container, std::move(decoder));
        LogAssertion("Could not initialize Tny native subdecoder");
        return std::make_unique<UnreadableCursor>(stream);
    }

    DecoderType GetDecoderType() const override { return DecoderType::Native; }

private:
    // Cursors keep a reference to the value in here, so it must outlive them and must not be
    // replaced while one exists.
    std::optional<NativeContainer> m_container;
};

}  // namespace

std::unique_ptr<DecoderInterface> DecoderNativeFactory(const DecoderParams&)
{
    return std::make_unique<DecoderNative>();
}

}  // namespace tny
