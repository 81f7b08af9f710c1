/*
 * Prepares what the menu's drawing needs beyond the plain scene: a mirrored copy of the second
 * car, the focus point of the depth of field, and shader parameters that depend on the shown
 * sub-scene. SetupSecondCarMirror builds the copy once, and SyncSecondCarMirror then makes it
 * follow the car. The focus code projects a world position with the camera's matrices and hands
 * the screen position to the post effects. PreloadTexture serves the loading steps instead.
 */
#include "Scenes/MenuScene.h"

#include "Data/CCustomColladaFactory.h"
#include "Data/CarManager.h"
#include "Data/Objects/GameObjectLayer.h"
#include "GameOptions/GameOptions.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/PostEffects/PostEffects.h"
#include "Render/Sky/LensEffectsNode.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "States/eMenus.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRenderer.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <array>
#include <cmath>
#include <string_view>

using namespace ombrel;

namespace
{

constexpr std::string_view kCarRenderer = "RaceCarMaterial-fx";
/// The race car's technique of its mirror image on the showroom floor.
constexpr uint8_t kMirrorTechnique = 29;
/// Half of a 25 degree turn of the front wheels: sin and cos of 12.5 degrees.
constexpr float kSteerSin = 0.21643962f;
constexpr float kSteerCos = 0.976296f;
// A turn about the Y axis alone, written as x, y, z, w. The negative sine sets its direction, and
// rimRotation below uses the same sign.
constexpr core::quaternion kSteerRotation{0.0f, -kSteerSin, 0.0f, kSteerCos};
constexpr float kBodyDiffuseWeather = -1.5f;
constexpr float kGlossiness = 1024.0f;
constexpr float kLowEndGlossiness = 64.0f;
constexpr core::vector2df kMirrorReflectionZone{0.0f, 0.65f};
constexpr core::vector3df kNeutralLightingZone{1.0f, 1.0f, 1.0f};
/// The mirror is the car upside down under the floor.
constexpr core::vector3df kMirrorScale{1.0f, -1.0f, 1.0f};
/// The depth of field focuses a little below the car's centre on screen.
constexpr float kDofVerticalOffset = 0.63f;

// Matched as parts of names, so longer names such as "Rim_FL_hires" count too. The blurred rims do
// not match, because "Blur" stands between "Rim_" and the corner.
constexpr std::array<const char*, 4> kRimNames = {"Rim_FL", "Rim_FR", "Rim_BL", "Rim_BR"};
constexpr std::array<const char*, 12> kMirrorRemovedParts = {
    "window_front", "window_rear", "window_left",       "window_right",      "Rim_Blur_FL",       "Rim_Blur_FR",
    "Rim_Blur_BL",  "Rim_Blur_BR", "Rim_blur_FL_hires", "Rim_blur_FR_hires", "Rim_blur_BL_hires", "Rim_blur_BR_hires"};

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool UsesLowEndShaders()
{
    return GameOptions::GetBoolValue("use_low_end_shaders", false);
}

// Calls visit with each material and its slot number. A null mesh node is accepted, and empty
// slots are skipped without shifting the numbers of those after them.
template <class Visit>
void ForEachMaterial(scene::ISceneNode* meshNode, Visit&& visit)
{
    if (!meshNode)
        return;
    for (uint32_t i = 0; i < meshNode->getMaterialCount(); ++i)
        if (const boost::intrusive_ptr<video::CMaterial> material = meshNode->getMaterial(i))
            visit(*material, i);
}

// Gives an empty name for a material without a renderer, so name tests on it simply fail. The view
// does not own its text.
std::string_view RendererName(const video::CMaterial& material)
{
    return material.getRenderer() ? std::string_view(material.getRenderer()->getName()) : std::string_view();
}

}  // namespace

// Cuts at the first dot and adds the suffix: "car.bdae" becomes "car_hires.bdae". A name without a
// dot is used whole, since substr then runs to the end.
std::string MenuScene::MirrorModelFileName(const std::string& carName)
{
    return carName.substr(0, carName.find('.')) + "_hires.bdae";
}

