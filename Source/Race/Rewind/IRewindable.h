#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

/// Something that happened to a rewindable object. Stored as it stands in the replay file.
struct SRewindEvent
{
    int32_t sequence = 0;
    int32_t kind = 0;                  ///< Chosen by the sender.
    std::array<int32_t, 6> payload{};  ///< Defined by the sender.
    int32_t senderId = -1;
    int32_t timeMs = 0;
};
static_assert(sizeof(SRewindEvent) == 40);

/// Puts in `out` the events of one sender in a window of time, from a list in time order. The window runs from `lowMs`
/// to `highMs` and holds one of its ends: the high one when `holdsHigh`, else the low one. The search starts at
/// `cursor`, which is left beside the window, so that the next window nearby is found at once. Answers whether any
/// event was found.
bool CollectSenderEvents(const std::deque<SRewindEvent>& events, size_t& cursor, int senderId, int lowMs, int highMs,
                         bool holdsHigh, std::vector<const SRewindEvent*>& out);

/// An object whose changes are recorded, so that a rewind or a replay can play them again.
class IRewindable
{
public:
    /// The object takes its state from the two events around the time shown.
    static constexpr uint32_t kInterpolated = 1u << 0;
    /// The object replays the events that a step crosses, and its events are numbered.
    static constexpr uint32_t kEventDriven = 1u << 1;
    static constexpr int kNotRegistered = -1;

    /// 0, or -1 when the object is registered already.
    virtual int Register();
    virtual void Unregister(bool keepEvents);

    /// For interpolated objects, before OnRewindStart().
    virtual void PrepareRewind() {}
    virtual void ApplyInterpolated(const SRewindEvent* /*before*/, const SRewindEvent* /*after*/, int /*timeMs*/) {}
    /// The sign of `stepMs` is the direction in which time moves.
    virtual void ApplyEvents(std::span<const SRewindEvent* const> /*events*/, int /*stepMs*/) {}
    virtual void OnRewindStart() = 0;
    virtual void OnRewindEnd() = 0;

    uint32_t GetRewindFlags() const { return m_rewindFlags; }
    int GetRewindId() const { return m_rewindId; }
    /// For the rewind manager.
    void SetRewindId(int id) { m_rewindId = id; }

protected:
    explicit IRewindable(uint32_t flags = 0) : m_rewindFlags(flags) {}
    ~IRewindable() = default;

private:
    uint32_t m_rewindFlags = 0;
    int m_rewindId = kNotRegistered;
};
