/*
 * Tests edit boxes and spin boxes through the keys and clicks a user would give them. Edit adds a
 * box under an event probe and gives it the focus, so that the keys sent by Tap and Type reach it.
 * The tests then compare the text, the cursor, the marked range and the events that the probe
 * recorded. Others cover a skin without a font and the way through attributes and back.
 */
#include "Ombrel/Gui/GuiTest.h"
#include "ombrel/gui/CGUIEditBox.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUIEditBox.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpinBox.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"

namespace ombrel::gui
{
namespace
{

class EditingTests : public GuiTest
{
protected:
    // Takes the focus away from an earlier box, so later keys go to the newest one. The counted
    // pointer keeps the box usable after it is removed from the parent.
    boost::intrusive_ptr<CGUIEditBox> Edit(const wchar_t* text, const core::rect<int32_t>& rect = {10, 10, 200, 40})
    {
        auto box = gui.addEditBox(text, rect, true, parent.get(), 1);
        gui.setFocus(box.get());
        return static_cast<CGUIEditBox*>(box.get());
    }
    // Sends characters with key index 0 and no modifiers, so they arrive as text and not as
    // editing keys.
    static void Type(const std::wstring& text)
    {
        for (const wchar_t c : text)
            Tap(0, 0, int(c));
    }

