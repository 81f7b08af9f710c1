/*
 * Declares the list box and its state: the items, one selected index and the measures derived from
 * them. Selected is either -1 or meant as an index into Items, while the heights and icon width
 * are cached values that the recalculate methods refresh. Private helpers split the work of input
 * and drawing, and the scroll bar is a child element that the box also holds by a counted pointer.
 */
#pragma once

#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUIListBox.h"
#include "ombrel/gui/IGUIScrollBar.h"
#include "ombrel/gui/IGUISpriteBank.h"

#include <string>
#include <vector>

namespace ombrel::gui
{

class CGUIListBox : public IGUIListBox
{
public:
    CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle,
                bool clip = true, bool drawBack = false, bool moveOverSelect = false);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void updateAbsoluteRect() override;
    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    uint32_t getItemCount() const override { return static_cast<uint32_t>(Items.size()); }
    const wchar_t* getListItem(uint32_t index) const override;
    // Adds an item without an icon, since -1 is never looked up in the sprite bank.
    uint32_t addItem(const wchar_t* text) override { return addItem(text, -1); }
    uint32_t addItem(const wchar_t* text, int32_t icon) override;
    void removeItem(uint32_t index) override;
    int32_t getIcon(uint32_t index) const override;
    // Set the bank before adding items with icons: widths are measured as items are added or set,
    // and this call doesn't measure the ones already there.
    void setSpriteBank(const boost::intrusive_ptr<IGUISpriteBank>& bank) override { IconBank = bank; }
    void clear() override;
    int32_t getSelected() const override { return Selected; }
    void setSelected(int32_t index) override;
    void setAutoScrollEnabled(bool scroll) override { AutoScroll = scroll; }
    bool isAutoScrollEnabled() const override { return AutoScroll; }
    void setItemOverrideColor(uint32_t index, video::SColor color) override;
    void setItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind, video::SColor color) override;
    void clearItemOverrideColor(uint32_t index) override;
    void clearItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind) override;
    bool hasItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind) const override;
    video::SColor getItemOverrideColor(uint32_t index, E_GUI_LISTBOX_COLOR kind) const override;
    video::SColor getItemDefaultColor(E_GUI_LISTBOX_COLOR kind) const override;
    void setItem(uint32_t index, const wchar_t* text, int32_t icon) override;
    int32_t insertItem(uint32_t index, const wchar_t* text, int32_t icon) override;
    void swapItems(uint32_t index1, uint32_t index2) override;

private:
    // An item's own colour for one kind; Color counts only while Use is true.
    struct SItemColorOverride
    {
        bool Use = false;
        video::SColor Color;
    };
    struct SListItem
    {
        std::wstring Text;
        int32_t Icon = -1;  ///< sprite number, -1 for none
        // Indexed by E_GUI_LISTBOX_COLOR, in step with the table of attribute names in the source
        // file.
        SItemColorOverride OverrideColors[EGUI_LBC_COUNT];
    };

    void recalculateItemHeight();
    void recalculateIconWidth(int32_t icon);
    void recalculateScrollPos();
    void selectAt(int32_t y);
    void selectByKey(int32_t key);
    void searchFor(wchar_t character);
    void tellParent(E_GUI_EVENT_TYPE type);
    video::SColor colorOf(const SListItem& item, E_GUI_LISTBOX_COLOR kind) const;

    std::vector<SListItem> Items;
    int32_t Selected = -1;
    int32_t ItemHeight = 0;       ///< pixels; 0 until a font is known
    int32_t TotalItemHeight = 0;  ///< pixels
    int32_t ItemsIconWidth = 0;   ///< pixels of the widest icon so far
    // The font ItemHeight was measured with, kept so that a different font can be recognised.
    boost::intrusive_ptr<IGUIFont> Font;
    boost::intrusive_ptr<IGUISpriteBank> IconBank;
    boost::intrusive_ptr<IGUIScrollBar> ScrollBar;
    // True from a left press until the release or the loss of focus. Selection by key sends no
    // change event meanwhile.
    bool Selecting = false;
    bool DrawBack = false;
    // While set, selection by key or typing sends no change event.
    bool MoveOverSelect = false;
    uint32_t SelectTime = 0;  ///< ms of virtual time of the last change of the selection
    // When off, changing the selection leaves the scroll position alone.
    bool AutoScroll = true;
    // The prefix typed so far, which starts again after a pause.
    std::wstring KeyBuffer;
    uint32_t LastKeyTime = 0;  ///< ms of virtual time
    // While true, draw() highlights the selected row whether or not the box or its bar has the
    // focus.
    bool HighlightWhenNotFocused = true;
};

}  // namespace ombrel::gui
