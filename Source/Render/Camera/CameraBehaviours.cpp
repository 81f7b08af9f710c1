/*
 * Picks, creates and places the scene node that the camera drives. SetBehaviour drops the old
 * node, finds or creates the one the new behaviour needs, gives it a lens and clip planes, makes
 * it the scene's current camera and runs an Update of zero length, so that it is placed at once.
 * The rest moves a node between two placements: SaveHomePlacement records the start, MoveTo takes
 * the node's present placement as the destination and puts the node back at the start, and
 * StepPlacementAnimation then advances it. m_nodeCreatedHere links both halves, as tracking is
 * switched just on nodes that CreateDefaultNode did not make.
 */
#include "Render/Camera/Camera.h"

#include "GameOptions/GameOptions.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Navigation/NavLineManager.h"
#include "Render/Animation/AnimationEvents.h"
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/ISceneNodeFactory.h"
#include "ombrel/scene/nodes/CTrackingCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/target/IFramebuffer.h"

#include <cmath>

using ombrel::core::vector3df;
using ombrel::scene::CCameraSceneNode;

namespace
{

constexpr float kDefaultFarPlane = 1000.0f;
constexpr float kNearPlane = 0.2f;
constexpr float kRaceFovRadians = 1.3089969f;
constexpr float kPlacementMinHeight = 0.478f;
constexpr float kPlacementMinDistance = 2.5f;

/// The screen's shape that the menus' scenes are framed for: 1136 x 640.
constexpr float kMenuDesignAspect = 1136.0f / 640.0f;

boost::intrusive_ptr<CCameraSceneNode> AsCamera(const ombrel::scene::SceneNodePtr& node)
{
    return boost::dynamic_pointer_cast<CCameraSceneNode>(node);
}

// Does nothing for a node that is not a tracking camera, so callers need not check the type first.
void SetTracking(CCameraSceneNode& node, bool on)
{
    if (auto* tracking = dynamic_cast<ombrel::scene::CTrackingCameraSceneNode*>(&node))
        tracking->setTrackingEnabled(on);
}

/// The scene-file camera of that name, or the scene's first one.
boost::intrusive_ptr<CCameraSceneNode> FindSceneCamera(ombrel::scene::CSceneManager& scene, const char* name)
{
    if (!name)
        return AsCamera(scene.getSceneNodeFromType(ombrel::collada::ESNT_COLLADA_CAMERA));
    const ombrel::scene::SceneNodePtr holder = scene.getSceneNodeFromName(name);
    // The name belongs to a holder node; the camera itself is looked up among its children. A name
    // that is not in the scene gives null, and SetBehaviour then falls back to a default node.
    return holder ? AsCamera(holder->findChildByType(ombrel::collada::ESNT_COLLADA_CAMERA)) : nullptr;
}

/// A point of the main line beside the local player's car, the one ahead of it.
std::optional<vector3df> FindPointBesidePlayer()
{
    const RaceCarBase* player = CameraServices::Get().GetRacer(-1);
    NavLineManager& lines = NavLineManager::GetInstance();
    if (!player || !lines.HasLines())
        return std::nullopt;
    const vector3df& position = player->GetPosition();
    int point = lines.FindClosestPoint(kMainNavLine, position);
    if (point == kNoNavPoint)
        return std::nullopt;
    const int carPoint = player->GetNavLinePoint();
    if (carPoint != kNoNavPoint)
    {
        // Both parameters are measured on the same segment, the one that starts a point before the
        // car's own, so they can be compared. With the car at 0.6 and the closest point at 0.4,
        // the point lies behind and the next one is taken; at 0.8 it is kept.
        const int line = player->GetFollowedLine();
        const int start = lines.PrevIndex(line, carPoint);
        const float carParameter = lines.GetSegmentParameter(line, start, true, position);
        const float pointParameter = lines.GetSegmentParameter(line, start, true, lines.GetPoint(kMainNavLine, point));
        if (pointParameter < carParameter)
            point = lines.NextIndex(kMainNavLine, point);
    }
    return lines.GetPoint(kMainNavLine, point);
}

}  // namespace

boost::intrusive_ptr<CCameraSceneNode> Camera::CreateDefaultNode()
{
    ombrel::scene::CSceneManager* scene = CameraServices::Get().GetSceneManager();
    if (!scene)
        return nullptr;
    // Marks the node as the camera's own, which keeps SetBehaviour, MoveTo and
    // StepPlacementAnimation from switching tracking on it.
    m_nodeCreatedHere = true;
    return AsCamera(
        scene->getDefaultSceneNodeFactory()->addSceneNode(ombrel::scene::ESNT_CAMERA, scene->getRootSceneNode().get()));
}

