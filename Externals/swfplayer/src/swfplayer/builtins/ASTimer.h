#pragma once

#include "swfplayer/builtins/ASEventDispatcher.h"
#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// ActionScript 3's Timer, and what setInterval makes. The root advances the timers that it lists, and keeps them
/// alive.
class ASTimer final : public Typed<SWFType::Timer, ASEventDispatcher>
{
public:
    /// Listed, but not running.
    explicit ASTimer(Player* player);
    /// A running interval, which passes the function the arguments of `fn` from `firstExtraArg` on.
    ASTimer(const ASValue& thisValue, const ASValue& function, double delayMs, const FunctionCall& fn,
            int firstExtraArg);

    void setDelay(double milliseconds);
    /// 0 for no limit. Only ActionScript 3 counts.
    void setRepeatCount(int count) { m_repeatCount = count; }
    void setRunning(bool running) { m_running = running; }
    /// Stops it, forgets its progress and lists it again.
    void reset();
    /// Takes it out of the root's list, so that it fires no more.
    void remove();

    /// Fires at most once; time beyond the delay is lost.
    void doActions(float seconds) override;
    bool getMember(const String& name, ASValue& result) override;
    bool setMember(const String& name, const ASValue& value) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

    /// ActionScript 3's class, for flash.utils.
    static const NativeClass& getNativeClass();

private:
    void enlist();
    void dispatchTimerEvents();
    bool isAbandoned() const;

    ASValue m_thisValue = nullptr;
    ASValue m_function = nullptr;
    Array<ASValue> m_arguments;
    float m_delay = 0.0f;    ///< s
    float m_elapsed = 0.0f;  ///< s since it last fired
    int m_repeatCount = 0;
    int m_currentCount = 0;
    bool m_running = false;
};

/// Takes a function and a delay, or an object, a method name and a delay. The timer itself is the interval's id.
void asSetInterval(const FunctionCall& fn);
void asClearInterval(const FunctionCall& fn);

}  // namespace swfplayer
