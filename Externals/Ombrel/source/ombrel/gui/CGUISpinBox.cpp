#include "ombrel/gui/CGUISpinBox.h"

#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"
#include "ombrel/io/IAttributes.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace ombrel::gui
{
namespace
{

constexpr int32_t kButtonWidthWithoutSkin = 16;  ///< pixels
constexpr size_t kFormatCapacity = 99;           ///< wide characters with the terminator
constexpr int32_t kMaxDecimalPlaces = 60;

}  // namespace

CGUISpinBox::CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                         const core::rect<int32_t>& rectangle)
    : IGUISpinBox(environment, parent, id, rectangle)
{
    const int32_t w = rectangle.getWidth();
    const int32_t h = rectangle.getHeight();
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const int32_t b = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : kButtonWidthWithoutSkin;
    const boost::intrusive_ptr<IGUISpriteBank> bank = skin ? skin->getSpriteBank() : nullptr;

    const auto makeButton = [&](const core::rect<int32_t>& place, E_GUI_ALIGNMENT top, E_GUI_ALIGNMENT bottom,
                                int32_t icon, const wchar_t* fallback) {
        boost::intrusive_ptr<IGUIButton> button = Environment->addButton(place, this, -1, nullptr, nullptr);
        button->setSubElement(true);
        button->setTabStop(false);
        button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, top, bottom);
        if (bank)
        {
            const video::SColor color = skin->getColor(EGDC_WINDOW_SYMBOL);
            button->setSpriteBank(bank);
            button->setSprite(EGBS_BUTTON_UP, int32_t(skin->getIcon(icon)), color, false);
            button->setSprite(EGBS_BUTTON_DOWN, int32_t(skin->getIcon(icon)), color, false);
        }
        else
            button->setText(fallback);
        return button;
    };
    ButtonSpinDown = makeButton({w - b, h / 2 + 1, w, h}, EGUIA_CENTER, EGUIA_LOWERRIGHT, EGDI_SMALL_CURSOR_DOWN, L"-");
    ButtonSpinUp = makeButton({w - b, 0, w, h / 2}, EGUIA_UPPERLEFT, EGUIA_CENTER, EGDI_SMALL_CURSOR_UP, L"+");

    EditBox = Environment->addEditBox(text, {0, 0, w - b - 1, h}, true, this, -1);
    EditBox->setSubElement(true);
    EditBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
}

void CGUISpinBox::showValue(float value)
{
    wchar_t text[kFormatCapacity];
    if (std::swprintf(text, kFormatCapacity, FormatString.c_str(), double(value)) < 0)
        text[0] = 0;
    EditBox->setText(text);
}

void CGUISpinBox::setValue(float value)
{
    showValue(value);
    verifyValueRange();
}

float CGUISpinBox::getValue() const
{
    const wchar_t* text = EditBox->getText();
    if (!text)
        return 0.0f;
    std::string bytes;
    for (const wchar_t* c = text; *c; ++c)
        bytes += static_cast<char>(*c & 0xFF);
    return static_cast<float>(std::strtod(bytes.c_str(), nullptr));
}

void CGUISpinBox::setRange(float min, float max)
{
    RangeMin = min;
    RangeMax = max;
    verifyValueRange();
}

void CGUISpinBox::verifyValueRange()
{
    const float value = getValue();
    if (value < RangeMin)
        showValue(RangeMin);
    else if (value > RangeMax)
        showValue(RangeMax);
}

void CGUISpinBox::setDecimalPlaces(int32_t places)
{
    // A file may carry any number; the places that the text can hold are the most that mean anything.
    DecimalPlaces = places < 0 ? -1 : std::min(places, kMaxDecimalPlaces);
    FormatString = DecimalPlaces == -1 ? L"%f" : L"%." + std::to_wstring(DecimalPlaces) + L"f";
    setValue(getValue());
}

void CGUISpinBox::setText(const wchar_t* text)
{
    EditBox->setText(text);
    setValue(getValue());
    verifyValueRange();
}

void CGUISpinBox::setText(const std::string& text)
{
    EditBox->setText(text);
    setValue(getValue());
    verifyValueRange();
}

const wchar_t* CGUISpinBox::getText() const
{
    return EditBox->getText();
}

bool CGUISpinBox::OnEvent(const dravo::CoreEvent& event)
{
    const GUIEvent* gui = Enabled ? asGUIEvent(event) : nullptr;
    if (!gui)
        return IGUIElement::OnEvent(event);
    if (gui->EventType == EGET_BUTTON_CLICKED && gui->Caller == ButtonSpinUp.get())
        setValue(getValue() + StepSize);
    else if (gui->EventType == EGET_BUTTON_CLICKED && gui->Caller == ButtonSpinDown.get())
        setValue(getValue() - StepSize);
    else if (gui->EventType == EGET_EDITBOX_ENTER && gui->Caller == EditBox.get())
        verifyValueRange();
    else
        return IGUIElement::OnEvent(event);
    if (Parent)
        Parent->OnEvent(GUIEvent(this, EGET_SPINBOX_CHANGED));
    return true;
}

void CGUISpinBox::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addFloat("Min", RangeMin);
    out->addFloat("Max", RangeMax);
    out->addFloat("Step", StepSize);
    out->addInt("DecimalPlaces", DecimalPlaces);
}

void CGUISpinBox::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    setRange(in->getFloat("Min"), in->getFloat("Max"));
    setStepSize(in->getFloat("Step"));
    setDecimalPlaces(in->getInt("DecimalPlaces"));
}

}  // namespace ombrel::gui
