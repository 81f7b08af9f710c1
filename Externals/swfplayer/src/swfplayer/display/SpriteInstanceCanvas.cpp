// The children of a movie clip that scripts draw into.

#include "swfplayer/as3/ASGraphics.h"
#include "swfplayer/display/SpriteInstance.h"

namespace swfplayer
{

namespace
{

CanvasDefinition& canvasOf(ASObject& drawing)
{
    return static_cast<CanvasDefinition&>(*static_cast<Character&>(drawing).getDefinition());
}

}  // namespace

CanvasDefinition& SpriteInstance::getCanvas()
{
    Ptr<ASObject>& drawing = m_scriptObjects[CanvasCharacter];
    if (!drawing)
    {
        const Ptr<CanvasDefinition> canvas = new CanvasDefinition(getPlayer());
        drawing = canvas->createCharacterInstance(this, kNoId);
        addDrawing(static_cast<Character&>(*drawing));
    }
    static_cast<Character&>(*drawing).invalidate();
    return canvasOf(*drawing);
}

void SpriteInstance::removeCanvas()
{
    if (const Ptr<ASObject> drawing = std::move(m_scriptObjects[CanvasCharacter]))
        removeChild(static_cast<Character*>(drawing.get()));
}

void SpriteInstance::copyCanvasTo(SpriteInstance& copy)
{
    if (ASObject* drawing = m_scriptObjects[CanvasCharacter].get())
        copy.getCanvas().copyFrom(canvasOf(*drawing));
}

ASGraphics& SpriteInstance::getGraphics()
{
    Ptr<ASObject>& graphics = m_scriptObjects[GraphicsObject];
    if (!graphics)
    {
        auto* made = new ASGraphics(getPlayer(), this);
        graphics = made;
        addDrawing(*made->getCharacter());
    }
    return static_cast<ASGraphics&>(*graphics);
}

void SpriteInstance::addDrawing(Character& drawing)
{
    getDisplayList().addDisplayObject(drawing, {.depth = getDisplayList().getNextHighestDepth()}, false);
}

}  // namespace swfplayer
