/*
 * Chooses the shader techniques of a car's materials and fills in their parameters and textures.
 * SetMaterialLevel switches the body, windows and cockpit exterior by a table of levels, and
 * BuildMaterials sets the values that come from the selected track, the environment and the paint.
 * Both work on m_partMeshes and m_cockpitMeshes, so the models have to be loaded first.
 * AttachDriverFigure clears m_driverMesh, so BuildMaterials has to run after it to find the new
 * figure's mesh. The smaller setters change one thing at a time, such as the reflection map, a
 * window's damage or the spotlight.
 */
#include "Render/Car/RaceCar.h"

#include "Render/Car/CarShadow.h"

#include "App/Core/Log.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/Templates.h"
#include "Data/TrackList.h"
#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/RaceCarScene.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/core/vector4d.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <cmath>

using namespace ombrel;
using car_materials::ForEachMaterial;
using car_materials::IsReflective;
using car_materials::SetParameter;

namespace
{

// The technique numbers of one material level. Where the two are equal, as the 13 and 13 of level
// 6, SetMaterialLevel leaves the blended materials as they are.
struct LevelTechniques
{
    uint8_t opaque = 0;
    uint8_t blended = 0;
};

/// By material level: the car effect's techniques for opaque and for blended materials.
constexpr std::array<LevelTechniques, 20> MaterialLevelTable = {{
    {0, 1}, {3, 4},   {5, 6},   {7, 8},  {8, 1},   {11, 4}, {13, 13}, {14, 15}, {16, 1}, {17, 1},
    {2, 1}, {18, 19}, {22, 23}, {24, 9}, {25, 26}, {27, 1}, {29, 29}, {30, 31}, {9, 10}, {22, 31},
}};

// The levels here are indices into MaterialLevelTable: 14 selects techniques 25 and 26.
constexpr uint8_t PlayerReflectionLevel = 14;
constexpr uint8_t PlayerBasicLevel = 1;
constexpr uint8_t OpponentLevel = 14;
constexpr uint8_t kMenuLevel = 11;
constexpr uint8_t kDealerLevel = 18;
constexpr uint8_t kDriverSeatLevel = 3;
constexpr std::string_view kDealerState = "GS_CarDealer";
constexpr const char* kVisorSphere = "Driver_VisorSphere.tga";
constexpr const char* kFallbackParaboloid = "paraboloid_base.tga";

constexpr float kGlossiness = 1024.0f;
constexpr float kLowEndGlossiness = 64.0f;
constexpr float kMidResGlossiness = 4.0f;
/// At most 230 in each channel, a paint reflects as a coloured one; above, as a near-white one.
constexpr uint32_t kPaleProduct = 12167001;
constexpr core::vector2df kPaintZone{0.0f, 0.65f};
constexpr core::vector2df kPaleZone{0.35f, 0.45f};
constexpr vector3df kFullLight{1.0f, 1.0f, 1.0f};

/// Rows of the cockpit-view model.
constexpr int kCockpitInterior = 1;
constexpr int kCockpitExterior = 2;
constexpr std::array<int, 4> kCockpitWindowRows = {12, 13, 14, 15};
constexpr const char* kCockpitTarget = "interior_cam_Target";
constexpr core::vector2df kCockpitExteriorZone{0.0f, 0.5f};

constexpr std::array<CarPart, 5> kWindowRows = {CarPart::WindowFront, CarPart::WindowRear, CarPart::WindowLeft,
                                                CarPart::WindowRight, CarPart::Windows};
/// The four windows of their own, without `windows_`.
constexpr std::array<CarPart, 4> kSingleWindowRows = {CarPart::WindowFront, CarPart::WindowRear, CarPart::WindowLeft,
                                                      CarPart::WindowRight};
/// By side: 0 front, 1 the -x side, 2 rear, 3 the +x side.
constexpr std::array<CarPart, 4> kWindowBySide = {CarPart::WindowFront, CarPart::WindowRight, CarPart::WindowRear,
                                                  CarPart::WindowLeft};
// Indexed by the stage shown. The offsets move by half a texture, so stage 1 shifts along u, stage
// 2 along v and stage 3 along both.
constexpr std::array<core::vector2df, 4> WindowDamageUVOffsets = {{{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}}};
constexpr double kWindowDamageGapSeconds = 1.0;
// Keeps the stage within the four entries of WindowDamageUVOffsets.
constexpr int kHighestWindowStage = 3;

/// One for all cars: window damage is shown at most once a second.
double lastWindowDamageTime = 0.0;

// Brings channels of 0 to 255 down to 0 to 1, so 51 becomes 0.2.
vector3df ToVector(const ByteColor& colour)
{
    return {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f};
}

/// The track of the game's selection, null for none.
const CTemplateTrack* FindSelectedTrack()
{
    const int index = RaceCarGame::Get().GetSelectedTrackIndex();
    const TrackList& tracks = GetTrackList();
    // A selection outside the list, negative or too high, counts as no track.
    if (index < 0 || index >= GetTrackCount(tracks))
        return nullptr;
    return &FindTrack(tracks, GetTrackIdAt(tracks, index));
}

// Gives null without a video driver, so callers have to allow for a missing texture.
video::TexturePtr LoadTexture(const std::string& name)
{
    video::IVideoDriver* driver = RaceCarGame::Get().GetVideoDriver();
    return driver ? driver->getTextureManager()->getTexture(name) : nullptr;
}

}  // namespace

