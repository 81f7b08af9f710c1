/*
 * Looks up the handler name of an event in a table that is indexed by the event's id, so the names
 * must stand in the order of `EventId::Id`.
 */
#include "swfplayer/core/player/EventId.h"

namespace swfplayer
{

const String& getEventName(const EventId& event)
{
    static const String kNames[] = {
        "INVALID",      "onPress",        "onRelease",  "onRelease_Outside", "onRoll_Over",    "onRoll_Out",
        "onDrag_Over",  "onDrag_Out",     "onKeyPress", "onInitialize",      "onLoad",         "onUnload",
        "onEnterFrame", "onMouseDown",    "onMouseUp",  "onMouseMove",       "onKeyDown",      "onKeyUp",
        "onData",       "onConstruct",    "onSetFocus", "onKillFocus",       "onLoadComplete", "onLoadError",
        "onLoadInit",   "onLoadProgress", "onLoadStart"};
    // Compares the lengths only; two swapped names would still compile.
    static_assert(std::extent_v<decltype(kNames)> == EventId::Count);
    // `Count` and anything above it give the first name.
    return kNames[event.id < EventId::Count ? event.id : EventId::Invalid];
}

}  // namespace swfplayer
