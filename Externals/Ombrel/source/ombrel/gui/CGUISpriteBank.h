#pragma once

#include "ombrel/gui/IGUISpriteBank.h"

namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::gui
{

class IGUIEnvironment;

class CGUISpriteBank : public IGUISpriteBank
{
public:
    explicit CGUISpriteBank(IGUIEnvironment* environment);

    std::vector<core::rect<int32_t>>& getPositions() override { return Rectangles; }
    std::vector<SGUISprite>& getSprites() override { return Sprites; }
    uint32_t getTextureCount() const override { return static_cast<uint32_t>(Textures.size()); }
    video::TexturePtr getTexture(uint32_t index) const override;
    void addTexture(const video::TexturePtr& texture) override { Textures.push_back(texture); }
    void setTexture(uint32_t index, const video::TexturePtr& texture) override;
    void draw2DSprite(uint32_t index, const core::vector2d<int32_t>& position, const core::rect<int32_t>* clip,
                      const video::SColor* color, uint32_t startTime = 0, uint32_t currentTime = 0, bool loop = true,
                      bool center = false) override;

private:
    std::vector<SGUISprite> Sprites;
    std::vector<core::rect<int32_t>> Rectangles;
    std::vector<video::TexturePtr> Textures;  ///< an entry may be empty
    IGUIEnvironment* Environment = nullptr;   ///< not counted
    boost::intrusive_ptr<video::IVideoDriver> Driver;
};

}  // namespace ombrel::gui
