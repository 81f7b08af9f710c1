// How a surface turns reports about its pointers into focus and events.

#include "swfplayer/host/PointerInput.h"

#include "swfplayer/builtins/ASEvent.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/MovieLock.h"

namespace swfplayer
{

namespace
{

/// How an event reaches a movie; null where it does not.
struct Delivery
{
    PointerEventType type = PointerEventType::Move;
    const char* as2Method = nullptr;
    const char* as3Type = nullptr;
    EventId::Id as2Event = EventId::Invalid;
};

// DragMove and ReleaseComplete have no row, so they go no further than the listener. A null name
// means that this kind of movie is not told: Click and Move reach only ActionScript 3, the focus
// and drag rows only older movies.
constexpr Delivery kDeliveries[] = {
    {PointerEventType::FocusIn, "on_focus_in", nullptr},
    {PointerEventType::FocusOut, "on_focus_out", nullptr},
    {PointerEventType::Press, "onPress", "mouseDown", EventId::Press},
    {PointerEventType::Release, "onRelease", "mouseUp", EventId::Release},
    {PointerEventType::ReleaseOutside, "onReleaseOutside", nullptr, EventId::ReleaseOutside},
    {PointerEventType::Click, nullptr, "click"},
    {PointerEventType::RollOver, "onRollOver", "mouseOver", EventId::RollOver},
    {PointerEventType::RollOut, "onRollOut", "mouseOut", EventId::RollOut},
    {PointerEventType::DragOver, "onDragOver", nullptr, EventId::DragOver},
    {PointerEventType::DragOut, "onDragOut", nullptr, EventId::DragOut},
    {PointerEventType::Move, nullptr, "mouseMove"},
};

// Covers each character pointer in PointerState. Marking and releasing both walk this list, so a
// new pointer of that kind must be added here, or the collector would miss it.
constexpr Ptr<Character> PointerState::*kPointerTargets[] = {
    &PointerState::focus, &PointerState::lastHit, &PointerState::pendingCompletion, &PointerState::pressedTarget,
    &PointerState::clickCandidate};

bool handlesPointer(const Ptr<Character>& character)
{
    return character && character->canHandleMouseEvent();
}

bool playLabel(Character& character, const char* label)
{
    return CharacterHandle(&character).gotoLabeledFrame(label);
}

void dispatchMouseEvent(const char* type, const PointerEvent& source)
{
    // The event object is shared, so position, button and pointer are written afresh before each
    // dispatch.
    ASMouseEvent& event = source.target->getPlayer()->getClassManager().getSharedMouseEvent(type);
    event.localX = source.local.x;
    event.localY = source.local.y;
    event.stageX = source.stage.x;
    event.stageY = source.stage.y;
    event.buttonDown = source.pressed;
    event.controllerID = source.pointer;
    dispatchBubblingEvent(*source.target, event);
}

void dispatchFocusEvent(const char* type, Character& target, Character* related)
{
    // Older movies hear of focus through the on_focus_in and on_focus_out rows of kDeliveries
    // instead.
    if (!target.getPlayer()->isAs3())
        return;
    ASFocusEvent& event = target.getPlayer()->getClassManager().getSharedFocusEvent(type);
    event.relatedObject = related;
    dispatchBubblingEvent(target, event);
}

}  // namespace

/// The handling of one report about one pointer.
class FlashFX::PointerStep
{
public:
    // The caller has already stored the new report in the pointer's cursor, so a press or release
    // shows as a difference between that and `previous`. Movement is compared in window pixels,
    // while `position` is in movie pixels.
    PointerStep(FlashFX& surface, int index, const CursorState& previous, Point position)
        : m_surface(surface), m_pointer(surface.m_pointers[index]), m_index(index), m_position(position),
          m_isDown(m_pointer.cursor.pressed), m_wasDown(previous.pressed),
          m_hasMoved(m_pointer.cursor.x != previous.x || m_pointer.cursor.y != previous.y)
    {
    }

