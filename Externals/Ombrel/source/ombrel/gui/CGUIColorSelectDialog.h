#pragma once

#include "ombrel/gui/GUIDialogParts.h"
#include "ombrel/gui/IGUIColorSelectDialog.h"
#include "ombrel/gui/IGUIEditBox.h"
#include "ombrel/gui/IGUIImage.h"
#include "ombrel/gui/IGUIScrollBar.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <cstdint>
#include <vector>

namespace ombrel::gui
{

/// A colour in hue (radians), saturation and lightness (0 to 1).
struct SColorHSL
{
    float Hue = 0.0f;
    float Saturation = 0.0f;
    float Luminance = 0.0f;
};

class CGUIColorSelectDialog : public IGUIColorSelectDialog
{
public:
    CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, int32_t id);
    ~CGUIColorSelectDialog() override;

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;

    /// Red, green and blue of the colour; the alpha byte is not written.
    static void toRGB(const SColorHSL& color, uint8_t& red, uint8_t& green, uint8_t& blue);
    /// The edit box of a row (0 alpha, 1 red, 2 green, 3 blue, 4 hue, 5 saturation, 6 lightness), or null.
    boost::intrusive_ptr<IGUIEditBox> getRowEditBox(uint32_t row) const;
    boost::intrusive_ptr<IGUIScrollBar> getRowScrollBar(uint32_t row) const;

private:
    struct SBatteryItem
    {
        boost::intrusive_ptr<IGUIEditBox> Edit;
        boost::intrusive_ptr<IGUIScrollBar> Scrollbar;
    };

    /// Makes the hue ring texture "#colorring", which every colour dialog shares.
    video::TexturePtr buildColorRing(int32_t width, int32_t height, int32_t supersampling);
    void finish(E_GUI_EVENT_TYPE type);

    SDialogDrag Drag;
    SDialogButtons Buttons;
    std::vector<SBatteryItem> Battery;
    boost::intrusive_ptr<IGUIImage> ColorRing;
    video::TexturePtr ColorRingTexture;
};

}  // namespace ombrel::gui
