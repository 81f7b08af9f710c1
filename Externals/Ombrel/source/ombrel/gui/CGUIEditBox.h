#pragma once

#include "ombrel/ISystemOperator.h"
#include "ombrel/gui/IGUIEditBox.h"
#include "ombrel/gui/IGUIFont.h"

#include <string>
#include <vector>

namespace ombrel::gui
{

class CGUIEditBox : public IGUIEditBox
{
public:
    CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                const core::rect<int32_t>& rectangle);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;
    void updateAbsoluteRect() override;
    void setText(const wchar_t* text) override;
    void setText(const std::string& text) override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    void setOverrideFont(const boost::intrusive_ptr<IGUIFont>& font) override;
    void setOverrideColor(video::SColor color) override;
    void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
    void setDrawBorder(bool border) override { Border = border; }
    void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return WordWrap; }
    void setMultiLine(bool enable) override { MultiLine = enable; }
    bool isMultiLineEnabled() const override { return MultiLine; }
    void setAutoScroll(bool enable) override { AutoScroll = enable; }
    bool isAutoScrollEnabled() const override { return AutoScroll; }
    void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
    bool isPasswordBox() const override { return PasswordBox; }
    core::dimension2d<int32_t> getTextDimension() override;
    void setMax(uint32_t max) override;
    uint32_t getMax() const override { return Max; }

    int32_t getCursorPosition() const { return CursorPos; }
    int32_t getMarkBegin() const { return MarkBegin; }
    int32_t getMarkEnd() const { return MarkEnd; }
    const std::vector<std::wstring>& getBrokenText() const { return BrokenText; }

private:
    bool processKey(const dravo::KeyEvent& key);
    bool processMouse(const dravo::CoreEvent& event);
    boost::intrusive_ptr<IGUIFont> activeFont() const;
    /// Whether the text is laid out in broken lines.
    bool brokenMode() const { return WordWrap || MultiLine; }
    /// Splits `Text` into `BrokenText`; only in word-wrap or multi-line mode and with a skin.
    void breakText();
    /// Lays out one line into `CurrentTextRect`.
    void setTextRect(int32_t line);
    void calculateScrollPos();
    /// The character index under a screen point.
    int32_t getCursorPos(int32_t x, int32_t y);
    void inputChar(wchar_t character);
    /// The line that holds the character index; 0 outside broken mode or without lines.
    int32_t lineOf(int32_t position) const;
    /// Lines counted for the layout: one when the broken lines are missing.
    int32_t lineCount() const;
    int32_t lineStart(int32_t line) const;
    std::wstring lineText(int32_t line) const;
    void copySelection() const;
    /// Removes the selection, moves the cursor to its start and clears it.
    void eraseSelection();

    bool MouseMarking = false;
    bool Border = false;
    bool OverrideColorEnabled = false;
    int32_t MarkBegin = 0;
    int32_t MarkEnd = 0;  ///< no selection when equal to `MarkBegin`
    video::SColor OverrideColor = video::SColor::fromARGB(0x65FFFFFF);
    boost::intrusive_ptr<IGUIFont> OverrideFont;
    boost::intrusive_ptr<IGUIFont> LastBreakFont;
    boost::intrusive_ptr<ISystemOperator> Operator;
    uint32_t BlinkStartTime = 0;  ///< ms of virtual time
    int32_t CursorPos = 0;
    int32_t HScrollPos = 0;  ///< pixels
    int32_t VScrollPos = 0;  ///< pixels
    uint32_t Max = 0;
    bool WordWrap = false;
    bool MultiLine = false;
    bool AutoScroll = true;
    bool PasswordBox = false;
    wchar_t PasswordChar = L'*';
    E_GUI_ALIGNMENT HAlign = EGUIA_UPPERLEFT;
    E_GUI_ALIGNMENT VAlign = EGUIA_CENTER;
    std::vector<std::wstring> BrokenText;
    std::vector<int32_t> BrokenTextPositions;
    core::rect<int32_t> CurrentTextRect{0, 0, 1, 1};
    core::rect<int32_t> FrameRect;
};

}  // namespace ombrel::gui