    void run(Root& root)
    {
        findHit(root);
        // Kept before the focus can move, so that the motion events can tell whether it did.
        const Ptr<Character> oldFocus = m_pointer.focus;
        if (focusFollowsHit())
            m_surface.setFocus(m_hit.get(), m_index, isPress());
        dropStaleTargets();
        raiseMotionEvents(m_pointer.focus != oldFocus);
        // Replaced only now, since the motion events above compare the new hit with the earlier
        // one.
        m_pointer.lastHit = m_hit;

        // Read again because handlers may have moved the focus, and held so that the target
        // outlives the handlers below.
        const Ptr<Character> focus = m_pointer.focus;
        if (!handlesPointer(focus))
            return;
        // Press is tested before drag, since a press that also moved satisfies both. The last
        // branch is plain hovering: with nothing hit and nothing held down, the focus is given up.
        if (isPress())
            press(*focus);
        else if (isRelease())
            release(*focus);
        else if (isDrag())
            drag(*focus);
        else if (isOffTarget() && !m_pointer.pressedTarget)
            clearFocus();
    }

private:
    bool isPress() const { return m_isDown && !m_wasDown; }
    bool isRelease() const { return m_wasDown && !m_isDown; }
    bool isDrag() const { return m_isDown && m_hasMoved; }
    bool isOffTarget() const { return !m_hit && !m_surface.hasInputMode(InputAlwaysToFocus); }
    bool isPlain() const { return m_surface.hasInputMode(InputPlainFlash); }

    void findHit(Root& root)
    {
        Character* subject = m_surface.hasInputMode(InputFromRootClip) ? root.getRootMovie() : root.getDisplayRoot();
        m_hit = subject->findMouseEntity(m_position, root.getPickRay(m_position));
        // In ActionScript 3 a miss counts as a hit on the root clip. In older movies a character
        // that does not handle the mouse counts as a miss.
        if (m_surface.isAs3() && !m_hit)
            m_hit = root.getRootMovie();
        else if (!m_surface.isAs3() && !handlesPointer(m_hit))
            m_hit.reset();
    }

    bool focusFollowsHit() const
    {
        // A drag in this mode moves the focus even while a target is pressed.
        if (isDrag() && m_hit && m_surface.hasInputMode(InputFocusFollowsDrag))
            return true;
        // In older movies a pressed target keeps the focus until the release, so that it hears of
        // the release wherever the pointer is. Without such a capture every report moves the
        // focus, or only presses under InputFocusOnPress.
        const bool isCaptured = m_pointer.pressedTarget && !m_surface.isAs3();
        return !isCaptured && (isPress() || !m_surface.hasInputMode(InputFocusOnPress));
    }

    void dropStaleTargets()
    {
        // When the button changes while the focus is elsewhere, the release animation still
        // awaited no longer matters and its completion is not reported.
        if (m_isDown != m_wasDown && m_pointer.pendingCompletion != m_pointer.focus)
            m_pointer.pendingCompletion.reset();
        if (!handlesPointer(m_pointer.pressedTarget))
            m_pointer.pressedTarget.reset();
    }

    void raiseMotionEvents(bool hasFocusChanged)
    {
        if (m_hasMoved && m_hit)
            raiseFiltered(PointerEventType::Move, *m_hit);
        // The rollover events follow the focus, not the hit alone. Hovering from A to B moves the
        // focus, so A gets RollOut and B gets RollOver; while A is captured the focus stays, and
        // the drag events below take over.
        if (hasFocusChanged && handlesPointer(m_pointer.lastHit))
            raiseFiltered(PointerEventType::RollOut, *m_pointer.lastHit);
        if (hasFocusChanged && handlesPointer(m_hit))
            raiseFiltered(PointerEventType::RollOver, *m_hit);

        const Ptr<Character> focus = m_pointer.focus;
        const bool isOverFocus = m_hit == focus;
        // Raised only when the pointer crosses the edge of the focus. With A pressed, leaving it
        // makes isOverFocus false while lastHit is still A, which gives DragOut; coming back gives
        // DragOver.
        if (isDrag() && handlesPointer(focus) && isOverFocus != (m_pointer.lastHit == focus))
            raiseFiltered(isOverFocus ? PointerEventType::DragOver : PointerEventType::DragOut, *focus);
    }

