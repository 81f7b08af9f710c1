/*
 * Implements an edit box around one string, Text, into which the cursor, the selection marks and
 * the line starts are indices. breakText() splits Text into BrokenText and BrokenTextPositions,
 * and lineOf(), lineStart() and lineText() translate between positions and lines. OnEvent() hands
 * input to processKey() and processMouse(), which change the text, cursor or marks and then scroll
 * the cursor into view. setTextRect() leaves a line's rectangle in the shared CurrentTextRect, so
 * scrolling, hit testing and drawing call it for their line right before using that member. After
 * an edit in broken mode the line tables are stale until breakText() runs. Equal marks mean that
 * nothing is selected.
 */
#include "ombrel/gui/CGUIEditBox.h"

#include "ombrel/Timer.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>

namespace ombrel::gui
{
namespace
{

constexpr uint32_t kBlinkPeriodMs = 700;  ///< the cursor shows in the first half of each period
// Added to the x of a click, so that a click just left of a character's edge already counts for
// that character.
constexpr int32_t kCursorSlackPixels = 3;

int32_t widthOf(const IGUIFont& font, const std::wstring& text)
{
    return font.getDimension(text.c_str()).Width;
}

bool isLineEnd(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

}  // namespace

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
                         int32_t id, const core::rect<int32_t>& rectangle)
    : IGUIEditBox(environment, parent, id, rectangle), Border(border), FrameRect(rectangle)
{
    Text = text ? text : L"";
    Operator = Environment->getSystemOperator();
    TabStop = true;
    setTabOrder(-1);
    // draw() rebuilds FrameRect from AbsoluteRect, but calculateScrollPos() below needs an inset
    // frame before the first draw. A text distance of 2 gives an inset of 3 pixels on each side.
    if (const GUIPtr<IGUISkin> skin = Environment->getSkin(); Border && skin)
    {
        const int32_t dx = skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
        const int32_t dy = skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
        FrameRect = {FrameRect.UpperLeft.X + dx, FrameRect.UpperLeft.Y + dy, FrameRect.LowerRight.X - dx,
                     FrameRect.LowerRight.Y - dy};
    }
    // The lines come first, because scrolling looks up the cursor's line in the tables built here.
    breakText();
    calculateScrollPos();
}

// The override font goes before the skin's default font. The result is null when there is neither,
// and callers have to check for that.
boost::intrusive_ptr<IGUIFont> CGUIEditBox::activeFont() const
{
    if (OverrideFont)
        return OverrideFont;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    return skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
}

void CGUIEditBox::setOverrideFont(const boost::intrusive_ptr<IGUIFont>& font)
{
    // A null font brings back the skin's. Either way the character widths change, so the wrap
    // points have to be found again.
    OverrideFont = font;
    breakText();
}

void CGUIEditBox::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    OverrideColorEnabled = true;
}

void CGUIEditBox::setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
}

void CGUIEditBox::setWordWrap(bool enable)
{
    WordWrap = enable;
    breakText();
}

void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar)
{
    PasswordBox = passwordBox;
    // Turning the mask off does not bring back the multi-line or word-wrap setting that turning it
    // on switched off.
    if (!PasswordBox)
        return;
    PasswordChar = passwordChar;
    setMultiLine(false);
    setWordWrap(false);
    // Cleared last, because setWordWrap() runs breakText(), which may fill the tables or leave the
    // old lines in them. With BrokenText empty, lineText() answers the whole Text.
    BrokenText.clear();
    BrokenTextPositions.clear();
}

void CGUIEditBox::setMax(uint32_t max)
{
    // 0 means no limit. A limit below the present length cuts off the end of the text.
    Max = max;
    if (Max != 0 && Text.size() > Max)
        Text.resize(Max);
}

void CGUIEditBox::updateAbsoluteRect()
{
    IGUIElement::updateAbsoluteRect();
    // A new width moves the wrap points, so the lines are broken again once the base class has
    // updated the rectangle.
    breakText();
}

void CGUIEditBox::setText(const wchar_t* text)
{
    IGUIElement::setText(text);
    // The cursor and marks are indices into the former text and would point at unrelated places in
    // the new one.
    CursorPos = HScrollPos = MarkBegin = MarkEnd = 0;
    breakText();
}

void CGUIEditBox::setText(const std::string& text)
{
    IGUIElement::setText(text);
    CursorPos = HScrollPos = MarkBegin = MarkEnd = 0;
    breakText();
}