void Camera::SetBehaviour(CameraBehaviour behaviour, const char* cameraNodeName, const char* animationName,
                          ombrel::scene::ISceneNode* node)
{
    CameraServices& services = CameraServices::Get();
    ombrel::scene::CSceneManager* scene = services.GetSceneManager();
    m_behaviour = behaviour;
    // Has to run before the reset below, while m_cameraNode still refers to the old node.
    RemoveOwnNode();
    m_cameraNode.reset();

    float farPlane = kDefaultFarPlane;
    switch (behaviour)
    {
    case CameraBehaviour::PreparedSceneCamera:
    case CameraBehaviour::SceneCamera:
    case CameraBehaviour::UprightSceneCamera:
        if (behaviour == CameraBehaviour::PreparedSceneCamera)
            services.PrepareSceneForCamera();
        if (scene)
            m_cameraNode = FindSceneCamera(*scene, cameraNodeName);
        if (m_sceneRoot)
        {
            // The clip is looked up first, so an animation name the scene root does not have never
            // reaches PlayNodeAnimation. Without a preset it plays once at normal speed.
            const bool played = animationName && m_sceneRoot->findClip(animationName) >= 0 &&
                                PlayNodeAnimation(m_sceneRoot.get(), animationName, m_preset ? m_preset->loop : false,
                                                  m_preset ? m_preset->speed : 1.0f);
            if (!played)
            {
                // With nothing to play, the scene is frozen on its first clip, so a camera
                // attached to it stands still.
                m_sceneRoot->setCurrentClip(0);
                if (const auto& timeline = m_sceneRoot->getTimelineController())
                    timeline->setSpeed(0.0f);
            }
        }
        if (!m_cameraNode)
            m_cameraNode = CreateDefaultNode();
        if (m_cameraNode && scene && scene->getVideoDriver())
            if (const ombrel::video::IFramebuffer* screen = scene->getVideoDriver()->getFramebuffer())
            {
                const ombrel::core::dimension2di size = screen->getSize();
                // A framebuffer of zero height would make the aspect a division by zero.
                if (size.Height > 0)
                {
                    const float aspect = static_cast<float>(size.Width) / static_cast<float>(size.Height);
                    m_cameraNode->setAspectRatio(aspect);
                    // From the file's own angle each time, so that applying the preset again widens nothing twice.
                    const auto* fromFile =
                        dynamic_cast<const ombrel::collada::CColladaCameraSceneNode*>(m_cameraNode.get());
                    // An orthographic record holds a magnification in this field instead of an
                    // angle, so widening it would make no sense.
                    if (fromFile && !fromFile->getRecord().isOrthographic)
                        m_cameraNode->setFOV(WidenForNarrowScreen(fromFile->getRecord().fovyOrMagy, aspect));
                }
            }
        break;
    case CameraBehaviour::DebugFly:
        m_cameraNode = CreateDefaultNode();
        if (m_cameraNode)
            m_cameraNode->setUpVector({0.0f, 1.0f, 0.0f});
        UpdateBasis();
        break;
    case CameraBehaviour::DebugOrbit:
        m_cameraNode = CreateDefaultNode();
        if (m_cameraNode)
            m_cameraNode->setPosition({0.0f, 1.0f, 0.0f});
        break;
    // The stored behaviour becomes plain Race, so code that looks at m_behaviour later sees no
    // difference between the two ways in.
    case CameraBehaviour::RaceFromIntro: m_behaviour = behaviour = CameraBehaviour::Race; [[fallthrough]];
    case CameraBehaviour::Race:
        m_cameraNode = CreateDefaultNode();
        farPlane = GameOptions::GetFloatValue("gameplay_far_clip", kDefaultFarPlane);
        if (m_cameraNode)
            m_cameraNode->setFOV(kRaceFovRadians);
        Reset(false);
        break;
    case CameraBehaviour::Still:
        m_cameraNode = CreateDefaultNode();
        farPlane = 200.0f;
        break;
    case CameraBehaviour::HighDebugFly:
        m_cameraNode = CreateDefaultNode();
        if (m_cameraNode)
        {
            m_cameraNode->setUpVector({0.0f, 1.0f, 0.0f});
            m_cameraNode->setPosition({0.0f, 10.0f, 0.0f});
        }
        UpdateBasis();
        break;
    case CameraBehaviour::LookAtPlayer:
        m_cameraNode = CreateDefaultNode();
        // A caller that passes a node gets no starting position from the navigation line.
        if (m_cameraNode && !node)
            if (const std::optional<vector3df> point = FindPointBesidePlayer())
                m_cameraNode->setPosition(*point);
        break;
    case CameraBehaviour::Replay:
        m_cameraNode = CreateDefaultNode();
        farPlane = GameOptions::GetFloatValue("gameplay_far_clip", kDefaultFarPlane);
        m_nextMode = ViewMode::HighFar;
        break;
    default: break;
    }
    if (!m_cameraNode)
        return;

    // Shared by all behaviours that ended up with a node. The far plane is the default 1000 unless
    // a case above replaced it.
    m_cameraNode->setNearValue(kNearPlane);
    m_cameraNode->setFarValue(farPlane);
    SetTilt(0.0f);
    if (scene)
        scene->setCurrentCamera(m_cameraNode);
    m_cameraNode->updateWorldTransform();
    if (!m_nodeCreatedHere)
        SetTracking(*m_cameraNode, true);

    // Update with zero time places the node without advancing timers. Clearing m_active meanwhile
    // keeps scene cameras from taking their up vector from the parent's rotation, and the caller's
    // value is put back afterwards. The initial position must be read last, since this update may
    // move the node.
    const bool active = m_active;
    m_active = false;
    Update(0);
    m_active = active;
    m_initialPosition = GetNodePosition();
}

