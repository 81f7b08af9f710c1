/*
 * Follows input from raw posts to what a game sees: events offered to receivers, per-frame button
 * state and touch slots. Key posts take effect when NextFrame updates the input manager and then
 * dispatches events through the global manager. The event manager tests use a manager of their
 * own, and the touch tests drive their classes directly. State carries over between steps within a
 * test, so the order of the posts is part of what is checked.
 */
#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "dravo/input/InputManager.h"
#include "dravo/input/TouchInputManager.h"

#include <gmock/gmock.h>

namespace
{

using namespace dravo;
using testing::ElementsAre;

// Lets a lambda act as an event receiver. The destructor takes it out of the global manager, so
// that manager keeps no pointer to a receiver that lived on a test's stack.
struct Receiver : EventReceiver
{
    explicit Receiver(std::function<bool(const CoreEvent&)> body) : handle(std::move(body)) {}
    ~Receiver() override { GetGlobals()->GetEventManager().RemoveEventReceiver(this); }
    bool OnEvent(const CoreEvent& event) override { return handle(event); }

    std::function<bool(const CoreEvent&)> handle;
};

// Dispatching comes second, so that events posted by the update go out in the same frame.
void NextFrame()
{
    GetGlobals()->GetInputManager().Update();
    GetGlobals()->GetEventManager().DispatchEvents();
}

TEST(EventManager, OffersEventsByPriorityThenAgeUntilOneIsHandled)
{
    std::string order;
    const auto named = [&](char name, bool handles = false) {
        // The comma expression notes the name first and then returns whether the event counts as
        // handled.
        return Receiver([&order, name, handles](const CoreEvent&) { return order += name, handles; });
    };
    Receiver a = named('a'), b = named('b'), top = named('t'), filtered = named('f'), off = named('o');
    Receiver handler = named('h', true), late = named('l');
    off.SetEnabled(false);

    EventManager events;
    // Adding a again moves it behind b, hence "ba" and not "ab". The disabled receiver is skipped,
    // and h handles the event, so l does not get it. The filtered one has the highest priority but
    // does not take this type, which leaves t, with priority 5, in front.
    for (Receiver* receiver : {&a, &b, &off, &a, &handler, &late})
        events.AddEventReceiver(receiver, 1);
    events.AddEventReceiver(&filtered, 9, {IET_TOUCHPAD_BEGAN});
    events.AddEventReceiver(&top, 5);
    EXPECT_TRUE(events.SendEvent(SystemEvent{{AET_SYSTEM}}));
    EXPECT_EQ(order, "tbah");
}

TEST(EventManager, DeliversWhatReceiversPostInTheSameDispatch)
{
    struct Countdown : CoreEvent
    {
        int64_t left = 0;
    };
    EventManager events;
    int type = -1;
    EXPECT_EQ(events.RegisterEventType(type, "Countdown", sizeof(Countdown)), 1000);
    // Registering the same name again returns the number it already has, the 1000 that the events
    // below carry as their type.
    EXPECT_EQ(events.RegisterEventType(type, "Countdown", sizeof(Countdown)), 1000);

    std::vector<int64_t> seen;
    Receiver receiver([&](const CoreEvent& event) {
        EXPECT_EQ(event.flags, CoreEvent::kPosted);
        seen.push_back(event.As<Countdown>().left);
        if (seen.back() > 0)
            events.PostEvent(Countdown{{1000}, seen.back() - 1});
        return true;
    });
    events.AddEventReceiver(&receiver, 0);
    // The receiver posts 1 while it handles 2, and 0 while it handles 1. A single DispatchEvents
    // call must deliver all three.
    events.PostEvent(Countdown{{1000}, 2});
    events.DispatchEvents();
    EXPECT_THAT(seen, ElementsAre(2, 1, 0));
}

TEST(Keyboard, ButtonWordsFollowTheFrames)
{
    Keyboard& keyboard = GetGlobals()->GetInputManager().GetKeyboard();
    const auto frame = [&](std::initializer_list<bool> changes) {
        for (const bool pressed : changes)
            keyboard.PostKey(10, pressed);
        NextFrame();
        const ButtonState key = keyboard.GetButton(10);
        return std::tuple(key.GetWord(), key.WasPressed(), key.WasReleased());
    };
    // In the word, 0x8000 means down at the end of this frame, 0x4000 down at the end of the
    // previous one, and 1 a press during the frame. A tap within one frame leaves just the 1 and
    // counts as pressed, not released.
    EXPECT_EQ(frame({true, false}), std::tuple(1, true, false));
    EXPECT_EQ(frame({true, true}), std::tuple(0x8001, true, false));
    EXPECT_EQ(frame({}), std::tuple(0xc000, false, false));
    // A held key that is lifted and pressed again gives 0x8000 + 0x4000 + 1 = 0xc001. It counts as
    // released, not as newly pressed.
    EXPECT_EQ(frame({false, true}), std::tuple(0xc001, false, true));
    EXPECT_EQ(frame({false}), std::tuple(0x4000, false, true));
    EXPECT_EQ(frame({}), std::tuple(0, false, false));
}

TEST(Keyboard, EventsCarryTheCharacterAndTheModifiers)
{
    KeyEvent last;
    Receiver receiver([&](const CoreEvent& event) { return last = event.As<KeyEvent>(), true; });
    GetGlobals()->GetEventManager().AddEventReceiver(&receiver, 0, {IET_KEY_PRESSED});
    // The slots -1 and 500 are out of range and must be ignored. Slots 94 and 99 supply the
    // modifiers, so they have to come before 79, whose event is the one left in last. Its
    // character stays '=' despite Shift.
    for (const int slot : {-1, 500, 94, 99, 79})
        GetGlobals()->GetInputManager().GetKeyboard().PostKey(slot, true);
    NextFrame();
    EXPECT_EQ(last.keyCode, '=');
    EXPECT_EQ(last.modifiers, KeyEvent::kShift | KeyEvent::kAlt);
}

TEST(TouchSurface, TakesTenFingers)
{
    TouchSurface surface;
    const auto apply = [&](EventType type, int id) { return surface.Apply({{{type}}, 0, id, {}}); };
    for (int id = 0; id < 10; ++id)
        EXPECT_TRUE(apply(IET_TOUCHPAD_BEGAN, id));
    // The limit is on fingers held at once, not on the id: 10 is refused while ten are down and
    // accepted once finger 3 has lifted. Moving a finger that was not taken is refused too.
    EXPECT_FALSE(apply(IET_TOUCHPAD_BEGAN, 10));
    EXPECT_FALSE(apply(IET_TOUCHPAD_MOVED, 10));
    EXPECT_TRUE(apply(IET_TOUCHPAD_ENDED, 3));
    EXPECT_TRUE(apply(IET_TOUCHPAD_BEGAN, 10));
}

// The fixture is itself the manager, so its OnTouch override records what update() reports, as
// type and slot.
struct Touches : TouchInputManager, testing::Test
{
    void OnTouch(TouchType type, int, int, int slot) override { seen.emplace_back(type, slot); }

