#pragma once

#include "swfplayer/display/GenericCharacter.h"
#include "swfplayer/shape/CanvasDefinition.h"

namespace swfplayer
{

/// A clip's `graphics`: a canvas, and the character that shows it.
class ASGraphics final : public Typed<SWFType::Graphics>
{
public:
    /// The caller puts the character on the owner's display list.
    ASGraphics(Player* player, Character* owner);

    CanvasDefinition& getCanvas() const { return *m_canvas; }

    /// Null once it has been collected.
    Character* getCharacter() const { return m_character.get(); }

    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    Ptr<CanvasDefinition> m_canvas;
    Ptr<GenericCharacter> m_character;
};

}  // namespace swfplayer
