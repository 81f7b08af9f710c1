#include "ombrel/gui/CGUIStaticText.h"

#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

namespace ombrel::gui
{
namespace
{

int32_t widthOf(const IGUIFont& font, const std::wstring& text)
{
    return font.getDimension(text.c_str()).Width;
}

}  // namespace

CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
                               int32_t id, const core::rect<int32_t>& rectangle, bool background)
    : IGUIStaticText(environment, parent, id, rectangle), Border(border), Background(background)
{
    Text = text ? text : L"";
    if (environment && environment->getSkin())
        BackgroundColor = environment->getSkin()->getColor(EGDC_3D_FACE);
}

boost::intrusive_ptr<IGUIFont> CGUIStaticText::getActiveFont() const
{
    if (OverrideFont)
        return OverrideFont;
    const GUIPtr<IGUISkin> skin = Environment ? Environment->getSkin() : nullptr;
    return skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
}

int32_t CGUIStaticText::lineHeight(const IGUIFont& font) const
{
    return font.getDimension(L"A").Height + font.getKerningHeight();
}

void CGUIStaticText::updateAbsoluteRect()
{
    IGUIElement::updateAbsoluteRect();
    breakText();
}

void CGUIStaticText::setText(const wchar_t* text)
{
    IGUIElement::setText(text);
    breakText();
}

void CGUIStaticText::setText(const std::string& text)
{
    IGUIElement::setText(text);
    breakText();
}

void CGUIStaticText::setOverrideFont(const boost::intrusive_ptr<IGUIFont>& font)
{
    if (OverrideFont == font)
        return;
    OverrideFont = font;
    breakText();
}

void CGUIStaticText::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    OverrideColorEnabled = true;
}

void CGUIStaticText::setBackgroundColor(video::SColor color)
{
    BackgroundColor = color;
    Background = true;
}

void CGUIStaticText::setBorderColor(video::SColor color)
{
    BorderColor = color;
    Border = true;
}

void CGUIStaticText::setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
}

void CGUIStaticText::setWordWrap(bool enable)
{
    WordWrap = enable;
    breakText();
}

void CGUIStaticText::breakText()
{
    if (!WordWrap || !Environment || !Environment->getSkin())
        return;
    BrokenText.clear();
    const boost::intrusive_ptr<IGUIFont> font = getActiveFont();
    if (!font)
        return;
    LastBreakFont = font;

    const int32_t limit = RelativeRect.getWidth() - 6;
    std::wstring line;
    std::wstring word;
    std::wstring gap;
    int32_t lineWidth = 0;
    size_t n = Text.size();
    for (size_t i = 0; i < n; ++i)
    {
        wchar_t c = Text[i];
        bool forcedEnd = false;
        if (c == L'\n')
        {
            c = L' ';
            forcedEnd = true;
        }
        else if (c == L'\r')
        {
            c = L' ';
            forcedEnd = true;
            if (i + 1 < n && Text[i + 1] == L'\n')
            {
                Text.erase(i + 1, 1);
                --n;
            }
        }
        else if (c != L' ' && c != L'-' && i + 1 < n)
        {
            word += c;
            continue;
        }

        const bool last = i + 1 == n;
        if (!word.empty() || last)
        {
            const int32_t g = widthOf(*font, gap);
            int32_t w = widthOf(*font, word);
            if (last)
                w += widthOf(*font, std::wstring(1, c));
            if (lineWidth + g + w < limit)
            {
                line += gap;
                line += word;
                lineWidth += g + w;
            }
            else
            {
                if (gap == L"-")
                    line += gap;
                BrokenText.push_back(line);
                line = word;
                lineWidth = w;
            }
            word.clear();
            gap.clear();
        }
        gap += c;
        if (forcedEnd)
        {
            line += gap;
            line += word;
            BrokenText.push_back(line);
            line.clear();
            word.clear();
            gap.clear();
            lineWidth = 0;
        }
    }
    line += gap;
    line += word;
    BrokenText.push_back(line);
}