    std::vector<std::pair<TouchType, int>> seen;
};

TEST_F(Touches, ASlotRestsForTheFrameThatFreedIt)
{
    pushEvent(TouchBegan, 0, 0, 7);
    pushEvent(TouchEnded, 0, 0, 7);
    pushEvent(TouchMoved, 0, 0, 7);
    // Finger 7 used slot 0 and lifted in this same frame, so finger 8 gets slot 1. The move of
    // finger 7 after its end is dropped.
    pushEvent(TouchBegan, 0, 0, 8);
    update();
    // A second begin for a finger that is already down is reported as a move. Slot 0 has rested by
    // now and goes to finger 9.
    pushEvent(TouchBegan, 0, 0, 8);
    pushEvent(TouchBegan, 0, 0, 9);
    // The reset takes effect after the queued touches are reported, and it adds no TouchEnded for
    // the fingers it drops.
    requestReset();
    update();
    EXPECT_THAT(seen, ElementsAre(std::pair(TouchBegan, 0), std::pair(TouchEnded, 0), std::pair(TouchBegan, 1),
                                  std::pair(TouchMoved, 1), std::pair(TouchBegan, 0)));
    EXPECT_TRUE(getActiveTouches().empty());
}

TEST_F(Touches, TellSpreadingFromPinching)
{
    const auto stateAfter = [this](TouchType type, int x, int y, int id) {
        pushEvent(type, x, y, id);
        update();
        return getTwoFingerState();
    };
    EXPECT_EQ(stateAfter(TouchBegan, 0, 0, 1), 0);
    EXPECT_EQ(stateAfter(TouchBegan, 10, 0, 2), 0);
    EXPECT_EQ(stateAfter(TouchMoved, 13, 4, 2), 1);
    // The distance is the finger's own movement, from (10, 0) to (13, 4): 3 and 4 across make 5.
    // The gap to the finger at (0, 0) grows from 10 to about 13.6, which reads as spreading, and
    // moving back reads as pinching.
    EXPECT_EQ(getActiveTouches()[1]->getDistance(), 5.0f);
    EXPECT_EQ(stateAfter(TouchMoved, 10, 0, 2), -1);
    stateAfter(TouchBegan, 0, 10, 3);
    // A third finger does not end the gesture: going from (0, 10) to (0, 20) takes it away from
    // both others.
    EXPECT_EQ(stateAfter(TouchMoved, 0, 20, 3), 1);
}

}  // namespace
