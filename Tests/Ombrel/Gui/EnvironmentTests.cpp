/*
 * Drives the GUI environment with mouse, touch and key input and checks where focus, tabbing, tool
 * tips and button events end up. Probe elements record the events and inputs they receive, so the
 * tests can compare whole sequences as well as the final focus. Elements made without a parent go
 * under the root, which is why several tests count the root's children. Time is passed in by hand,
 * so no test waits for a delay.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "ombrel/Timer.h"
#include "ombrel/gui/CGUIEnvironment.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUIStaticText.h"
#include "ombrel/gui/IGUIWindow.h"

namespace ombrel::gui
{
namespace
{

using Rect = core::rect<int32_t>;

class EnvironmentTests : public GuiTest
{
protected:
    // The cast gives access to afterDraw, which the tool tip test calls directly. It is unchecked,
    // so the fixture's gui must really be a CGUIEnvironment.
    CGUIEnvironment& environment = static_cast<CGUIEnvironment&>(gui);
};

TEST_F(EnvironmentTests, MovesTheFocusWithPressesAndTellsBothSides)
{
    auto a = Probe({0, 0, 50, 50});
    auto b = Probe({100, 0, 150, 50});

    EXPECT_FALSE(Mouse(dravo::IET_MOUSE_BTN_DOWN, 10, 10)) << "a focused element that ignores a press consumes it";
    EXPECT_EQ(gui.getFocus(), a);
    EXPECT_EQ(a->events, (std::vector<int32_t>{EGET_ELEMENT_HOVERED, EGET_ELEMENT_FOCUSED}));

    // This point lies outside both probes, so the press reaches the root alone.
    Mouse(dravo::IET_MOUSE_BTN_DOWN, 200, 200);
    EXPECT_EQ(gui.getFocus(), nullptr) << "a press on the bare root clears the focus";
    EXPECT_EQ(a->events.back(), EGET_ELEMENT_FOCUS_LOST);

    EXPECT_TRUE(gui.setFocus(b.get()));
    EXPECT_FALSE(gui.setFocus(b.get())) << "the same element again";

    // The records are emptied so that the comparison below sees only what the refused change
    // sends.
    a->events.clear();
    b->events.clear();
    // The current focus is told of its loss before the new element is asked. When that one
    // refuses, the old focus gets a second event to take the loss back.
    a->refuse = {EGET_ELEMENT_FOCUSED};
    EXPECT_FALSE(gui.setFocus(a.get()));
    EXPECT_EQ(gui.getFocus(), b);
    EXPECT_EQ(b->events, (std::vector<int32_t>{EGET_ELEMENT_FOCUS_LOST, EGET_ELEMENT_FOCUSED}))
        << "the old focus hears that it keeps the focus";

    EXPECT_TRUE(gui.removeFocus(a.get())) << "not the focus: cleared without a word";
    EXPECT_EQ(gui.getFocus(), nullptr);
}

TEST_F(EnvironmentTests, TurnsTouchesIntoPresses)
{
    auto a = Probe({0, 0, 50, 50});
    dravo::TouchEvent touch;
    touch.type = dravo::IET_TOUCHPAD_BEGAN;
    touch.position = {20, 20};
    Send(touch);
    EXPECT_EQ(gui.getFocus(), a);
    EXPECT_EQ(a->inputs, (std::vector<int>{dravo::IET_MOUSE_BTN_DOWN}));
}

TEST_F(EnvironmentTests, TabsWithinAGroupAndBetweenGroups)
{
    auto group = Probe({0, 0, 200, 200});
    group->setTabGroup(true);
    // The ids 10, 11 and 12 follow the tab orders that -1 hands out, so the ids visited show the
    // order of travel. Starting on 10, three tabs give 11, 12 and 10 again.
    std::vector<boost::intrusive_ptr<EventProbe>> stops;
    for (int i = 0; i < 3; ++i)
    {
        stops.push_back(Probe({0, i * 20, 50, i * 20 + 10}, group.get(), 10 + i));
        stops.back()->setTabStop(true);
        stops.back()->setTabOrder(-1);
    }
    gui.setFocus(stops[0].get());
    std::vector<int32_t> visited;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Tap(EGK_TAB));
        visited.push_back(gui.getFocus()->getID());
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{11, 12, 10})) << "forwards, wrapping round";
    Tap(EGK_TAB, dravo::KeyEvent::kShift);
    EXPECT_EQ(gui.getFocus()->getID(), 12) << "shift goes back";

    // The focus is dropped before the group leaves the tree, so the next tab starts with neither a
    // focus nor a tab stop to find.
    gui.removeFocus(gui.getFocus().get());
    group->remove();
    EXPECT_FALSE(Tap(EGK_TAB)) << "nothing to tab to";
    EXPECT_TRUE(Tap(EGK_TAB, dravo::KeyEvent::kControl)) << "group navigation lands on the root";
}

TEST_F(EnvironmentTests, HandsBubblingEventsToTheApplicationOnce)
{
    ApplicationProbe application;
    auto button = gui.addButton({10, 10, 60, 40});
    EXPECT_TRUE(Click(20, 20));
    // Only clicks are counted, because a click may bring other events with it. A count of 2 would
    // mean that the event reached the application by two routes.
    EXPECT_EQ(std::count(application.received.begin(), application.received.end(), EGET_BUTTON_CLICKED), 1);
}

TEST_F(EnvironmentTests, ShowsToolTipsAfterTheDelayAndDropsThemOnLeaving)
{
    auto button = gui.addButton({100, 100, 160, 130}, nullptr, 5, L"Go", L"Starts the race");
    auto other = Probe({0, 0, 50, 50});
    timer::setTime(10000);
    timer::tick();
    Mouse(dravo::IET_MOUSE_MOVED, 120, 110);
    const uint32_t now = timer::getVirtualTime();
    // afterDraw takes the time as an argument, so passing a later value steps over the delay at
    // once.
    environment.afterDraw(now);
    EXPECT_EQ(gui.getRootElement()->getChildren().size(), 2u) << "no tip before the delay";

    environment.afterDraw(now + 5000);
    ASSERT_EQ(gui.getRootElement()->getChildren().size(), 3u);
    // The tip is added to the root after the button and the probe, so it is the last of three
    // children.
    const auto tip = gui.getRootElement()->getChildren().back();
    const int32_t fontHeight = gui.getBuiltInFont()->getDimension(L"A").Height;
    EXPECT_EQ(tip->getAbsolutePosition().UpperLeft.Y, 110 - fontHeight - 1) << "just above the pointer";
    EXPECT_EQ(std::wstring(tip->getText()), L"Starts the race");

    // Moving onto the other probe ends the hover on the button and takes the tip away, which
    // leaves the first two children.
    Mouse(dravo::IET_MOUSE_MOVED, 10, 10);
    EXPECT_EQ(gui.getRootElement()->getChildren().size(), 2u);
}

TEST_F(EnvironmentTests, CentresMessageBoxesAndNeedsASkin)
{
    gui.getSkin()->setSize(EGDS_MESSAGE_BOX_WIDTH, 200);
    // Both widths give the same left edge because the halving drops the remainder: (300 - 200) / 2
    // is 50 and (301 - 200) / 2 is 50 too.
    for (const int width : {300, 301})
    {
        auto parent = Probe({0, 0, width, 200});
        auto box = gui.addMessageBox(L"Caption", L"Text", false, 1, parent.get());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getRelativePosition().UpperLeft.X, 50) << width;
    }
    gui.setSkin(nullptr);
    EXPECT_EQ(gui.addMessageBox(L"Caption", L"Text"), nullptr);
}

TEST_F(EnvironmentTests, FindsElementsByIdAndName)
{
    auto outer = Probe({0, 0, 10, 10}, nullptr, 3);
    auto inner = Probe({0, 0, 10, 10}, outer.get(), 4);
    inner->setName("inner");
    // Id 4 sits two levels below the root, so the search has to go down through the children of
    // children.
    EXPECT_EQ(gui.getElementById(4), inner);
    EXPECT_EQ(gui.getElementByName("inner"), inner);
    EXPECT_EQ(gui.getElementById(99), nullptr);
    gui.clear();
    EXPECT_TRUE(gui.getRootElement()->getChildren().empty());
}

}  // namespace
}  // namespace ombrel::gui
