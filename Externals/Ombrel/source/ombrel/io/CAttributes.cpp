#include "ombrel/io/CAttributes.h"

#include "ombrel/io/attributes/IAttribute.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

namespace ombrel::io
{

CAttributes::CAttributes(video::IVideoDriver* driver) : m_driver(driver)
{
    CAttributes::clear();
}

CAttributes::~CAttributes() = default;

int CAttributes::findAttribute(std::string_view name) const
{
    const auto& attributes = m_current->attributes;
    const auto found = std::find_if(attributes.begin(), attributes.end(),
                                    [name](const auto& attribute) { return attribute->getName() == name; });
    return found == attributes.end() ? -1 : static_cast<int>(found - attributes.begin());
}

void CAttributes::clear()
{
    m_contexts.clear();
    m_current = &m_contexts.emplace_back();
}

void CAttributes::pushContext(std::string_view name)
{
    auto& children = m_current->children;
    const auto found =
        std::find_if(children.begin(), children.end(), [name](const CContext* child) { return child->name == name; });
    if (found != children.end())
    {
        m_current = *found;
        return;
    }

    CContext& child = m_contexts.emplace_back();
    child.name = name;
    child.parent = m_current;
    children.push_back(&child);
    m_current = &child;
}

void CAttributes::pushContextAt(int index)
{
    if (index >= 0 && index < getContextCount())
        m_current = m_current->children[index];
}

void CAttributes::popContext()
{
    if (m_current->parent)
        m_current = m_current->parent;
}

IAttribute* CAttributes::getAttributeAt(int index) const
{
    return index >= 0 && index < getAttributeCount() ? m_current->attributes[index].get() : nullptr;
}

void CAttributes::appendAttribute(boost::intrusive_ptr<IAttribute> attribute)
{
    m_current->attributes.push_back(std::move(attribute));
}

void CAttributes::removeAttributeAt(int index)
{
    if (getAttributeAt(index))
        m_current->attributes.erase(m_current->attributes.begin() + index);
}

}  // namespace ombrel::io
