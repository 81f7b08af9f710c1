#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/gui/GUITypes.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace ombrel::gui
{

class IGUIElement;

/// Makes elements by type code or type name; the environment asks its factories in turn.
class IGUIElementFactory : public virtual IReferenceCounted
{
public:
    /// Null when the factory does not make that kind. A null parent means the environment's root.
    virtual boost::intrusive_ptr<IGUIElement> addGUIElement(E_GUI_ELEMENT_TYPE type, IGUIElement* parent) = 0;
    virtual boost::intrusive_ptr<IGUIElement> addGUIElement(const std::string& typeName, IGUIElement* parent) = 0;
    virtual int32_t getCreatableTypeCount() const = 0;
    virtual E_GUI_ELEMENT_TYPE getCreatableType(int32_t index) const = 0;
    /// Null for an index that the factory does not make.
    virtual const char* getCreatableTypeName(int32_t index) const = 0;
    virtual const char* getCreatableTypeName(E_GUI_ELEMENT_TYPE type) const = 0;
};

}  // namespace ombrel::gui
