/*
 * Loads a game object's model and hangs it under the node of the object's layer. Init takes the
 * file name from the component's data and the placement from the object's TransformComponent, then
 * keeps the node in m_node until the next Init or the destructor removes it.
 * RegisterSceneComponents registers this component with three others that serve the same objects.
 */
#include "Scenes/MeshComponent.h"

#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/ComponentRegistry.h"
#include "Data/Objects/GameObject.h"
#include "Data/Objects/GameObjectLayer.h"
#include "GameOptions/GameOptions.h"
#include "Render/Animation/FunctionalAnimationComponent.h"
#include "Render/Animation/SkeletalAnimationComponent.h"
#include "Render/Car/CarMeshComponent.h"
#include "Scenes/GameSceneManager.h"
#include "ombrel/core/Math.h"

ombrel::core::quaternion QuaternionFromEulerDegrees(const ombrel::core::vector3df& degrees)
{
    // The conversion takes radians, so 180 degrees goes in as about 3.1416.
    return ombrel::core::quaternion::fromEuler(degrees * ombrel::core::kDegreesToRadians);
}

MeshComponent::~MeshComponent()
{
    // The layer's node holds the model as well, so letting go of m_node alone would leave it in
    // the scene.
    if (m_node)
        m_node->remove();
}

void MeshComponent::Init()
{
    const std::string& fileName = GetData().m_fileName;
    if (!HasData() || fileName.empty())
        return;
    if (GameOptions::GetBoolValue("use_low_end_shaders", false) && fileName.find(kMenuCloudsFile) != std::string::npos)
        return;
    GameSceneManager* scenes = GameSceneManager::GetInstance();
    if (!scenes)
        return;
    // A repeated Init must take out the former model, or both would stay in the scene.
    if (m_node)
        m_node->remove();
    m_node = LoadSceneObject(*scenes, nullptr, fileName, GetData().m_flag ? kFlaggedLoadingOption : 0, nullptr, nullptr,
                             nullptr, true, false);
    // Without a transform the loaded node is kept, but it is neither placed nor added to the
    // layer.
    const TransformComponent* transform = GetOwner().GetComponent<TransformComponent>();
    if (!m_node || !transform)
        return;
    m_node->setPosition(transform->GetPosition());
    m_node->setRotation(QuaternionFromEulerDegrees(transform->GetRotation()));
    m_node->setScale(transform->GetScale());
    if (GameObjectLayer* layer = GetOwner().GetLayer(); layer && layer->GetRootNode())
        layer->GetRootNode()->addChild(m_node);
    m_node->setVisible(transform->IsVisible());
}

void RegisterSceneComponents()
{
    RegisterRuntimeComponent<MeshComponent>();
    RegisterRuntimeComponent<CarMeshComponent>();
    RegisterRuntimeComponent<FunctionalAnimationComponent>();
    RegisterRuntimeComponent<SkeletalAnimationComponent>();
}
