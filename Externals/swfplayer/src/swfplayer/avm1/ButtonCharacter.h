#pragma once

#include "swfplayer/avm1/ButtonDefinition.h"
#include "swfplayer/display/Character.h"

namespace swfplayer
{

/// A button on a display list. It has the characters of all its states for life, and shows those of the current one.
class ButtonCharacter final : public Character
{
public:
    ButtonCharacter(Player* player, ButtonDefinition& definition, Character* parent, int id);

    CharacterDef* getDefinition() const override { return m_definition.get(); }
    std::span<const Ptr<Character>> getChildren() const override { return m_characters; }
    ButtonState getMouseState() const { return m_mouseState; }

    Rect getBound() override;
    /// Whether the point, in the parent's coordinates, lies on a hit-test record of a visible button.
    bool hitTest(Point point);
    Character* pointTest(Point point) override { return hitTest(point) ? this : nullptr; }
    bool hitTestPoint(Point point, bool) override { return hitTest(point); }

    bool canHandleMouseEvent() const override { return true; }
    bool onKeyPress() override;
    void onPointerEvent(EventId::Id id, const String& methodName) override;
    /// Changes the state, plays its sound and queues actions on the parent; true when there were any.
    bool onEvent(const EventId& event) override;

    void executeFrameTags(int frame, bool stateOnly) override;
    void doActions(float seconds) override;
    void display() override;

private:
    template <class Visitor>
    void forEachIn(ButtonState state, Visitor visit);
    void setMouseState(ButtonState state);

    Ptr<ButtonDefinition> m_definition;
    std::vector<Ptr<Character>> m_characters;
    std::vector<const ButtonRecord*> m_records;  ///< of each of the characters
    ButtonState m_mouseState = ButtonState::Up;
};

}  // namespace swfplayer
