#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/rect.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <vector>

namespace ombrel::gui
{

struct SGUISpriteFrame
{
    uint32_t textureNumber = 0;  ///< into the bank's textures
    uint32_t rectNumber = 0;     ///< into the bank's rectangles
};

/// A sequence of frames shown one after the other.
struct SGUISprite
{
    std::vector<SGUISpriteFrame> Frames;
    uint32_t frameTime = 0;  ///< ms each frame is shown; 0 shows the first frame only
};

/// Textures, source rectangles in them and sprites over both: every small picture of the GUI.
class IGUISpriteBank : public virtual IReferenceCounted
{
public:
    /// Source rectangles in texture pixels, for reading and writing.
    virtual std::vector<core::rect<int32_t>>& getPositions() = 0;
    virtual std::vector<SGUISprite>& getSprites() = 0;
    virtual uint32_t getTextureCount() const = 0;
    /// Empty for an index at or beyond the count.
    virtual video::TexturePtr getTexture(uint32_t index) const = 0;
    virtual void addTexture(const video::TexturePtr& texture) = 0;
    /// Grows the list with empty entries as needed.
    virtual void setTexture(uint32_t index, const video::TexturePtr& texture) = 0;
    /// Times are in ms; with `center` the sprite's centre lands on the position.
    virtual void draw2DSprite(uint32_t index, const core::vector2d<int32_t>& position, const core::rect<int32_t>* clip,
                              const video::SColor* color, uint32_t startTime = 0, uint32_t currentTime = 0,
                              bool loop = true, bool center = false) = 0;
};

}  // namespace ombrel::gui
