#pragma once

#include "ombrel/gui/IGUIElement.h"

namespace ombrel::gui
{

/// An invisible element over its parent that keeps the focus among its own children; a refused click makes their
/// outlines blink. It stores no attributes, so a GUI file holds its children under its parent.
class CGUIModalScreen : public IGUIElement
{
public:
    CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, int32_t id);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void updateAbsoluteRect() override;
    void addChild(IGUIElement* child) override;
    void removeChild(IGUIElement* child) override;
    void draw() override;
    void writeAttributes(io::IAttributes*, const io::SAttributeExchangeOptions* = nullptr) const override {}
    void readAttributes(io::IAttributes*, const io::SAttributeExchangeOptions* = nullptr) override {}

private:
    bool isMineOrSelf(const IGUIElement* element) const;

    uint32_t MouseDownTime = 0;  ///< ms of virtual time of the last refused click or focus change
};

}  // namespace ombrel::gui
