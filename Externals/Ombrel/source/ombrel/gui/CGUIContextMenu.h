#pragma once

#include "ombrel/gui/IGUIContextMenu.h"
#include "ombrel/gui/IGUIFont.h"

#include <string>
#include <vector>

namespace ombrel::gui
{

class CGUIContextMenu : public IGUIContextMenu
{
public:
    /// With `getFocus` the menu takes the focus; with `allowFocus` it accepts it and closes when it loses it.
    CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle,
                    bool getFocus = true, bool allowFocus = true);
    ~CGUIContextMenu() override;

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;
    void setVisible(bool visible) override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    uint32_t getItemCount() const override { return static_cast<uint32_t>(Items.size()); }
    uint32_t addItem(const wchar_t* text, int32_t commandId = -1, bool enabled = true, bool hasSubMenu = false,
                     bool checked = false) override;
    void addSeparator() override;
    const wchar_t* getItemText(uint32_t index) const override;
    void setItemText(uint32_t index, const wchar_t* text) override;
    bool isItemEnabled(uint32_t index) const override;
    void setItemEnabled(uint32_t index, bool enabled) override;
    void setItemChecked(uint32_t index, bool checked) override;
    bool isItemChecked(uint32_t index) const override;
    void removeItem(uint32_t index) override;
    void removeAllItems() override;
    int32_t getSelectedItem() const override { return HighLighted; }
    int32_t getItemCommandId(uint32_t index) const override;
    void setItemCommandId(uint32_t index, int32_t id) override;
    boost::intrusive_ptr<IGUIContextMenu> getSubMenu(uint32_t index) const override;

    /// A null menu clears the item's submenu.
    virtual void setSubMenu(uint32_t index, const boost::intrusive_ptr<CGUIContextMenu>& menu);
    virtual void recalculateSize();
    /// Highlights the item under the point; answers whether one was hit.
    virtual bool highlight(const core::vector2d<int32_t>& point, bool canOpenSubMenu);
    /// 0: nothing was hit; 1: an item was chosen; 2: the click was absorbed.
    virtual uint32_t sendClick(const core::vector2d<int32_t>& point);

    /// Receives the choice events when the menu has no parent; passed on to every submenu.
    void setEventParent(IGUIElement* parent);
    bool hasOpenSubMenu() const;
    void closeAllSubMenus();

protected:
    struct SItem
    {
        std::wstring Text;
        bool IsSeparator = false;
        bool Enabled = true;
        bool Checked = false;
        core::dimension2d<int32_t> Dim;
        int32_t PosY = 0;  ///< top of the item in the menu; a menu bar keeps the item's left edge here
        boost::intrusive_ptr<CGUIContextMenu> SubMenu;
        int32_t CommandId = -1;
    };

    /// For kinds derived from the menu.
    CGUIContextMenu(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                    const core::rect<int32_t>& rectangle, bool getFocus, bool allowFocus);

    /// The item's whole line over the menu's rectangle.
    virtual core::rect<int32_t> getHRect(const SItem& item, const core::rect<int32_t>& absolute) const;
    /// The item's text area.
    virtual core::rect<int32_t> getRect(const SItem& item, const core::rect<int32_t>& absolute) const;
    bool isFocusOwner() const { return AllowFocus; }

    int32_t HighLighted = -1;
    std::vector<SItem> Items;
    core::vector2d<int32_t> Pos;
    uint32_t ChangeTime = 0;  ///< ms of virtual time of the last highlight or visibility change
    IGUIElement* EventParent = nullptr;
    bool AllowFocus = true;
    boost::intrusive_ptr<IGUIFont> LastFont;
};

}  // namespace ombrel::gui
