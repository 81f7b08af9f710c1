/*
 * Animates a position held in the component and copies it to the mesh's node. The animator writes
 * to m_value when the registry advances it; Update does not advance anything, it only passes the
 * latest value on.
 */
#include "Render/Animation/FunctionalAnimationComponent.h"

#include "Data/Objects/GameObject.h"
#include "Render/Animation/ParameterAnimator.h"
#include "Scenes/MeshComponent.h"

FunctionalAnimationComponent::FunctionalAnimationComponent(GameObject& owner) : RuntimeComponent(owner) {}

FunctionalAnimationComponent::~FunctionalAnimationComponent()
{
    if (m_animator)
        m_animator->Stop();
}

void FunctionalAnimationComponent::Init()
{
    const CComponentFunctionalAnimation& data = GetData();
    // A stored duration of 1.5 becomes 1500 ms. For an unknown curve no animator is made and
    // m_value stays as it was.
    m_animator.reset(CreateAndStartAnimator(
        m_value, data.m_from, data.m_to, static_cast<int32_t>(data.m_duration * 1000.0f),
        static_cast<InterpolationType>(data.m_interpolation + 1), static_cast<AnimationType>(data.m_animationType)));
}

void FunctionalAnimationComponent::Update(int /*dtMs*/)
{
    if (const MeshComponent* mesh = GetOwner().GetComponent<MeshComponent>())
        if (const ombrel::scene::SceneNodePtr node = mesh->GetNode())
            node->setPosition(m_value);
}
