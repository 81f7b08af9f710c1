/*
 * Builds a drawable race car from its models and keeps its paint. Construction holds one
 * process-wide lock and runs in a fixed order: colour, models, body texture, paint, scene graph,
 * then materials and registration. A car built on a worker thread leaves out the steps that touch
 * the scene or the name plates, and `FinishLoadOnMainThread` makes up for them later. The part
 * nodes end up under five group nodes, which separate body from wheels and full from middle
 * detail. Painting works on vertex colours and on a body texture whose file name carries the
 * paint's index.
 */
#include "Render/Car/RaceCar.h"

#include "Render/Car/CarShadow.h"

#include "App/Core/GameRandom.h"
#include "App/Text/TextUtils.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/CarManager.h"
#include "Data/Templates.h"
#include "GameOptions/GameOptions.h"
#include "Race/RaceServices.h"
#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/CarRenderSettings.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Nameplates/NameplatesManager.h"
#include "Render/Particles/CZoltEffect.h"
#include "Render/Trails/TrailSceneNode.h"
#include "dravo/thread/Thread.h"
#include "ombrel/IDevice.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <cctype>
#include <thread>

using namespace ombrel;

namespace
{

constexpr int kSpecialCarId = 9015;
constexpr int kPaleDefaultCarId = 7031;
constexpr int kPaleDefaultByte = 240;

constexpr std::array<std::array<float, 4>, 3> kBodySpringTuning = {{
    // stiffness, damping, position limit, velocity limit
    {18.0f, 0.7f, 0.32f, 4.0f},
    {25.0f, 0.5f, 0.3f, 4.0f},
    {25.0f, 0.5f, 0.3f, 4.0f},
}};
// The same index reads this list, the tuning rows above and `m_bodySprings`, so the three must
// keep one order: hood, front bumper, rear bumper.
constexpr std::array<CarPart, 3> kBodySpringParts = {CarPart::Hood, CarPart::FrontBumper, CarPart::RearBumper};

scene::SceneNodePtr MakeGroupNode()
{
    return new scene::CEmptySceneNode(-1);
}

}  // namespace

// A local static is created on the first call, and the language makes that creation safe when
// several threads arrive at once.
std::mutex& RaceCar::GetLoadingMutex()
{
    static std::mutex mutex;
    return mutex;
}

RaceCar::RaceCar(const RacerIdentity& identity, const CarSetup& setup, int driverFigure, RaceCarScene* scene,
                 std::unique_ptr<CarController> controller)
    : RaceCarBase(identity, setup, std::move(controller)), IRewindable(IRewindable::kEventDriven), m_scene(scene),
      m_driverFigure(driverFigure), m_loadedOffMainThread(!dravo::Thread::IsMainThread()),
      m_lowEndShaders(GameOptions::GetBoolValue("use_low_end_shaders", false))
{
    // A car that a worker builds waits for the main thread's frames to upload its data: the main thread keeps them
    // coming while it waits for its own turn.
    std::unique_lock lock(GetLoadingMutex(), std::defer_lock);
    // A blocking lock would stop the main thread from running the device while a worker holds the
    // mutex and waits for those frames, and neither would get on. A worker, or a thread without a
    // device, only yields between attempts.
    while (!lock.try_lock())
        if (ombrel::IDevice* device = RaceCarGame::Get().GetDevice(); device && !m_loadedOffMainThread)
            device->run();
        else
            std::this_thread::yield();
    m_keepHidden = false;
    m_noShadow = false;
    // Comes before the models load, because `TextureScope` hands `m_setup.colourIndex` to the
    // loader and needs a real index there, not the "any colour" value.
    ChooseColour();

    // Set before `BuildSceneGraph`, which reads the flag to decide whether the headlight and
    // nightlight glows hang under their lamps.
    if (m_scene && m_scene->UsesCarLights())
        m_racerFlags |= RacerFlag::Headlights;
    else if (GetCarId() == kSpecialCarId)
        m_racerFlags |= RacerFlag::Headlights;

    LoadModels(GetCarIndex(), GetCarId());
    // Remembers the first diffuse texture found on the body, and its name. This has to happen
    // between loading and painting: `ApplyBodyColourTexture` derives the new file name from this
    // one and gives up when it is empty.
    car_materials::ForEachMaterial(m_partMeshes[PartRow(CarPart::Body)], [this](video::CMaterial& material) {
        if (m_bodyDiffuseTexture)
            return;
        if (auto texture = car_materials::GetTextureParameter(material, "DiffSampler"))
        {
            m_bodyDiffuseTexture = texture;
            m_bodyTextureName = texture->getName();
        }
    });
    SetPaintColour(m_setup.colourIndex);
    ChooseFirstMaterialLevel();
    BuildSceneGraph();

    // `FinishLoadOnMainThread` builds materials only for worker-built cars, so a car made on the
    // main thread builds them here first.
    if (!m_loadedOffMainThread)
    {
        BuildMaterials();
        FinishLoadOnMainThread();
    }
    SetRootNodeVisible(true);
    Reinstate();
    m_chronometer.Reset();

    if (!IsMenuCar())
        AttachDriverFigure(m_driverFigure);

    if (m_scene && !m_lowEndShaders && m_scene->UsesCarLights())
    {
        m_marker = std::make_unique<RaceCarMarker>();
        m_marker->on = true;
    }

    InitSounds();
    if (m_scene)
        InitDefaultPartVisibility();
    // Menu cars, showcase copies and cars without models get no smoke or skid marks; a
    // worker-built car does not get them here either.
    if (!IsMenuCar() && !IsShowcaseCopy() && !m_loadedOffMainThread && HasModels())
    {
        CreateEffects();
        CreateSkidTrails();
    }
}

