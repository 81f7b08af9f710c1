/*
 * Registers a component as a trigger box at initialisation and answers point tests itself. Both
 * use GetTransform, but the manager gets the placement as it is during Init, while Contains works
 * it out on each call and so follows later changes.
 */
#include "Race/Triggers/TriggerComponent.h"

#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/GameObject.h"
#include "Race/Triggers/TriggerBoxShape.h"
#include "Race/Triggers/TriggerManager.h"

using ombrel::core::vector3df;

void TriggerComponent::Init()
{
    TriggerManager::GetInstance().AddTriggerBox(*this);
}

bool TriggerComponent::Contains(const vector3df& point) const
{
    vector3df position, size, rotation;
    GetTransform(position, size, rotation);
    return TriggerBoxShape(position, size, rotation).Contains(point);
}

void TriggerComponent::GetTransform(vector3df& position, vector3df& size, vector3df& rotation) const
{
    if (const auto* transform = GetOwner().GetComponent<TransformComponent>())
        transform->PlaceBox(HasData() ? &GetData().m_size : nullptr, position, size, rotation);
}
