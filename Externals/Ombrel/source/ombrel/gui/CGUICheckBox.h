#pragma once

#include "ombrel/gui/IGUICheckBox.h"

namespace ombrel::gui
{

class CGUICheckBox : public IGUICheckBox
{
public:
    CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                 const core::rect<int32_t>& rectangle);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    void setChecked(bool checked) override { Checked = checked; }
    bool isChecked() const override { return Checked; }

private:
    /// Inverts the state and tells the parent.
    bool toggle();

    bool Pressed = false;  ///< held down by the mouse or an activation key
    bool Checked = false;
    uint32_t CheckTime = 0;  ///< ms of virtual time of the last press
};

}  // namespace ombrel::gui