RaceCar::~RaceCar()
{
    DestroyEffects();
    if (m_marker)
        m_marker->on = false;
    SwitchSoundsOff();
    // Registration happens in `FinishLoadOnMainThread`, so a worker-built car destroyed before
    // that call may have nothing to unregister.
    if (GetRewindId() != IRewindable::kNotRegistered)
        Unregister(false);
    // The parent shares ownership of the root node. Left in the scene, the node would outlive the
    // car, and its shadow would keep a reference to a destroyed object.
    if (m_rootNode && m_rootNode->getParent())
        m_rootNode->remove();
}

void RaceCar::FinishLoadOnMainThread()
{
    if (m_mainThreadStepsDone)
        return;
    // Set before the work, so that a second call returns at once and the car is not attached or
    // registered twice.
    m_mainThreadStepsDone = true;
    // The look comes from the scene's environment, render targets and state, which the main thread changes.
    if (m_loadedOffMainThread)
    {
        BuildMaterials();
        TakeNameplate();
    }
    AttachToScene();
    if (m_rootNode)
        RefreshMeshBuffers(*m_rootNode, false);
    Register();
}

void RaceCar::TakeNameplate()
{
    if (!RaceCarGame::Get().GetVideoDriver())
        return;
    NameplatesManager& plates = NameplatesManager::GetInstance();
    SetNameplateNode(IsMenuCar()  ? plates.GetMenuPlateNode()
                     : IsPlayer() ? plates.GetPlayerPlateNode()
                                  : plates.GetOpponentPlateNode());
}

// Keeps a colour that was already chosen. Multiplayer draws from the shared game random state,
// with 0 for an empty list, which also avoids a division by zero. Otherwise the car manager picks,
// and a negative answer becomes 0, since -1 stored in eight bits would turn into 255.
void RaceCar::ChooseColour()
{
    if (m_setup.colourIndex != CarSetup::kAnyColour)
        return;
    const auto& colours = GetTemplate().m_colors;
    const int count = static_cast<int>(colours.size());
    if (RaceServices::Get().IsMultiplayerActive())
        m_setup.colourIndex = static_cast<uint8_t>(count > 0 ? GameRandomState.Next() % count : 0);
    else
        m_setup.colourIndex = static_cast<uint8_t>(std::max(0, CarManager::GetInstance().PickCarColor(GetCarIndex())));
}

