/*
 * Applies the data of the basic components to their object and to callers' variables. The
 * transform is the shared base: it switches the whole object on or off at Init(), and a box asks
 * its owner for it to find out where it lies.
 */
#include "Data/Objects/BasicComponents.h"

#include "Data/Objects/GameObject.h"

using ombrel::core::vector3df;

namespace
{

template <class Filter>
bool CopyFilters(bool hasData, const std::vector<Filter>& from, std::vector<Filter>& to)
{
    if (hasData)
        to = from;
    return hasData;
}

}  // namespace

void TransformComponent::Init()
{
    GetOwner().SetEnabled(GetData().m_enabled);
}

void TransformComponent::PlaceBox(const vector3df* unscaledSize, vector3df& position, vector3df& size,
                                  vector3df& rotation) const
{
    position = GetPosition();
    if (unscaledSize)
    {
        size = *unscaledSize * GetScale();
        rotation = GetRotation();
    }
}

void BuiltinBoxComponent::GetBox(vector3df& position, vector3df& size, vector3df& rotation) const
{
    // GetData() would return an empty record without data, and its size would pass for a real one.
    // The null pointer makes PlaceBox() leave size and rotation as the caller set them.
    if (const auto* transform = GetOwner().GetComponent<TransformComponent>())
        transform->PlaceBox(HasData() ? &GetData().m_size : nullptr, position, size, rotation);
}

bool SpeedZoneInfoComponent::GetTierFilters(std::vector<CContainerTierFilters>& filters) const
{
    return CopyFilters(HasData(), GetData().m_tierFilters, filters);
}

bool SpeedZoneInfoComponent::GetCarFilters(std::vector<CContainerCarFilters>& filters) const
{
    return CopyFilters(HasData(), GetData().m_carFilters, filters);
}