    void press(Character& target)
    {
        if (isOffTarget())
            return clearFocus();
        if (!isPlain())
            playLabel(target, "pressed");
        raise(PointerEventType::Press, target);
        // Set once the handlers have run. The first captures the pointer and may change during a
        // drag; the second stays with the character that was pressed.
        m_pointer.pressedTarget = m_pointer.clickCandidate = &target;
    }

    void release(Character& target)
    {
        // Letting go anywhere but on the focus costs it the focus, unless the mode sends releases
        // there regardless of position.
        if (m_hit != &target && !m_surface.hasInputMode(InputAlwaysToFocus))
        {
            raise(PointerEventType::ReleaseOutside, target);
            clearFocus();
        }
        else if (PointerEvent event = makeEvent(PointerEventType::Release, target);
                 m_surface.m_listener->acceptPointerEvent(event))
        {
            // The listener has accepted the release by now; had it refused, there would be no
            // animation, completion or click either. "clicked" is tried only when the jump to
            // "released" fails.
            const bool isAnimated = !isPlain() && (playLabel(target, "released") || playLabel(target, "clicked"));
            m_surface.dispatchPointerEvent(event);
            // An animated release is completed later by completeFinishedReleases(), any other at
            // once.
            if (isAnimated)
                m_pointer.pendingCompletion = &target;
            else
                raise(PointerEventType::ReleaseComplete, target);
            // Pressing A, dragging the focus to B and letting go there gives B a Release but no
            // Click, since the candidate is still A.
            if (m_pointer.clickCandidate == &target)
                raise(PointerEventType::Click, target);
        }
        m_pointer.pressedTarget.reset();
        m_pointer.clickCandidate.reset();
    }

    void drag(Character& target)
    {
        if (!isPlain())
            raise(PointerEventType::DragMove, target);
        // Where the focus follows the drag, the capture moves along with it.
        m_pointer.pressedTarget = &target;
    }

    void clearFocus()
    {
        // Not a press, so a character that takes the keyboard keeps its focus here; the capture
        // ends either way.
        m_surface.setFocus({}, m_index, false);
        m_pointer.pressedTarget.reset();
    }

    PointerEvent makeEvent(PointerEventType type, Character& target) const
    {
        Matrix toLocal;
        // Takes the movie position back through the target's placement: for a target merely
        // shifted by (100, 50), a pointer at (120, 60) is at (20, 10) locally.
        toLocal.setInverse(target.getWorldMatrix());
        return {type, &target, m_index, toLocal.transform(m_position), m_position, m_isDown};
    }

    void raise(PointerEventType type, Character& target)
    {
        PointerEvent event = makeEvent(type, target);
        m_surface.dispatchPointerEvent(event);
    }

    // Unlike raise(), asks the listener first and drops the event if it refuses.
    void raiseFiltered(PointerEventType type, Character& target)
    {
        if (PointerEvent event = makeEvent(type, target); m_surface.m_listener->acceptPointerEvent(event))
            m_surface.dispatchPointerEvent(event);
    }