// Sorts the loaded part nodes into groups, then adds springs, shadow, name plate and lamps. Parts
// that the model lacks are skipped, and without a root node nothing is built, so such a car has no
// shadow either.
void RaceCar::BuildSceneGraph()
{
    if (!m_rootNode)
        return;
    for (auto& group : m_groupNodes)
        group = MakeGroupNode();
    // The names refer to slots 0 to 4 in this order. `ResetBodySprings` reaches the full-detail
    // body as slot 2, so a new order here must be followed there.
    auto& [motion, fullWheels, fullBody, midWheels, midBody] = m_groupNodes;
    // The motion group carries the body's pitch and roll; the wheels hang beside it, so they stay on the road.
    m_rootNode->addChild(motion);
    motion->addChild(fullBody);
    motion->addChild(midBody);
    m_rootNode->addChild(fullWheels);
    m_rootNode->addChild(midWheels);
    m_bodyBaseHeight = motion->getPosition().Y;

    const auto move = [this](const scene::SceneNodePtr& group, int row) {
        if (m_partNodes[row])
            group->addChild(m_partNodes[row]);
    };
    for (const CarPart part :
         {CarPart::Body, CarPart::Windows, CarPart::WindowFront, CarPart::WindowRear, CarPart::WindowLeft,
          CarPart::WindowRight, CarPart::Hood, CarPart::FrontBumper, CarPart::RearBumper})
        move(fullBody, PartRow(part));
    for (int row = PartRow(CarPart::ParticleWheelFL); row < PartRow(CarPart::ParticleWheelFL) + 4; ++row)
        move(fullBody, row);
    move(motion, PartRow(CarPart::Interior));
    // Rows 9 to 23, from the particle height to the right backlight. They hang directly under the
    // motion group and so stay in place whichever level of body detail is shown.
    for (int row = PartRow(CarPart::ParticleHeight); row <= PartRow(CarPart::BacklightR); ++row)
        move(motion, row);
    if (!m_setup.simpleView)
    {
        move(motion, PartRow(CarPart::BoxRes));
        move(motion, PartRow(CarPart::LowRes));
        for (const CarPart part :
             {CarPart::MidRes, CarPart::WindowsMid, CarPart::HoodMid, CarPart::FrontBumperMid, CarPart::RearBumperMid})
            move(midBody, PartRow(part));
    }
    // Twelve rows, 32 to 43: four rims, four blurred rims and four wheels. The middle-detail set
    // below repeats the pattern in rows 48 to 59.
    for (int row = PartRow(CarPart::RimFL); row < PartRow(CarPart::RimFL) + 12; ++row)
        move(fullWheels, row);
    if (!m_setup.simpleView)
        for (int row = PartRow(CarPart::RimFLMid); row < PartRow(CarPart::RimFLMid) + 12; ++row)
            move(midWheels, row);

    // A glow is modelled where it shows on the car, beside its lamp's dummy; under the dummy it keeps that place.
    const auto hangUnder = [this](CarPart glow, CarPart dummy) {
        const scene::SceneNodePtr& light = m_partNodes[PartRow(glow)];
        const scene::SceneNodePtr& lamp = m_partNodes[PartRow(dummy)];
        if (!light || !lamp)
            return;
        // Both nodes still hang under the motion group, so their positions share one frame and can
        // be subtracted; the conjugate undoes the lamp's turn. With an unturned lamp at (1, 0, 2),
        // a glow at (1, 0, 2.1) moves to (0, 0, 0.1).
        const core::quaternion undo = lamp->getRotation().getConjugate();
        light->setPosition(undo * (light->getPosition() - lamp->getPosition()));
        light->setRotation(undo * light->getRotation());
        lamp->addChild(light);
    };
    hangUnder(CarPart::GlowBacklightL, CarPart::BacklightL);
    hangUnder(CarPart::GlowBacklightR, CarPart::BacklightR);
    if (HasRacerFlag(RacerFlag::Headlights) || IsMenuCar())
    {
        hangUnder(CarPart::GlowHeadlightL, CarPart::HeadlightL);
        hangUnder(CarPart::GlowHeadlightR, CarPart::HeadlightR);
        hangUnder(CarPart::GlowNightlightL, CarPart::BacklightL);
        hangUnder(CarPart::GlowNightlightR, CarPart::BacklightR);
    }
    SetUpBodySprings();

    m_shadow = ombrel::makeCounted<CarShadow>(*this);
    m_rootNode->addChild(m_shadow);
    if (!m_loadedOffMainThread)
        TakeNameplate();
    // What follows is only for scenes that light their cars; a part that every car needs must be
    // added above this return.
    if (!m_scene || !m_scene->UsesCarLights())
        return;
    m_spotlights = ombrel::makeCounted<CarSpotlights>(*this);
    m_rootNode->addChild(m_spotlights);
    if (m_scene->AllowsHeadlightReflections())
        for (const CarPart lamp : {CarPart::HeadlightL, CarPart::HeadlightR, CarPart::BacklightL, CarPart::BacklightR})
        {
            m_headlightReflections.push_back(ombrel::makeCounted<HeadlightReflection>(*this, PartRow(lamp)));
            m_rootNode->addChild(m_headlightReflections.back());
        }
}

// Gives the three loose panels their spring values with limits equal on both sides, so the hood's
// position stays between -0.32 and 0.32. The pose that a panel has now is stored as its rest pose,
// to which `ResetBodySprings` returns it. A missing panel still gets its spring.
void RaceCar::SetUpBodySprings()
{
    for (size_t i = 0; i < m_bodySprings.size(); ++i)
    {
        CarBodySpring& record = m_bodySprings[i];
        const auto [stiffness, damping, positionLimit, velocityLimit] = kBodySpringTuning[i];
        record.spring = {};
        record.spring.stiffness = stiffness;
        record.spring.damping = damping;
        record.spring.positionMax = positionLimit;
        record.spring.positionMin = -positionLimit;
        record.spring.velocityMax = velocityLimit;
        record.spring.velocityMin = -velocityLimit;
        if (const auto& node = m_partNodes[PartRow(kBodySpringParts[i])])
        {
            record.restPosition = node->getPosition();
            record.restRotation = node->getRotation();
        }
        record.attached = !IsMenuCar();
    }
}

