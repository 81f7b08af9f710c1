/*
 * Shows one chosen item with a button that opens a list of all items below it. Items and Selected
 * hold the state, and setSelected keeps the shown text in step with them. toggleList creates a
 * fresh list box at each opening and drops it at closing, so a non-null ListBox means that the
 * list is open. OnEvent takes the choice from the list, closes it and then tells the parent.
 */
#include "ombrel/gui/CGUIComboBox.h"

#include "ombrel/gui/CGUIListBox.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>
#include <string>

namespace ombrel::gui
{
namespace
{

constexpr int32_t kButtonWidthWithoutSkin = 15;  ///< pixels
// Limits the height of the open list, not the number of items.
constexpr int32_t kMaxListLines = 5;

/// Items are named by their decimal index ("Item3Text").
std::string itemName(uint32_t index)
{
    return "Item" + std::to_string(index) + "Text";
}

/// The names that earlier files used: the character of the index modulo 256, and "Item" alone for item 0.
std::string oldItemName(uint32_t index)
{
    // Index 65 gives "ItemAText", while 0 and 256 both give "Item".
    return index % 256 == 0 ? "Item" : std::string("Item") + static_cast<char>(index % 256) + "Text";
}

}  // namespace

CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                           const core::rect<int32_t>& rectangle)
    : IGUIComboBox(environment, parent, id, rectangle)
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const int32_t w = rectangle.getWidth();
    const int32_t h = rectangle.getHeight();
    const int32_t b = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : kButtonWidthWithoutSkin;

    // With width 100, height 20 and a button width of 15 the button covers (83, 2) to (98, 18), 2
    // pixels inside the frame.
    ListButton = Environment->addButton({w - b - 2, 2, w - 2, h - 2}, this, -1, L"", nullptr);
    if (skin && skin->getSpriteBank())
    {
        const int32_t icon = int32_t(skin->getIcon(EGDI_CURSOR_DOWN));
        ListButton->setSpriteBank(skin->getSpriteBank());
        ListButton->setSprite(EGBS_BUTTON_UP, icon, skin->getColor(EGDC_WINDOW_SYMBOL));
        ListButton->setSprite(EGBS_BUTTON_DOWN, icon, skin->getColor(EGDC_WINDOW_SYMBOL));
    }
    // All but the upper edge follow the lower right corner, so the button keeps its width at the
    // right side when the box is resized.
    ListButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    ListButton->setSubElement(true);
    // The Tab key stops at the combo box itself, not at its button.
    ListButton->setTabStop(false);

    const int32_t buttonWidth = ListButton->getRelativePosition().getWidth();
    // The text ends where the button begins: 100 - 15 - 2 = 83 in the example above. Its right
    // edge moves with the box, so it stretches.
    SelectedText = Environment->addStaticText(L"", {2, 2, w - buttonWidth - 2, h - 2}, false, false, this, -1, false);
    SelectedText->setSubElement(true);
    SelectedText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    SelectedText->setTextAlignment(EGUIA_UPPERLEFT, EGUIA_CENTER);
    SelectedText->enableOverrideColor(true);

    NoClip = true;
    TabStop = true;
    setTabOrder(-1);
}

const wchar_t* CGUIComboBox::getItem(uint32_t index) const
{
    return index < Items.size() ? Items[index].c_str() : nullptr;
}

// A null text is stored as an empty one. While nothing is selected, adding an item selects item 0,
// which need not be the new one. Returns the index of the new item.
uint32_t CGUIComboBox::addItem(const wchar_t* text)
{
    Items.emplace_back(text ? text : L"");
    if (Selected == -1)
        setSelected(0);
    return static_cast<uint32_t>(Items.size() - 1);
}

void CGUIComboBox::removeItem(uint32_t index)
{
    if (index >= Items.size())
        return;
    // Deselect before erasing, while the index still means this item. Selected is then -1, so the
    // shift below does not apply.
    if (int32_t(index) == Selected)
        setSelected(-1);
    Items.erase(Items.begin() + index);
    // The selection follows its item to its new index.
    if (int32_t(index) < Selected)
        setSelected(Selected - 1);
}

void CGUIComboBox::clear()
{
    Items.clear();
    setSelected(-1);
}

// Accepts -1 for no selection and the indices of existing items; anything else is ignored and the
// old selection stays. No event is sent, so the parent hears only of choices made in the list.
void CGUIComboBox::setSelected(int32_t index)
{
    if (index < -1 || index >= int32_t(Items.size()))
        return;
    Selected = index;
    SelectedText->setText(index == -1 ? L"" : Items[size_t(index)].c_str());
}

void CGUIComboBox::setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
    SelectedText->setTextAlignment(horizontal, vertical);
}