// The menu test comes first, so a player's car in a menu gets the menu level too. Opponents stay
// at level 14 whether or not reflections are enabled.
uint8_t RaceCar::GetRaceMaterialLevel() const
{
    if (IsMenuCar())
        return kMenuLevel;
    if (IsPlayer())
        return RaceCarGame::Get().AreReflectionsEnabled() ? PlayerReflectionLevel : PlayerBasicLevel;
    return OpponentLevel;
}

// Sets the first level for the present game state, then binds the reflection texture on the body
// and the cockpit exterior. BuildMaterials binds it on the windows and rims. Menu cars leave
// before the binding.
void RaceCar::ChooseFirstMaterialLevel()
{
    if (IsMenuCar())
        SetMaterialLevel(RaceCarGame::Get().GetCurrentStateName() == kDealerState ? kDealerLevel : kMenuLevel);
    else
        SetMaterialLevel(GetRaceMaterialLevel());
    if (IsMenuCar())
        return;
    const video::TexturePtr reflection =
        m_lowEndShaders ? LoadTexture(kVisorSphere) : RaceCarGame::Get().GetReflectionTexture();
    for (scene::IMeshSceneNode* mesh : {m_partMeshes[PartRow(CarPart::Body)], m_cockpitMeshes[kCockpitExterior]})
        ForEachMaterial(mesh, [&](video::CMaterial& material) {
            car_materials::SetTextureParameter(material, "SemiSphereRTTSampler1", reflection);
        });
}

// Materials that are not reflective keep their technique. Blended ones change only when the pair
// differs: level 1 sets 3 on opaque and 4 on blended materials, while level 6 sets 13 on the
// opaque ones alone.
void RaceCar::ApplyMaterialLevelToMesh(scene::IMeshSceneNode* mesh, uint8_t opaque, uint8_t blended)
{
    ForEachMaterial(mesh, [&](video::CMaterial& material) {
        if (!IsReflective(material))
            return;
        if (!car_materials::IsBlended(material))
            car_materials::SetTechnique(material, opaque);
        else if (opaque != blended)
            car_materials::SetTechnique(material, blended);
    });
}

// Switches the body, the windows and the cockpit exterior to one entry of MaterialLevelTable. The
// level already stored returns at once, so repeating it does not write the techniques again, and a
// level of 20 or more is ignored.
void RaceCar::SetMaterialLevel(uint8_t level)
{
    if (level == m_setup.materialLevel || level >= MaterialLevelTable.size())
        return;
    m_setup.materialLevel = level;
    const auto [opaque, blended] = MaterialLevelTable[level];
    ApplyMaterialLevelToMesh(m_partMeshes[PartRow(CarPart::Body)], opaque, blended);
    if (opaque != blended)
        for (const CarPart row : kWindowRows)
        {
            // Only the first reflective material of each window mesh is switched. It counts as
            // done whatever SetTechnique returns, so a later material is not tried in its place.
            bool done = false;
            ForEachMaterial(m_partMeshes[PartRow(row)], [&done, technique = blended](video::CMaterial& material) {
                if (!done && IsReflective(material))
                    done = car_materials::SetTechnique(material, technique) || true;
            });
        }
    ApplyMaterialLevelToMesh(m_cockpitMeshes[kCockpitExterior], opaque, blended);
}

