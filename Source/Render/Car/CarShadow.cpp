/*
 * Loads a shadow model with up to two planes and, when updated, keeps it at ground level, decides
 * whether it shows and picks the plane that fits the car's detail. For the animated plane it turns
 * the light's position into an angle around the car, the angle into a step and a blend factor, and
 * the step into two neighbouring atlas frames that are written as material parameters. The last
 * step and factor written are remembered, so a call that changes nothing writes nothing unless
 * forced. Without a model the update does nothing.
 */
#include "Render/Car/CarShadow.h"

#include "App/Core/Log.h"
#include "App/GameApp.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/CarManager.h"
#include "GameOptions/GameOptions.h"
#include "Platform/DeviceModel.h"
#include "Race/RaceServices.h"
#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>
#include <cmath>

using namespace ombrel;

namespace
{

constexpr const char* kSharedShadowFile = "common_shadow.bdae";
constexpr float kDegreesPerRadian = 57.32484f;  // 180 / 3.14
// 126 of these steps make 360.007 degrees, just over a full circle, so an angle of at most 360
// degrees gives step 125 at the highest.
constexpr float kStepDegrees = 2.8572f;
constexpr int kFramesPerHalfTurn = 63;
constexpr int kWrapStep = 126;
constexpr float kPausedHeightRange = 15.0f;  ///< m
// No step reaches 1000 and no blend factor reaches 2, so after either value is stored the next
// comparison fails and the parameters are written again.
constexpr int kNoFrame = 1000;
constexpr float kNoFactor = 2.0f;

bool UsesChannelFilters(bool lowEndShaders)
{
    return lowEndShaders || HasOldShadowFormat(GameApp::GetDeviceType());
}

/// 1 in the frame's channel of the atlas, 0 in the others.
core::vector4d<float> ChannelFilter(int channel)
{
    const auto is = [channel](int index) { return channel == index ? 1.0f : 0.0f; };
    return core::vector4d<float>(is(0), is(1), is(2), is(3));
}

float VisibleHeightRange(int trackIndex)
{
    switch (trackIndex)
    {
    case 0:
    case 3: return 6.0f;
    case 1:
    case 4:
    case 11:
    case 12: return 12.0f;
    case 6:
    case 13: return 8.0f;
    case 7: return 9.0f;
    default: return 7.0f;
    }
}

bool IsIdentity(const matrix4f& m)
{
    const matrix4f identity;
    for (int i = 0; i < 16; ++i)
        if (std::abs(m[i] - identity[i]) > 1e-6f)
            return false;
    return true;
}

}  // namespace

// The atlas holds half a turn: 64 frames in 4 by 4 tiles, four frames to a tile, one per colour
// channel. Steps above 63 run back through the same frames, mirrored, with the uv at the tile's
// right edge instead of its left. Step 70 uses frame 56: tile 14, channel 0, column 2, row 3, so
// the uv is (0.75, 0.75). Step 126 is frame 0 mirrored.
CarShadow::Frame CarShadow::GetFrame(int step)
{
    const bool mirrored = step > kFramesPerHalfTurn;
    const int frame = mirrored ? kWrapStep - step : step;
    const int tile = frame / 4;
    Frame result;
    result.channel = frame % 4;
    result.asItIs = !mirrored;
    result.uv = core::vector2df(0.25f * static_cast<float>(tile % 4) + (mirrored ? 0.25f : 0.0f),
                                0.25f * static_cast<float>(tile / 4));
    return result;
}