// Loads a separate model of the second car, gives it the mirror technique, poses its front wheels,
// and strips the parts the mirror leaves out. It returns without a mirror when low-end shaders are
// in use.
void MenuScene::SetupSecondCarMirror()
{
    if (!m_secondCar || UsesLowEndShaders())
        return;
    GameSceneManager* scenes = GameSceneManager::GetInstance();
    video::IVideoDriver* driver = scenes ? scenes->getVideoDriver() : nullptr;
    if (!driver)
        return;
    RaceCar& car = *m_secondCar;
    const CarManager& cars = CarManager::GetInstance();
    const std::string fileName = MirrorModelFileName(
        car.GetSetup().defaultPaint ? cars.GetCarModelName(car.GetCarIndex()) : cars.GetCarName(car.GetCarIndex()));
    scene::SceneNodePtr root;
    {
        // Lives only inside these braces, so the car's texture scope covers the construction of
        // the model and nothing after it.
        const RaceCar::TextureScope carTextures(car);
        root = collada::CColladaDatabase::constructScene(*driver, fileName, 0, &g_customColladaFactory);
    }
    // The old mirror has not been touched yet, so a failed load leaves it in place.
    if (!root)
        return;
    root->setVisible(true);
    RemoveLightNodes(root.get());

    ForEachMaterial(FindFirstMeshNode(root.get()), [](video::CMaterial& material, uint32_t) {
        SetMaterialTechnique(&material, kCarRenderer, kMirrorTechnique);
        SetMaterialParameterVector3(&material, "LightingZoneFactor", kNeutralLightingZone);
        SetMaterialParameterFloat(&material, "weatherDiffuseFactor", kBodyDiffuseWeather);
    });

    // Taken out before the new one is added, so that a second setup does not leave two mirrors in
    // the object layer.
    if (m_secondCarMirror)
        m_secondCarMirror->remove();
    scenes->GetObjectLayer().addChild(root);
    root->setVisible(false);
    root->setScale(kMirrorScale);
    m_secondCarMirror = root;

    const float spin = car.GetWheelAngleFront();
    const float s = std::sin(spin / 2.0f);
    const float c = std::cos(spin / 2.0f);
    // The product of kSteerRotation and a spin about X given by (s, 0, 0, c), so the rim turns on
    // its axle and is steered as well. With a spin of 0, s is 0 and c is 1, and the result equals
    // kSteerRotation; with half a turn it is about (0.976, 0, 0.216, 0).
    const core::quaternion rimRotation{s * kSteerCos, -c * kSteerSin, s * kSteerSin, c * kSteerCos};
    const SceneEnvironment& environment = SceneEnvironment::GetInstance();
    const float glossiness = UsesLowEndShaders() ? kLowEndGlossiness : kGlossiness;
    for (scene::ISceneNode* child : root->getChildren())
    {
        const std::string_view name = child->getName();
        const bool rim = std::ranges::any_of(kRimNames, [&](const char* part) { return Contains(name, part); });
        if (rim)
            ForEachMaterial(FindFirstMeshNode(child), [&](video::CMaterial& material, uint32_t index) {
                // Only the rim's first material changes to the mirror technique and a white
                // diffuse colour; the others keep theirs.
                if (index == 0)
                {
                    SetMaterialTechnique(&material, kCarRenderer, kMirrorTechnique);
                    SetMaterialParameterVector3(&material, "LightingZoneFactor", kNeutralLightingZone);
                    SetMaterialParameterVector4(&material, "DiffuseColor", {1.0f, 1.0f, 1.0f, 1.0f});
                }
                if (!Contains(RendererName(material), "R"))
                    return;
                // The rims take the weather factors from the environment at the time of setup,
                // while the body has the fixed kBodyDiffuseWeather.
                SetMaterialParameterFloat(&material, "weatherDiffuseFactor", environment.GetWeatherDiffuseFactor());
                SetMaterialParameterFloat(&material, "weatherSpecularFactor", environment.GetWeatherSpecularFactor());
                SetMaterialParameterFloat(&material, "weatherReflectionFactor",
                                          environment.GetWeatherReflectionFactor());
                SetMaterialParameterVector2(&material, "ReflectionZoneFactor", kMirrorReflectionZone);
                SetMaterialParameterFloat(&material, "Glossiness", glossiness);
            });
        // Only the front pair is posed. Rims get spin and steering together, the wheels just the
        // steering, and the rear ones keep the rotation they have in the model.
        if (Contains(name, "Rim_FL") || Contains(name, "Rim_FR"))
            child->setRotation(rimRotation);
        else if (Contains(name, "Wheel_FL") || Contains(name, "Wheel_FR"))
            child->setRotation(kSteerRotation);
    }
    // Done after the loop above, because removing nodes there would change the child list it is
    // walking.
    for (const char* part : kMirrorRemovedParts)
        RemoveNodesByName(root.get(), part);
    // If the texture is not available, the model keeps the reflection maps it was loaded with.
    if (const video::TexturePtr sphere = driver->getTextureManager()->getTexture("showroom_sphere.tga"))
        SwapNodeTextures(root.get(), nullptr, sphere, "ReflectionMapSampler");
}

// Copies position and rotation but not scale, so the negative Y scale from the setup stays and the
// copy remains upside down. It has to be called again whenever the car moves.
void MenuScene::SyncSecondCarMirror()
{
    if (!m_secondCarMirror || !m_secondCar || !m_secondCar->GetRootNode())
        return;
    const scene::ISceneNode& carRoot = *m_secondCar->GetRootNode();
    m_secondCarMirror->setPosition(carRoot.getPosition());
    m_secondCarMirror->setRotation(carRoot.getRotation());
    m_secondCarMirror->updateWorldTransform();
}

