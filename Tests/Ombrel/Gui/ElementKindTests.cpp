/*
 * Tests the kinds of GUI element one by one: buttons, check boxes, labels, faders, windows, modal
 * screens, message boxes, tool bars, scroll bars, tabs, lists and combo boxes. The elements live
 * under an event probe, are driven by mouse, keys or direct events, and are judged by their state
 * and by what the probe recorded. Tests that depend on time stop the shared timer, set it by hand
 * and start it again before they end. Where a size comes from the font or the skin, the expected
 * positions are worked out from it.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "ombrel/Timer.h"
#include "ombrel/gui/CGUIComboBox.h"
#include "ombrel/gui/CGUIScrollBar.h"
#include "ombrel/gui/CGUIStaticText.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUICheckBox.h"
#include "ombrel/gui/IGUIInOutFader.h"
#include "ombrel/gui/IGUIListBox.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUITabControl.h"
#include "ombrel/gui/IGUIToolBar.h"
#include "ombrel/gui/IGUIWindow.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::gui
{
namespace
{

using Rect = core::rect<int32_t>;

class ElementKindTests : public GuiTest
{
protected:
    boost::intrusive_ptr<EventProbe> parent = Probe({0, 0, 300, 200});
};

TEST_F(ElementKindTests, ButtonsClickOnReleaseInsideAndPushButtonsToggle)
{
    auto button = gui.addButton({10, 10, 60, 40}, parent.get());
    struct Step
    {
        const char* what;
        int pressX, releaseX;
        bool push;
        size_t clicks;
        bool pressedAfter;
    };
    // The steps share one button and build on each other: the third leaves the push button down,
    // and the fourth lets it up again. Both count as a click. Releasing at x = 200 is outside the
    // button, which ends at 60.
    const Step steps[] = {{"a click inside", 20, 20, false, 1, false},
                          {"released outside", 20, 200, false, 0, false},
                          {"a push button", 20, 20, true, 1, true},
                          {"a push button again", 20, 20, true, 1, false}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        parent->events.clear();
        button->setPushButton(step.push);
        Mouse(dravo::IET_MOUSE_BTN_DOWN, step.pressX, 20);
        Mouse(dravo::IET_MOUSE_BTN_UP, step.releaseX, 20);
        EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), EGET_BUTTON_CLICKED), step.clicks);
        EXPECT_EQ(button->isPressed(), step.pressedAfter);
    }

    button->setPushButton(false);
    gui.setFocus(button.get());
    // Sends the press alone, since the release would complete the click. The button must be held
    // down when escape arrives.
    Key(dravo::IET_KEY_PRESSED, EGK_SPACE);
    EXPECT_TRUE(button->isPressed());
    Key(dravo::IET_KEY_PRESSED, EGK_ESCAPE);
    EXPECT_FALSE(button->isPressed()) << "escape lets go without a click";

    button->setSprite(EGBS_BUTTON_UP, 3);
    // Emptied so that the count below covers nothing but the click on the disabled button.
    parent->events.clear();
    button->setEnabled(false);
    Click(20, 20);
    EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), EGET_BUTTON_CLICKED), 0);
}

TEST_F(ElementKindTests, CheckBoxesToggleOnlyWhenTheClickEndsInside)
{
    auto box = gui.addCheckBox(false, {10, 10, 100, 30}, parent.get(), 1, L"Sound");
    Click(20, 20);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(parent->events.back(), EGET_CHECKBOX_CHANGED);
    EXPECT_EQ(gui.getFocus(), nullptr) << "every release gives up the focus";

    Mouse(dravo::IET_MOUSE_BTN_DOWN, 20, 20);
    // The box ends at x = 100 and y = 30, so this release lies outside and the check stays.
    Mouse(dravo::IET_MOUSE_BTN_UP, 250, 150);
    EXPECT_TRUE(box->isChecked());

    // The release has taken the focus away, and return reaches the box only with the focus.
    gui.setFocus(box.get());
    Tap(EGK_RETURN);
    EXPECT_FALSE(box->isChecked());
    // Setting the state from code sends no event. The count of 2 comes from the first click and
    // the return key.
    box->setChecked(true);
    EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), EGET_CHECKBOX_CHANGED), 2);
}

TEST_F(ElementKindTests, StaticTextBreaksAtWordsWithinTheWidth)
{
    // The cases give their widths in characters, so they hold for whatever size the built-in font
    // has.
    const int32_t charWidth = gui.getBuiltInFont()->getDimension(L"A").Width;
    struct Case
    {
        const wchar_t* text;
        int32_t widthInCharacters;  ///< the limit is the width minus 6 pixels
        std::vector<std::wstring> lines;
    };
    // At 9 characters "abc def" (7) fits but the whole text (11) does not; at 6 the words stand
    // alone. A hyphen stays at the end of its line, and a line break in the text leaves a space
    // there. A word that is too long moves to a line of its own, with an empty one before it, and
    // an empty text still has one line.
    const Case cases[] = {
        {L"abc def ghi", 6, {L"abc", L"def", L"ghi"}},
        {L"abc def ghi", 9, {L"abc def", L"ghi"}},
        {L"abc-def", 6, {L"abc-", L"def"}},
        {L"ab\ncd", 6, {L"ab ", L"cd"}},
        {L"ab\r\ncd", 6, {L"ab ", L"cd"}},
        {L"abcdefg", 6, {L"", L"abcdefg"}},
        {L"", 6, {L""}},
    };
    for (const Case& c : cases)
    {
        // Printed in escaped form, so that the line breaks in a text stay readable in the trace.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const int32_t width = c.widthInCharacters * charWidth + 6;
        auto label = boost::static_pointer_cast<CGUIStaticText>(
            gui.addStaticText(c.text, {0, 0, width, 50}, false, true, parent.get()));
        EXPECT_EQ(label->getBrokenText(), c.lines);
        // Empty lines count towards the height too: "abcdefg" is two lines high.
        EXPECT_EQ(label->getTextHeight(), gui.getBuiltInFont()->getDimension(L"A").Height * int32_t(c.lines.size()));
    }
}

TEST_F(ElementKindTests, FadersRunFromOneColourToTheOther)
{
    // With the clock standing still, the fade advances only when the test sets the time.
    timer::stop();
    timer::setTime(1000);
    auto fader = gui.addInOutFader(nullptr, parent.get());
    fader->fadeIn(1000);
    EXPECT_FALSE(fader->isReady());
    // The fade began at 1000 and lasts 1000 ms, so this is 1 ms past its end.
    timer::setTime(2001);
    EXPECT_TRUE(fader->isReady());
    fader->setColor(video::SColor::fromARGB(0x80FF0000));
    // A duration of 0 is allowed and gives the end colour at once: the red stays, and the alpha
    // goes from 0x80 to 0.
    fader->fadeOut(0);
    EXPECT_EQ(fader->getColor().toARGB(), 0x00FF0000u);
    timer::start();
}

TEST_F(ElementKindTests, WindowsPlaceTheirButtonsAndCloseUnlessTheParentObjects)
{
    // Fixes the button size so that the rectangle below can be stated: the right edge is 200 - 4 =
    // 196 and the left edge 196 - 15 = 181.
    gui.getSkin()->setSize(EGDS_WINDOW_BUTTON_WIDTH, 15);
    auto window = gui.addWindow({0, 0, 200, 100}, false, L"Garage", parent.get());
    EXPECT_EQ(window->getCloseButton()->getRelativePosition(), Rect(181, 3, 196, 18));
    EXPECT_FALSE(window->getMinimizeButton()->isVisible());

    // The window asks its parent before it closes. While the probe refuses this event the window
    // stays, and once the list is empty the same click removes it.
    parent->refuse = {EGET_ELEMENT_CLOSED};
    window->OnEvent(GUIEvent(window->getCloseButton().get(), EGET_BUTTON_CLICKED));
    EXPECT_EQ(window->getParent(), parent.get()) << "the parent kept it open";
    parent->refuse.clear();
    window->OnEvent(GUIEvent(window->getCloseButton().get(), EGET_BUTTON_CLICKED));
    EXPECT_EQ(window->getParent(), nullptr);

    auto dragged = gui.addWindow({10, 10, 110, 60}, false, nullptr, parent.get());
    // The pointer moves by (30, 20), which takes the corner from (10, 10) to (40, 30).
    Mouse(dravo::IET_MOUSE_BTN_DOWN, 20, 20);
    Mouse(dravo::IET_MOUSE_MOVED, 50, 40);
    EXPECT_EQ(dragged->getRelativePosition().UpperLeft, (core::vector2d<int32_t>(40, 30)));
    Mouse(dravo::IET_MOUSE_MOVED, 0, 40);
    EXPECT_EQ(dragged->getRelativePosition().UpperLeft, (core::vector2d<int32_t>(40, 30)))
        << "the parent's outermost column does not drag";
}

TEST_F(ElementKindTests, ModalScreensRefuseTheFocusOutside)
{
    auto outside = gui.addButton({250, 150, 290, 190}, parent.get());
    auto window = gui.addWindow({10, 10, 110, 110}, true, L"Modal", parent.get());
    auto inside = gui.addButton({10, 30, 60, 60}, window.get());
    // A modal window does not hang directly on the given parent: a screen element is put between
    // the two, and it is this screen that holds back the focus.
    EXPECT_EQ(window->getParent()->getType(), EGUIET_MODAL_SCREEN);
    gui.setFocus(inside.get());
    // Lies within the button outside the window, which spans 250 to 290 and 150 to 190.
    Click(260, 160);
    EXPECT_NE(gui.getFocus(), outside) << "the screen takes the click";
    EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), EGET_BUTTON_CLICKED), 0)
        << "and the button outside is not clicked";
    EXPECT_FALSE(gui.setFocus(outside.get()));
    EXPECT_TRUE(gui.setFocus(inside.get()));

    window->remove();
    // The one child left is the button outside. Removing the window took the screen away as well.
    EXPECT_EQ(parent->getChildren().size(), 1u) << "a modal screen leaves with its last child";

    // A screen that is gone holds the focus back no longer, even when it had it at the end.
    auto again = gui.addModalScreen(parent.get());
    gui.addButton({10, 30, 60, 60}, again.get());
    gui.setFocus(again.get());
    again->remove();
    EXPECT_TRUE(gui.setFocus(outside.get()));
}

TEST_F(ElementKindTests, ModalScreensCoverTheirParentAsItChangesSize)
{
    auto screen = gui.addModalScreen(parent.get());
    gui.addButton({10, 10, 60, 40}, screen.get());
    // The parent grows, shrinks and returns to its first size. The rectangles start at (0, 0), so
    // they also serve as the position that the screen must have inside its parent.
    for (const Rect& size : {Rect(0, 0, 400, 260), Rect(0, 0, 120, 90), Rect(0, 0, 300, 200)})
    {
        parent->setRelativeRect(size);
        EXPECT_EQ(screen->getRelativePosition(), size) << size.getWidth() << " wide";
        EXPECT_EQ(screen->getAbsolutePosition(), parent->getAbsolutePosition()) << size.getWidth() << " wide";
    }
}

TEST_F(ElementKindTests, MessageBoxesLayOutTheirAnswersAndReportOne)
{
    const auto skin = gui.getSkin();
    auto box = gui.addMessageBox(L"Quit?", L"Leave the race", false, 3, parent.get());
    const auto& children = box->getChildren();
    std::vector<Rect> buttons;
    // The box has other buttons too, such as those of its window frame. Being visible and having a
    // label picks out the answers.
    for (const auto& child : children)
        if (child->getType() == EGUIET_BUTTON && child->isVisible() && std::wstring(child->getText()) != L"")
            buttons.push_back(child->getRelativePosition());
    ASSERT_EQ(buttons.size(), 2u);
    // An answer takes up its own width and a gap as wide as a window button. The row of two steps,
    // with the gap after the last answer counted in, is centred in the box.
    const int32_t step = skin->getSize(EGDS_BUTTON_WIDTH) + skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    EXPECT_EQ(buttons[0].UpperLeft.X, (box->getAbsoluteClippingRect().getWidth() - 2 * step) / 2);
    EXPECT_EQ(buttons[1].UpperLeft.X - buttons[0].UpperLeft.X, step);

    // A key for an answer that the box does not offer is ignored, while return stands for OK,
    // reports it and closes the box.
    Key(dravo::IET_KEY_PRESSED, EGK_YES);
    Key(dravo::IET_KEY_RELEASED, EGK_YES);
    EXPECT_EQ(box->getParent(), parent.get()) << "no yes button";
    Key(dravo::IET_KEY_PRESSED, EGK_RETURN);
    Key(dravo::IET_KEY_RELEASED, EGK_RETURN);
    EXPECT_EQ(parent->events.back(), EGET_MESSAGEBOX_OK);
    EXPECT_EQ(box->getParent(), nullptr);
}

TEST_F(ElementKindTests, ToolBarsStackAndRowTheirButtons)
{
    auto first = gui.addToolBar(parent.get());
    auto second = gui.addToolBar(parent.get());
    EXPECT_EQ(second->getRelativePosition().UpperLeft.Y, first->getRelativePosition().LowerRight.Y);
    const auto image = device.CreateTexture(16, 16, std::vector<video::SColor>(256, video::kWhite));
    // The button is larger than its 16 by 16 image: 24 wide and 22 high. The second begins 3
    // pixels after the first ends, at 32 + 3 = 35.
    EXPECT_EQ(first->addButton(1, nullptr, nullptr, image)->getRelativePosition(), Rect(8, 2, 32, 24));
    EXPECT_EQ(first->addButton(2, nullptr, nullptr, image)->getRelativePosition(), Rect(35, 2, 59, 24));
}

TEST_F(ElementKindTests, ScrollBarsPlaceTheThumbAndStepWithinTheirRange)
{
    auto bar = boost::static_pointer_cast<CGUIScrollBar>(gui.addScrollBar(false, {100, 0, 120, 200}, parent.get()));
    bar->setPos(50);
    device.BeginFrame();
    device.Driver().beginScene2D();
    bar->draw();
    device.Driver().endScene2D();
    // The two buttons and the thumb are 20 high, which leaves 200 - 60 = 140 pixels of travel.
    // Position 50 of 100 is half of that, so the thumb starts at 20 + 70 = 90.
    EXPECT_EQ(bar->getSliderRect().UpperLeft.Y, 90);
    EXPECT_EQ(bar->getSliderRect().LowerRight.Y, 110);

    struct Step
    {
        const char* what;
        int32_t key;
        int32_t expected;
    };
    // Every step starts where the one before ended. A small step is 10 and a page 50: 50 + 10 =
    // 60, then 60 - 50 = 10, then 10 - 50 stops at 0. The last key finds the bar at its end and
    // changes nothing, so five keys send four events.
    const Step steps[] = {{"down a small step", 38, 60},
                          {"page up", 91, 10},
                          {"page up again", 91, 0},
                          {"to the end", 90, 100},
                          {"past the end", 92, 100}};
    gui.setFocus(bar.get());
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        Tap(step.key);
        EXPECT_EQ(bar->getPos(), step.expected);
    }
    EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), EGET_SCROLL_BAR_CHANGED), 4)
        << "a key that moves nothing tells nobody";

    dravo::MouseEvent wheel;
    wheel.type = dravo::IET_MOUSE_WHEEL;
    // One notch forward takes one small step towards the start, from 100 to 90.
    wheel.wheelDelta = 1.0f;
    wheel.position = {110, 100};
    Send(wheel);
    EXPECT_EQ(bar->getPos(), 90);

    bar->setPos(-5);
    EXPECT_EQ(bar->getPos(), 0);
    // Steps of zero or less do not take effect; the bar still has the 10 and 50 that the keys used
    // above.
    bar->setSmallStep(0);
    bar->setLargeStep(-1);
    EXPECT_EQ(bar->getSmallStep(), 10);
    EXPECT_EQ(bar->getLargeStep(), 50);
    // With its maximum at 0 the bar has nowhere to go, so both arrow buttons are switched off.
    bar->setMax(0);
    for (const auto& arrow : bar->getChildren())
        EXPECT_FALSE(arrow->isEnabled());
}

TEST_F(ElementKindTests, AScrollBarWithoutTravelFollowsThePointersSideOfItsThumb)
{
    // 20 wide and 60 high: the two buttons and the thumb fill it, so the thumb has no room to travel.
    auto bar = boost::static_pointer_cast<CGUIScrollBar>(gui.addScrollBar(false, {100, 0, 120, 60}, parent.get()));
    bar->setPos(50);
    device.BeginFrame();
    device.Driver().beginScene2D();
    bar->draw();
    device.Driver().endScene2D();
    ASSERT_EQ(bar->getSliderRect().UpperLeft.Y, 20);

    struct Drag
    {
        int y;
        int32_t expected;
    };
    // The thumb covers 20 to 40, so its middle is 30. A pointer below the middle gives the maximum
    // and one above it gives 0; exactly 30 counts as below. The order makes each drag change the
    // position: 50, 100, 0, 100.
    for (const Drag drag : {Drag{39, 100}, Drag{21, 0}, Drag{30, 100}})
    {
        SCOPED_TRACE(drag.y);
        // The thumb cannot move, so y = 25 hits it in all three rounds.
        Mouse(dravo::IET_MOUSE_BTN_DOWN, 110, 25);
        Mouse(dravo::IET_MOUSE_MOVED, 110, drag.y);
        Mouse(dravo::IET_MOUSE_BTN_UP, 110, drag.y);
        EXPECT_EQ(bar->getPos(), drag.expected);
    }
}

TEST_F(ElementKindTests, TabControlsShowOnePageAndReportChanges)
{
    auto control = gui.addTabControl({0, 0, 300, 150}, parent.get());
    auto first = control->addTab(L"Car");
    auto second = control->addTab(L"Track");
    auto third = control->addTab(L"Sound");
    EXPECT_EQ(control->getActiveTab(), 0);
    EXPECT_TRUE(first->isVisible() && !second->isVisible());
    EXPECT_TRUE(parent->events.empty()) << "the first tab becomes active without an event";

    // A tab is as wide as its text plus the extra width. The row begins 2 pixels in, so 5 pixels
    // past the first tab's width is within the second.
    const int32_t firstWidth = gui.getBuiltInFont()->getDimension(L"Car").Width + control->getTabExtraWidth();
    Click(2 + firstWidth + 5, 10);
    EXPECT_EQ(control->getActiveTab(), 1);
    EXPECT_TRUE(second->isVisible() && !first->isVisible());
    // Choosing the active tab again succeeds without an event, and an index past the last tab is
    // refused. The one event counted below comes from the click.
    EXPECT_TRUE(control->setActiveTab(1));
    EXPECT_FALSE(control->setActiveTab(3));
    EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), EGET_TAB_CHANGED), 1);

    Mouse(dravo::IET_MOUSE_BTN_DOWN, 290, 10);
    EXPECT_FALSE(Mouse(dravo::IET_MOUSE_BTN_UP, 290, 10)) << "right of the last tab: passed on";

    // The tabs behind the removed one move down by one number, but the active index is not
    // adjusted. It stays 1, which now means the third tab and no longer the second.
    first->remove();
    EXPECT_EQ(control->getTabCount(), 2);
    EXPECT_EQ(second->getNumber(), 0);
    EXPECT_EQ(third->getNumber(), 1);
    EXPECT_EQ(control->getActiveTab(), 1) << "kept as it was";

    auto fresh = gui.addTabControl({0, 0, 300, 150}, parent.get());
    auto loose = gui.addTab({0, 0, 10, 10}, fresh.get());
    // A tab brings its own number, and the control makes room up to it: number 2 in an empty
    // control gives three places, of which 0 and 1 are null. Code that walks over the tabs has to
    // expect null.
    loose->setNumber(2);
    fresh->addTab(loose.get());
    EXPECT_EQ(fresh->getTabCount(), 3);
    EXPECT_EQ(fresh->getTab(0), nullptr);
    EXPECT_EQ(fresh->getTab(2), loose);
}

TEST_F(ElementKindTests, ListBoxesTellASecondSelectionWithinHalfASecond)
{
    timer::stop();
    timer::setTime(5000);
    auto list = gui.addListBox({0, 0, 150, 100}, parent.get());
    for (const wchar_t* item : {L"ba", L"bb", L"c"})
        list->addItem(item);
    // A row is the font's height plus 4. One and a half rows down is the middle of the second
    // item.
    const int32_t itemHeight = gui.getBuiltInFont()->getDimension(L"A").Height + 4;
    const int32_t second = itemHeight + itemHeight / 2;

    struct Step
    {
        uint32_t atMs;
        int32_t y;
        int32_t expectedEvent;
    };
    // 5300 is 300 ms after the first click on the same item, so it counts as a second selection.
    // 5900 is 600 ms after the last click and too late. 6000 comes in time but hits another item,
    // so it is a plain change.
    for (const Step step : {Step{5000, second, EGET_LISTBOX_CHANGED}, Step{5300, second, EGET_LISTBOX_SELECTED_AGAIN},
                            Step{5900, second, EGET_LISTBOX_CHANGED}, Step{6000, 2, EGET_LISTBOX_CHANGED}})
    {
        SCOPED_TRACE(step.atMs);
        timer::setTime(step.atMs);
        Click(10, step.y);
        EXPECT_EQ(parent->events.back(), step.expectedEvent);
    }
    EXPECT_EQ(list->getSelected(), 0);

    struct Search
    {
        uint32_t atMs;
        wchar_t character;
        int32_t expected;
    };
    // No item is selected at the start, so the first letter finds the first match from the top.
    list->setSelected(-1);
    // A letter typed soon after another continues the search: "b" finds "ba", and "b" again 100 ms
    // later finds "bb". After 900 ms a new search starts behind the selection and wraps round to
    // "ba", which "ba" typed in full then keeps. The capital C finds "c", so case does not matter.
    for (const Search search : {Search{7000, L'b', 0}, Search{7100, L'b', 1}, Search{8000, L'b', 0},
                                Search{8100, L'a', 0}, Search{9000, L'C', 2}})
    {
        timer::setTime(search.atMs);
        Tap(0, 0, search.character);
        EXPECT_EQ(list->getSelected(), search.expected) << char(search.character) << " at " << search.atMs;
    }
    timer::start();

    list->setSelected(2);
    // The selected item moves from index 2 to 1, and the selection goes with it.
    list->removeItem(0);
    EXPECT_EQ(list->getSelected(), 1) << "the same item, at its new index";
    list->clear();
    parent->events.clear();
    // The down key on an empty list selects nothing and sends no event.
    Tap(38);
    EXPECT_EQ(list->getSelected(), -1);
    EXPECT_TRUE(parent->events.empty());
}

TEST_F(ElementKindTests, ListBoxItemsKeepTheirTextsAndColoursInAttributes)
{
    auto list = gui.addListBox({0, 0, 150, 100}, parent.get());
    // More than 256 items, so an index cut down to one byte would show: 256 would turn into 0 and
    // 257 into 1.
    for (int i = 0; i < 258; ++i)
        list->addItem(std::to_wstring(i).c_str(), 3);
    list->setItemOverrideColor(1, EGUI_LBC_TEXT, video::SColor(1, 2, 3, 4));
    const auto attributes = device.Device().getFileSystem()->createEmptyAttributes();
    list->writeAttributes(attributes.get());
    EXPECT_TRUE(attributes->existsAttribute("text256")) << "items are named by their decimal index";

    auto copy = gui.addListBox({0, 0, 150, 100}, parent.get());
    copy->readAttributes(attributes.get());
    ASSERT_EQ(copy->getItemCount(), 258u);
    EXPECT_EQ(std::wstring(copy->getListItem(0)), L"0") << "item 256 does not overwrite item 0";
    EXPECT_EQ(std::wstring(copy->getListItem(256)), L"256");
    // Only item 1 was given a colour of its own, and item 0 must come back without one and not
    // with a stored default.
    EXPECT_EQ(copy->getItemOverrideColor(1, EGUI_LBC_TEXT), video::SColor(1, 2, 3, 4));
    EXPECT_FALSE(copy->hasItemOverrideColor(0, EGUI_LBC_TEXT));
    EXPECT_EQ(copy->getIcon(0), -1) << "icons are not stored";
    EXPECT_EQ(copy->getItemDefaultColor(EGUI_LBC_TEXT_HIGHLIGHT), gui.getSkin()->getColor(EGDC_HIGH_LIGHT_TEXT));

    const auto old = device.Device().getFileSystem()->createEmptyAttributes();
    old->addInt("ItemCount", 2);
    // In the old names the index is one character behind "text". For item 0 that character would
    // end the string, so its name is just "text".
    old->addStringW("text", L"first");
    old->addStringW("text\x01", L"second");
    // Reading replaces what the list held: 258 items become 2.
    copy->readAttributes(old.get());
    ASSERT_EQ(copy->getItemCount(), 2u);
    EXPECT_EQ(std::wstring(copy->getListItem(1)), L"second") << "files with the old names still load";
}

TEST_F(ElementKindTests, ComboBoxesDropTheirListAndReportTheChoice)
{
    auto combo = boost::static_pointer_cast<CGUIComboBox>(gui.addComboBox({10, 10, 150, 30}, parent.get()));
    // Without a selection the text is null and not an empty string, so callers have to check
    // before they use it.
    EXPECT_EQ(combo->getText(), nullptr);
    for (int i = 0; i < 12; ++i)
        combo->addItem((L"Track " + std::to_wstring(i)).c_str());
    EXPECT_EQ(combo->getSelected(), 0) << "the first item becomes the selection";

    const int32_t lineHeight = gui.getBuiltInFont()->getDimension(L"A").Height + 4;
    Click(145, 20);
    ASSERT_TRUE(combo->isOpen());
    // The opened list takes the focus, which is how the test gets hold of it.
    const auto list = gui.getFocus();
    // Twelve items, but the list is just five rows high.
    EXPECT_EQ(list->getAbsolutePosition().getHeight(), 5 * lineHeight);
    EXPECT_EQ(list->getAbsolutePosition().UpperLeft.Y, 30) << "directly below the box";

    // The list begins at y = 30, so one and a half rows further down is the middle of item 1.
    Click(20, 30 + lineHeight + lineHeight / 2);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(combo->getSelected(), 1);
    EXPECT_EQ(std::wstring(combo->getText()), L"Track 1");
    // The choice from the list is the one event so far: the selection made by adding the first
    // item sent none.
    EXPECT_EQ(std::count(parent->events.begin(), parent->events.end(), EGET_COMBO_BOX_CHANGED), 1);

    combo->setSelected(5);
    // Removing an item before the selected one lowers the index from 5 to 4, so the text is still
    // "Track 5".
    combo->removeItem(2);
    EXPECT_EQ(combo->getSelected(), 4) << "the selection follows its item";
    EXPECT_EQ(std::wstring(combo->getText()), L"Track 5");
    // There are 11 items left, so 40 is out of range and the selection stays.
    combo->setSelected(40);
    EXPECT_EQ(combo->getSelected(), 4);

    const auto attributes = device.Device().getFileSystem()->createEmptyAttributes();
    combo->writeAttributes(attributes.get());
    // The last of the 11 items has index 10, which shows that the index is written with two
    // digits.
    EXPECT_TRUE(attributes->existsAttribute("Item10Text"));
    auto copy = gui.addComboBox({10, 10, 150, 30}, parent.get());
    copy->readAttributes(attributes.get());
    EXPECT_EQ(copy->getItemCount(), 11u);
    EXPECT_EQ(copy->getSelected(), 4);

    const auto old = device.Device().getFileSystem()->createEmptyAttributes();
    old->addInt("ItemCount", 2);
    // In the old form the index is a single character between "Item" and "Text". For item 0 that
    // character ends the string, which leaves "Item" alone.
    old->addStringW("Item", L"first");
    old->addStringW("Item\x01Text", L"second");
    copy->readAttributes(old.get());
    ASSERT_EQ(copy->getItemCount(), 2u);
    EXPECT_EQ(std::wstring(copy->getItem(1)), L"second");
}

}  // namespace
}  // namespace ombrel::gui