// Needs a cockpit model that contains the camera target node; without it, nothing is written. The
// interior gets the highlight and sky colours, the window rows only the glossiness of their
// reflective materials.
void RaceCar::SetupCockpitMaterials(const core::vector4df& specular, const vector3df& sky)
{
    if (!m_cockpitModel || !m_cockpitModel->findChildByName(kCockpitTarget))
        return;
    // The interior is seen from close by, so it keeps the fine highlight even with the low-end shaders.
    ForEachMaterial(m_cockpitMeshes[kCockpitInterior], [&](video::CMaterial& material) {
        SetParameter(material, "carSpecularColor", specular);
        SetParameter(material, "Glossiness", kGlossiness);
        SetParameter(material, "skyReflColor", sky);
    });
    for (const int row : kCockpitWindowRows)
        ForEachMaterial(m_cockpitMeshes[row], [](video::CMaterial& material) {
            if (IsReflective(material))
                SetParameter(material, "Glossiness", kGlossiness);
        });
}

// Writes the starting values of the materials part by part, reading the track, the environment,
// the paint and the shader tier afresh on each call. It can be run again after one of them
// changes. Rows without a matching material are passed over, since most of the blocks filter on
// IsReflective or on the technique in use.
void RaceCar::BuildMaterials()
{
    const RaceCarGame& game = RaceCarGame::Get();
    const float gloss = m_lowEndShaders ? kLowEndGlossiness : kGlossiness;
    // Menu cars, and races without a selected track, keep this white highlight. The fourth
    // component stays zero in either case.
    core::vector4df specular{1.0f, 1.0f, 1.0f, 0.0f};
    vector3df sky;
    if (const CTemplateTrack* track = IsMenuCar() ? nullptr : FindSelectedTrack())
    {
        const vector3df colour = ToVector(track->m_color7);
        specular = {colour.X, colour.Y, colour.Z, 0.0f};
        sky = ToVector(track->m_color8);
    }
    // Taken from GetRaceMaterialLevel and not from m_setup.materialLevel, so the windows and rims
    // below do not depend on an earlier SetMaterialLevel.
    const LevelTechniques level = MaterialLevelTable[GetRaceMaterialLevel()];
    const video::TexturePtr reflection = m_lowEndShaders ? LoadTexture(kVisorSphere) : game.GetReflectionTexture();
    const CarEnvironment environment = game.GetEnvironment();
    const auto setWeather = [&environment](video::CMaterial& material) {
        SetParameter(material, "weatherDiffuseFactor", environment.weatherDiffuse);
        SetParameter(material, "weatherSpecularFactor", environment.weatherSpecular);
        SetParameter(material, "weatherReflectionFactor", environment.weatherReflection);
    };
    const core::vector2df environmentZone{environment.reflectionZone[0], environment.reflectionZone[1]};

    // With overrides the cockpit takes the environment's sky colour, otherwise the track's.
    if (IsPlayer())
        SetupCockpitMaterials(specular, environment.overrides ? environment.skyReflection : sky);

    // Multiplies the three low bytes of the paint, so one weak channel can outweigh two full ones:
    // 240, 240, 240 gives 13824000 and is pale, 255, 255, 180 gives 11704500 and is not. The
    // largest product, 16581375, fits in 32 bits.
    const bool pale =
        (m_paintColour & 0xFF) * (m_paintColour >> 8 & 0xFF) * (m_paintColour >> 16 & 0xFF) >= kPaleProduct;
    ForEachMaterial(m_partMeshes[PartRow(CarPart::Body)], [&](video::CMaterial& material) {
        SetParameter(material, "carSpecularColor", specular);
        SetParameter(material, "Glossiness", gloss);
        SetParameter(material, "skyReflColor", sky);
        // The environment's own zone takes precedence over both paint zones.
        SetParameter(material, "ReflectionZoneFactor",
                     environment.overrides ? environmentZone
                     : pale                ? kPaleZone
                                           : kPaintZone);
    });
    for (const CarPart row : kWindowRows)
        ForEachMaterial(m_partMeshes[PartRow(row)], [&](video::CMaterial& material) {
            if (!IsReflective(material))
                return;
            // Windows take the blended technique of the level, the rims below the opaque one.
            car_materials::SetTechnique(material, level.blended);
            car_materials::SetTextureParameter(material, "SemiSphereRTTSampler1", reflection);
            SetParameter(material, "carSpecularColor", specular);
            SetParameter(material, "Glossiness", gloss);
            SetParameter(material, "skyReflColor", sky);
            setWeather(material);
        });
    ForEachMaterial(m_partMeshes[PartRow(CarPart::RimFL)], [&](video::CMaterial& material) {
        if (!IsReflective(material))
            return;
        car_materials::SetTechnique(material, level.opaque);
        car_materials::SetTextureParameter(material, "SemiSphereRTTSampler1", reflection);
        // A starting value: UpdateGroundTint writes the ground tint to the same parameter of this
        // mesh while the rim is shown.
        SetParameter(material, "LightingZoneFactor", kFullLight);
        setWeather(material);
        SetParameter(material, "ReflectionZoneFactor", kPaintZone);
        SetParameter(material, "Glossiness", gloss);
    });
    if (!IsMenuCar())
        ForEachMaterial(m_partMeshes[PartRow(CarPart::RimBlurFL)], [&](video::CMaterial& material) {
            // A technique number is looked up by name in the material's own renderer, so materials
            // with different renderers compare correctly. Only those now on Alpha become BlurRim.
            const auto& renderer = *material.getRenderer();
            if (car_materials::IsStandardEffect(material) ||
                material.getTechnique() != renderer.getTechniqueID("Alpha"))
                return;
            material.setTechnique("BlurRim");
            SetParameter(material, "VColorMult", 1.0f);
        });
    if (IsMenuCar())
        ForEachMaterial(m_partMeshes[PartRow(CarPart::GlowHeadlightL)], [&](video::CMaterial& material) {
            const auto& renderer = *material.getRenderer();
            const uint8_t technique = material.getTechnique();
            // Both names are accepted, so a later build can switch a glow from one to the other
            // when the menu state changes.
            if (car_materials::IsStandardEffect(material) ||
                (technique != renderer.getTechniqueID("Additive_nofog") &&
                 technique != renderer.getTechniqueID("Additive_nofog_vanim")))
                return;
            material.setTechnique(game.GetCurrentStateName() == kDealerState ? "Additive_nofog_vanim"
                                                                             : "Additive_nofog");
            SetParameter(material, "AlphaMult", 1.0f);
        });
    ForEachMaterial(m_partMeshes[PartRow(CarPart::DriverSeat)], [&](video::CMaterial& material) {
        if (!IsReflective(material))
            return;
        // The seat has a fixed level of its own, 3, which gives technique 7 whatever level the car
        // is at.
        car_materials::SetTechnique(material, MaterialLevelTable[kDriverSeatLevel].opaque);
        SetParameter(material, "LightingZoneFactor", kFullLight);
        setWeather(material);
        SetParameter(material, "Glossiness", gloss);
    });

    // AttachDriverFigure leaves m_driverMesh null, and it is found again here. UpdateGroundTint
    // does not tint the driver until then.
    if (m_driverFigureNode)
    {
        scene::IMeshSceneNode* figure = car_materials::FindFirstMeshNode(m_driverFigureNode.get());
        m_driverMesh = figure ? figure->getMesh() : nullptr;
        // The reflection is sought in three steps: the live texture, then a still one named after
        // the track, then the common fallback. If all are missing, the reflective materials are
        // left alone.
        video::TexturePtr texture = game.GetReflectionTexture();
        const bool live = texture != nullptr;
        if (!texture && m_scene)
            texture = LoadTexture(m_scene->GetTrackKey() + "_paraboloidbase.tga");
        if (!texture)
            texture = LoadTexture(kFallbackParaboloid);
        ForEachMaterial(figure, [&](video::CMaterial& material) {
            // UpdateGroundTint dims only figure 1 through this parameter, so only that figure
            // needs the full value to start from.
            if (m_driverFigure == 1 && !car_materials::IsStandardEffect(material))
                SetParameter(material, "VColorMult", 1.0f);
            if (!texture || !IsReflective(material))
                return;
            // The technique and the sampler have to match the kind of texture: the live one goes
            // with level 14 and technique 25, a still one with level 11 and technique 18.
            car_materials::SetTechnique(material, MaterialLevelTable[live ? PlayerReflectionLevel : kMenuLevel].opaque);
            car_materials::SetTextureParameter(material, live ? "SemiSphereRTTSampler1" : "ReflectionMapSampler",
                                               texture);
            SetParameter(material, "LightingZoneFactor", kFullLight);
            setWeather(material);
            SetParameter(material, "Glossiness", gloss);
        });
    }
    // Runs from WindowsMid to the last row, so the order of the rows in CarPart decides which
    // parts get the lower glossiness.
    for (int row = PartRow(CarPart::WindowsMid); row < kCarPartCount; ++row)
        ForEachMaterial(m_partMeshes[row], [&](video::CMaterial& material) {
            if (IsReflective(material))
                SetParameter(material, "Glossiness", kMidResGlossiness);
        });
    ForEachMaterial(m_cockpitMeshes[kCockpitExterior], [&](video::CMaterial& material) {
        SetParameter(material, "ReflectionZoneFactor", kCockpitExteriorZone);
        SetParameter(material, "LightingZoneFactor", kFullLight);
        setWeather(material);
    });
    // From the player's seat the side and rear windows are seen from within.
    if (IsPlayer() && !IsMenuCar())
        for (const CarPart row : kSingleWindowRows)
            car_materials::DrawBothFaces(m_partMeshes[PartRow(row)]);
    if (m_shadow)
        m_shadow->SetDiffuseFactor(environment.shadowColour);
}