// Members are initialised in the order of their declaration, so `m_lowEndShaders` must stay
// declared before `m_useChannelFilters`, which is computed from it.
CarShadow::CarShadow(RaceCar& car)
    : m_car(car), m_lowEndShaders(GameOptions::GetBoolValue("use_low_end_shaders", false)),
      m_useChannelFilters(UsesChannelFilters(m_lowEndShaders))
{
    video::IVideoDriver* driver = RaceCarGame::Get().GetVideoDriver();
    scene::CSceneManager* manager = RaceCarGame::Get().GetSceneManager();
    if (!driver || !manager)
        return;
    std::string file = CarManager::GetInstance().GetCarName(car.GetCarIndex()) + "_shadow.bdae";
    if (!manager->getFileSystem()->fileExists(file))
        file = kSharedShadowFile;
    {
        // The block ends the mip setting right after this load, so that it does not reach textures
        // loaded later.
        const auto mipSkip = g_textureMipSkip.scope(GameOptions::GetIntValue("car_shadow_mip_count_to_skip", 0));
        m_shadowModel = collada::CColladaDatabase::constructScene(*driver, file, 0, &g_customColladaFactory);
    }
    if (!m_shadowModel)
    {
        LogError("%s: the car's shadow is missing or damaged", file.c_str());
        return;
    }
    addChild(m_shadowModel);
    m_shadowPlane = m_shadowModel->findChildByName("shadow_plane");
    m_simpleShadowPlane = m_shadowModel->findChildByName("simple_shadow_plane");
    setVisible(true);

    // Stays null when the model has no mesh; `UpdateShadowUV` then returns before writing
    // anything.
    if (scene::IMeshSceneNode* mesh = car_materials::FindFirstMeshNode(m_shadowModel.get()); mesh && mesh->getMesh())
        m_material = mesh->getMesh()->getMaterial(0);
    const auto useTechnique = [](const scene::SceneNodePtr& plane, std::string_view name) {
        car_materials::ForEachMaterial(car_materials::FindFirstMeshNode(plane.get()),
                                       [name](video::CMaterial& material) { material.setTechnique(name); });
    };
    useTechnique(m_shadowPlane, "UVanim");
    useTechnique(m_simpleShadowPlane, "Default");
    m_visibleHeightRange = VisibleHeightRange(RaceCarGame::Get().GetSelectedTrackIndex());
}

CarShadow::~CarShadow()
{
    setVisible(false);
}

const core::aabbox3df& CarShadow::getBoundingBox() const
{
    return m_shadowModel ? m_shadowModel->getBoundingBox() : m_box;
}

boost::intrusive_ptr<video::CMaterial> CarShadow::getMaterial(uint32_t index) const
{
    return index == 0 ? m_material : nullptr;
}

void CarShadow::Update()
{
    if (!m_shadowModel)
        return;
    const RaceServices& services = RaceServices::Get();
    // The node hangs under the car's root and would rise with it. With the car 0.3 m in the air
    // the offset is -0.3, which brings the shadow back down to the ground.
    m_groundOffset = -m_car.GetState().suspension.airHeight;
    m_carLod = m_car.GetLodLevel();
    setPosition(vector3df(0.0f, m_groundOffset, 0.0f));
    if (m_car.IsMenuCar())
        setVisible(true);

    const RaceCarScene* scene = m_car.GetScene();
    const bool paused = services.IsPaused();
    if (!m_car.IsPlayer() && scene && scene->GetCameraNode())
    {
        const float height = std::abs(m_car.GetPosition().Y - GetCameraNodePosition(*scene->GetCameraNode()).Y);
        // On a track with a range of 6 m, an opponent 10 m above the camera loses its shadow while
        // racing, but keeps it during a pause or the countdown, when the range is at least 15 m. A
        // shadow that is already hidden is judged again here only during a pause.
        if (isEffectivelyVisible())
        {
            float range = m_visibleHeightRange;
            if (paused || services.IsCountdownActive())
                range = std::max(range, kPausedHeightRange);
            setVisible(height < range);
        }
        else if (paused)
            setVisible(height < kPausedHeightRange);
    }
    if (m_car.IsPlayer())
    {
        if (m_car.IsCockpitViewActive())
        {
            // Leaving here also skips the choice of plane and the atlas parameters, which nobody
            // sees from inside the car.
            setVisible(false);
            return;
        }
        if (paused)
            setVisible(true);
    }
    // Must come before the test below, which asks whether the animated plane is visible.
    ChoosePlane();
    if (m_car.IsPlayer() && !m_lowEndShaders)
        UpdateShadowUV(paused);
    else if (!(m_lowEndShaders && m_simpleShadowPlane) && m_shadowPlane && m_shadowPlane->isEffectivelyVisible() &&
             m_carLod >= 2)
        UpdateShadowUV(false);
}

// A model without the simple plane keeps the animated one at every level of detail, since `simple`
// is then false.
void CarShadow::ChoosePlane()
{
    // The plain plane serves distant cars and low-end devices; the animated one every other car.
    const bool simple = m_simpleShadowPlane && (m_carLod <= 1 || m_lowEndShaders);
    if (m_shadowPlane)
        m_shadowPlane->setVisible(!simple);
    if (m_simpleShadowPlane)
        m_simpleShadowPlane->setVisible(simple);
}

