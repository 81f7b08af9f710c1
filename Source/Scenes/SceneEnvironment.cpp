/*
 * Turns the template of a track or menu scene into fog, colours, weather factors and lens flare
 * values, and hands them to the shaders, the driver, the sky and lens nodes and the cars. Load
 * remembers which template is meant, ReadTemplate copies its values into the members, and
 * ApplyToDriver passes the members on. The members are the only link between the two halves, so
 * reading has to come first.
 */
#include "Scenes/SceneEnvironment.h"

#include "Data/MenuSceneList.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Sky/LensEffectsNode.h"
#include "Render/Sky/SkySceneNode.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneServices.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"

namespace
{

/// The brightest value of a colour channel of 8 bits.
constexpr float kChannelMax = 255.0f;
constexpr uint8_t kOpaque = 255;

// Keeps the 0-255 scale, which the fog colour is stored in because the driver's colour is built
// from bytes; shader parameters divide it by 255 later.
ombrel::core::vector3df Bytes(const ByteColor& colour)
{
    return {static_cast<float>(colour.red), static_cast<float>(colour.green), static_cast<float>(colour.blue)};
}

/// Each channel from 0 to 1.
ombrel::core::vector3df UnitColour(const ByteColor& colour)
{
    return Bytes(colour) / kChannelMax;
}

}  // namespace

// ReadTemplate takes no arguments and reads the index and the flag from the members, so both are
// stored before the call.
void SceneEnvironment::Load(int templateIndex, bool fromMenuTemplate)
{
    m_templateIndex = templateIndex;
    m_fromMenuTemplate = fromMenuTemplate;
    ReadTemplate();
    ApplyToDriver();
}

// Menu scenes and tracks keep the same values in different records, so each branch fills the same
// members from its own. With an empty list it returns before publishing, and the members keep
// their former values.
void SceneEnvironment::ReadTemplate()
{
    if (m_fromMenuTemplate)
    {
        const MenuSceneList& scenes = GetMenuSceneList();
        if (scenes.empty())
            return;
        // The template index is a position in the list; it is turned into an id first, and the id
        // finds the record.
        const CComponentMenuInfo& info = FindMenuScene(scenes, GetMenuSceneIdAt(scenes, m_templateIndex));
        m_fogColour = Bytes(info.m_fogColor);
        // A percentage of 40 becomes a factor of 0.4.
        m_fogFactor = static_cast<float>(info.m_fog.m_percent) * 0.01f;
        m_fogStart = static_cast<float>(info.m_fog.m_start);
        m_fogEnd = static_cast<float>(info.m_fog.m_end);
        m_fogVolume = {static_cast<float>(info.m_fogVolume.m_start), static_cast<float>(info.m_fogVolume.m_medium),
                       static_cast<float>(info.m_fogVolume.m_end)};
        m_shadowColour = UnitColour(info.m_shadowColor);
        m_skyReflectionColour = UnitColour(info.m_skyReflectionColor);
        ReadWeather(info.m_weather);
        m_lensFlare.intensity = info.m_lensFlareIntensity;
        m_lensFlare.size = info.m_lensFlareSize;
    }
    else
    {
        const TrackList& tracks = GetTrackList();
        if (tracks.empty())
            return;
        const CComponentTrackInfo& info = FindTrack(tracks, GetTrackIdAt(tracks, m_templateIndex));
        // A track keeps its fog, shadow colour and weather in m_look, but the volume fog, the
        // reflected sky colour and the lens flare in the track record itself.
        m_fogColour = Bytes(info.m_look.m_fogColor);
        m_fogFactor = static_cast<float>(info.m_look.m_fog.m_percent) * 0.01f;
        m_fogStart = static_cast<float>(info.m_look.m_fog.m_start);
        m_fogEnd = static_cast<float>(info.m_look.m_fog.m_end);
        m_fogVolume = {static_cast<float>(info.m_fogVolume.m_start), static_cast<float>(info.m_fogVolume.m_medium),
                       static_cast<float>(info.m_fogVolume.m_end)};
        m_shadowColour = UnitColour(info.m_look.m_shadowColor);
        m_skyReflectionColour = UnitColour(info.m_color8);
        ReadWeather(info.m_look.m_weather);
        m_lensFlare.intensity = info.m_lensFlareIntensity;
        m_lensFlare.size = info.m_lensFlareSize;
    }

    // The option decides only about the publishing here; the members are filled either way, so the
    // getters still give the template's fog.
    if (GameOptions::GetBoolValue("use_fog", true))
    {
        SetMaterialParameterFloat(nullptr, "fogFactor", m_fogFactor);
        // The null material makes these global parameters, not those of a single material. The
        // colour goes out as 0-1: a channel of 128 becomes about 0.502.
        SetMaterialParameterVector4(
            nullptr, "fogcolor",
            {m_fogColour.X / kChannelMax, m_fogColour.Y / kChannelMax, m_fogColour.Z / kChannelMax, 0.0f});
        SetMaterialParameterVector2(nullptr, "fogstartend", {m_fogStart, m_fogEnd});
        if (GameOptions::GetBoolValue("use_volumetric_fog", false))
            PublishFogVolume();
    }
    // Stands outside the fog options because lens dimming and the sky's weather factor do not
    // depend on fog.
    ApplyToNodes();
    // The cars take the weather factors through their own material set-up, which reads them here.
}