void CGUIComboBox::toggleList()
{
    if (ListBox)
    {
        // The focus goes back to the combo box while the list still exists. OnEvent leaves the
        // list alone when the focus goes to the box itself, so this does not call toggleList
        // again.
        Environment->setFocus(this);
        ListBox->remove();
        ListBox = nullptr;
        return;
    }
    // Raises the box among its siblings, so that they do not cover the list hanging below it.
    if (Parent)
        Parent->bringToFront(this);
    // An empty box still opens one line high, and eight items give five lines.
    const int32_t lines = std::clamp(int32_t(Items.size()), 1, kMaxListLines);
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const GUIPtr<IGUIFont> font = skin ? skin->getFont() : nullptr;
    // With a font 12 pixels high, five lines need (12 + 4) * 5 = 80 pixels.
    const int32_t height = font ? (font->getDimension(L"A").Height + 4) * lines : lines;
    const int32_t w = AbsoluteRect.getWidth();
    const int32_t h = AbsoluteRect.getHeight();
    // The position is relative to the combo box, so y = h puts the list directly under it.
    ListBox = new CGUIListBox(Environment, this, -1, {0, h, w, h + height}, false, true, true);
    ListBox->setSubElement(true);
    // The list gets the items in the same order, so its row numbers can be used as indices into
    // Items.
    for (const std::wstring& item : Items)
        ListBox->addItem(item.c_str());
    ListBox->setSelected(Selected);
    // With the focus in the list, losing it tells OnEvent that the user has turned elsewhere.
    Environment->setFocus(ListBox.get());
}

bool CGUIComboBox::OnEvent(const dravo::CoreEvent& event)
{
    const GUIEvent* gui = Enabled ? asGUIEvent(event) : nullptr;
    if (!gui)
        return IGUIElement::OnEvent(event);

    switch (gui->EventType)
    {
    case EGET_LISTBOX_CHANGED:
    // Picking the row that is already selected counts too: it closes the list and is reported like
    // a change.
    case EGET_LISTBOX_SELECTED_AGAIN: {
        if (!ListBox || gui->Caller != ListBox.get())
            return true;
        // The parent's handler may remove this box, so the reference keeps it alive until the
        // return.
        const boost::intrusive_ptr<IGUIElement> keep(this);
        // The choice must be read before toggleList, which sets ListBox to null.
        setSelected(ListBox->getSelected());
        if (Selected < 0 || Selected >= int32_t(Items.size()))
            setSelected(-1);
        toggleList();
        if (Parent)
            Parent->OnEvent(GUIEvent(this, EGET_COMBO_BOX_CHANGED));
        return true;
    }
    case EGET_BUTTON_CLICKED:
        if (gui->Caller == ListButton.get())
        {
            toggleList();
            return true;
        }
        break;
    case EGET_ELEMENT_FOCUS_LOST:
        // Closes the list when the focus leaves it for something that is not the box, its button,
        // the list or a child of the list. Clicks on the list's own scroll bar thus keep it open.
        if (ListBox && (Environment->hasFocus(ListBox.get()) || ListBox->isAncestorOf(gui->Caller)) &&
            gui->Element != this && gui->Element != ListButton.get() && gui->Element != ListBox.get() &&
            !ListBox->isAncestorOf(gui->Element))
            toggleList();
        break;
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIComboBox::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const GUIPtr<IGUIElement> focus = Environment->getFocus();
    // The colours are set again only when the focus has moved. LastFocus is merely compared here,
    // never followed.
    if (skin && focus.get() != LastFocus)
    {
        // A focused child, such as the open list, also counts as focus of the box.
        HasFocus = focus.get() == this || isAncestorOf(focus.get());
        LastFocus = focus.get();
        SelectedText->setBackgroundColor(skin->getColor(EGDC_HIGH_LIGHT));
        SelectedText->setDrawBackground(HasFocus);
        SelectedText->setOverrideColor(skin->getColor(HasFocus ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT));
    }
    if (skin)
        skin->drawSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, AbsoluteRect, &ClipRect);
    IGUIElement::draw();
}

void CGUIComboBox::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addEnum("HTextAlign", HAlign, kGUIAlignmentNames);
    out->addEnum("VTextAlign", VAlign, kGUIAlignmentNames);
    out->addInt("Selected", Selected);
    out->addInt("ItemCount", int32_t(Items.size()));
    for (uint32_t i = 0; i < Items.size(); ++i)
        out->addStringW(itemName(i), Items[i].c_str());
}

void CGUIComboBox::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    setTextAlignment(static_cast<E_GUI_ALIGNMENT>(in->getEnumIndex("HTextAlign", kGUIAlignmentNames)),
                     static_cast<E_GUI_ALIGNMENT>(in->getEnumIndex("VTextAlign", kGUIAlignmentNames)));
    // Removes the old items first, or the loaded ones would be added behind them.
    clear();
    // Each item stands in the file, so a count that the file cannot hold is not believed.
    const int32_t count = std::clamp(in->getInt("ItemCount"), 0, in->getAttributeCount());
    for (uint32_t i = 0; i < uint32_t(count); ++i)
    {
        // The decimal name is tried first, and the older form serves only when that attribute does
        // not exist.
        const std::string name = in->existsAttribute(itemName(i)) ? itemName(i) : oldItemName(i);
        addItem(in->getStringW(name).c_str());
    }
    // Must follow the loop, since adding the first item has selected item 0. A stored -1 clears
    // that again, and an index out of range leaves item 0 selected.
    setSelected(in->getInt("Selected"));
}

}  // namespace ombrel::gui
