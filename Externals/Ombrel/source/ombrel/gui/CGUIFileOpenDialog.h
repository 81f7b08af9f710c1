#pragma once

#include "ombrel/gui/GUIDialogParts.h"
#include "ombrel/gui/IGUIFileOpenDialog.h"
#include "ombrel/gui/IGUIListBox.h"
#include "ombrel/gui/IGUIStaticText.h"
#include "ombrel/io/CDravoFileList.h"

#include <string>

namespace ombrel::io
{
class IFileSystem;
}

namespace ombrel::gui
{

class CGUIFileOpenDialog : public IGUIFileOpenDialog
{
public:
    CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, int32_t id);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;
    const wchar_t* getFileName() const override { return FileName.c_str(); }

    /// The folder that the dialog lists.
    const std::string& getDirectory() const { return Directory; }
    /// Lists the dialog's folder again.
    void fillListBox();

private:
    /// Tells the parent and leaves the tree.
    void finish(E_GUI_EVENT_TYPE type);

    SDialogDrag Drag;
    std::wstring FileName;
    SDialogButtons Buttons;
    boost::intrusive_ptr<IGUIListBox> FileBox;
    boost::intrusive_ptr<IGUIStaticText> FileNameText;
    boost::intrusive_ptr<io::IFileSystem> FileSystem;
    boost::intrusive_ptr<io::CDravoFileList> FileList;
    std::string Directory;  ///< starts at the working directory, which entering a folder leaves alone
};

}  // namespace ombrel::gui