// Lines

int32_t CGUIEditBox::lineCount() const
{
    // At least 1 even with empty tables, so loops over the lines still visit the text as a single
    // line.
    return brokenMode() ? std::max<int32_t>(1, int32_t(BrokenText.size())) : 1;
}

int32_t CGUIEditBox::lineStart(int32_t line) const
{
    return brokenMode() && line >= 0 && line < int32_t(BrokenTextPositions.size()) ? BrokenTextPositions[line] : 0;
}

std::wstring CGUIEditBox::lineText(int32_t line) const
{
    // Without a font nothing is broken, and the text stands as one line.
    if (!brokenMode() || BrokenText.empty())
        return Text;
    return line >= 0 && line < int32_t(BrokenText.size()) ? BrokenText[line] : std::wstring();
}

int32_t CGUIEditBox::lineOf(int32_t position) const
{
    if (!brokenMode() || BrokenTextPositions.empty())
        return 0;
    for (size_t i = 0; i < BrokenTextPositions.size(); ++i)
        if (BrokenTextPositions[i] > position)
            return std::max<int32_t>(0, int32_t(i) - 1);
    return int32_t(BrokenTextPositions.size()) - 1;
}

// Gathers characters in word and blanks in whitespace, and joins both to the line when a blank, a
// line break or the end of the text closes the word. The last character goes into whitespace, not
// into word, and is added after the loop: for "ab" the loop leaves "a" in the line and "b" in
// whitespace, which join to "ab". It may also shorten Text itself, so positions taken before the
// call can be out of date.
void CGUIEditBox::breakText()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!brokenMode() || !skin)
        return;
    // Emptied before the font test, so that without a font lineText() falls back to the whole text
    // and does not serve old lines.
    BrokenText.clear();
    BrokenTextPositions.clear();
    const boost::intrusive_ptr<IGUIFont> font = activeFont();
    if (!font)
        return;
    // draw() compares this with the font in use and breaks the text again when they differ.
    LastBreakFont = font;

    std::wstring line;
    std::wstring word;
    std::wstring whitespace;
    int32_t lineStartIndex = 0;
    int32_t length = 0;
    const int32_t available = RelativeRect.getWidth() - 6;
    size_t size = Text.size();
    for (size_t i = 0; i < size; ++i)
    {
        wchar_t c = Text[i];
        bool lineBreak = false;
        if (c == L'\r')
        {
            // The pair is reduced to one character in Text itself, so that a break counts as one
            // position in Text and as one blank in its line. In a multi-line box "ab\r\ncd"
            // becomes "ab\rcd", with the lines "ab " at 0 and "cd" at 3.
            if (i + 1 < size && Text[i + 1] == L'\n')
            {
                Text.erase(i + 1, 1);
                --size;
            }
            c = L'\n';
        }
        if (c == L'\n')
        {
            // Without MultiLine a line break is treated as a plain blank, at which the text may
            // still wrap.
            lineBreak = MultiLine;
            c = L' ';
        }
        if (c != L' ' && c != 0 && i + 1 != size)
        {
            word += c;
            continue;
        }
        if (!word.empty())
        {
            const int32_t ws = widthOf(*font, whitespace);
            const int32_t ww = widthOf(*font, word);
            if (WordWrap && length + ws + ww > available)
            {
                BrokenText.push_back(line);
                BrokenTextPositions.push_back(lineStartIndex);
                lineStartIndex = int32_t(i) - int32_t(word.size());
                line = word;
                length = ww;
            }
            else
            {
                line += whitespace + word;
                length += ws + ww;
            }
            word.clear();
            whitespace.clear();
        }
        whitespace += c;
        if (lineBreak)
        {
            line += whitespace + word;
            BrokenText.push_back(line);
            BrokenTextPositions.push_back(lineStartIndex);
            // The next line starts behind the break. A break at the very end of the text therefore
            // yields a last, empty line on which the cursor can stand.
            lineStartIndex = int32_t(i) + 1;
            line.clear();
            word.clear();
            whitespace.clear();
            length = 0;
        }
    }
    line += whitespace + word;
    BrokenText.push_back(line);
    BrokenTextPositions.push_back(lineStartIndex);
    // Text may have become shorter here or in the caller, and the cursor must not lie behind its
    // end.
    CursorPos = std::min(CursorPos, int32_t(Text.size()));
}

