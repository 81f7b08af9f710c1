/*
 * Fills the environment data of tracks and menu scenes from a binary stream. Each Load names its
 * fields in the order in which the file stores them, and a struct member is read through its own
 * Load, so argument order and field types together are the file format. A changed order or type
 * misplaces what follows.
 */
#include "Data/Components/EnvironmentComponents.h"

#include "Data/CBinaryStream.h"

void WeatherLook::Load(CBinaryStream& stream)
{
    stream.Read(m_reflectionFactor, m_diffuseFactor, m_specularFactor, m_skyFactor, m_lensFlareDimming);
}

void FogRange::Load(CBinaryStream& stream)
{
    stream.Read(m_percent, m_start, m_end);
}

void FogVolume::Load(CBinaryStream& stream)
{
    stream.Read(m_start, m_medium, m_end);
}

void TrackLook::Load(CBinaryStream& stream)
{
    stream.Read(m_fog, m_fogColor, m_shadowColor, m_weather);
}

void TrackPrecipitation::Load(CBinaryStream& stream)
{
    stream.Read(m_enabled, m_kind, m_windStrength, m_windAngle, m_fallSpeed, m_streakHalfWidth, m_dropLifeMin,
                m_dropLifeMax, m_spawnMinX, m_spawnMaxX, m_spawnMinY, m_spawnMaxY, m_spawnMinZ, m_spawnMaxZ,
                m_dropCount, m_splashCount, m_splashHeight);
}

void CComponentTrackInfo::Load(CBinaryStream& stream)
{
    // Both m_look and m_variantLook go through TrackLook::Load, so a change there moves two parts
    // of this record.
    stream.Read(m_id, m_key, m_nameTextId, m_sortKey, m_value3, m_value4, m_value5, m_isNight, m_look,
                m_lensFlareIntensity, m_lensFlareSize, m_value11, m_variantLook, m_color5, m_color6, m_color7, m_color8,
                m_value15, m_value16, m_value17, m_value18, m_hasStartLine, m_value20, m_farDistance,
                m_depthSplitPercent, m_value23, m_precipitation, m_value41, m_defaultOpponents, m_hasLensFlare,
                m_fogVolume, m_value47, m_music, m_introVoiceOver, m_logo, m_achievementSuffix);
}

void CComponentMenuInfo::Load(CBinaryStream& stream)
{
    // The fog volume sits between the fog colour and the shadow colour here, so these fields
    // cannot be read as one TrackLook.
    stream.Read(m_id, m_name, m_sortKey, m_value2, m_color1, m_fog, m_fogColor, m_fogVolume, m_shadowColor, m_weather,
                m_lensFlareIntensity, m_lensFlareSize, m_value10, m_skyReflectionColor, m_value11, m_value12);
}
