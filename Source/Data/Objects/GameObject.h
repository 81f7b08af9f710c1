#pragma once

#include "Data/Objects/IComponent.h"

#include <memory>
#include <vector>

class GameObjectLayer;

/// The object types that the game looks for in a scene.
constexpr int kSoundTriggerObjectType = 10000;
constexpr int kAchievementTargetObjectType = 150000;
constexpr int kSpeedZoneObjectType = 150002;

/// Something placed in a scene: an id and the components that do its work.
class GameObject
{
public:
    explicit GameObject(int typeId) : m_typeId(typeId) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    void Init();
    void PostInit();
    void Update(int dtMs);
    /// Also sets every component.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    /// True when a component wants to be updated every frame.
    bool NeedsRegistration() const;

    void AddComponent(std::unique_ptr<IComponent> component);
    /// The first with that hash, or null.
    IComponent* GetComponent(TypeHash hash) const;
    bool HasComponent(TypeHash hash) const { return GetComponent(hash) != nullptr; }

    template <class Component>
    Component* GetComponent() const
    {
        return static_cast<Component*>(GetComponent(Component::kTypeHash));
    }

    int GetTypeId() const { return m_typeId; }
    int GetInstanceId() const { return m_instanceId; }
    void SetInstanceId(int id) { m_instanceId = id; }
    GameObjectLayer* GetLayer() const { return m_layer; }
    void SetLayer(GameObjectLayer* layer) { m_layer = layer; }

private:
    std::vector<std::unique_ptr<IComponent>> m_components;
    int m_typeId = 0;
    int m_instanceId = -1;  ///< -1 until a layer places it.
    bool m_enabled = true;
    GameObjectLayer* m_layer = nullptr;
};
