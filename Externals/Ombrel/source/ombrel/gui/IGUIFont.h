#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/core/rect.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/texture/TexturePtr.h"

namespace ombrel::gui
{

/// What kind a font is; `getType` answers it.
enum E_GUI_FONT_TYPE : int32_t
{
    EGFT_BITMAP = 0,
    EGFT_TRUETYPE = 2,
};

/// The font through which every element measures and draws text. Sizes are in pixels.
class IGUIFont : public virtual IReferenceCounted
{
public:
    virtual void draw(const wchar_t* text, const core::rect<int32_t>& position, video::SColor color,
                      bool hcenter = false, bool vcenter = false, const core::rect<int32_t>* clip = nullptr) = 0;
    virtual void draw(const char* text, const core::rect<int32_t>& position, video::SColor color, bool hcenter = false,
                      bool vcenter = false, const core::rect<int32_t>* clip = nullptr) = 0;
    virtual void drawToTexture(const wchar_t* text, const video::TexturePtr& texture,
                               const core::rect<int32_t>& position, video::SColor color, bool hcenter = false,
                               bool vcenter = false) = 0;
    virtual void drawToTexture(const char* text, const video::TexturePtr& texture, const core::rect<int32_t>& position,
                               video::SColor color, bool hcenter = false, bool vcenter = false) = 0;
    /// The widest line and the height of all lines.
    virtual core::dimension2d<int32_t> getDimension(const wchar_t* text) const = 0;
    virtual core::dimension2d<int32_t> getDimension(const char* text) const = 0;
    /// The index of the character under the pixel, -1 past the end.
    virtual int32_t getCharacterFromPos(const wchar_t* text, int32_t pixelX) const = 0;
    virtual E_GUI_FONT_TYPE getType() const = 0;
    virtual void setKerningWidth(int32_t kerning) = 0;
    virtual void setKerningHeight(int32_t kerning) = 0;
    virtual void setOutline(int32_t width, video::SColor color) = 0;
    /// The pixels after `thisLetter`, when it follows `previousLetter`; either may be null.
    virtual int32_t getKerningWidth(const wchar_t* thisLetter = nullptr,
                                    const wchar_t* previousLetter = nullptr) const = 0;
    virtual int32_t getKerningHeight() const = 0;
    virtual void setSpacing(int32_t spacing) = 0;
    virtual int32_t getSpacing() const = 0;
};

}  // namespace ombrel::gui
