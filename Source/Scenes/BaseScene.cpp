/*
 * Carries the loading, per-frame update and teardown that concrete scenes build on. Loading fills
 * the members in dependency order: the model's root first, then the animations bound to it, then a
 * camera built over their animator; game objects are created in batches, and speed zones and sound
 * triggers are read from them afterwards. Each frame then drives camera, transforms, objects,
 * triggers and effects from those members, most of which may be null. Navigation lines, triggers
 * and effects live in singletons shared with the rest of the game, so the destructor also resets
 * the triggers and destroys the effect list.
 */
#include "Scenes/BaseScene.h"

#include <boost/make_shared.hpp>

#include "App/Core/Log.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/Objects/GameObject.h"
#include "Data/Objects/GameObjectLayer.h"
#include "Data/SfxSplineManager.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/Triggers/TriggerManager.h"
#include "Render/Animation/AnimationEvents.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraView.h"
#include "Render/Particles/EffectComponentList.h"
#include "Render/Sky/LensEffectsNode.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/MeshComponent.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "States/StateTables.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/ISceneNodeAnimator.h"

int BaseScene::s_currentKind = 0;

BaseScene::BaseScene(int kind)
{
    s_currentKind = kind;
    // Called only for its side effect: the list exists from here until the destructor destroys it.
    EffectComponentList::GetInstance();
    RegisterSceneComponents();
}

BaseScene::~BaseScene()
{
    s_currentKind = static_cast<int>(SceneKind::None);
    if (m_lensEffectsNode)
        m_lensEffectsNode->remove();
    // The animator comes off while the root is still held, and only if `LoadSceneAnimations` bound
    // it.
    if (m_animationsBound && m_sceneAnimator && m_sceneRoot)
        m_sceneRoot->removeAnimator(m_sceneAnimator);
    if (m_reflectionBatchNode)
        m_reflectionBatchNode->remove();
    if (m_sceneRoot)
        m_sceneRoot->remove();
    if (m_gameObjects)
    {
        // Cleared while `m_gameObjects` is still set, because `reset` nulls the pointer before the
        // layer's destructor runs.
        m_gameObjects->Clear();
        m_gameObjects.reset();
    }
    TriggerManager::GetInstance().Reset();
    EffectComponentList::DestroyInstance();
}

bool BaseScene::Setup(int* /*step*/)
{
    return true;
}

GameSceneManager* BaseScene::Scenes()
{
    return GameSceneManager::GetInstance();
}

ombrel::video::IVideoDriver* BaseScene::Driver()
{
    return Scenes() ? Scenes()->getVideoDriver() : nullptr;
}

ombrel::io::IFileSystem* BaseScene::Files()
{
    return Scenes() ? Scenes()->getFileSystem() : nullptr;
}

void BaseScene::FailLoading(const std::string& fileName, const char* reason)
{
    // Later failures are neither stored nor logged, so the message keeps naming the first cause. A
    // key "a" without its lines gives "aNav.NVL: the navigation lines are missing or damaged".
    if (m_loadError.empty())
    {
        m_loadError = fileName + ": " + reason;
        LogError("scene: %s", m_loadError.c_str());
    }
}

bool BaseScene::LoadNavigationLines(const std::string& key, bool reversed)
{
    const std::string fileName = key + "Nav.NVL";
    ombrel::io::IFileSystem* files = Files();
    if (!files || !NavLineManager::GetInstance().LoadTrack(*files, fileName, reversed))
    {
        FailLoading(fileName, "the navigation lines are missing or damaged");
        return false;
    }
    return true;
}

bool BaseScene::LoadCollision(const std::string& key)
{
    const std::string fileName = key + ".cln";
    m_collision = std::make_unique<TrackCollision>();
    // Set before the load, since the assignment above has just deleted any earlier collision of
    // this scene. After a failed load it still points at the new object.
    g_trackCollision = m_collision.get();
    ombrel::io::IFileSystem* files = Files();
    if (!files || !m_collision->Load(*files, fileName))
    {
        FailLoading(fileName, "the collision is missing or damaged");
        return false;
    }
    return true;
}

void BaseScene::CreateLensEffectsNode(const ombrel::core::vector3df& position, bool visible)
{
    // Dropping our reference alone would leave the old node attached to its parent, so it is
    // detached first.
    if (m_lensEffectsNode)
        m_lensEffectsNode->remove();
    auto* lens = new LensEffectsNode(*Driver(), position);
    m_lensEffectsNode = lens;
    Scenes()->GetUnculledLayer().addChild(m_lensEffectsNode);
    m_lensEffectsNode->setVisible(visible);
    SceneEnvironment::GetInstance().SetLensNode(lens);
}