// Computes the rectangle of one line from the alignment, the frame and the scroll offsets and
// leaves it in CurrentTextRect. Without a font the former rectangle stays.
void CGUIEditBox::setTextRect(int32_t line)
{
    const boost::intrusive_ptr<IGUIFont> font = activeFont();
    if (!font)
        return;
    core::dimension2d<int32_t> size;
    int32_t count = 1;
    if (brokenMode())
    {
        size = font->getDimension(lineText(line).c_str());
        count = lineCount();
    }
    else
    {
        size = font->getDimension(Text.c_str());
        size.Height = AbsoluteRect.getHeight();
    }
    size.Height += font->getKerningHeight();

    const int32_t frameWidth = FrameRect.getWidth();
    const int32_t frameHeight = FrameRect.getHeight();
    switch (HAlign)
    {
    case EGUIA_LOWERRIGHT:
        CurrentTextRect.UpperLeft.X = frameWidth - size.Width;
        CurrentTextRect.LowerRight.X = frameWidth;
        break;
    case EGUIA_CENTER:
        CurrentTextRect.UpperLeft.X = frameWidth / 2 - size.Width / 2;
        CurrentTextRect.LowerRight.X = frameWidth / 2 + size.Width / 2;
        break;
    default:
        CurrentTextRect.UpperLeft.X = 0;
        CurrentTextRect.LowerRight.X = size.Width;
        break;
    }
    switch (VAlign)
    {
    case EGUIA_LOWERRIGHT: CurrentTextRect.UpperLeft.Y = frameHeight + size.Height * (line - count); break;
    case EGUIA_CENTER:
        // The block is centred as a whole: in a frame 100 high with three lines of 20, the lines
        // start at 20, 40 and 60.
        CurrentTextRect.UpperLeft.Y = size.Height * line + frameHeight / 2 - count * size.Height / 2;
        break;
    default: CurrentTextRect.UpperLeft.Y = size.Height * line; break;
    }
    CurrentTextRect.LowerRight.Y = CurrentTextRect.UpperLeft.Y + size.Height;
    // Up to here the rectangle is relative to the frame; this moves it to the frame's place, less
    // what is scrolled away.
    CurrentTextRect += core::vector2d<int32_t>(FrameRect.UpperLeft.X - HScrollPos, FrameRect.UpperLeft.Y - VScrollPos);
}

void CGUIEditBox::calculateScrollPos()
{
    if (!AutoScroll)
        return;
    const int32_t line = lineOf(CursorPos);
    setTextRect(line);

    if (!WordWrap)
    {
        const boost::intrusive_ptr<IGUIFont> font = activeFont();
        if (!font)
            return;
        const std::wstring text = lineText(line);
        const size_t before = size_t(std::clamp(CursorPos - lineStart(line), 0, int32_t(text.size())));
        // setTextRect() has subtracted HScrollPos, so adding it back gives the cursor's place as
        // if nothing were scrolled. The new offset thus does not depend on the old one.
        const int32_t start = CurrentTextRect.UpperLeft.X + HScrollPos + widthOf(*font, text.substr(0, before));
        // Room for the cursor, which draw() paints as an underscore. With the frame ending at 200,
        // a cursor at 230 and 12 pixels for this text, the end is 242 and HScrollPos becomes 42,
        // which puts the cursor at 188.
        const int32_t end = start + widthOf(*font, L"_ ");
        if (end > FrameRect.LowerRight.X)
            HScrollPos = end - FrameRect.LowerRight.X;
        else if (start < FrameRect.UpperLeft.X)
            HScrollPos = start - FrameRect.UpperLeft.X;
        else
            HScrollPos = 0;
    }

    // The test uses the unscrolled edge, while the step adds the scrolled one to the old offset,
    // which comes to the same base. With VScrollPos 10, a line ending at 120 on screen and a frame
    // ending at 100, 130 exceeds 100 and the offset becomes 30, so the line ends on the frame's
    // edge.
    if (VScrollPos + CurrentTextRect.LowerRight.Y > FrameRect.LowerRight.Y)
        VScrollPos += CurrentTextRect.LowerRight.Y - FrameRect.LowerRight.Y;
    else if (VScrollPos + CurrentTextRect.UpperLeft.Y < FrameRect.UpperLeft.Y)
        VScrollPos += CurrentTextRect.UpperLeft.Y - FrameRect.UpperLeft.Y;
    else
        VScrollPos = 0;
}