// Marks the parts that are shown by default, judged by the names of their nodes. It reads
// m_partNodes, so the parts have to be bound before; rows without a node stay false.
void RaceCar::InitDefaultPartVisibility()
{
    m_defaultVisible = {};
    // A match anywhere in the name is enough, but case counts, hence both spellings of the
    // windows.
    constexpr std::array<std::string_view, 7> kPanels = {"HiRes", "FullRes", "FrontBumper", "RearBumper",
                                                         "Hood",  "Windows", "windows"};
    for (int row = 0; row < kCarPartCount; ++row)
    {
        if (!m_partNodes[row])
            continue;
        const std::string_view name = m_partNodes[row]->getName();
        for (const std::string_view panel : kPanels)
            m_defaultVisible[row] = m_defaultVisible[row] || name.find(panel) != std::string_view::npos;
        // The live reflection ends at its border rather than repeating.
        constexpr uint8_t kClampToBorder = 3;
        if (m_defaultVisible[row] && RaceCarGame::Get().AreReflectionsEnabled())
            SetNodeTextureWrap(m_partNodes[row].get(), "SemiSphereRTTSampler1", kClampToBorder, kClampToBorder);
    }
}

// Loads a figure and hangs it on the driver's seat in place of the present one. Nothing changes
// for an index outside the file list, without a seat node or without a video driver.
void RaceCar::AttachDriverFigure(int figure)
{
    const scene::SceneNodePtr seat = m_partNodes[PartRow(CarPart::DriverSeat)];
    video::IVideoDriver* driver = RaceCarGame::Get().GetVideoDriver();
    if (figure < 0 || figure >= static_cast<int>(kDriverFigureFiles.size()) || !seat || !driver)
        return;
    const auto model =
        collada::CColladaDatabase::constructScene(*driver, kDriverFigureFiles[figure], 0, &g_customColladaFactory);
    if (!model)
    {
        LogError("%s: the driver figure is missing or damaged", kDriverFigureFiles[figure]);
        return;
    }
    // The old figure goes only once the new one has loaded, so a failed load leaves the driver in
    // the seat.
    if (m_driverFigureNode)
        m_driverFigureNode->remove();
    seat->addChild(model);
    if (scene::IMeshSceneNode* mesh = car_materials::FindFirstMeshNode(model.get()))
        mesh->setRenderingLayer(kTuckedPartsRenderingLayer);
    m_driverFigureNode = model;
    model->setVisible(true);
    m_driverFigure = figure;
    // The pointer would still refer to the mesh of the old figure; BuildMaterials sets it for the
    // new one.
    m_driverMesh = nullptr;
}

