/*
 * Copies the state of a camera found in the scene file onto the game's own camera node. Load finds
 * the camera and takes the scene's animator; UpdateUpVector and ApplyTo then do nothing unless
 * IsValid holds. In each frame UpdateUpVector has to come before ApplyTo, which copies the up
 * vector along with the rest.
 */
#include "Render/Camera/CinematicCameraController.h"

#include "Render/Camera/CameraServices.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

using ombrel::core::vector3df;

vector3df UpVectorFromParentRotation(const ombrel::core::quaternion& q)
{
    const float x = q.X, y = q.Y, z = q.Z, w = q.W;
    // The negated third column of the rotation matrix, for a quaternion of unit length. No
    // rotation gives (0, 0, -1); a quarter turn about x, with x and w near 0.707, gives (0, 1, 0).
    return {-(2 * x * z + 2 * y * w), -(2 * y * z - 2 * x * w), -(1 - 2 * x * x - 2 * y * y)};
}

// Defined here because the header only declares the node and animator types, and releasing an
// intrusive_ptr needs them complete.
CinematicCameraController::~CinematicCameraController()
{
    Release();
}

void CinematicCameraController::Release()
{
    m_cameraNode.reset();
    m_sceneAnimator.reset();
}

void CinematicCameraController::Load(const char* nodeName)
{
    const CameraServices& services = CameraServices::Get();
    ombrel::scene::CSceneManager* scene = services.GetSceneManager();
    if (!scene || !nodeName)
        return;
    const ombrel::scene::SceneNodePtr holder = scene->getSceneNodeFromName(nodeName);
    if (!holder)
        return;
    auto camera = boost::dynamic_pointer_cast<ombrel::scene::CCameraSceneNode>(
        holder->findChildByType(ombrel::collada::ESNT_COLLADA_CAMERA));
    if (!camera)
        return;
    // Both members change only after every lookup has succeeded, so a failed Load keeps the
    // earlier camera. The animator may still be null, which IsValid reports.
    m_cameraNode = std::move(camera);
    m_sceneAnimator = services.GetSceneAnimator();
}

bool CinematicCameraController::IsValid() const
{
    if (!m_cameraNode || !m_sceneAnimator)
        return false;
    const auto& timeline = m_sceneAnimator->getTimelineController();
    return timeline && timeline->getClipCount() > 0;
}

void CinematicCameraController::UpdateUpVector()
{
    if (!IsValid())
        return;
    // A camera without a parent keeps the up vector it has.
    if (const ombrel::scene::ISceneNode* parent = m_cameraNode->getParent())
        m_cameraNode->setUpVector(UpVectorFromParentRotation(parent->getRotation()));
}

void CinematicCameraController::ApplyTo(ombrel::scene::CCameraSceneNode& gameCamera) const
{
    if (!IsValid())
        return;
    gameCamera.setTransformFromMatrix(m_cameraNode->getLocalTransform());
    gameCamera.setFOV(m_cameraNode->getFOV());
    gameCamera.setUpVector(m_cameraNode->getUpVector());
    gameCamera.setTarget(m_cameraNode->getTarget());
}
