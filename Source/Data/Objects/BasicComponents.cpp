#include "Data/Objects/BasicComponents.h"

#include "Data/Objects/GameObject.h"

using ombrel::core::vector3df;

void TransformComponent::Init()
{
    GetOwner().SetEnabled(GetData().m_enabled);
}

void BuiltinBoxComponent::GetBox(vector3df& position, vector3df& size, vector3df& rotation) const
{
    const auto* transform = GetOwner().GetComponent<TransformComponent>();
    if (!transform)
        return;
    position = transform->GetPosition();
    if (HasData())
    {
        size = GetData().m_size * transform->GetScale();
        rotation = transform->GetRotation();
    }
}