// Writes the weather factors to the rows from Body to BoxRes and then rebuilds the materials. The
// order matters: BuildMaterials writes skyReflColor on the body again, so its value is the one
// that stays.
void RaceCar::SetupMaterials(float reflectionFactor, float diffuseFactor, float specularFactor)
{
    for (int row = PartRow(CarPart::Body); row <= PartRow(CarPart::BoxRes); ++row)
        ForEachMaterial(m_partMeshes[row], [&](video::CMaterial& material) {
            SetParameter(material, "weatherReflectionFactor", reflectionFactor);
            SetParameter(material, "weatherDiffuseFactor", diffuseFactor);
            SetParameter(material, "weatherSpecularFactor", specularFactor);
            SetParameter(material, "skyReflColor", RaceCarGame::Get().GetEnvironment().skyReflection);
        });
    BuildMaterials();
}

// Kinds 0 and 1 share the menu map and 2 takes the showroom's; other values leave the present map
// in place.
void RaceCar::SetEnvironmentMap(int kind)
{
    if (kind == 0 || kind == 1)
        SwapReflectionMap("menu_sphere.tga");
    else if (kind == 2)
        SwapReflectionMap("showroom_sphere.tga");
}

// Changes only the textures bound to ReflectionMapSampler, so the live reflection in
// SemiSphereRTTSampler1 is not touched. If the texture cannot be loaded, the old map stays.
void RaceCar::SwapReflectionMap(const std::string& textureName)
{
    const video::TexturePtr texture = LoadTexture(textureName);
    if (!texture || !m_rootNode)
        return;
    SwapNodeTextures(m_rootNode.get(), nullptr, texture, "ReflectionMapSampler");
}

