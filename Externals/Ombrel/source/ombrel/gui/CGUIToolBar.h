#pragma once

#include "ombrel/gui/IGUIToolBar.h"

namespace ombrel::gui
{

class CGUIToolBar : public IGUIToolBar
{
public:
    /// Goes below the full-width bars already at the top of the parent.
    CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void updateAbsoluteRect() override;
    void draw() override;

    boost::intrusive_ptr<IGUIButton> addButton(int32_t id = -1, const wchar_t* text = nullptr,
                                               const wchar_t* toolTipText = nullptr,
                                               const video::TexturePtr& image = nullptr,
                                               const video::TexturePtr& pressedImage = nullptr,
                                               bool isPushButton = false, bool useAlphaChannel = false) override;

private:
    int32_t ButtonX = 5;  ///< where the next button goes
};

}  // namespace ombrel::gui
