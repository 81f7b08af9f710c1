#pragma once

#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUIEditBox.h"
#include "ombrel/gui/IGUISpinBox.h"

#include <limits>
#include <string>

namespace ombrel::gui
{

class CGUISpinBox : public IGUISpinBox
{
public:
    CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                const core::rect<int32_t>& rectangle);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void setText(const wchar_t* text) override;
    void setText(const std::string& text) override;
    const wchar_t* getText() const override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    boost::intrusive_ptr<IGUIEditBox> getEditBox() const override { return EditBox; }
    void setValue(float value) override;
    float getValue() const override;
    void setRange(float min, float max) override;
    float getMin() const override { return RangeMin; }
    float getMax() const override { return RangeMax; }
    void setStepSize(float step) override { StepSize = step; }
    void setDecimalPlaces(int32_t places) override;
    float getStepSize() const override { return StepSize; }
    void verifyValueRange() override;

private:
    /// Shows the value in the current format, without checking the range again: a bound that the format rounds
    /// out of the range would otherwise be put back on the bound for ever.
    void showValue(float value);

    boost::intrusive_ptr<IGUIEditBox> EditBox;
    boost::intrusive_ptr<IGUIButton> ButtonSpinUp;
    boost::intrusive_ptr<IGUIButton> ButtonSpinDown;
    float StepSize = 1.0f;
    float RangeMin = std::numeric_limits<float>::lowest();
    float RangeMax = std::numeric_limits<float>::max();
    std::wstring FormatString = L"%f";
    int32_t DecimalPlaces = -1;
};

}  // namespace ombrel::gui
