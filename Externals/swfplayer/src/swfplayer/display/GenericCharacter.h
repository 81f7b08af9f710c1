#pragma once

#include "swfplayer/display/Character.h"
#include "swfplayer/movie/CharacterDef.h"

namespace swfplayer
{

/// A character that only shows its definition: a shape, a static text or a bitmap.
class GenericCharacter final : public Typed<SWFType::GenericCharacter, Character>
{
public:
    GenericCharacter(Player* player, CharacterDef& definition, Character* parent, int id);

    CharacterDef* getDefinition() const override { return m_definition.get(); }
    Character* pointTest(Point point) override;
    /// Always tests the shape.
    bool hitTestPoint(Point point, bool) override { return pointTest(point) != nullptr; }
    void doActions(float seconds) override;
    void display() override;

private:
    Ptr<CharacterDef> m_definition;
};

}  // namespace swfplayer