int32_t CGUIEditBox::getCursorPos(int32_t x, int32_t y)
{
    const boost::intrusive_ptr<IGUIFont> font = activeFont();
    if (!font)
        return 0;
    const int32_t count = lineCount();
    int32_t line = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        setTextRect(i);
        // A point above the first line or below the last is pulled to that line, so dragging out
        // of the box still gives a position.
        if (i == 0 && y < CurrentTextRect.UpperLeft.Y)
            y = CurrentTextRect.UpperLeft.Y;
        if (i == count - 1 && y > CurrentTextRect.LowerRight.Y)
            y = CurrentTextRect.LowerRight.Y;
        if (y >= CurrentTextRect.UpperLeft.Y && y <= CurrentTextRect.LowerRight.Y)
        {
            line = i;
            break;
        }
    }
    // The loop may have ended on another line, so the rectangle is set again for the one chosen.
    setTextRect(line);
    const std::wstring text = lineText(line);
    // The distance from the text's left edge, never negative. With the text at 50, a click at 61
    // gives 14, and a click far to the left gives 0.
    const int32_t pixel = std::max(x + kCursorSlackPixels, CurrentTextRect.UpperLeft.X) - CurrentTextRect.UpperLeft.X;
    int32_t index = font->getCharacterFromPos(text.c_str(), pixel);
    // -1 means that the point lies behind the last character, so the end of the line is taken.
    if (index == -1)
        index = int32_t(text.size());
    return std::min(index + lineStart(line), int32_t(Text.size()));
}

// Editing

void CGUIEditBox::inputChar(wchar_t character)
{
    // Keys without a character also end up here from processKey() and must not put a null
    // character into the text.
    if (!Enabled || character == 0)
        return;
    if (Max == 0 || Text.size() < Max)
    {
        if (MarkBegin != MarkEnd)
        {
            const int32_t begin = std::clamp(std::min(MarkBegin, MarkEnd), 0, int32_t(Text.size()));
            const int32_t end = std::clamp(std::max(MarkBegin, MarkEnd), 0, int32_t(Text.size()));
            // A selection is replaced by the one character typed. The marks are clamped first
            // because they may lie behind the end of a text that has become shorter.
            Text.replace(size_t(begin), size_t(end - begin), 1, character);
            CursorPos = begin + 1;
        }
        else
        {
            CursorPos = std::clamp(CursorPos, 0, int32_t(Text.size()));
            Text.insert(size_t(CursorPos), 1, character);
            ++CursorPos;
        }
        // Restarts the blink period, so the cursor is visible right after typing.
        BlinkStartTime = timer::getVirtualTime();
        MarkBegin = MarkEnd = 0;
    }
    breakText();
}

// The clipboard takes bytes, so each character is reduced to its low eight bits; characters up to
// 255 come back unchanged when pasted. Operator must not be null, which the callers check.
void CGUIEditBox::copySelection() const
{
    const int32_t begin = std::clamp(std::min(MarkBegin, MarkEnd), 0, int32_t(Text.size()));
    const int32_t end = std::clamp(std::max(MarkBegin, MarkEnd), 0, int32_t(Text.size()));
    std::string bytes;
    for (int32_t i = begin; i < end; ++i)
        bytes += static_cast<char>(Text[size_t(i)]);
    Operator->copyToClipboard(bytes.c_str());
}

// Does not break the text again; the caller has to do that, as cutting does through textChanged
// and deleting by its own call.
void CGUIEditBox::eraseSelection()
{
    const int32_t begin = std::clamp(std::min(MarkBegin, MarkEnd), 0, int32_t(Text.size()));
    const int32_t end = std::clamp(std::max(MarkBegin, MarkEnd), 0, int32_t(Text.size()));
    Text.erase(size_t(begin), size_t(end - begin));
    CursorPos = begin;
    MarkBegin = MarkEnd = 0;
}

