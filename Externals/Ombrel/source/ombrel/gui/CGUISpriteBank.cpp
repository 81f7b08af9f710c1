#include "ombrel/gui/CGUISpriteBank.h"

#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::gui
{

CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* environment) : Environment(environment)
{
    if (environment)
        Driver = environment->getVideoDriver();
}

video::TexturePtr CGUISpriteBank::getTexture(uint32_t index) const
{
    return index < Textures.size() ? Textures[index] : video::TexturePtr();
}

void CGUISpriteBank::setTexture(uint32_t index, const video::TexturePtr& texture)
{
    if (Textures.size() < index + 1)
        Textures.resize(index + 1);
    Textures[index] = texture;
}

void CGUISpriteBank::draw2DSprite(uint32_t index, const core::vector2d<int32_t>& position,
                                  const core::rect<int32_t>* clip, const video::SColor* color, uint32_t startTime,
                                  uint32_t currentTime, bool loop, bool center)
{
    if (index >= Sprites.size() || Sprites[index].Frames.empty() || !Driver)
        return;
    const SGUISprite& sprite = Sprites[index];

    uint32_t frame = 0;
    if (sprite.frameTime != 0)
    {
        const uint32_t elapsed = (currentTime - startTime) / sprite.frameTime;
        const uint32_t count = static_cast<uint32_t>(sprite.Frames.size());
        frame = loop ? elapsed % count : std::min(elapsed, count - 1);
    }

    const SGUISpriteFrame& chosen = sprite.Frames[frame];
    if (chosen.textureNumber >= Textures.size() || !Textures[chosen.textureNumber] ||
        chosen.rectNumber >= Rectangles.size())
        return;
    const core::rect<int32_t>& source = Rectangles[chosen.rectNumber];

    core::vector2d<int32_t> destination = position;
    if (center)
        destination -= core::vector2d<int32_t>(source.getWidth() / 2, source.getHeight() / 2);
    Driver->draw2DImage(Textures[chosen.textureNumber], destination, source, clip, color ? *color : video::kWhite,
                        true);
}

}  // namespace ombrel::gui