int32_t CGUIStaticText::getTextHeight() const
{
    if (!Environment || !Environment->getSkin())
        return 0;
    const boost::intrusive_ptr<IGUIFont> font = getActiveFont();
    if (!font)
        return 0;
    const int32_t height = lineHeight(*font);
    return WordWrap ? height * static_cast<int32_t>(BrokenText.size()) : height;
}

int32_t CGUIStaticText::getTextWidth() const
{
    const boost::intrusive_ptr<IGUIFont> font = getActiveFont();
    if (!font)
        return 0;
    if (!WordWrap)
        return widthOf(*font, Text);
    int32_t widest = 0;
    for (const std::wstring& line : BrokenText)
        widest = std::max(widest, widthOf(*font, line));
    return widest;
}

void CGUIStaticText::draw()
{
    const GUIPtr<IGUISkin> skin = Environment ? Environment->getSkin() : nullptr;
    if (!Visible || !skin)
        return;

    core::rect<int32_t> frame = AbsoluteRect;
    if (Background)
        if (video::IVideoDriver* driver = Environment->getVideoDriver())
            driver->draw2DRectangle(BackgroundColor, frame, &ClipRect);
    if (Border)
    {
        skin->drawSunkenPane(this, BorderColor, true, false, frame, &ClipRect);
        frame.UpperLeft.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
    }

    const boost::intrusive_ptr<IGUIFont> font = getActiveFont();
    if (!Text.empty() && font)
    {
        const video::SColor color =
            OverrideColorEnabled ? OverrideColor : skin->getColor(Enabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
        if (WordWrap)
        {
            if (font != LastBreakFont)
                breakText();
            const int32_t d = lineHeight(*font);
            const int32_t s = font->getSpacing();
            const int32_t n = static_cast<int32_t>(BrokenText.size());
            const int32_t total = d * n + s * (n - 1);
            if (VAlign == EGUIA_LOWERRIGHT)
                frame.UpperLeft.Y = frame.LowerRight.Y - total;
            else if (VAlign == EGUIA_CENTER)
                frame.UpperLeft.Y = (frame.UpperLeft.Y + frame.LowerRight.Y) / 2 - total / 2;

            core::rect<int32_t> row = frame;
            for (const std::wstring& line : BrokenText)
            {
                row.UpperLeft.X =
                    HAlign == EGUIA_LOWERRIGHT ? frame.LowerRight.X - widthOf(*font, line) : frame.UpperLeft.X;
                font->draw(line.c_str(), row, color, HAlign == EGUIA_CENTER, false, &ClipRect);
                row.UpperLeft.Y += d + s;
                row.LowerRight.Y += d + s;
            }
        }
        else
        {
            if (VAlign == EGUIA_LOWERRIGHT)
                frame.UpperLeft.Y = frame.LowerRight.Y - lineHeight(*font);
            if (HAlign == EGUIA_LOWERRIGHT)
                frame.UpperLeft.X = frame.LowerRight.X - widthOf(*font, Text);
            font->draw(Text.c_str(), frame, color, HAlign == EGUIA_CENTER, VAlign == EGUIA_CENTER, &ClipRect);
        }
    }
    IGUIElement::draw();
}

void CGUIStaticText::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addBool("Border", Border);
    out->addBool("OverrideColorEnabled", OverrideColorEnabled);
    out->addBool("WordWrap", WordWrap);
    out->addBool("Background", Background);
    out->addColor("OverrideColor", OverrideColor);
    out->addEnum("HTextAlign", HAlign, kGUIAlignmentNames);
    out->addEnum("VTextAlign", VAlign, kGUIAlignmentNames);
}

void CGUIStaticText::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    Border = in->getBool("Border");
    OverrideColor = in->getColor("OverrideColor");
    enableOverrideColor(in->getBool("OverrideColorEnabled"));
    setWordWrap(in->getBool("WordWrap"));
    Background = in->getBool("Background");
    setTextAlignment(static_cast<E_GUI_ALIGNMENT>(in->getEnumIndex("HTextAlign", kGUIAlignmentNames)),
                     static_cast<E_GUI_ALIGNMENT>(in->getEnumIndex("VTextAlign", kGUIAlignmentNames)));
}

}  // namespace ombrel::gui