// Answers true when the key was used and false when OnEvent() should pass it to the base class.
// The length and the selection's ends are taken on entry, so they describe the text before the
// edit.
bool CGUIEditBox::processKey(const dravo::KeyEvent& key)
{
    const bool shift = (key.modifiers & dravo::KeyEvent::kShift) != 0;
    const bool control = (key.modifiers & dravo::KeyEvent::kControl) != 0;
    const int32_t length = int32_t(Text.size());
    const bool selected = MarkBegin != MarkEnd;
    const int32_t selectionStart = std::min(MarkBegin, MarkEnd);
    const int32_t selectionEnd = std::max(MarkBegin, MarkEnd);
    bool textChanged = false;
    const auto noSelection = [this] { MarkBegin = MarkEnd = 0; };
    // Shift extends the selection from its anchor, which a first step sets at the cursor.
    const auto markTo = [&](int32_t position) {
        // Must be called before CursorPos moves, since the anchor is the old cursor. From 4, Shift
        // with the right arrow marks 4 to 5 and then 4 to 6. Going back to 4 makes the marks
        // equal, which is again no selection.
        if (shift)
        {
            if (MarkBegin == MarkEnd)
                MarkBegin = CursorPos;
            MarkEnd = position;
        }
        else
            noSelection();
    };

    if (control)
    {
        switch (key.keyIndex)
        {
        case EGK_A:
            MarkBegin = 0;
            MarkEnd = length;
            break;
        case EGK_C:
            // The content of a password box is not put on the clipboard, neither by copying nor by
            // cutting.
            if (!PasswordBox && Operator && selected)
                copySelection();
            break;
        case EGK_X:
            if (!PasswordBox && Operator && selected)
            {
                copySelection();
                if (Enabled)
                {
                    eraseSelection();
                    textChanged = true;
                }
            }
            break;
        case EGK_V:
            if (Enabled && Operator)
            {
                if (const char* clipboard = Operator->getTextFromClipboard())
                {
                    std::wstring inserted;
                    // The step through unsigned char keeps bytes above 127 positive. Where char is
                    // signed, 0xE9 would otherwise widen to a negative value and not to 233.
                    for (const char* c = clipboard; *c; ++c)
                        inserted += static_cast<wchar_t>(static_cast<unsigned char>(*c));
                    // The result is built in a copy, so that a paste that breaks the limit is
                    // dropped as a whole. With Max 10, eight characters and two of them selected,
                    // pasting four gives 10 and is accepted, while five would give 11 and leave
                    // Text as it was.
                    std::wstring changed = Text;
                    int32_t at = std::clamp(CursorPos, 0, length);
                    if (selected)
                    {
                        at = std::clamp(selectionStart, 0, length);
                        changed.erase(size_t(at), size_t(std::clamp(selectionEnd, 0, length) - at));
                    }
                    changed.insert(size_t(at), inserted);
                    if (Max == 0 || changed.size() <= Max)
                    {
                        Text = changed;
                        CursorPos = at + int32_t(inserted.size());
                        textChanged = true;
                    }
                }
                noSelection();
            }
            break;
        case EGK_HOME:
            if (shift)
            {
                MarkBegin = 0;
                MarkEnd = CursorPos;
            }
            else
                noSelection();
            CursorPos = 0;
            break;
        case EGK_END:
            if (shift)
            {
                MarkBegin = CursorPos;
                MarkEnd = length;
            }
            else
                noSelection();
            CursorPos = length;
            break;
        default: return false;
        }
    }
    else
    {
        switch (key.keyIndex)
        {
        case EGK_UP:
        case EGK_DOWN: {
            // A box that shows one line has no use for these keys and leaves them to the base
            // class.
            if (!MultiLine && !(WordWrap && BrokenText.size() > 1))
                return false;
            const int32_t line = lineOf(CursorPos);
            const int32_t target = key.keyIndex == EGK_UP ? line - 1 : line + 1;
            const int32_t oldCursor = CursorPos;
            // On the first or last line there is no target, so the cursor stays, but the key still
            // counts as used.
            if (target >= 0 && target < int32_t(BrokenText.size()) && line < int32_t(BrokenTextPositions.size()))
            {
                const int32_t column = CursorPos - BrokenTextPositions[size_t(line)];
                const int32_t targetLength = int32_t(BrokenText[size_t(target)].size());
                // The column is kept if the target line is long enough. Otherwise the cursor goes
                // before the line's last character, which after a line break is the blank standing
                // for the break. In "ab\nhello" with the cursor at 8, moving up from column 5 to
                // "ab " gives 2; position 3 would already be the next line.
                CursorPos = BrokenTextPositions[size_t(target)] +
                            (targetLength < column ? std::max(0, targetLength - 1) : column);
                CursorPos = std::clamp(CursorPos, 0, length);
            }
            if (shift)
            {
                MarkBegin = !selected ? oldCursor : key.keyIndex == EGK_UP ? selectionEnd : selectionStart;
                MarkEnd = CursorPos;
            }
            else
                noSelection();
            break;
        }
        case EGK_RIGHT:
            if (shift)
            {
                if (CursorPos < length)
                    markTo(CursorPos + 1);
            }
            else
                noSelection();
            if (CursorPos < length)
                ++CursorPos;
            BlinkStartTime = timer::getVirtualTime();
            break;
        case EGK_LEFT:
            if (shift)
            {
                if (CursorPos > 0)
                    markTo(CursorPos - 1);
            }
            else
                noSelection();
            if (CursorPos > 0)
                --CursorPos;
            BlinkStartTime = timer::getVirtualTime();
            break;
        case EGK_BACKSPACE:
            if (Enabled && !Text.empty())
            {
                if (selected)
                    eraseSelection();
                else if (CursorPos > 0 && CursorPos <= length)
                {
                    Text.erase(size_t(CursorPos - 1), 1);
                    --CursorPos;
                }
                noSelection();
                BlinkStartTime = timer::getVirtualTime();
                breakText();
            }
            break;
        case EGK_DELETE:
            if (Enabled && !Text.empty())
            {
                if (selected)
                    eraseSelection();
                else if (CursorPos >= 0 && CursorPos < length)
                    Text.erase(size_t(CursorPos), 1);
                // Brings back a cursor that was already behind the end of the text.
                CursorPos = std::min(CursorPos, int32_t(Text.size()));
                noSelection();
                BlinkStartTime = timer::getVirtualTime();
                breakText();
            }
            break;
        case EGK_HOME: {
            // Goes to the start of the displayed line, not of the whole text; with Control held,
            // the branch above goes to position 0.
            const int32_t start = brokenMode() ? lineStart(lineOf(CursorPos)) : 0;
            markTo(start);
            CursorPos = start;
            BlinkStartTime = timer::getVirtualTime();
            break;
        }
        case EGK_END: {
            int32_t end = length;
            if (brokenMode())
            {
                const int32_t line = lineOf(CursorPos);
                end = std::min(lineStart(line) + int32_t(lineText(line).size()), length);
                if (end > 0 && isLineEnd(Text[size_t(end - 1)]))
                    --end;
            }
            markTo(end);
            CursorPos = end;
            BlinkStartTime = timer::getVirtualTime();
            break;
        }
        case EGK_RETURN:
            // Only a multi-line box takes the key as text; otherwise the parent is told that the
            // entry is complete.
            if (MultiLine)
                inputChar(L'\n');
            else if (Parent)
                Parent->OnEvent(GUIEvent(this, EGET_EDITBOX_ENTER));
            break;
        default:
            if ((key.keyIndex >= 40 && key.keyIndex <= 53) || key.keyIndex == 99 || key.keyIndex == 100)
                return false;
            // Keys that carry no character are ignored by inputChar(), yet they are reported as
            // used because the function goes on to answer true.
            inputChar(static_cast<wchar_t>(key.character));
            break;
        }
    }

    // The lines must be rebuilt before scrolling, which looks up the cursor's line in them.
    if (textChanged)
        breakText();
    calculateScrollPos();
    return true;
}