// Placement animation

void Camera::SaveHomePlacement()
{
    if (!m_cameraNode)
        return;
    m_homePosition = GetNodePosition();
    m_homeTarget = m_cameraNode->getTarget();
    m_homeFov = m_cameraNode->getFOV();
}

// Expects the node to stand already where the move should end, and SaveHomePlacement to have
// recorded where it begins. The destination is read in full before the node is put back home;
// reading it later would give a move from home to home.
void Camera::MoveTo(const vector3df& centre)
{
    if (!m_cameraNode)
        return;
    const vector3df position = GetNodePosition();
    // A target node's world position wins over the stored target.
    const ombrel::scene::SceneNodePtr targetNode = m_cameraNode->getTargetNode();
    const vector3df target = targetNode ? targetNode->getWorldPosition() : m_cameraNode->getTarget();
    m_placement.Set(position, target, centre, m_cameraNode->getFOV(), kPlacementMinHeight, kPlacementMinDistance);
    if (!m_nodeCreatedHere)
        SetTracking(*m_cameraNode, false);
    ombrel::core::matrix4f placement = m_cameraNode->getWorldTransform();
    placement.setTranslation(m_homePosition);
    m_cameraNode->setWorldTransform(placement);
    m_cameraNode->setTarget(m_homeTarget);
    m_cameraNode->setFOV(m_homeFov);
    m_placement.Start();
}

// Returns true also for the step that ends the animation, and false once nothing is running. On
// that last step a node from the scene file gets its tracking back, which MoveTo had switched off.
bool Camera::StepPlacementAnimation()
{
    if (!m_placement.IsActive())
        return false;
    m_placement.Step(m_cameraNode.get());
    if (!m_placement.IsActive() && !m_nodeCreatedHere && m_cameraNode)
        SetTracking(*m_cameraNode, true);
    return true;
}

void Camera::StopPlacementAnimation()
{
    if (m_placement.IsActive())
        m_placement.Finish(m_cameraNode.get());
}

// Copies the target node's world position into the camera's target; a camera without a target node
// keeps the target it has.
void Camera::UpdateLookAt()
{
    if (!m_cameraNode)
        return;
    if (const ombrel::scene::SceneNodePtr target = m_cameraNode->getTargetNode())
        m_cameraNode->setTarget(target->getWorldPosition());
}

// Keeps the horizontal extent of the menu design: the tangent of half the vertical angle grows as
// the aspect shrinks. At 4:3, 60 degrees gives tan 30 = 0.577, times 1.775 / 1.333 = 0.769, so
// about 75 degrees. Screens as wide as the design or wider, and an aspect of zero or less, keep
// the angle as it is.
float WidenForNarrowScreen(float fovRadians, float aspect)
{
    if (aspect <= 0.0f || aspect >= kMenuDesignAspect)
        return fovRadians;
    return 2.0f * std::atan(std::tan(0.5f * fovRadians) * kMenuDesignAspect / aspect);
}