// Moves a window one step towards the wanted stage per accepted call, so a heavy hit builds up
// over several calls. Stage 0 puts the texture offset back to the undamaged quarter and is not
// held back by the time gap, though it starts the gap anew.
void RaceCar::SetWindowDamage(int side, int stage)
{
    const double now = static_cast<double>(RaceCarGame::Get().GetMilliseconds()) * 0.001;
    if (now - lastWindowDamageTime < kWindowDamageGapSeconds && stage != 0)
        return;
    lastWindowDamageTime = now;
    if (side < 0 || side > 3 || !m_partMeshes[PartRow(kWindowBySide[side])])
        return;
    int shown = 0;
    if (stage != 0)
    {
        const int current = m_windowDamage[side];
        if (current >= stage)
            return;
        // With 0 stored and stage 3 wanted, three accepted calls show 1, 2 and 3, and a fourth
        // returns above. A negative stored value counts as undamaged and gives 1.
        shown = std::min(current < 0 ? 1 : current + 1, kHighestWindowStage);
        m_windowDamage[side] = shown;
    }
    ForEachMaterial(m_partMeshes[PartRow(kWindowBySide[side])], [&](video::CMaterial& material) {
        SetParameter(material, "WindowUVoffset", WindowDamageUVOffsets[shown]);
    });
}

// Copies the marker's light to every detail level of the body, so a change of level needs no extra
// update. Without a marker the old values stay.
void RaceCar::UpdateSpotlightParameters()
{
    if (!m_marker)
        return;
    for (int row = PartRow(CarPart::Body); row <= PartRow(CarPart::BoxRes); ++row)
        ForEachMaterial(m_partMeshes[row], [&](video::CMaterial& material) {
            SetParameter(material, "SpotLightPosition", m_marker->lightPosition);
            SetParameter(material, "SpotLightForwardVec", m_marker->lightDirection);
        });
}

// Turns the sun's direction, as seen from the car, into two neighbouring steps out of 64 and the
// share of the way between them. Without a sun position or a root node, both steps and the
// fraction are zero.
void RaceCar::GetInteriorShadowSlots(int& step, int& nextStep, float& fraction) const
{
    constexpr float kDegreesPerRadian = 57.32484f;  // 180 / 3.14
    constexpr float kStepDegrees = 5.625f;
    constexpr int kSteps = 64;
    step = nextStep = 0;
    fraction = 0.0f;
    const std::optional<vector3df> sun = m_scene ? m_scene->GetSunPosition() : std::nullopt;
    if (!sun || !m_rootNode)
        return;
    matrix4f toCar = m_rootNode->getWorldTransform();
    matrix4f inverse;
    if (toCar.getInverse(inverse))
        toCar = inverse;
    // In the car's own axes the result follows the heading as well as the sun; the height, Y, is
    // dropped.
    const vector3df local = toCar.transformPoint(*sun);
    float u = local.X, v = local.Z;
    // A sun straight above or below leaves both at zero instead of dividing by zero; the angle is
    // then about 90 degrees and the step 16.
    if (const float length = std::hypot(u, v); length != 0.0f)
        u /= length, v /= length;
    // The clamp keeps rounding from pushing the value outside the range of acos, which would give
    // NaN. The angle counts from +z; acos covers only half a turn, so a negative u is mirrored: +x
    // gives about 90 degrees and -x about 270.
    float angle = std::acos(std::clamp(v, -1.0f, 1.0f)) * kDegreesPerRadian;
    if (u < 0.0f)
        angle = 360.0f - angle;
    // The factor rounds pi down, so the angle can pass 360 degrees: wrap the step into the table.
    step = static_cast<int>(angle / kStepDegrees) % kSteps;
    // Step 63 is followed by step 0, so the blend runs on across the full turn.
    nextStep = (step + 1) % kSteps;
    fraction = std::fmod(angle, kStepDegrees) / kStepDegrees;
}