    boost::intrusive_ptr<EventProbe> parent = Probe({0, 0, 300, 200});
};

TEST_F(EditingTests, TypingStopsAtTheMaximumEvenOverASelection)
{
    auto box = Edit(L"");
    box->setMax(5);
    Type(L"abcdefg");
    EXPECT_STREQ(box->getText(), L"abcde");
    EXPECT_EQ(box->getCursorPosition(), 5);

    // The mark starts where the cursor stood and its end follows the cursor, so the end may be
    // smaller than the beginning: here 5 and 3.
    Tap(EGK_LEFT, dravo::KeyEvent::kShift);
    Tap(EGK_LEFT, dravo::KeyEvent::kShift);
    EXPECT_EQ(box->getMarkBegin(), 5);
    EXPECT_EQ(box->getMarkEnd(), 3);
    Type(L"x");
    EXPECT_STREQ(box->getText(), L"abcde") << "a full box refuses even a replacing character";

    box->setMax(3);
    EXPECT_STREQ(box->getText(), L"abc") << "a lower maximum cuts the text";
}

TEST_F(EditingTests, KeysMoveTheCursorAndEditAtIt)
{
    struct Case
    {
        const char* what;
        const wchar_t* text;
        std::vector<std::pair<int, int>> keys;  ///< key index and modifiers
        const wchar_t* after;
        int cursor;
        int markBegin, markEnd;
    };
    constexpr int shift = dravo::KeyEvent::kShift;
    constexpr int control = dravo::KeyEvent::kControl;
    // A mark of 0 to 0 means that nothing is selected. In the fifth case the cursor goes to 1
    // first, so the mark runs from 1 to 4. Selecting everything marks 0 to 4 but leaves the cursor
    // at 0.
    const Case cases[] = {
        {"backspace at the start", L"abc", {{EGK_HOME, 0}, {EGK_BACKSPACE, 0}}, L"abc", 0, 0, 0},
        {"delete at the end", L"abc", {{EGK_END, 0}, {EGK_DELETE, 0}}, L"abc", 3, 0, 0},
        {"backspace in the middle", L"abc", {{EGK_END, 0}, {EGK_LEFT, 0}, {EGK_BACKSPACE, 0}}, L"ac", 1, 0, 0},
        {"delete a selection",
         L"abcd",
         {{EGK_HOME, 0}, {EGK_RIGHT, shift}, {EGK_RIGHT, shift}, {EGK_DELETE, 0}},
         L"cd",
         0,
         0,
         0},
        {"control, shift and end",
         L"abcd",
         {{EGK_HOME, 0}, {EGK_RIGHT, 0}, {EGK_END, control | shift}},
         L"abcd",
         4,
         1,
         4},
        {"select all", L"abcd", {{EGK_A, control}}, L"abcd", 0, 0, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto box = Edit(c.text);
        // The box must take the key even if it changes nothing, as with backspace at the start.
        for (const auto& [key, modifiers] : c.keys)
            EXPECT_TRUE(Tap(key, modifiers));
        EXPECT_STREQ(box->getText(), c.after);
        EXPECT_EQ(box->getCursorPosition(), c.cursor);
        EXPECT_EQ(box->getMarkBegin(), c.markBegin);
        EXPECT_EQ(box->getMarkEnd(), c.markEnd);
        // The boxes share one rectangle, so the old one makes room for the next case.
        box->remove();
    }
}

TEST_F(EditingTests, ReturnTellsTheParentOfASingleLineAndBreaksAMultiLine)
{
    auto single = Edit(L"go");
    EXPECT_FALSE(Tap(EGK_UP)) << "a single line leaves the up key to its parent";
    Tap(EGK_RETURN);
    EXPECT_EQ(parent->events.back(), EGET_EDITBOX_ENTER);
    EXPECT_STREQ(single->getText(), L"go");

    auto multi = Edit(L"a\r\nb", {10, 50, 200, 120});
    multi->setMultiLine(true);
    // Set again now that the box has several lines, so that the breaking is tested on this call.
    multi->setText(L"a\r\nb");
    ASSERT_EQ(multi->getBrokenText().size(), 2u);
    EXPECT_STREQ(multi->getText(), L"a\rb") << "the pair is kept as one carriage return";
    // Control and end go to the end of the whole text, not of the line. The new break is a line
    // feed, while the carriage return from before stays as it is.
    Tap(EGK_END, dravo::KeyEvent::kControl);
    Tap(EGK_RETURN);
    Type(L"c");
    EXPECT_STREQ(multi->getText(), L"a\rb\nc");
    EXPECT_EQ(multi->getBrokenText().size(), 3u);
    // The lines begin at 0, 2 and 4. The cursor stands at 5, column 1 of the last line, and goes
    // up to column 1 of the middle one: 2 + 1 = 3.
    Tap(EGK_UP);
    EXPECT_EQ(multi->getCursorPosition(), 3) << "the end of the line above";
}

TEST_F(EditingTests, ManyLinesWithoutAFontAreOneLine)
{
    gui.getSkin()->setFont(nullptr);
    auto box = Edit(L"");
    box->setMultiLine(true);
    box->setWordWrap(true);
    Type(L"ab");
    // Up and down move nothing here. Home goes to 0, end to 2, return adds the break and brings
    // the cursor to 3, and left takes it back to 2.
    for (const int key : {EGK_UP, EGK_DOWN, EGK_HOME, EGK_END, EGK_RETURN, EGK_LEFT})
        Tap(key);
    EXPECT_STREQ(box->getText(), L"ab\n");
    EXPECT_EQ(box->getCursorPosition(), 2);
    Mouse(dravo::IET_MOUSE_BTN_DOWN, 50, 20);
    Mouse(dravo::IET_MOUSE_BTN_UP, 50, 20);
    EXPECT_EQ(box->getTextDimension().Width, 1);
    // Nothing is compared after this: drawing just has to get through without a font.
    gui.drawGUI();
}

TEST_F(EditingTests, AttributesComeBackAsTheyWere)
{
    auto box = Edit(L"secret");
    // Longer than the six letters of the text, so the limit does not cut it.
    box->setMax(12);
    box->setPasswordBox(true, L'#');
    box->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
    auto attributes = gui.getFileSystem()->createEmptyAttributes();
    box->writeAttributes(attributes.get());
    auto copy = Edit(L"");
    copy->readAttributes(attributes.get());
    // Writing the copy out again checks reading and writing together: a value lost on either way
    // is missing from the second set.
    auto again = gui.getFileSystem()->createEmptyAttributes();
    copy->writeAttributes(again.get());
    EXPECT_EQ(again->getStringW("PasswordChar"), L"#");
    EXPECT_EQ(again->getInt("MaxChars"), 12);
    EXPECT_EQ(std::string(again->getEnum("HTextAlign")), "center");
    EXPECT_STREQ(copy->getText(), L"secret");
    EXPECT_TRUE(copy->isPasswordBox());
}

TEST_F(EditingTests, SpinBoxesStepFormatAndKeepTheirRange)
{
    auto spin = gui.addSpinBox(L"2", {10, 10, 120, 40}, parent.get(), 2);
    // The up button is the spin box's second child. The click goes to its centre, found from the
    // absolute position, and raises 2 by one step to 3.
    auto up = static_cast<IGUIButton*>(std::next(spin->getChildren().begin())->get());
    const core::vector2d<int32_t> middle = up->getAbsolutePosition().getCenter();
    Click(middle.X, middle.Y);
    EXPECT_STREQ(spin->getText(), L"3.000000");
    EXPECT_EQ(parent->events.back(), EGET_SPINBOX_CHANGED);

    struct Case
    {
        const char* what;
        float min, max;
        int places;
        const wchar_t* text;
        const wchar_t* shown;
    };
    // With -1 places the value shows six decimals. Text that is not a number counts as 0, which is
    // then brought into the range: 0 stays within -5 to 5 but becomes 1 within 1 to 10.
    const Case cases[] = {
        {"two places", -100, 100, 2, L"1.5", L"1.50"},
        {"any places", -100, 100, -1, L"1.5", L"1.500000"},
        {"above the range", 0, 10, -1, L"12", L"10.000000"},
        {"not a number, 0 inside", -5, 5, -1, L"abc", L"0.000000"},
        {"not a number, 0 outside", 1, 10, -1, L"abc", L"1.000000"},
        // The bound shows as 1.01, which lies above it again: the box must not chase it for ever.
        {"a bound that the format rounds out", 0, 1.006f, 2, L"5", L"1.01"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        spin->setRange(c.min, c.max);
        spin->setDecimalPlaces(c.places);
        // The text comes last, so this case's range and format apply to it and it replaces
        // whatever the case before left behind.
        spin->setText(c.text);
        EXPECT_STREQ(spin->getText(), c.shown);
    }

    spin->setDecimalPlaces(-1);
    spin->setRange(0, 10);
    // Written into the inner edit box and not through the spin box, so -5 waits there until return
    // brings it into the range as 0.
    spin->getEditBox()->setText(L"-5");
    gui.setFocus(spin->getEditBox().get());
    // Emptied after the focus has moved, so the comparison below sees just what return causes: a
    // single change event.
    parent->events.clear();
    Tap(EGK_RETURN);
    EXPECT_STREQ(spin->getText(), L"0.000000");
    EXPECT_EQ(parent->events, std::vector<int32_t>{EGET_SPINBOX_CHANGED});
}

}  // namespace
}  // namespace ombrel::gui