void BaseScene::UpdateCamera(int /*dtMs*/)
{
    // A preset requested during a pause stays pending until the first call after it.
    if (!m_paused && m_camera)
        m_camera->ApplyPendingPreset();
}

void BaseScene::Update(int dtMs)
{
    if (m_paused)
        return;
    if (m_camera)
        m_camera->Update(dtMs);
    // Runs after the camera and before the objects and triggers, which therefore see this frame's
    // transforms of the scene model.
    if (m_sceneRoot)
        m_sceneRoot->updateWorldTransform(true);
    if (m_gameObjects)
        m_gameObjects->Update(dtMs);
    TriggerManager::GetInstance().Update();
    EffectComponentList& effects = EffectComponentList::GetInstance();
    if (effects.Size() > 0)
        effects.Update(static_cast<float>(dtMs));
}

void BaseScene::OnStateChanged()
{
    ReapplyCameraPreset();
}

void BaseScene::CreateCamera()
{
    m_camera = boost::make_shared<Camera>(m_sceneAnimator);
}

void BaseScene::ReapplyCameraPreset()
{
    const StateConfig* config = SceneServices::Get().GetCurrentStateConfig();
    if (!m_camera || !config)
        return;
    const int setup = config->cameraSetup;
    // Compares addresses, so a preset counts as current only if it is the very entry
    // `GetCameraPreset` returns, not an equal copy.
    if (setup != kNoCameraPreset && m_camera->GetPreset() != &GetCameraPreset(setup))
        m_camera->ApplyPreset(nullptr);
}

void BaseScene::SetVisible(bool visible)
{
    if (m_sceneRoot)
        m_sceneRoot->setVisible(visible);
    // The objects hang under their own root, outside the model's tree, so hiding the model would
    // leave them showing.
    if (m_gameObjects && m_gameObjects->GetRootNode())
        m_gameObjects->GetRootNode()->setVisible(visible);
}

void BaseScene::ResetCamera()
{
    if (m_camera)
        m_camera->RequestPresetReapply();
}

void BaseScene::SetCamera(Camera* camera)
{
    // The pointer must have no other owner, as the shared pointer will delete it. Null just drops
    // the camera.
    m_camera.reset(camera);
}

void BaseScene::LoadSceneModel(const std::string& fileName)
{
    GameSceneManager* scenes = GameSceneManager::GetInstance();
    // Returns silently without a driver; the root stays null and `LoadSceneAnimations` then does
    // nothing either.
    if (m_sceneRoot || !scenes || !scenes->getVideoDriver())
        return;
    m_sceneRoot = ombrel::collada::CColladaDatabase::constructScene(*scenes->getVideoDriver(), fileName, 0,
                                                                    &g_customColladaFactory);
}

void BaseScene::LoadSceneAnimations(const std::string& fileName)
{
    if (m_sceneAnimator || !m_sceneRoot)
        return;
    AttachAnimationEventCallback(m_sceneAnimator, *m_sceneRoot, fileName.c_str());
    m_animationsBound = true;
}

bool BaseScene::LoadGameObjects(const std::string& fileName)
{
    if (!m_gameObjects)
    {
        m_gameObjects = std::make_unique<GameObjectLayer>(fileName);
        GameSceneManager* scenes = GameSceneManager::GetInstance();
        // False here means the file failed to load, while false at the end means all objects
        // exist; the result alone doesn't tell them apart.
        if (!scenes || !m_gameObjects->Load(*scenes->getFileSystem(), &scenes->GetObjectLayer()))
            return false;
    }
    if (m_gameObjects->CreateObjects())
        return true;
    m_gameObjects->FinishLoading();
    return false;
}

GameObject* BaseScene::FindGameObject(int id) const
{
    return m_gameObjects ? m_gameObjects->FindObject(id) : nullptr;
}

void BaseScene::UpdateGameObjects(int dtMs)
{
    // Unlike `Update`, this ignores the pause.
    if (m_gameObjects)
        m_gameObjects->Update(dtMs);
}

void BaseScene::LoadSpeedZones()
{
    // Finds nothing until `LoadGameObjects` has created the objects, so call it once that loading
    // is finished.
    if (!m_gameObjects)
        return;
    for (const GameObject* object : m_gameObjects->GetObjectsOfType(kSpeedZoneObjectType))
        NavLineManager::GetInstance().LoadSpeedZones(object);
}

void BaseScene::LoadSoundTriggers()
{
    if (!m_gameObjects)
        return;
    for (const GameObject* object : m_gameObjects->GetObjectsOfType(kSoundTriggerObjectType))
        SfxSplineManager::GetInstance().RegisterTriggerBox(object);
}

void BaseScene::CountAchievementTargets() {}