// The order of the three factors is fixed: the getters and ApplyToCar pick them by index. The
// flare's dimming comes from the weather, while its intensity and size come from the template's
// record.
void SceneEnvironment::ReadWeather(const WeatherLook& weather)
{
    m_weatherFactors[0] = weather.m_reflectionFactor;
    m_weatherFactors[1] = weather.m_diffuseFactor;
    m_weatherFactors[2] = weather.m_specularFactor;
    m_skyWeatherFactor = weather.m_skyFactor;
    m_lensFlare.dimming = weather.m_lensFlareDimming;
}

void SceneEnvironment::PublishFogVolume() const
{
    SetMaterialParameterFloat(nullptr, "FogVolumeStart", m_fogVolume.X);
    SetMaterialParameterFloat(nullptr, "FogVolumeMedium", m_fogVolume.Y);
    SetMaterialParameterFloat(nullptr, "FogVolumeEnd", m_fogVolume.Z);
}

// Either node may be null, as they register and clear themselves, so each is checked separately.
void SceneEnvironment::ApplyToNodes() const
{
    if (m_lensNode)
        m_lensNode->dimming = m_lensFlare.dimming;
    if (m_skyNode)
        m_skyNode->SetWeatherFactor(m_skyWeatherFactor);
}

// Without a scene manager, driver or parameter manager only the driver's fog is skipped; the
// volume fog, nodes and cars still get their values.
void SceneEnvironment::ApplyToDriver()
{
    GameSceneManager* scenes = GameSceneManager::GetInstance();
    ombrel::video::IVideoDriver* driver = scenes ? scenes->getVideoDriver() : nullptr;
    if (driver && driver->getGlobalParameterManager())
    {
        ombrel::video::CGlobalMaterialParameterManager& globals = *driver->getGlobalParameterManager();
        // The channels were read from bytes, so the casts lose nothing; a value outside 0-255 must
        // not get here, as such a cast is undefined.
        const ombrel::video::SColor colour(static_cast<uint8_t>(m_fogColour.X), static_cast<uint8_t>(m_fogColour.Y),
                                           static_cast<uint8_t>(m_fogColour.Z), kOpaque);
        globals.setParameterCvt(driver->getFogColorId(), colour);
        globals.setParameterCvt(driver->getFogDensityId(), m_fogFactor);
        // A fog that starts where it ends would divide by zero.
        const float span = m_fogEnd - m_fogStart;
        // The third value is the inverse of the fog's length, ready for multiplying: a fog from 0
        // to 1000 gives 0.001, and one of no length gives 0.
        globals.setParameterCvt(
            driver->getFogStartEndId(),
            ombrel::core::vector4d<float>(m_fogStart, m_fogEnd, span != 0.0f ? 1.0f / span : 0.0f, 0.0f));
    }
    PublishFogVolume();
    ApplyToNodes();
    // The loop ends at the first index that gives null or a racer that is not a RaceCar, so cars
    // behind such a gap would not be reached.
    for (int i = 0; RaceCar* car = dynamic_cast<RaceCar*>(SceneServices::Get().GetRacer(i)); ++i)
        ApplyToCar(car);
}

void SceneEnvironment::ApplyToCar(RaceCar* car)
{
    if (!car)
        return;
    car->SetupMaterials(m_weatherFactors[0], m_weatherFactors[1], m_weatherFactors[2]);
    // The shadow node has a material of its own, which the car's SetupMaterials arguments do not
    // cover; a car without a shadow or without that material skips this.
    if (ombrel::scene::ISceneNode* shadow = car->GetShadowNode())
        if (const boost::intrusive_ptr<ombrel::video::CMaterial> material = shadow->getMaterial(0))
            SetMaterialParameterVector3(material.get(), "shadowDiffuseFactor", m_shadowColour);
}
