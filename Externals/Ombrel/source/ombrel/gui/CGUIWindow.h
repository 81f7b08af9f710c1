/*
 * Declares a window element that the pointer can drag and that keeps counted references to its
 * three title buttons. OnEvent and draw replace the base element's handling, and the drag state is
 * carried from one event to the next.
 */
#pragma once

#include "ombrel/gui/IGUIWindow.h"

namespace ombrel::gui
{

class CGUIWindow : public IGUIWindow
{
public:
    CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle);
    ~CGUIWindow() override;

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;

    boost::intrusive_ptr<IGUIButton> getCloseButton() const override { return CloseButton; }
    boost::intrusive_ptr<IGUIButton> getMinimizeButton() const override { return MinButton; }
    boost::intrusive_ptr<IGUIButton> getMaximizeButton() const override { return RestoreButton; }

protected:
    /// For kinds derived from the window.
    CGUIWindow(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
               const core::rect<int32_t>& rectangle);

private:
    void createButtons();

    core::vector2d<int32_t> DragStart;  ///< pointer position at the last drag step
    bool Dragging = false;
    // These references keep the button objects alive even after one is taken out of the window's
    // child list.
    boost::intrusive_ptr<IGUIButton> CloseButton;
    boost::intrusive_ptr<IGUIButton> MinButton;
    boost::intrusive_ptr<IGUIButton> RestoreButton;
};

}  // namespace ombrel::gui