void RaceCar::ResetBodySprings()
{
    for (size_t i = 0; i < m_bodySprings.size(); ++i)
    {
        CarBodySpring& record = m_bodySprings[i];
        record.attached = true;
        record.spring.ClearMotion();
        if (const auto& node = m_partNodes[PartRow(kBodySpringParts[i])])
        {
            // A panel that hangs elsewhere goes back under the full-detail body first, because its
            // rest pose is relative to that group.
            if (node->getParent() != m_groupNodes[2].get() && m_groupNodes[2])
                m_groupNodes[2]->addChild(node);
            node->setPosition(record.restPosition);
            node->setRotation(record.restRotation);
        }
    }
}

bool RaceCar::IsSpecialModel() const
{
    return GetCarId() == kSpecialCarId;
}

uint32_t RaceCar::GetPaintEntryColour(int index) const
{
    const auto& colours = GetTemplate().m_colors;
    if (index < 0 || index >= static_cast<int>(colours.size()))
        return 0;
    return colours[index].m_body.Packed();
}

// Stores the index and the colour, tints the blurred rims and exchanges the body texture.
// `m_setup.colourIndex` stays as it was; the texture name is built from `m_colourIndex`, which is
// therefore set before the last call.
void RaceCar::SetPaintColour(int index)
{
    // A paint index may come from a save or a challenge record: outside the list the first paint stands in.
    const int count = static_cast<int>(GetTemplate().m_colors.size());
    if (m_setup.defaultPaint || index < 0 || index >= count)
        index = 0;
    m_colourIndex = index;
    m_paintColour = GetPaintEntryColour(index) & 0xFFFFFF;

    // This one car has its own default paint in place of the list's first colour: 240 in red,
    // green and blue, packed as 0xF0F0F0.
    if (GetCarId() == kPaleDefaultCarId && m_setup.defaultPaint)
        m_paintColour = kPaleDefaultByte | kPaleDefaultByte << 8 | kPaleDefaultByte << 16;

    // Only the second buffer of each blurred rim takes the paint, and its alpha is left alone.
    if (!IsMenuCar())
        for (int row = PartRow(CarPart::RimBlurFL); row < PartRow(CarPart::RimBlurFL) + 4; ++row)
            if (m_partMeshes[row])
                FillVertexColour(*m_partMeshes[row], 1, m_paintColour, false);
    ApplyBodyColourTexture();
}

void RaceCar::ApplyBodyColourTexture()
{
    video::IVideoDriver* driver = RaceCarGame::Get().GetVideoDriver();
    if (!driver || driver->getDriverType() == 0 || m_bodyTextureName.empty() || !m_rootNode)
        return;
    // The search runs on a lower-case copy, so the marker is found in any letter case, while the
    // new name is cut from the original and keeps its spelling. `tolower` needs the unsigned type,
    // as a negative value is undefined for it.
    std::string lower = m_bodyTextureName;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    constexpr std::string_view kMarker = "_body_color_";
    const size_t at = lower.find(kMarker);
    // The text between the marker and the next dot is replaced by the index: with paint 3,
    // "Car_Body_Color_0.tga" becomes "Car_Body_Color_3.tga". A name without the marker or the dot
    // is looked up in lower case, otherwise unchanged.
    const size_t dot = m_bodyTextureName.find('.', at == std::string::npos ? 0 : at);
    std::string name = lower;
    if (at != std::string::npos && at > 0 && dot != std::string::npos)
        name = m_bodyTextureName.substr(0, at + kMarker.size()) + std::to_string(m_colourIndex) +
               m_bodyTextureName.substr(dot);

    const video::TexturePtr texture = driver->getTextureManager()->getTexture(name);
    // A paint without its own texture file keeps the present texture, and so does a repeated
    // choice of the same paint.
    if (!texture || texture == m_bodyDiffuseTexture)
        return;
    // The old texture identifies which materials to change, so the members are updated only
    // afterwards; the next change of paint then searches for the texture now in use.
    ReplaceDiffuseTexture(m_rootNode.get(), m_bodyDiffuseTexture, texture);
    m_bodyTextureName = name;
    m_bodyDiffuseTexture = texture;
}

// Only the low eight bits of the index are kept, so 256 would be stored as 0.
void RaceCar::StorePaintColour(int index)
{
    if (IsPlayer())
        RaceCarGame::Get().StorePaint(GetCarId(), index & 0xFF);
}

// Both settings last as long as this object, so it has to stay alive until the loads it is meant
// for are finished. The colour comes from the setup, not from `m_colourIndex`, which is set only
// after the models have loaded.
RaceCar::TextureScope::TextureScope(const RaceCar& car)
    : m_color(g_customColladaFactory.carColor.scope(car.m_setup.colourIndex)),
      m_mipSkip(g_textureMipSkip.scope(GameOptions::GetIntValue("car_mip_count_to_skip", 0)))
{
}
