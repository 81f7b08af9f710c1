#pragma once

#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

/// An ActionScript 3 event. Scripts can read its properties but not change them.
class ASEvent : public Typed<SWFType::Event>
{
public:
    /// Scripts see these numbers plus one.
    enum class Phase
    {
        Capturing,
        AtTarget,
        Bubbling
    };

    explicit ASEvent(Player* player, const String& eventType = {}) : Typed(player), type(eventType) {}

    /// Readies the event for a new dispatch.
    void reset(const String& eventType, bool shouldBubble);

    bool getStandardMember(StandardMember id, ASValue& result) override;

    String type;
    bool bubbles = false;  ///< stopping the propagation clears it
    bool stopImmediate = false;
    Phase phase = Phase::AtTarget;
    WeakPtr<ASObject> target;
    WeakPtr<ASObject> currentTarget;  ///< only while an object's listeners run
};

class ASMouseEvent final : public Typed<SWFType::MouseEvent, ASEvent>
{
public:
    explicit ASMouseEvent(Player* player) : Typed(player) { bubbles = true; }

    bool getStandardMember(StandardMember id, ASValue& result) override;

    // In pixels; scripts read them as whole numbers.
    float localX = 0.0f;
    float localY = 0.0f;
    float stageX = 0.0f;
    float stageY = 0.0f;
    bool buttonDown = false;
    int controllerID = 0;  ///< the pointer's index
};

class ASKeyboardEvent final : public Typed<SWFType::KeyboardEvent, ASEvent>
{
public:
    explicit ASKeyboardEvent(Player* player) : Typed(player) { bubbles = true; }

    bool getStandardMember(StandardMember id, ASValue& result) override;

    int charCode = 0;
    int keyCode = 0;
    bool altKey = false;
    bool ctrlKey = false;
    bool shiftKey = false;
};

class ASFocusEvent final : public Typed<SWFType::FocusEvent, ASEvent>
{
public:
    explicit ASFocusEvent(Player* player) : Typed(player) { bubbles = true; }

    bool getStandardMember(StandardMember id, ASValue& result) override;

    WeakPtr<ASObject> relatedObject;  ///< the other side of the change of focus
};

using ASTimerEvent = Typed<SWFType::TimerEvent, ASEvent>;
using ASNetStatusEvent = Typed<SWFType::NetStatusEvent, ASEvent>;

}  // namespace swfplayer