bool CGUIEditBox::processMouse(const dravo::CoreEvent& event)
{
    const core::vector2d<int32_t> point = pointOf(event);
    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN:
        if (Environment->hasFocus(this))
        {
            if (!ClipRect.contains(point))
                return false;
            CursorPos = getCursorPos(point.X, point.Y);
            // If marking is still on from an earlier press, the old anchor stays and the selection
            // is extended to the new point.
            if (!MouseMarking)
                MarkBegin = CursorPos;
            MouseMarking = true;
        }
        else
        {
            BlinkStartTime = timer::getVirtualTime();
            MouseMarking = true;
            CursorPos = MarkBegin = getCursorPos(point.X, point.Y);
        }
        // With the anchor set at the same place, a plain press leaves the marks equal and so ends
        // an earlier selection.
        MarkEnd = CursorPos;
        break;
    case dravo::IET_MOUSE_MOVED:
        // A move without a drag is not used here and goes on to the base class.
        if (!MouseMarking)
            return false;
        CursorPos = MarkEnd = getCursorPos(point.X, point.Y);
        break;
    case dravo::IET_MOUSE_BTN_UP:
        if (!Environment->hasFocus(this))
            return false;
        CursorPos = getCursorPos(point.X, point.Y);
        if (MouseMarking)
            MarkEnd = CursorPos;
        MouseMarking = false;
        break;
    default: return false;
    }
    // Follows the cursor during a drag too, so marking can go on beyond the visible part of the
    // text.
    calculateScrollPos();
    return true;
}