void MenuScene::ResetShowroomLighting()
{
    // The second car takes precedence when both exist, so a single call resets one car, not both.
    RaceCar* car = m_secondCar ? m_secondCar.get() : m_showroomCar.get();
    if (!car || !car->GetRootNode())
        return;
    ForEachMaterial(FindFirstMeshNode(car->GetRootNode()), [](video::CMaterial& material, uint32_t) {
        SetMaterialParameterVector3(&material, "LightingZoneFactor", kNeutralLightingZone);
    });
}

// In the Lottery106 state the target is a node of the shown sub-scene; in any other state it is
// the showroom car. The conditions mirror those of GetDofTarget, and the two must be changed
// together.
bool MenuScene::HasDofTarget() const
{
    if (SceneServices::Get().GetCurrentStateId() != static_cast<int>(eMenus::Lottery106))
        return m_showroomCar != nullptr;
    const BaseScene* shown = GetCurrentSubScene();
    const GameObjectLayer* objects = shown ? shown->GetGameObjects() : nullptr;
    return objects && objects->GetRootNode() && objects->GetRootNode()->findChildByName("default_track_max");
}

// Falls back to the origin when there is no target. That is also a valid position, so callers need
// HasDofTarget to tell the difference.
core::vector3df MenuScene::GetDofTarget() const
{
    if (SceneServices::Get().GetCurrentStateId() == static_cast<int>(eMenus::Lottery106))
    {
        const BaseScene* shown = GetCurrentSubScene();
        const GameObjectLayer* objects = shown ? shown->GetGameObjects() : nullptr;
        const scene::SceneNodePtr node =
            objects && objects->GetRootNode() ? objects->GetRootNode()->findChildByName("default_track_max") : nullptr;
        return node ? GetCameraNodePosition(*node) : core::vector3df();
    }
    return m_showroomCar ? m_showroomCar->GetPosition() : core::vector3df();
}

void MenuScene::UpdateMenuDof()
{
    scene::CCameraSceneNode* camera = m_camera ? m_camera->GetCameraSceneNode().get() : nullptr;
    if (!GameOptions::GetBoolValue("use_menu_dof", true) || !camera || !HasDofTarget())
        return;
    const core::matrix4f m = camera->getProjectionMatrix() * camera->getViewMatrix();
    const core::vector3df p = GetDofTarget();
    // The fourth component of the projected point, by which x and y are divided below. The indices
    // step by four because each input coordinate owns four consecutive matrix entries.
    const float w = p.X * m[3] + p.Y * m[7] + p.Z * m[11] + m[15];
    if (w == 0.0f)
        return;
    const float x = (p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12]) / w;
    const float y = (p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13]) / w;
    // Maps -1 to 1 onto 0 to 1, so the middle of the screen gives 0.5.
    const float u = x * 0.5f + 0.5f;
    // Flips the vertical axis and shifts it: y = 0 gives 1 - 0.63 = 0.37, and y = -1 gives 0.87.
    // Above y = 0.74 the result is negative.
    const float v = 1.0f - (y * 0.5f + kDofVerticalOffset);
    // A target outside the screen range leaves the focus point as it was last set.
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
        return;
    if (PostEffects* effects = SceneServices::Get().GetPostEffects())
        effects->SetFocusPoint(u, v);
}

// Passes null instead of a material, since these values belong to the shown sub-scene and not to
// one surface. They have to be applied again when another sub-scene is shown; with none shown,
// nothing changes.
void MenuScene::ApplySubSceneGlobals()
{
    const BaseScene* shown = GetCurrentSubScene();
    if (!shown)
        return;
    SetMaterialParameterVector3(nullptr, "SunPosition", shown->GetSunPosition());
    if (GameOptions::GetBoolValue("use_road_reflection_rtt", true))
    {
        video::TexturePtr reflection;
        RenderTargetSet::GetInstance().GetReflectionMapTarget().GetTexture(reflection);
        SetMaterialParameterTexture(nullptr, reflection, "ReflectionRTT");
    }
    // The flare is built at the origin, where the garage's car stands; the hall says where its flare is.
    if (auto* lens = dynamic_cast<LensEffectsNode*>(m_lensEffectsNode.get()))
        lens->SetSunPosition(shown->GetLensFlarePosition());
    SetMaterialParameterFloat(nullptr, "ProjFlipFactor", -1.0f);
}

// Called by LoadSceneFiles for a few names at a time, so that the textures are loaded before the
// model. Without a driver, or with an index outside the list, it does nothing, and the caller's
// loop still moves on.
void MenuScene::PreloadTexture(int index)
{
    GameSceneManager* scenes = GameSceneManager::GetInstance();
    video::IVideoDriver* driver = scenes ? scenes->getVideoDriver() : nullptr;
    if (!driver || index < 0 || index >= static_cast<int>(m_pendingNames.size()))
        return;
    // The texture manager keeps what was loaded; the reference is not needed.
    (void)g_customColladaFactory.ResolveTextureName(*driver, m_pendingNames[static_cast<size_t>(index)]);
}
