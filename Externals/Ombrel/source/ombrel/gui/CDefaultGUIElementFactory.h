#pragma once

#include "ombrel/gui/IGUIElementFactory.h"

namespace ombrel::gui
{

class IGUIEnvironment;

/// Makes the standard element kinds through the environment's add operations, with fixed default arguments:
/// the rectangle (0, 0, 100, 100), id -1 and no texts.
class CDefaultGUIElementFactory : public IGUIElementFactory
{
public:
    explicit CDefaultGUIElementFactory(IGUIEnvironment* environment) : Environment(environment) {}

    boost::intrusive_ptr<IGUIElement> addGUIElement(E_GUI_ELEMENT_TYPE type, IGUIElement* parent) override;
    boost::intrusive_ptr<IGUIElement> addGUIElement(const std::string& typeName, IGUIElement* parent) override;
    int32_t getCreatableTypeCount() const override { return EGUIET_COUNT; }
    E_GUI_ELEMENT_TYPE getCreatableType(int32_t index) const override;
    const char* getCreatableTypeName(int32_t index) const override;
    const char* getCreatableTypeName(E_GUI_ELEMENT_TYPE type) const override;

private:
    IGUIEnvironment* Environment = nullptr;  ///< not counted
};

}  // namespace ombrel::gui
