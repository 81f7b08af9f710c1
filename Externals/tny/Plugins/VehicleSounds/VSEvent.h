#pragma once

#include "VSEventSound.h"

#include <memory>

namespace tny::vs
{
/// A one-shot that the car's state sets off. It decides once a block whether its players start, go on or stop.
class VSEvent
{
public:
    /// What an event tells the engine model.
    struct Outcome
    {
        int shiftDirection = 0;  ///< +1 or -1 at a change of gear
    };

    /// Null for an event without sounds.
    static std::unique_ptr<VSEvent> Create(const VSEventRecord& record, const VSConfiguration& configuration,
                                           const VSSoundContext& context);
    virtual ~VSEvent() = default;

    /// `withStartSound` is the mode of the last `Play`. The start event writes `block.start`.
    virtual Outcome Update(VSBlock& block, const VSEngineState& engine, bool withStartSound) = 0;
    virtual void Reset();
    void Refill();

protected:
    VSEvent(const VSEventRecord& record, const VSSoundContext& context);

    /// Passes a state to a player and makes it the event's own.
    void Send(VSEventSound& player, const VSBlock& block, PlayState state, bool rampAllowed = true);

    std::vector<std::unique_ptr<VSEventSound>> m_players;
    PlayState m_state = PlayState::Idle;

private:
    float m_gain = 1.0f;
};

/// An event that picks one of several sounds each time. A spare player keeps the current sound decoded and ready, so
/// that it can start again at once, even over its own fading self.
class VSChoiceEvent : public VSEvent
{
public:
    void Reset() override;

protected:
    VSChoiceEvent(const VSEventRecord& record, const VSSoundContext& context);

    int SoundCount() const { return static_cast<int>(m_players.size()) - 1; }
    void Trigger(const VSBlock& block, int sound);

    /// A block without a trigger: the current sound goes on, pauses or stops.
    void Continue(const VSBlock& block);

private:
    int ChoosePlayer(int sound, bool busy) const;

    std::vector<int> m_holds;  ///< the sound that each player holds
    int m_current = -1;        ///< the player triggered last
    int m_spare = 0;
    bool m_sounding = false;  ///< `m_current` has neither ended nor been stopped
};
}  // namespace tny::vs