bool CGUIEditBox::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);
    if (const GUIEvent* gui = asGUIEvent(event))
    {
        // Marking has to end here, because a release that arrives without the focus is ignored by
        // processMouse() and would leave MouseMarking set.
        if (gui->EventType == EGET_ELEMENT_FOCUS_LOST && gui->Caller == this)
        {
            MouseMarking = false;
            MarkBegin = MarkEnd = 0;
        }
        return IGUIElement::OnEvent(event);
    }
    switch (event.type)
    {
    case dravo::IET_KEY_PRESSED:
        if (processKey(static_cast<const dravo::KeyEvent&>(event)))
            return true;
        break;
    case dravo::IET_MOUSE_BTN_DOWN:
    case dravo::IET_MOUSE_BTN_UP:
    case dravo::IET_MOUSE_MOVED:
        // Presses and releases count only for button 0. Moves are let through untested, as
        // MouseMarking decides in processMouse() whether they matter.
        if ((event.type == dravo::IET_MOUSE_MOVED || static_cast<const dravo::MouseEvent&>(event).button == 0) &&
            processMouse(event))
            return true;
        break;
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

// Drawing

void CGUIEditBox::draw()
{
    if (!Visible)
        return;
    const bool focus = Environment->hasFocus(this);
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;

    // Rebuilt at each draw, because the box may have moved or the skin's distances may have
    // changed since the last one.
    FrameRect = AbsoluteRect;
    if (Border)
    {
        skin->drawSunkenPane(this, skin->getColor(EGDC_WINDOW), false, true, FrameRect, &ClipRect);
        const int32_t dx = skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
        const int32_t dy = skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
        FrameRect = {FrameRect.UpperLeft.X + dx, FrameRect.UpperLeft.Y + dy, FrameRect.LowerRight.X - dx,
                     FrameRect.LowerRight.Y - dy};
    }
    core::rect<int32_t> localClip = FrameRect;
    localClip.clipTo(ClipRect);

    const boost::intrusive_ptr<IGUIFont> font = activeFont();
    if (!font)
    {
        IGUIElement::draw();
        return;
    }
    // Widths depend on the font, so a change of skin or override font calls for new lines before
    // anything is placed.
    if (font != LastBreakFont)
        breakText();

    const video::SColor textColor =
        OverrideColorEnabled ? OverrideColor : skin->getColor(Enabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
    const video::SColor selectedColor =
        OverrideColorEnabled ? OverrideColor : skin->getColor(Enabled ? EGDC_HIGH_LIGHT_TEXT : EGDC_GRAY_TEXT);
    const int32_t selectionStart = std::min(MarkBegin, MarkEnd);
    const int32_t selectionEnd = std::max(MarkBegin, MarkEnd);
    const int32_t firstSelectedLine = lineOf(selectionStart);
    const int32_t lastSelectedLine = lineOf(selectionEnd);

    if (!Text.empty())
    {
        const bool single = !brokenMode() || PasswordBox;
        const int32_t count = single ? 1 : lineCount();
        for (int32_t i = 0; i < count; ++i)
        {
            setTextRect(i);
            // Lines scrolled out of the frame are skipped; their rectangles lie outside the clip
            // area.
            if (!CurrentTextRect.intersects(localClip))
                continue;
            std::wstring line = single ? Text : lineText(i);
            if (PasswordBox)
            {
                // The mask has one character for each character of Text, so the cursor and mark
                // positions hold for it unchanged.
                line.assign(Text.size(), PasswordChar);
                BrokenText.assign(1, line);
            }
            font->draw(line.c_str(), CurrentTextRect, textColor, false, true, &localClip);

            if (focus && MarkBegin != MarkEnd && i >= firstSelectedLine && i <= lastSelectedLine)
            {
                const int32_t start = single ? 0 : lineStart(i);
                const int32_t from =
                    std::clamp((i == firstSelectedLine ? selectionStart : start) - start, 0, int32_t(line.size()));
                const int32_t to =
                    std::clamp((i == lastSelectedLine ? selectionEnd : start + int32_t(line.size())) - start, from,
                               int32_t(line.size()));
                core::rect<int32_t> marked = CurrentTextRect;
                marked.UpperLeft.X += widthOf(*font, line.substr(0, size_t(from)));
                marked.LowerRight.X = marked.UpperLeft.X + widthOf(*font, line.substr(size_t(from), size_t(to - from)));
                // Painted over the text already drawn, so the marked part has to be drawn once
                // more on top in its own colour.
                skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), marked, &localClip);
                font->draw(line.substr(size_t(from), size_t(to - from)).c_str(), marked, selectedColor, false, true,
                           &localClip);
            }
        }
    }

    // The cursor shows for 350 of each 700 ms, counted from BlinkStartTime: at 1050 ms the
    // remainder is 350 and it is hidden, at 1400 ms it is 0 and it shows again.
    if (focus && (timer::getVirtualTime() - BlinkStartTime) % kBlinkPeriodMs < kBlinkPeriodMs / 2)
    {
        const int32_t line = PasswordBox ? 0 : lineOf(CursorPos);
        setTextRect(line);
        // The cursor's place is measured on what is displayed, so a password box measures its mask
        // and not the real text.
        const std::wstring text = PasswordBox ? std::wstring(Text.size(), PasswordChar) : lineText(line);
        const size_t before =
            size_t(std::clamp(CursorPos - (PasswordBox ? 0 : lineStart(line)), 0, int32_t(text.size())));
        core::rect<int32_t> cursor = CurrentTextRect;
        cursor.UpperLeft.X += widthOf(*font, text.substr(0, before));
        font->draw(L"_", cursor, textColor, false, true, &localClip);
    }
    IGUIElement::draw();
}

