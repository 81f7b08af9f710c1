#pragma once

#include "ombrel/gui/IGUIButton.h"

namespace ombrel::gui
{

/// The title-bar close button and the "OK" and "Cancel" buttons that the dialogs share.
struct SDialogButtons
{
    boost::intrusive_ptr<IGUIButton> CloseButton;
    boost::intrusive_ptr<IGUIButton> OKButton;
    boost::intrusive_ptr<IGUIButton> CancelButton;
};

/// A rectangle of the size centred in the parent, relative to it.
core::rect<int32_t> centredIn(const IGUIElement* parent, int32_t width, int32_t height);

/// Makes the three buttons as sub-elements of the dialog, kept at its right edge.
SDialogButtons addDialogButtons(IGUIEnvironment& environment, IGUIElement* dialog);

/// A dialog moved by the pointer, from a left-button press on it to the release or a loss of focus.
struct SDialogDrag
{
    core::vector2d<int32_t> DragStart;  ///< pointer position at the last drag step
    bool Dragging = false;
};

/// The press, release and move that drag the dialog; false for any other event. A press takes the focus; with
/// `releaseGivesUpFocus` the release gives it up. A pointer outside the parent shrunk by one pixel leaves the dialog
/// where it is.
bool dragDialog(IGUIElement& dialog, SDialogDrag& drag, const dravo::CoreEvent& event, bool releaseGivesUpFocus);

/// The window background with a title bar and the caption, as the skin draws them.
void drawDialogFrame(IGUIElement& dialog);

}  // namespace ombrel::gui
