/*
 * Runs ActionScript timers and the intervals of setInterval. A timer enters the root's list when
 * it is made or reset, and doActions adds up time until the delay has passed. It then raises the
 * timer events under ActionScript 3 and calls the stored function if there is one. Leaving the
 * list is what ends a timer for good, whether through clearInterval, a reached repeat count, a
 * character off the timeline or the collector finding it abandoned.
 */
#include "swfplayer/builtins/ASTimer.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/host/Root.h"

#include <cmath>

namespace swfplayer
{

namespace
{

constexpr float kMsPerSecond = 1000.0f;
constexpr const char* kTimerType = "timer";
constexpr const char* kTimerCompleteType = "timerComplete";

WeakPtrList* findTimerList(const Player* player)
{
    // Without a player or a root there is no list, and enlist and remove then do nothing.
    Root* root = player ? player->getRoot() : nullptr;
    return root ? &root->getTimers() : nullptr;
}

void timerInit(const FunctionCall& fn)
{
    if (auto* timer = fn.thisAs<ASTimer>())
    {
        // With a delay of 0 a running timer fires on every call of doActions.
        timer->setDelay(fn.nargs > 0 ? fn.arg(0).toNumber() : 0.0);
        timer->setRepeatCount(fn.intArg(1, 0));
    }
}

template <bool Running>
void timerSetRunning(const FunctionCall& fn)
{
    if (auto* timer = fn.thisAs<ASTimer>())
        timer->setRunning(Running);
}

void timerReset(const FunctionCall& fn)
{
    if (auto* timer = fn.thisAs<ASTimer>())
        timer->reset();
}

constexpr NativeMethod kMethods[] = {
    {"start", timerSetRunning<true>}, {"stop", timerSetRunning<false>}, {"reset", timerReset}};

}  // namespace

ASTimer::ASTimer(Player* player) : Typed(player)
{
    enlist();
}

ASTimer::ASTimer(const ASValue& thisValue, const ASValue& function, double delayMs, const FunctionCall& fn,
                 int firstExtraArg)
    : Typed(fn.getPlayer()), m_thisValue(thisValue), m_function(function), m_running(true)
{
    setDelay(delayMs);
    for (int i = firstExtraArg; i < fn.nargs; ++i)
        m_arguments.push_back(fn.arg(i));
    enlist();
}

const NativeClass& ASTimer::getNativeClass()
{
    static constexpr NativeClass kClass = {.name = "Timer",
                                           .base = "flash.events.EventDispatcher",
                                           .creator = createNative<ASTimer>,
                                           .constructor = timerInit,
                                           .methods = kMethods};
    return kClass;
}

void ASTimer::setDelay(double milliseconds)
{
    // Scripts give milliseconds, while doActions counts seconds: 250 is stored as 0.25.
    m_delay = static_cast<float>(milliseconds / kMsPerSecond);
}

void ASTimer::reset()
{
    m_elapsed = 0.0f;
    m_currentCount = 0;
    m_running = false;
    // Leaving the list first keeps a timer that is still in it from being added a second time,
    // while one that has finished gets back in.
    remove();
    enlist();
}

void ASTimer::enlist()
{
    if (WeakPtrList* timers = findTimerList(getPlayer()))
        timers->add(this);
}

void ASTimer::remove()
{
    if (WeakPtrList* timers = findTimerList(getPlayer()))
        timers->remove(this);
}

void ASTimer::doActions(float seconds)
{
    if (!m_running)
        return;
    m_elapsed += seconds;
    // With a delay of 0.1 and steps of 0.04, the sum reaches 0.12 on the third step and the timer
    // fires, then starts again from 0 and not from 0.02. Comparing with NaN is false, so without
    // the second test a NaN delay would fire on every step.
    if (m_elapsed < m_delay || std::isnan(m_delay))
        return;
    // An interval bound to a character that has left the timeline ends here instead of calling
    // into it. This is checked only when the timer is due.
    if (const auto* character = m_thisValue.to<Character>(); character && !character->isOnTimeline())
        return remove();

    m_elapsed = 0.0f;
    if (getPlayer()->isAs3())
        dispatchTimerEvents();
    if (!m_function.isNull())
        callFunction(getPlayer(), m_function, m_thisValue, {m_arguments.begin(), m_arguments.end()}, "timer");
}

void ASTimer::dispatchTimerEvents()
{
    ClassManager& classes = getPlayer()->getClassManager();
    // Counted before the listeners run, so the first one to read currentCount sees 1.
    ++m_currentCount;
    invokeListeners(classes.getSharedTimerEvent(kTimerType));
    // Evaluated after the listeners, so their changes count: one that resets the timer leaves the
    // count at 0, below any limit, and the timer does not complete. With a limit of 3, the third
    // firing gets past this test.
    if (m_repeatCount < 1 || m_currentCount < m_repeatCount)
        return;
    // First, so that a listener can reset the timer and start it again.
    remove();
    invokeListeners(classes.getSharedTimerEvent(kTimerCompleteType));
}

bool ASTimer::getMember(const String& name, ASValue& result)
{
    if (name.equalsNoCase("currentCount"))
        result = m_currentCount;
    else if (name.equalsNoCase("delay"))
        result = numberToInt(m_delay * kMsPerSecond);
    else if (name.equalsNoCase("repeatCount"))
        result = m_repeatCount;
    else if (name.equalsNoCase("running"))
        result = m_running;
    else
        return ASEventDispatcher::getMember(name, result);
    return true;
}

bool ASTimer::setMember(const String& name, const ASValue& value)
{
    // currentCount and running are not handled here, so writing to them goes to the base class.
    if (name.equalsNoCase("delay"))
        setDelay(value.toNumber());
    else if (name.equalsNoCase("repeatCount"))
        m_repeatCount = value.toInt();
    else
        return ASEventDispatcher::setMember(name, value);
    return true;
}

/// Nobody can reach it, and nobody would notice it fire.
bool ASTimer::isAbandoned() const
{
    // A count of 1 is taken to mean that only the root's list still holds the timer. Intervals are
    // exempt, because their function has an effect without any listener.
    return getPlayer()->isAs3() && getRefCount() == 1 && m_function.isNull() && !hasListener(kTimerType) &&
           !hasListener(kTimerCompleteType);
}

void ASTimer::markReferences()
{
    // remove may drop the last reference, so none of the timer's members may be touched after it.
    if (isAbandoned())
        return remove();
    ASEventDispatcher::markReferences();
    // The interval's function, its this value and its arguments may be held by nothing else, so
    // they must be marked here to outlive a collection.
    m_thisValue.thisAlive();
    m_function.thisAlive();
    for (const ASValue& argument : m_arguments)
        argument.thisAlive();
}

void ASTimer::clearRefs(int collectionId)
{
    ASEventDispatcher::clearRefs(collectionId);
    m_thisValue.clearRefs(collectionId);
    m_function.clearRefs(collectionId);
    for (ASValue& argument : m_arguments)
        argument.clearRefs(collectionId);
}

void asSetInterval(const FunctionCall& fn)
{
    *fn.result = nullptr;
    ASValue function = fn.arg(0);
    ASObject* object = nullptr;
    int delayArg = 1;
    // For (f, 100, x) the delay is argument 1 and extra arguments start at 2. For (object, "tick",
    // 100, x) they are at 2 and 3.
    if (!function.isFunction())
    {
        object = function.toObject();
        // The method is looked up once, so assigning another function to that member later does
        // not change the interval. If the first argument is no object, the empty value fails the
        // test below.
        function = object ? object->readMember(String(fn.arg(1).getString())) : ASValue();
        delayArg = 2;
    }
    // Without a delay argument no timer is made, and the result stays null.
    if (function.isFunction() && delayArg < fn.nargs)
        *fn.result = new ASTimer(object, function, fn.arg(delayArg).toNumber(), fn, delayArg + 1);
}

void asClearInterval(const FunctionCall& fn)
{
    // Anything but a single timer argument is ignored.
    if (auto* timer = fn.arg(0).to<ASTimer>(); timer && fn.nargs == 1)
        timer->remove();
}

}  // namespace swfplayer
