/*
 * Declares a drop-down box made of a button, a static text for the choice and a list box that
 * exists only while the list is open. The texts live in Items and the choice in Selected, an index
 * into them. There is no separate open flag: the ListBox pointer is the state that isOpen()
 * reports, so closing the list has to reset it.
 */
#pragma once

#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUIComboBox.h"
#include "ombrel/gui/IGUIListBox.h"
#include "ombrel/gui/IGUIStaticText.h"

#include <string>
#include <vector>

namespace ombrel::gui
{

class CGUIComboBox : public IGUIComboBox
{
public:
    CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;
    /// The selected item's text; null without a selection.
    const wchar_t* getText() const override { return getItem(static_cast<uint32_t>(Selected)); }
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    uint32_t getItemCount() const override { return static_cast<uint32_t>(Items.size()); }
    const wchar_t* getItem(uint32_t index) const override;
    uint32_t addItem(const wchar_t* text) override;
    void removeItem(uint32_t index) override;
    void clear() override;
    int32_t getSelected() const override { return Selected; }
    void setSelected(int32_t index) override;
    void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) override;

    bool isOpen() const { return ListBox != nullptr; }

private:
    /// Opens the list below the box, or closes it.
    void toggleList();

    boost::intrusive_ptr<IGUIButton> ListButton;
    boost::intrusive_ptr<IGUIStaticText> SelectedText;
    boost::intrusive_ptr<IGUIListBox> ListBox;  ///< null while closed
    std::vector<std::wstring> Items;
    // -1 stands for no selection. getText() casts it to uint32_t, which gives 4294967295, so
    // getItem() has to answer null for an index past the end.
    int32_t Selected = -1;
    bool HasFocus = false;
    const IGUIElement* LastFocus = nullptr;  ///< compared only, never followed
    E_GUI_ALIGNMENT HAlign = EGUIA_UPPERLEFT;
    E_GUI_ALIGNMENT VAlign = EGUIA_CENTER;
};

}  // namespace ombrel::gui