    FlashFX& m_surface;
    PointerState& m_pointer;
    int m_index = 0;
    Point m_position;  ///< movie coordinates
    bool m_isDown = false;
    bool m_wasDown = false;
    bool m_hasMoved = false;
    Ptr<Character> m_hit;
};

void FlashFX::setCursorState(const CursorState& state, int index)
{
    if (!m_inputActive || !isPointerIndex(index))
        return;
    followCurrentRoot();
    PointerState& pointer = m_pointers[index];
    // Stored before the checks below, so the next report is compared with this one even if no
    // event comes of it.
    const CursorState previous = std::exchange(pointer.cursor, state);

    const MovieLock lock(*this);
    Root* root = lock.getRoot();
    if (!root)
        return;
    root->setPointerReport({{state.x, state.y}, index});
    // A press that arrives while a completion is awaited is only remembered in the cursor, so
    // later reports with the button still down do not count as a press.
    if (!pointer.enabled || (hasInputMode(InputWaitsForCompletion) && pointer.pendingCompletion))
        return;
    const Point position = root->stageToMovie({state.x, state.y});
    root->setMouseState(position);
    PointerStep(*this, index, previous, position).run(*root);
}

void FlashFX::setFocus(const CharacterHandle& object, int index, bool fromPress)
{
    if (!isPointerIndex(index))
        return;
    const MovieLock lock(*this);
    Ptr<Character>& focus = m_pointers[index].focus;
    // Both are held here, since `focus` refers to the live state and the handlers below may
    // release either character.
    const Ptr<Character> gaining = object.getCharacter();
    const Ptr<Character> losing = focus;
    if (gaining == losing)
        return;

    const bool isPlain = hasInputMode(InputPlainFlash);
    if (!isPlain && losing && losing->isEnabled())
    {
        playLabel(*losing, "focus_out");
        PointerEvent event = {PointerEventType::FocusOut, losing, index};
        dispatchPointerEvent(event);
    }
    // What takes the keyboard gains and loses the focus only by presses.
    if (!fromPress && ((gaining && gaining->acceptsFocus()) || (losing && losing->acceptsFocus())))
        return;

    // The loser is told while it still has the pointer's focus, the gainer only after the change.
    // Keyboard focus moves in the same order.
    if (fromPress && losing)
    {
        dispatchFocusEvent("focusOut", *losing, gaining.get());
        losing->killFocus();
    }
    focus = gaining;
    if (fromPress && gaining)
    {
        gaining->setFocus();
        dispatchFocusEvent("focusIn", *gaining, losing.get());
    }

    if (isPlain || !gaining)
        return;
    PointerEvent event = {PointerEventType::FocusIn, gaining, index};
    // A listener that refuses leaves the pointer with no focus at all, not with the old one.
    if (!m_listener->acceptPointerEvent(event))
        return focus.reset();
    playLabel(*gaining, "focus_in");
    dispatchPointerEvent(event);
}

void FlashFX::dispatchPointerEvent(PointerEvent& event)
{
    // An earlier handler may have unloaded the target's movie.
    if (!event.target || event.target->getPlayer() != m_player)
        return;
    // The listener comes first and can end the matter by marking the event handled.
    m_listener->onPointerEvent(event);
    const Delivery* delivery = std::ranges::find(kDeliveries, event.type, &Delivery::type);
    if (event.handled || delivery == std::end(kDeliveries))
        return;
    if (isAs3() && delivery->as3Type)
        dispatchMouseEvent(delivery->as3Type, event);
    else if (!isAs3() && delivery->as2Method)
        event.target->onPointerEvent(delivery->as2Event, delivery->as2Method);
}

void FlashFX::completeFinishedReleases()
{
    for (int index = 0; index < kPointerCount; ++index)
    {
        Ptr<Character>& pending = m_pointers[index].pendingCompletion;
        if (pending && pending->getPlayState() == PlayState::Stop)
        {
            // Emptied before the dispatch, so that the completion is reported once and a handler
            // may start another release.
            PointerEvent event = {PointerEventType::ReleaseComplete, std::exchange(pending, nullptr), index};
            dispatchPointerEvent(event);
        }
    }
}

void FlashFX::markReferences()
{
    // Part of the marking in Root::startCollectionIfDue(): scripts cannot see these pointers, so
    // the collector has to be told of them.
    for (const PointerState& pointer : m_pointers)
        for (const auto target : kPointerTargets)
            markAlive((pointer.*target).get());
}

void FlashFX::releasePointerTargets()
{
    for (PointerState& pointer : m_pointers)
        for (const auto target : kPointerTargets)
            (pointer.*target).reset();
}

}  // namespace swfplayer