core::dimension2d<int32_t> CGUIEditBox::getTextDimension()
{
    // Joins the rectangles of the lines into one that encloses them. CurrentTextRect is
    // overwritten on the way and ends on the last line.
    setTextRect(0);
    core::rect<int32_t> all = CurrentTextRect;
    for (int32_t i = 1; i < lineCount(); ++i)
    {
        setTextRect(i);
        all.addInternalPoint(CurrentTextRect.UpperLeft);
        all.addInternalPoint(CurrentTextRect.LowerRight);
    }
    return all.getSize();
}

// Attributes

void CGUIEditBox::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    out->addBool("OverrideColorEnabled", OverrideColorEnabled);
    out->addColor("OverrideColor", OverrideColor);
    out->addInt("MaxChars", int32_t(Max));
    out->addBool("WordWrap", WordWrap);
    out->addBool("MultiLine", MultiLine);
    out->addBool("AutoScroll", AutoScroll);
    out->addBool("PasswordBox", PasswordBox);
    // A string of one character with its terminator, because the attribute is stored as text.
    const wchar_t mask[2] = {PasswordChar, 0};
    out->addStringW("PasswordChar", mask);
    out->addEnum("HTextAlign", HAlign, kGUIAlignmentNames);
    out->addEnum("VTextAlign", VAlign, kGUIAlignmentNames);
    IGUIElement::writeAttributes(out, options);
}

void CGUIEditBox::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    setOverrideColor(in->getColor("OverrideColor"));
    // Has to follow setOverrideColor(), which switches the override on by itself and would undo a
    // stored false.
    enableOverrideColor(in->getBool("OverrideColorEnabled"));
    // A negative count would become a huge unsigned limit, so it is read as 0, which means no
    // limit.
    setMax(uint32_t(std::max(0, in->getInt("MaxChars"))));
    setWordWrap(in->getBool("WordWrap"));
    setMultiLine(in->getBool("MultiLine"));
    setAutoScroll(in->getBool("AutoScroll"));
    const std::wstring mask = in->getStringW("PasswordChar");
    // Comes after the wrap and multi-line settings, because a password box switches both off and
    // reading them later could switch them on again. An empty mask is replaced by an asterisk.
    setPasswordBox(in->getBool("PasswordBox"), mask.empty() ? L'*' : mask[0]);
    const auto alignment = [in](const char* name) {
        const int32_t index = in->getEnumIndex(name, kGUIAlignmentNames);
        // A negative index, for a name that is not in the list, falls back to the upper left.
        return index < 0 ? EGUIA_UPPERLEFT : static_cast<E_GUI_ALIGNMENT>(index);
    };
    setTextAlignment(alignment("HTextAlign"), alignment("VTextAlign"));
}

}  // namespace ombrel::gui
