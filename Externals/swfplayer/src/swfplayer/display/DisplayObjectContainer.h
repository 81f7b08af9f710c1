#pragma once

#include "swfplayer/display/DisplayList.h"

namespace swfplayer
{

/// A character with children; the base of movie clips, loaders and 3D models.
class DisplayObjectContainer : public Character
{
public:
    /// Text fields answer this type id as well, so `asContainer` takes the place of `objectCast`.
    static void kType() = delete;

    DisplayObjectContainer(Player* player, Character* parent, int id);

    bool is(SWFType type) const override { return type == SWFType::DisplayObjectContainer || Character::is(type); }
    DisplayObjectContainer* asContainer() final { return this; }
    std::span<const Ptr<Character>> getChildren() const final { return m_displayList.getEntries(); }
    DisplayList& getDisplayList() { return m_displayList; }
    const DisplayList& getDisplayList() const { return m_displayList; }

    /// Takes the child from its parent and puts it on top, as it is placed. A child that would make the tree circular
    /// or too deep is logged and refused.
    void addChild(Character& child);
    void removeChild(const Character* child) { m_displayList.removeCharacter(child); }
    /// Puts a new character in the place of whatever stands at that depth. An empty name leaves it its own.
    void attachDisplayObject(Character& character, const String& name, const Placement& placement);

    Rect getBound() override;
    void accumulateBound3D(const Matrix4& matrix, Box3& box) override;
    Character* findMouseEntity(Point point, const PickRay& ray) override;
    bool hitTestPoint(Point point, bool shapeFlag) override;

    void doActions(float seconds) override;
    void display() override { drawContainer(); }

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;

protected:
    /// Draws the children, with the container's 3D transform and its filters or blend mode.
    void drawContainer();

private:
    Character* findAmongChildren(Point localPoint, const PickRay& ray);
    void pushTransform3D();
    void sortChildrenByDistance(const Matrix4& matrix);
    void drawChildren();

    DisplayList m_displayList;
    Rect m_cachedBound = Rect::empty();
    bool m_mouseChildren = true;
};

/// Null for anything without a display list.
inline DisplayObjectContainer* toContainer(ASObject* object)
{
    Character* character = objectCast<Character>(object);
    return character ? character->asContainer() : nullptr;
}

}  // namespace swfplayer
