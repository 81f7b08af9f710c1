#pragma once

#include "ombrel/gui/IGUIButton.h"

namespace ombrel::gui
{

/// A strip across the top of its parent holding image buttons in a row.
class IGUIToolBar : public IGUIElement
{
public:
    IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_TOOL_BAR, environment, parent, id, rectangle)
    {
    }

    virtual boost::intrusive_ptr<IGUIButton> addButton(int32_t id = -1, const wchar_t* text = nullptr,
                                                       const wchar_t* toolTipText = nullptr,
                                                       const video::TexturePtr& image = nullptr,
                                                       const video::TexturePtr& pressedImage = nullptr,
                                                       bool isPushButton = false, bool useAlphaChannel = false) = 0;
};

}  // namespace ombrel::gui
