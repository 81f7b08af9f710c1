#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::gui
{

/// A movable dialog that lists a folder's directories and files. Choosing a directory twice enters it; "OK" with a
/// chosen file sends "dialog confirmed" to the parent, "Cancel" and the close button "dialog cancelled"; either
/// removes the dialog. The dialog keeps its own folder: the file system's working directory stays as it was.
class IGUIFileOpenDialog : public IGUIElement
{
public:
    IGUIFileOpenDialog(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                       const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_FILE_OPEN_DIALOG, environment, parent, id, rectangle)
    {
    }

    /// The chosen file's full name, empty when none is chosen.
    virtual const wchar_t* getFileName() const = 0;
};

}  // namespace ombrel::gui
