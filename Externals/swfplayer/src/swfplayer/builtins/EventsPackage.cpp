/*
 * Defines the classes of flash.events and the native functions behind their constructors and
 * methods. The class table ties each name to its creator, constructor, methods and constants, and
 * registerEvents hands it to the package. The native functions check the type of the object they
 * are called on, then pass the call to ASEventDispatcher or change the flags of an event. The
 * dispatcher reads those flags between listeners, which is how a script stops an event that is
 * under way.
 */
#include "swfplayer/builtins/EventsPackage.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/builtins/ASEventDispatcher.h"

namespace swfplayer
{
namespace
{

void eventConstructor(const FunctionCall& fn)
{
    if (ASEvent* event = fn.thisAs<ASEvent>())
    {
        event->type = fn.arg(0).getString();
        // For a mouse event this replaces the true that the constructor of ASMouseEvent has set.
        event->bubbles = fn.arg(1).toBool();
    }
}

void mouseEventConstructor(const FunctionCall& fn)
{
    eventConstructor(fn);
    if (ASMouseEvent* event = fn.thisAs<ASMouseEvent>())
    {
        // Argument 2 is not read. The position passes through toInt, so it is stored in whole
        // pixels, and the stage position keeps its default of 0.
        event->localX = static_cast<float>(fn.arg(3).toInt());
        event->localY = static_cast<float>(fn.arg(4).toInt());
    }
}

void stopPropagation(const FunctionCall& fn)
{
    // The flag doubles as the stop signal: the dispatcher tests it between objects, so the
    // remaining listeners of the current object still run.
    if (ASEvent* event = fn.thisAs<ASEvent>())
        event->bubbles = false;
}

void stopImmediatePropagation(const FunctionCall& fn)
{
    // Both flags are needed: clearing bubbles keeps the event from other objects, and
    // stopImmediate silences the rest of the current object's listeners.
    stopPropagation(fn);
    if (ASEvent* event = fn.thisAs<ASEvent>())
        event->stopImmediate = true;
}

void addEventListener(const FunctionCall& fn)
{
    if (auto* dispatcher = fn.thisAs<ASEventDispatcher>())
        dispatcher->addListener(fn.arg(0).getString(), fn.arg(1), fn.arg(2).toBool(), fn.arg(3).toInt(),
                                fn.arg(4).toBool());
}

void removeEventListener(const FunctionCall& fn)
{
    // The capture flag must be the one used when adding, since the two kinds of listener live in
    // separate tables.
    if (auto* dispatcher = fn.thisAs<ASEventDispatcher>())
        dispatcher->removeListener(fn.arg(0).getString(), fn.arg(1), fn.arg(2).toBool());
}

void hasEventListener(const FunctionCall& fn)
{
    if (const auto* dispatcher = fn.thisAs<ASEventDispatcher>())
        fn.result->setBool(dispatcher->hasListener(fn.arg(0).getString()));
}

void dispatchEvent(const FunctionCall& fn)
{
    auto* dispatcher = fn.thisAs<ASEventDispatcher>();
    auto* event = fn.arg(0).to<ASEvent>();
    // Tells whether the object and the argument had the right types, not whether a listener ran.
    // It is set before the listeners are called.
    fn.result->setBool(dispatcher && event);
    if (!dispatcher || !event)
        return;
    // An event that does not bubble skips the capturing phase and runs only this object's
    // listeners. dispatchBubblingEvent would return before reaching them.
    if (event->bubbles)
        dispatchBubblingEvent(*dispatcher, *event);
    else
        dispatcher->invokeListeners(*event);
}

constexpr NativeMethod kEventMethods[] = {{"stopPropagation", stopPropagation},
                                          {"stopImmediatePropagation", stopImmediatePropagation}};

constexpr NativeMethod kDispatcherMethods[] = {
    {"addEventListener", addEventListener},
    {"removeEventListener", removeEventListener},
    {"hasEventListener", hasEventListener},
    {"dispatchEvent", dispatchEvent},
};

// Each is one more than its value in ASEvent::Phase, to match what reading eventPhase returns.
constexpr NativeConstant kPhases[] = {{"CAPTURING_PHASE", 1.0}, {"AT_TARGET", 2.0}, {"BUBBLING_PHASE", 3.0}};

// The strings are the keys of the listener tables, so they must equal the types with which the
// player raises these events.
constexpr NativeConstant kEventTypes[] = {
    {"ENTER_FRAME", "enterFrame"},
    {"ADDED", "added"},
    {"ADDED_TO_STAGE", "addedToStage"},
    {"REMOVED", "removed"},
    {"REMOVED_FROM_STAGE", "removedFromStage"},
    {"COMPLETE", "complete"},
    {"RESIZE", "resize"},
};

constexpr NativeConstant kMouseTypes[] = {
    {"MOUSE_DOWN", "mouseDown"}, {"MOUSE_UP", "mouseUp"},     {"MOUSE_OUT", "mouseOut"},
    {"MOUSE_OVER", "mouseOver"}, {"MOUSE_MOVE", "mouseMove"}, {"CLICK", "click"},
};

constexpr NativeConstant kKeyboardTypes[] = {{"KEY_DOWN", "keyDown"}, {"KEY_UP", "keyUp"}};
// ASTimer.cpp has its own copies of these two strings. If only one side changed, listeners added
// through these constants would no longer be called.
constexpr NativeConstant kTimerTypes[] = {{"TIMER", "timer"}, {"TIMER_COMPLETE", "timerComplete"}};
constexpr NativeConstant kNetStatusTypes[] = {{"NET_STATUS", "netStatus"}};
constexpr NativeConstant kFocusTypes[] = {{"FOCUS_IN", "focusIn"}, {"FOCUS_OUT", "focusOut"}};

constexpr const char* kEvent = "flash.events.Event";

// Kept apart from the table because it is used twice: as an entry there and as the source of
// kEventDispatcherClass.
constexpr NativeClass kDispatcherClass = {
    .name = "EventDispatcher", .creator = createNative<ASEventDispatcher>, .methods = kDispatcherMethods};

constexpr NativeClass kClasses[] = {
    {.name = "EventPhase", .constants = kPhases},
    {.name = "Event",
     .creator = createNative<ASEvent>,
     .constructor = eventConstructor,
     .methods = kEventMethods,
     .constants = kEventTypes},
    {.name = "MouseEvent",
     .base = kEvent,
     .creator = createNative<ASMouseEvent>,
     .constructor = mouseEventConstructor,
     .constants = kMouseTypes},
    {.name = "KeyboardEvent", .base = kEvent, .creator = createNative<ASKeyboardEvent>, .constants = kKeyboardTypes},
    {.name = "TimerEvent", .creator = createNative<ASTimerEvent>, .constants = kTimerTypes},
    kDispatcherClass,
    {.name = "NetStatusEvent", .creator = createNative<ASNetStatusEvent>, .constants = kNetStatusTypes},
    {.name = "FocusEvent", .base = kEvent, .creator = createNative<ASFocusEvent>, .constants = kFocusTypes},
};

}  // namespace

// The extern declaration in the header makes this copy visible to other files, which cannot see
// the one in the unnamed namespace. constinit guarantees that it is set before any dynamic
// initialisation could read it.
constinit const NativeClass kEventDispatcherClass = kDispatcherClass;

void registerEvents(ASPackage& package)
{
    package.defineClasses(kClasses);
}

}  // namespace swfplayer
