#pragma once

#include "ombrel/gui/CGUIContextMenu.h"

namespace ombrel::gui
{

/// A menu bar: the menu's items as titles side by side across the top of the parent, each opening its submenu
/// under it.
class CGUIMenu : public CGUIContextMenu
{
public:
    CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void updateAbsoluteRect() override;
    void draw() override;
    void recalculateSize() override;

protected:
    core::rect<int32_t> getHRect(const SItem& item, const core::rect<int32_t>& absolute) const override;
    core::rect<int32_t> getRect(const SItem& item, const core::rect<int32_t>& absolute) const override;
};

}  // namespace ombrel::gui
