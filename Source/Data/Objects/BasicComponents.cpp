#include "Data/Objects/BasicComponents.h"

#include "Data/Objects/GameObject.h"

using ombrel::core::vector3df;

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
    if (const auto* transform = GetOwner().GetComponent<TransformComponent>())
        transform->PlaceBox(HasData() ? &GetData().m_size : nullptr, position, size, rotation);
}
