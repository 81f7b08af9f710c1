#pragma once

#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"

#include <string>

namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::gui
{

class CGUISkin : public IGUISkin
{
public:
    /// The driver is not owned and must outlive the skin. A type above 2 takes the burning defaults.
    CGUISkin(int32_t type, video::IVideoDriver* driver);

    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    video::SColor getColor(int32_t kind) const override;
    void setColor(int32_t kind, video::SColor color) override;
    int32_t getSize(int32_t kind) const override;
    const wchar_t* getDefaultText(int32_t kind) const override;
    void setDefaultText(int32_t kind, const wchar_t* text) override;
    void setSize(int32_t kind, int32_t size) override;
    boost::intrusive_ptr<IGUIFont> getFont(int32_t kind = EGDF_DEFAULT) const override;
    void setFont(const boost::intrusive_ptr<IGUIFont>& font, int32_t kind = EGDF_DEFAULT) override;
    boost::intrusive_ptr<IGUISpriteBank> getSpriteBank() const override { return SpriteBank; }
    void setSpriteBank(const boost::intrusive_ptr<IGUISpriteBank>& bank) override { SpriteBank = bank; }
    uint32_t getIcon(int32_t kind) const override;
    void setIcon(int32_t kind, uint32_t sprite) override;
    void drawButtonPane(IGUIElement* element, core::rect<int32_t> rect, const core::rect<int32_t>* clip) override;
    void drawPressedButtonPane(IGUIElement* element, core::rect<int32_t> rect,
                               const core::rect<int32_t>* clip) override;
    void drawSunkenPane(IGUIElement* element, video::SColor background, bool flat, bool fillBackground,
                        core::rect<int32_t> rect, const core::rect<int32_t>* clip) override;
    core::rect<int32_t> drawWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
                                             core::rect<int32_t> rect, const core::rect<int32_t>* clip) override;
    void drawMenuPane(IGUIElement* element, core::rect<int32_t> rect, const core::rect<int32_t>* clip) override;
    void drawToolBarPane(IGUIElement* element, core::rect<int32_t> rect, const core::rect<int32_t>* clip) override;
    void drawTabButton(IGUIElement* element, bool active, core::rect<int32_t> rect, const core::rect<int32_t>* clip,
                       E_GUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
    void drawTabBody(IGUIElement* element, bool border, bool background, core::rect<int32_t> rect,
                     const core::rect<int32_t>* clip, int32_t tabHeight = -1,
                     E_GUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
    void drawIcon(IGUIElement* element, int32_t icon, core::vector2d<int32_t> position, uint32_t startTime = 0,
                  uint32_t currentTime = 0, bool loop = false, const core::rect<int32_t>* clip = nullptr) override;
    void draw2DRectangle(IGUIElement* element, const video::SColor& color, core::rect<int32_t> rect,
                         const core::rect<int32_t>* clip = nullptr) override;
    E_GUI_SKIN_TYPE getType() const override { return static_cast<E_GUI_SKIN_TYPE>(Type); }

private:
    /// A one-colour fill.
    void fill(int32_t colorKind, const core::rect<int32_t>& rect, const core::rect<int32_t>* clip) const;
    /// A button face: a horizontal gradient with `useGradient`, else one colour.
    void drawButtonFace(const core::rect<int32_t>& rect, const core::rect<int32_t>* clip) const;
    void drawFrameLines(const core::rect<int32_t>& rect, const core::rect<int32_t>* clip) const;
    void drawHorizontalGradient(const core::rect<int32_t>& rect, video::SColor left, video::SColor right,
                                const core::rect<int32_t>* clip) const;

    video::SColor Colors[EGDC_COUNT];
    int32_t Sizes[EGDS_COUNT] = {};   ///< pixels
    uint32_t Icons[EGDI_COUNT] = {};  ///< sprite numbers in the skin's bank
    boost::intrusive_ptr<IGUIFont> Fonts[EGDF_COUNT];
    boost::intrusive_ptr<IGUISpriteBank> SpriteBank;
    std::wstring Texts[EGDT_COUNT];
    video::IVideoDriver* Driver = nullptr;  ///< not owned
    bool UseGradient = false;
    int32_t Type = EGST_WINDOWS_CLASSIC;
};

}  // namespace ombrel::gui
