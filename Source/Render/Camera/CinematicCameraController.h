#pragma once

#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{
class CCameraSceneNode;
class ISceneNodeAnimator;
}  // namespace ombrel::scene

/// Lets an animated camera of the track's scene file drive the game's camera node.
class CinematicCameraController
{
public:
    CinematicCameraController() = default;
    ~CinematicCameraController();
    CinematicCameraController(const CinematicCameraController&) = delete;
    CinematicCameraController& operator=(const CinematicCameraController&) = delete;

    /// Finds the first scene-file camera below the node of that name. On failure the controller stays as it was.
    void Load(const char* nodeName);
    /// Both references are set and the scene animator's timeline has a clip.
    bool IsValid() const;
    /// Turns the scene camera's up vector with its parent.
    void UpdateUpVector();
    /// Copies the scene camera's transformation, field of view, up vector and target onto the game's node.
    void ApplyTo(ombrel::scene::CCameraSceneNode& gameCamera) const;
    /// Lets go of both references, as the destructor does.
    void Release();

    const boost::intrusive_ptr<ombrel::scene::CCameraSceneNode>& GetCameraNode() const { return m_cameraNode; }

private:
    boost::intrusive_ptr<ombrel::scene::CCameraSceneNode> m_cameraNode;
    boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> m_sceneAnimator;
};

/// The up vector that a parent's rotation (x, y, z, w) gives to a camera node: the rotation applied to (0, 0, -1).
ombrel::core::vector3df UpVectorFromParentRotation(const ombrel::core::quaternion& rotation);
