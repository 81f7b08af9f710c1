#pragma once

#include "Data/Components/SceneComponents.h"
#include "Data/Objects/IComponent.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/scene/ISceneNode.h"

/// Shows the model that a game object's data names, at the object's place, under its layer's node, so that the
/// object's scene shows and hides it. Other components of the object animate it through `GetNode`.
class MeshComponent : public RuntimeComponent<CComponentMesh>
{
public:
    /// The menu's clouds, which devices with the low-end shaders leave out.
    static constexpr const char* kMenuCloudsFile = "menu_clouds.bdae";
    /// The scene-file loading option that the data's flag asks for.
    static constexpr uint32_t kFlaggedLoadingOption = 64;

    using RuntimeComponent::RuntimeComponent;
    ~MeshComponent() override;

    /// Loads and places the model; nothing without data or a file name.
    void Init() override;
    /// Null when nothing was loaded.
    ombrel::scene::SceneNodePtr GetNode() const { return m_node; }

private:
    ombrel::scene::SceneNodePtr m_node;
};

/// The rotation of Euler angles in degrees about x, then y, then z, as the object files give them.
ombrel::core::quaternion QuaternionFromEulerDegrees(const ombrel::core::vector3df& degrees);

/// Gives the objects of scene files their models, parked cars and model animations.
void RegisterSceneComponents();
