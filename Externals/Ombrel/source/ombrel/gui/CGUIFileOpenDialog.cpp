/*
 * Lists a folder in a dialog window and lets the user pick a file or step into a folder. The
 * constructor builds the buttons, list box and path label, then fillListBox reads Directory into
 * FileList and gives the box one row per entry. OnEvent turns list selections into FileName or a
 * new Directory, and button clicks into finish, which tells the parent and removes the dialog. The
 * row number is the link between the box and FileList, so both must be refilled together.
 */
#include "ombrel/gui/CGUIFileOpenDialog.h"

#include "ombrel/core/Text.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IFileSystem.h"

namespace ombrel::gui
{
namespace
{

constexpr int32_t kWidth = 350;   ///< pixels
constexpr int32_t kHeight = 250;  ///< pixels

}  // namespace

CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
                                       int32_t id)
    : IGUIFileOpenDialog(environment, parent, id, centredIn(parent, kWidth, kHeight))
{
    Text = title ? title : L"";
    Buttons = addDialogButtons(*Environment, this);
    const int32_t w = kWidth;
    FileBox = Environment->addListBox({10, 55, w - 90, 230}, this, -1, true);
    FileBox->setSubElement(true);
    FileBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    FileNameText = Environment->addStaticText(nullptr, {10, 30, w - 90, 50}, true, false, this, -1, false);
    FileNameText->setSubElement(true);
    FileNameText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    FileSystem = Environment->getFileSystem();
    // Without a file system Directory stays empty and fillListBox returns early, so FileList stays
    // null; OnEvent checks for that.
    if (FileSystem)
        Directory = FileSystem->getWorkingDirectory();
    TabGroup = true;
    fillListBox();
}

void CGUIFileOpenDialog::fillListBox()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!FileSystem || !FileBox || !skin)
        return;
    FileBox->clear();
    FileList = makeCounted<io::CDravoFileList>(Directory);
    for (uint32_t i = 0; i < FileList->getFileCount(); ++i)
    {
        // OnEvent uses the selected row as an index into FileList, so no entry may be skipped or
        // reordered here.
        const std::string name = FileSystem->getFileBaseName(FileList->getFullFileName(i));
        const int32_t icon = int32_t(skin->getIcon(FileList->isDirectory(i) ? EGDI_DIRECTORY : EGDI_FILE));
        FileBox->addItem(core::widen(name).c_str(), icon);
    }
    FileNameText->setText(core::widen(Directory).c_str());
}

void CGUIFileOpenDialog::finish(E_GUI_EVENT_TYPE type)
{
    // The parent hears of the result while the dialog is still in the tree, so its handler can
    // still read getFileName().
    if (Parent)
        Parent->OnEvent(GUIEvent(this, type));
    // remove() can drop the last counted reference; this one keeps the object alive until the
    // function ends.
    const boost::intrusive_ptr<IGUIElement> self(this);
    remove();
}

bool CGUIFileOpenDialog::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        const int32_t selected = FileBox->getSelected();
        // The sign is tested before the cast, because a selection of -1 would become a huge
        // unsigned index.
        const bool listed = FileList && FileSystem && selected >= 0 && uint32_t(selected) < FileList->getFileCount();
        switch (gui->EventType)
        {
        case EGET_ELEMENT_FOCUS_LOST: Drag.Dragging = false; break;
        case EGET_BUTTON_CLICKED:
            if (gui->Caller == Buttons.CloseButton.get() || gui->Caller == Buttons.CancelButton.get())
            {
                finish(EGET_DIALOG_CANCELLED);
                return true;
            }
            // With no file chosen, OK does not close the dialog; the click goes on to the base
            // class.
            if (gui->Caller == Buttons.OKButton.get() && !FileName.empty())
            {
                finish(EGET_DIALOG_CONFIRMED);
                return true;
            }
            break;
        case EGET_LISTBOX_CHANGED:
            // Selecting a folder empties FileName, which keeps OK from confirming a folder or an
            // earlier choice.
            if (listed)
                FileName = FileList->isDirectory(uint32_t(selected))
                               ? std::wstring()
                               : core::widen(FileList->getFullFileName(uint32_t(selected)));
            break;
        case EGET_LISTBOX_SELECTED_AGAIN:
            if (listed)
            {
                if (!FileList->isDirectory(uint32_t(selected)))
                {
                    FileName = core::widen(FileList->getFullFileName(uint32_t(selected)));
                    return true;
                }
                // The path is taken from the old FileList before fillListBox replaces that list.
                Directory = FileList->getFullFileName(uint32_t(selected));
                fillListBox();
                FileName.clear();
            }
            break;
        default: break;
        }
        return IGUIElement::OnEvent(event);
    }

    if (dragDialog(*this, Drag, event, false))
        return true;
    if (event.type == dravo::IET_MOUSE_WHEEL)
        return FileBox->OnEvent(event);
    return IGUIElement::OnEvent(event);
}

void CGUIFileOpenDialog::draw()
{
    if (!Visible)
        return;
    drawDialogFrame(*this);
    IGUIElement::draw();
}

}  // namespace ombrel::gui
