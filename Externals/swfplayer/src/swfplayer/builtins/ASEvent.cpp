/*
 * Answers script reads of event properties and readies an event object for reuse. Each subclass
 * handles its own ids and passes the rest to ASEvent, whose false means that the id is none of the
 * event's standard members.
 */
#include "swfplayer/builtins/ASEvent.h"

namespace swfplayer
{

void ASEvent::reset(const String& eventType, bool shouldBubble)
{
    type = eventType;
    bubbles = shouldBubble;
    // A flag left over from the last dispatch would make runOwnListeners skip every listener.
    stopImmediate = false;
    phase = Phase::AtTarget;
    // runOwnListeners sets the target only when it is empty, so an old one would otherwise stick.
    target.reset();
    currentTarget.reset();
}

bool ASEvent::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::Type: result = type; return true;
    case StandardMember::Target: result = target.get(); return true;
    case StandardMember::CurrentTarget: result = currentTarget.get(); return true;
    // Phase counts from 0, so AtTarget is stored as 1 and read as 2, the value of the script
    // constant AT_TARGET.
    case StandardMember::EventPhase: result = static_cast<int>(phase) + 1; return true;
    default: return false;
    }
}

bool ASMouseEvent::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::ButtonDown: result = buttonDown; return true;
    case StandardMember::LocalX: result = numberToInt(localX); return true;
    case StandardMember::LocalY: result = numberToInt(localY); return true;
    case StandardMember::StageX: result = numberToInt(stageX); return true;
    case StandardMember::StageY: result = numberToInt(stageY); return true;
    case StandardMember::ControllerId: result = controllerID; return true;
    default: return ASEvent::getStandardMember(id, result);
    }
}

bool ASKeyboardEvent::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::CharCode: result.setNumber(charCode); return true;
    case StandardMember::KeyCode: result.setNumber(keyCode); return true;
    case StandardMember::AltKey: result.setNumber(altKey); return true;
    case StandardMember::CtrlKey: result.setNumber(ctrlKey); return true;
    case StandardMember::ShiftKey: result.setNumber(shiftKey); return true;
    default: return ASEvent::getStandardMember(id, result);
    }
}

bool ASFocusEvent::getStandardMember(StandardMember id, ASValue& result)
{
    if (id != StandardMember::RelatedObject)
        return ASEvent::getStandardMember(id, result);
    // The reference is weak, so this yields a null object once the other side is gone.
    result = relatedObject.get();
    return true;
}

}  // namespace swfplayer
