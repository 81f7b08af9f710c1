#pragma once

#include "Data/Components/ByteColor.h"
#include "Data/Components/CComponent.h"

#include <string>

/// How the weather tints cars, sky and sun.
struct WeatherLook
{
    float m_reflectionFactor = 0.0f;
    float m_diffuseFactor = 0.0f;
    float m_specularFactor = 0.0f;
    float m_skyFactor = 0.0f;
    float m_lensFlareDimming = 0.0f;

    void Load(CBinaryStream& stream);
};

struct FogRange
{
    int m_percent = 0;  ///< Strength.
    int m_start = 0;    ///< m
    int m_end = 0;      ///< m

    void Load(CBinaryStream& stream);
};

struct FogVolume
{
    int m_start = 0;
    int m_medium = 0;
    int m_end = 0;

    void Load(CBinaryStream& stream);
};

struct TrackLook
{
    FogRange m_fog;
    ByteColor m_fogColor;
    ByteColor m_shadowColor;
    WeatherLook m_weather;

    void Load(CBinaryStream& stream);
};

struct TrackPrecipitation
{
    int m_enabled = 0;  ///< Not 0 for rain or snow.
    int m_kind = 0;     ///< 0 rain, above 0 snow; below 0 takes default settings.
    int m_windStrength = 0;
    int m_windAngle = 0;  ///< Hundredths of a radian.
    int m_fallSpeed = 0;
    int m_streakHalfWidth = 0;
    int m_dropLifeMin = 0;  ///< ms
    int m_dropLifeMax = 0;  ///< ms
    int m_spawnMinX = 0;
    int m_spawnMaxX = 0;
    int m_spawnMinY = 0;
    int m_spawnMaxY = 0;
    int m_spawnMinZ = 0;
    int m_spawnMaxZ = 0;
    int m_dropCount = 0;
    int m_splashCount = 0;
    int m_splashHeight = 0;

    void Load(CBinaryStream& stream);
    /// It rains on the track: precipitation of the rain kind, enabled.
    bool IsRain() const { return m_enabled != 0 && m_kind == 0; }
};

struct CComponentTrackInfo : DataComponent<CComponentTrackInfo, HashTypeName("TrackInfo")>
{
    int m_id = 0;
    std::string m_key;  ///< Base name of the track's files.
    int m_nameTextId = 0;
    int m_sortKey = 0;  ///< Orders the track list.
    int m_value3 = 0;
    int m_value4 = 0;
    int m_value5 = 0;
    int m_isNight = 0;  ///< 1 at night.
    TrackLook m_look;
    int m_lensFlareIntensity = 0;  ///< 200 is full.
    float m_lensFlareSize = 0.0f;
    int m_value11 = 0;
    TrackLook m_variantLook;
    ByteColor m_color5;
    ByteColor m_color6;
    ByteColor m_color7;  ///< The specular colour of the cars.
    ByteColor m_color8;  ///< The sky that the cars reflect.
    int m_value15 = 0;
    int m_value16 = 0;
    int m_value17 = 0;
    int m_value18 = 0;
    int m_hasStartLine = 0;  ///< 0 when the cars start already on their first lap.
    int m_value20 = 0;
    int m_farDistance = 0;  ///< m
    int m_depthSplitPercent = 0;
    int m_value23 = 0;  ///< Not 0 when the all-tracks achievements need it.
    TrackPrecipitation m_precipitation;
    int m_value41 = 0;
    int m_defaultOpponents = 0;
    int m_hasLensFlare = 0;  ///< Not 0 to show it.
    FogVolume m_fogVolume;
    int m_value47 = 0;
    std::string m_music;
    std::string m_introVoiceOver;  ///< Sound event.
    std::string m_logo;
    std::string m_achievementSuffix;  ///< Ends the Game Center identifiers of this track.

    void Load(CBinaryStream& stream) override;
};

/// A scene shown behind the menus.
struct CComponentMenuInfo : DataComponent<CComponentMenuInfo, HashTypeName("MenuInfo")>
{
    int m_id = 0;
    std::string m_name;  ///< Base name of the scene's files.
    int m_sortKey = 0;   ///< Orders the menu scene list.
    int m_value2 = 0;
    ByteColor m_color1;
    FogRange m_fog;
    ByteColor m_fogColor;
    FogVolume m_fogVolume;
    ByteColor m_shadowColor;
    WeatherLook m_weather;
    int m_lensFlareIntensity = 0;  ///< 200 is full.
    float m_lensFlareSize = 0.0f;
    int m_value10 = 0;
    ByteColor m_skyReflectionColor;
    int m_value11 = 0;
    int m_value12 = 0;

    void Load(CBinaryStream& stream) override;
};
