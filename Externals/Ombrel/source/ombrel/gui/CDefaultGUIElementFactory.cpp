/*
 * Creates GUI elements from a type or a type name by forwarding to the matching add method of the
 * environment. Names are looked up in kGUIElementTypeNames, where the position of a name is the
 * numeric value of its type, so table and enumeration must keep the same order. A name that is not
 * found becomes EGUIET_ROOT, which the switch does not build, so the caller gets null. The
 * remaining methods let a caller list types and names by index.
 */
#include "ombrel/gui/CDefaultGUIElementFactory.h"

#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUICheckBox.h"
#include "ombrel/gui/IGUIColorSelectDialog.h"
#include "ombrel/gui/IGUIComboBox.h"
#include "ombrel/gui/IGUIContextMenu.h"
#include "ombrel/gui/IGUIEditBox.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIFileOpenDialog.h"
#include "ombrel/gui/IGUIImage.h"
#include "ombrel/gui/IGUIInOutFader.h"
#include "ombrel/gui/IGUIListBox.h"
#include "ombrel/gui/IGUIMeshViewer.h"
#include "ombrel/gui/IGUIScrollBar.h"
#include "ombrel/gui/IGUISpinBox.h"
#include "ombrel/gui/IGUIStaticText.h"
#include "ombrel/gui/IGUITabControl.h"
#include "ombrel/gui/IGUITable.h"
#include "ombrel/gui/IGUIToolBar.h"
#include "ombrel/gui/IGUIWindow.h"

#include <cstring>

namespace ombrel::gui
{

boost::intrusive_ptr<IGUIElement> CDefaultGUIElementFactory::addGUIElement(E_GUI_ELEMENT_TYPE type, IGUIElement* parent)
{
    // Starting values for every element that takes them: a square of 100 units at the origin and
    // the id -1. Menus, tool bars, images, dialogs, message boxes, the fader and the modal screen
    // take no area.
    const Rect area(0, 0, 100, 100);
    constexpr int32_t id = -1;
    switch (type)
    {
    case EGUIET_BUTTON: return Environment->addButton(area, parent, id, nullptr, nullptr);
    case EGUIET_CHECK_BOX: return Environment->addCheckBox(false, area, parent, id, nullptr);
    case EGUIET_COMBO_BOX: return Environment->addComboBox(area, parent, id);
    case EGUIET_CONTEXT_MENU: return Environment->addContextMenu(area, parent, id);
    case EGUIET_MENU: return Environment->addMenu(parent, id);
    case EGUIET_EDIT_BOX: return Environment->addEditBox(nullptr, area, true, parent, id);
    case EGUIET_FILE_OPEN_DIALOG: return Environment->addFileOpenDialog(nullptr, true, parent, id);
    case EGUIET_COLOR_SELECT_DIALOG: return Environment->addColorSelectDialog(nullptr, true, parent, id);
    case EGUIET_IN_OUT_FADER: return Environment->addInOutFader(nullptr, parent, id);
    case EGUIET_IMAGE: return Environment->addImage(nullptr, {0, 0}, true, parent, id, nullptr);
    case EGUIET_LIST_BOX: return Environment->addListBox(area, parent, id, false);
    case EGUIET_MESH_VIEWER: return Environment->addMeshViewer(area, parent, id, nullptr);
    case EGUIET_MESSAGE_BOX: return Environment->addMessageBox(nullptr, nullptr, false, 0, parent, id);
    // Takes only the parent, so the id above is not passed on.
    case EGUIET_MODAL_SCREEN: return Environment->addModalScreen(parent);
    case EGUIET_SCROLL_BAR: return Environment->addScrollBar(false, area, parent, id);
    case EGUIET_SPIN_BOX: return Environment->addSpinBox(L"0.0", area, parent, id);
    case EGUIET_STATIC_TEXT: return Environment->addStaticText(nullptr, area, false, true, parent, id, false);
    case EGUIET_TAB: return Environment->addTab(area, parent, id);
    case EGUIET_TAB_CONTROL: return Environment->addTabControl(area, parent, false, true, id);
    case EGUIET_TABLE: return Environment->addTable(area, parent, id, false);
    case EGUIET_TOOL_BAR: return Environment->addToolBar(parent, id);
    case EGUIET_WINDOW: return Environment->addWindow(area, false, nullptr, parent, id);
    // Reached by EGUIET_ROOT and by any type without a case; a new element type needs its own case
    // here before it can be created by type or name.
    default: return nullptr;
    }
}

boost::intrusive_ptr<IGUIElement> CDefaultGUIElementFactory::addGUIElement(const std::string& typeName,
                                                                           IGUIElement* parent)
{
    // Stays in force when no name matches, which makes the call at the end return null.
    int32_t type = EGUIET_ROOT;
    // The loop has no count and stops at the null entry, so the table must keep one at its end.
    // The comparison is exact, including case.
    for (int32_t i = 0; kGUIElementTypeNames[i]; ++i)
        if (typeName == kGUIElementTypeNames[i])
        {
            type = i;
            break;
        }
    return addGUIElement(static_cast<E_GUI_ELEMENT_TYPE>(type), parent);
}

E_GUI_ELEMENT_TYPE CDefaultGUIElementFactory::getCreatableType(int32_t index) const
{
    // A negative index or one from EGUIET_COUNT upwards yields EGUIET_ROOT, so compare with the
    // count rather than waiting for an error value.
    return index >= 0 && index < EGUIET_COUNT ? static_cast<E_GUI_ELEMENT_TYPE>(index) : EGUIET_ROOT;
}

const char* CDefaultGUIElementFactory::getCreatableTypeName(int32_t index) const
{
    // The range check comes before the table access; an index outside it gives null, which the
    // caller must test before using it as a string.
    return index >= 0 && index < EGUIET_COUNT ? kGUIElementTypeNames[index] : nullptr;
}

const char* CDefaultGUIElementFactory::getCreatableTypeName(E_GUI_ELEMENT_TYPE type) const
{
    // The cast selects the index overload, which then checks the range; without it this method
    // would call itself endlessly.
    return getCreatableTypeName(static_cast<int32_t>(type));
}

}  // namespace ombrel::gui