// Without a material or a root node there is nothing to write to or to measure from. The countdown
// and a car without a scene force the writing, whatever the caller passed.
void CarShadow::UpdateShadowUV(bool force)
{
    if (!m_material || !m_car.GetRootNode())
        return;
    const RaceCarScene* scene = m_car.GetScene();
    const vector3df light = scene && scene->GetSunPosition()
                                ? *scene->GetSunPosition()
                                : vector3df(kDefaultLight[0], kDefaultLight[1], kDefaultLight[2]);
    force = force || RaceServices::Get().IsCountdownActive() || !scene;

    matrix4f toCar = m_car.GetRootNode()->getWorldTransform();
    if (m_car.IsPlayer() && !m_car.IsMenuCar())
    {
        // Only the heading of the player's car counts: the forward axis is flattened and the frame
        // rebuilt upright around it, so pitch and roll do not shift the shadow's frame.
        vector3df forward(toCar[8], 0.0f, toCar[10]);
        if (forward.getLength() > 0.0f)
            forward.normalize();
        const vector3df up = kWorldUp;
        const vector3df side = up.cross(forward);
        const vector3df translation = toCar.getTranslation();
        toCar = matrix4f();
        for (int i = 0; i < 3; ++i)
        {
            toCar[i] = side[i];
            toCar[4 + i] = up[i];
            toCar[8 + i] = forward[i];
            toCar[12 + i] = translation[i];
        }
    }
    matrix4f inverse;
    if (toCar.getInverse(inverse))
        toCar = inverse;
    const vector3df local = toCar.transformPoint(light);
    float x = local.X, z = local.Z;
    // A light straight above leaves x and z at 0 and must not be divided by its zero length; the
    // angle then comes out near 90 degrees, at step 31.
    if (const float length = std::hypot(x, z); length != 0.0f)
        x /= length, z /= length;
    // The angle is measured from the car's forward axis, and the clamp keeps rounding from pushing
    // `acos` out of its domain. A light at x = 1, z = 0 gives 90.05 degrees: step 31, factor 0.52.
    // At x = -1 it gives 269.95: step 94, factor 0.48, which blends the same frames 32 and 31,
    // mirrored.
    float angle = std::acos(std::clamp(z, -1.0f, 1.0f)) * kDegreesPerRadian;
    if (x < 0.0f)
        angle = 360.0f - angle;
    // The rounded factor lets the angle pass 360 degrees; the step then wraps to the start of the turn.
    const int step = static_cast<int>(angle / kStepDegrees) % kWrapStep;
    const float factor = std::fmod(angle, kStepDegrees) / kStepDegrees;

    video::CMaterial* material = m_material.get();
    if (force || std::abs(m_lastFactor - factor) > 1e-5f)
    {
        SetMaterialParameterFloat(material, "ShadowUVfactor", factor);
        m_lastFactor = factor;
    }
    if (force || step != m_lastFrame)
    {
        // The step after 125 is passed as 126 and not wrapped to 0, because `GetFrame` takes 126
        // as the mirrored frame 0, which continues the mirrored half.
        const Frame current = GetFrame(step);
        const Frame next = GetFrame(step + 1);
        SetMaterialParameterVector2(material, "ShadowUVcurr", current.uv);
        SetMaterialParameterVector2(material, "ShadowUVnext", next.uv);
        // The two flags can differ: at step 63 the current frame is taken as it is and the next
        // one, step 64, is mirrored, giving (1, 0).
        SetMaterialParameterVector2(material, "BRANCH",
                                    core::vector2df(current.asItIs ? 1.0f : 0.0f, next.asItIs ? 1.0f : 0.0f));
        if (m_useChannelFilters)
        {
            SetMaterialParameterVector4(material, "channelFilter1", ChannelFilter(current.channel));
            SetMaterialParameterVector4(material, "channelFilter2", ChannelFilter(next.channel));
        }
        else
        {
            SetMaterialParameterInt(material, "ShadowUVslot1", current.channel);
            SetMaterialParameterInt(material, "ShadowUVslot2", next.channel);
        }
        m_lastFrame = step;
    }
    // A car at the world's origin with no rotation drops the remembered values, so the next call
    // writes the parameters again even if the light has not moved.
    if (IsIdentity(toCar))
    {
        m_lastFrame = kNoFrame;
        m_lastFactor = kNoFactor;
    }
}

void CarShadow::SetDiffuseFactor(const vector3df& colour)
{
    SetMaterialParameterVector3(m_material.get(), "shadowDiffuseFactor", colour);
}
