/*
 * Drives context menus and a menu bar with mouse input and checks what they show, report and
 * store. Each menu hangs under a probe that covers the whole window, so a choice arrives there as
 * an event together with the menu it came from. The tests work out where an item lies from the
 * height of the menu font, move the pointer there and release the button. They hold their own
 * pointer to a menu, so it can still be asked for its parent after it has closed.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "ombrel/gui/IGUIContextMenu.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"

namespace ombrel::gui
{
namespace
{

class MenuTests : public GuiTest
{
protected:
    int32_t TextHeight(const wchar_t* text) { return gui.getSkin()->getFont(EGDF_MENU)->getDimension(text).Height; }
    /// The middle of an item's line, for a menu at the top left of (20, 20).
    core::vector2d<int32_t> Item(const IGUIContextMenu& menu, int32_t index)
    {
        const int32_t h = TextHeight(L"A");
        // Items start 3 below the menu's top and are one text height each. For a text height of 10
        // and a menu at (20, 20), item 2 gives (50, 20 + 3 + 20 + 5) = (50, 48).
        return {menu.getAbsolutePosition().UpperLeft.X + 30,
                menu.getAbsolutePosition().UpperLeft.Y + 3 + index * h + h / 2};
    }
    size_t Chosen() const
    {
        // Counts from the start of the test, since nothing here clears the probe's list.
        return size_t(std::count(parent->events.begin(), parent->events.end(), EGET_MENU_ITEM_SELECTED));
    }

    boost::intrusive_ptr<EventProbe> parent = Probe({0, 0, 320, 240});
};

TEST_F(MenuTests, AMenuIsAsHighAsItsItems)
{
    auto empty = gui.addContextMenu({20, 20, 30, 30}, parent.get());
    // The width grows from 10 to the least width of 100, while the height of 10 stays as given.
    EXPECT_EQ(empty->getRelativePosition(), core::rect<int32_t>(20, 20, 120, 30));
    auto menu = gui.addContextMenu({20, 20, 30, 30}, parent.get());
    for (const wchar_t* text : {L"Cut", L"Copy", L"Paste"})
        menu->addItem(text);
    // 3 above the items, one text height for each of the three, and 5 below them.
    EXPECT_EQ(menu->getRelativePosition().getHeight(), 3 + 3 * TextHeight(L"Cut") + 5);
    EXPECT_GE(menu->getRelativePosition().getWidth(), 100);
}

TEST_F(MenuTests, OnlyAnEnabledPlainItemIsChosen)
{
    auto menu = gui.addContextMenu({20, 20, 30, 30}, parent.get());
    menu->addItem(L"Plain", 7);
    menu->addItem(L"Disabled", 8, false);
    menu->addItem(L"More", 9, true, true);
    menu->getSubMenu(2)->addItem(L"Deeper", 10);
    ASSERT_EQ(gui.getFocus(), menu);

    // Item 1 is disabled and item 2 has a submenu; a release on either must neither choose nor
    // close. Item 2 comes last so that the pointer rests on it and its submenu is open for the
    // checks after the loop.
    for (const int32_t absorbing : {1, 2})
    {
        SCOPED_TRACE(absorbing);
        const auto point = Item(*menu, absorbing);
        Mouse(dravo::IET_MOUSE_MOVED, point.X, point.Y);
        Mouse(dravo::IET_MOUSE_BTN_UP, point.X, point.Y);
        EXPECT_EQ(Chosen(), 0u);
        EXPECT_EQ(menu->getParent(), parent.get()) << "the menu stays open";
    }
    EXPECT_TRUE(menu->getSubMenu(2)->isVisible()) << "hovering an item opens its submenu";
    const auto inside = menu->getSubMenu(2)->getAbsolutePosition().getCenter();
    Mouse(dravo::IET_MOUSE_MOVED, inside.X, inside.Y);
    EXPECT_EQ(menu->getSelectedItem(), 2) << "the parent item stays highlighted";
    EXPECT_FALSE(gui.setFocus(menu->getSubMenu(2).get())) << "submenus never take the focus";

    // Moving to another item of the parent menu hides the submenu before the release makes the
    // choice.
    const auto plain = Item(*menu, 0);
    Mouse(dravo::IET_MOUSE_MOVED, plain.X, plain.Y);
    EXPECT_FALSE(menu->getSubMenu(2)->isVisible());
    Mouse(dravo::IET_MOUSE_BTN_UP, plain.X, plain.Y);
    EXPECT_EQ(Chosen(), 1u);
    EXPECT_EQ(parent->callers.back(), menu.get());
    // The closed menu still knows its selected item, which is how a listener gets from the event
    // to the command.
    EXPECT_EQ(menu->getItemCommandId(uint32_t(menu->getSelectedItem())), 7);
    EXPECT_EQ(menu->getParent(), nullptr) << "a choice closes the menu";
}

TEST_F(MenuTests, AReleaseOutsideClosesTheMenuWithoutAChoice)
{
    auto menu = gui.addContextMenu({20, 20, 30, 30}, parent.get());
    menu->addItem(L"Plain");
    // This point lies far from the menu at (20, 20), and a release without a press before it is
    // enough.
    Mouse(dravo::IET_MOUSE_BTN_UP, 300, 220);
    EXPECT_EQ(Chosen(), 0u);
    EXPECT_EQ(menu->getParent(), nullptr);
}

TEST_F(MenuTests, ItemsAreStoredUnderTheirDecimalIndex)
{
    auto menu = gui.addContextMenu({20, 20, 30, 30}, parent.get());
    menu->addSeparator();
    // With the separator as item 0 this makes 257 items. Index 256 is the first that does not fit
    // in one byte: cut to its low byte it would be 0, and its text would land on item 0, which has
    // none.
    for (int i = 1; i <= 256; ++i)
        menu->addItem(std::to_wstring(i).c_str(), i);
    auto attributes = gui.getFileSystem()->createEmptyAttributes();
    menu->writeAttributes(attributes.get());
    EXPECT_TRUE(attributes->existsAttribute("IsSeparator0"));
    EXPECT_TRUE(attributes->existsAttribute("Text256"));

    auto copy = gui.addContextMenu({0, 0, 10, 10}, parent.get());
    copy->readAttributes(attributes.get());
    ASSERT_EQ(copy->getItemCount(), 257u);
    EXPECT_EQ(copy->getItemText(0), std::wstring()) << "item 256 leaves item 0 alone";
    EXPECT_EQ(copy->getItemCommandId(256), 256);

    // Files of the older form named items by one character of their index, item 0 by the bare name.
    auto old = gui.getFileSystem()->createEmptyAttributes();
    // Reading replaces the items already there, so the 257 from before shrink to these 2.
    old->addInt("ItemCount", 2);
    old->addBool("IsSeparator", false);
    old->addStringW("Text", L"First");
    old->addBool(std::string("IsSeparator") + '\x01', false);
    old->addStringW(std::string("Text") + '\x01', L"Second");
    copy->readAttributes(old.get());
    ASSERT_EQ(copy->getItemCount(), 2u);
    EXPECT_STREQ(copy->getItemText(1), L"Second");
}

TEST_F(MenuTests, AMenuBarSpansItsParentAndOpensItsTitles)
{
    auto bar = gui.addMenu(parent.get());
    bar->addItem(L"File", 1, true, true);
    bar->addItem(L"View", 2, true, true);
    bar->getSubMenu(0)->addItem(L"Open", 3);
    const int32_t height = TextHeight(L"A") + 5;
    EXPECT_EQ(bar->getRelativePosition(), core::rect<int32_t>(0, 0, 320, height));
    const int32_t fileWidth = gui.getSkin()->getFont(EGDF_MENU)->getDimension(L"File").Width + 20;
    // A title takes its text width plus 20, so the second submenu opens where the first title
    // ends, right below the bar.
    EXPECT_EQ(bar->getSubMenu(1)->getRelativePosition().UpperLeft, core::vector2d<int32_t>(fileWidth, height));

    Click(5, 5);
    EXPECT_TRUE(bar->getSubMenu(0)->isVisible());
    Click(5, 5);
    EXPECT_FALSE(bar->getSubMenu(0)->isVisible()) << "a second click closes it";

    Click(5, 5);
    // The bar's height is the text height plus 5, so half of it still falls on the first item's
    // line: for a text height of 10 that is 3 + 7 = 10, in a line from 3 to 13.
    const auto open = bar->getSubMenu(0)->getAbsolutePosition().UpperLeft + core::vector2d<int32_t>(30, 3 + height / 2);
    Mouse(dravo::IET_MOUSE_MOVED, open.X, open.Y);
    Mouse(dravo::IET_MOUSE_BTN_UP, open.X, open.Y);
    EXPECT_EQ(Chosen(), 1u);
    // Other events may follow the choice, so its place in the list is looked up and the caller
    // read at the same index. The caller is the submenu that holds the item, not the bar.
    const auto choice = std::find(parent->events.begin(), parent->events.end(), EGET_MENU_ITEM_SELECTED);
    EXPECT_EQ(parent->callers[size_t(choice - parent->events.begin())], bar->getSubMenu(0).get());
    EXPECT_FALSE(bar->getSubMenu(0)->isVisible()) << "a choice closes the bar's menus";
}

}  // namespace
}  // namespace ombrel::gui
