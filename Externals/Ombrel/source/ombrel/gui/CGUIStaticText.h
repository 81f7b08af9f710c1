/*
 * Holds the state of a text element in a GUI tree: how the text is aligned and wrapped, whether a
 * border and a background are drawn, and a font and colour that can replace the usual ones. With
 * word wrap on, the text is split into lines that are kept in BrokenText, apart from the text
 * itself.
 */
#pragma once

#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUIStaticText.h"

#include <string>
#include <vector>

namespace ombrel::gui
{

class CGUIStaticText : public IGUIStaticText
{
public:
    CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                   const core::rect<int32_t>& rectangle, bool background = false);

    void updateAbsoluteRect() override;
    void setText(const wchar_t* text) override;
    void setText(const std::string& text) override;
    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    void setOverrideFont(const boost::intrusive_ptr<IGUIFont>& font) override;
    boost::intrusive_ptr<IGUIFont> getOverrideFont() const override { return OverrideFont; }
    void setOverrideColor(video::SColor color) override;
    video::SColor getOverrideColor() const override { return OverrideColor; }
    // Changes only the flag and leaves OverrideColor as it is, so a colour that was switched off
    // comes back unchanged when it is enabled again.
    void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
    bool isOverrideColorEnabled() const override { return OverrideColorEnabled; }
    void setBackgroundColor(video::SColor color) override;
    void setBorderColor(video::SColor color) override;
    void setDrawBackground(bool draw) override { Background = draw; }
    void setDrawBorder(bool draw) override { Border = draw; }
    void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return WordWrap; }
    int32_t getTextHeight() const override;
    int32_t getTextWidth() const override;

    // Refers to the member itself, so the contents change when the text is broken anew and the
    // reference ends with the element; copy the lines to keep them.
    const std::vector<std::wstring>& getBrokenText() const { return BrokenText; }

private:
    boost::intrusive_ptr<IGUIFont> getActiveFont() const;
    /// Splits `Text` into the lines that fit the width; only with word wrap and a skin.
    void breakText();
    int32_t lineHeight(const IGUIFont& font) const;

    std::vector<std::wstring> BrokenText;
    bool Border = false;
    E_GUI_ALIGNMENT HAlign = EGUIA_UPPERLEFT;
    E_GUI_ALIGNMENT VAlign = EGUIA_UPPERLEFT;
    bool OverrideColorEnabled = false;
    bool WordWrap = false;
    bool Background = false;
    // The top byte is the alpha: 0x65 is 101 of 255, about 40 percent opaque.
    video::SColor OverrideColor = video::SColor::fromARGB(0x65FFFFFF);
    video::SColor BackgroundColor = video::SColor::fromARGB(0x65D2D2D2);
    video::SColor BorderColor;
    // Null until an override is set.
    boost::intrusive_ptr<IGUIFont> OverrideFont;
    boost::intrusive_ptr<IGUIFont> LastBreakFont;
};

}  // namespace ombrel::gui
