#pragma once

#include "App/Core/LazySingleton.h"
#include "ombrel/core/vector3d.h"

#include <atomic>

class RaceCar;
struct WeatherLook;
class LensEffectsNode;
class SkySceneNode;

/// The look of the current scene that comes from its template: fog, car shadows, the sky colour that the paint
/// reflects, the weather factors of the paint and the sky, and the lens flare. One for the whole game, empty until a
/// scene loads it.
class SceneEnvironment : public LazySingleton<SceneEnvironment>
{
public:
    /// Which variant of its textures a scene loads.
    enum class Weather : int
    {
        Dry = 0,
        Rain = 1,
    };

    virtual ~SceneEnvironment() = default;

    /// Reads the template of a track, or of a menu scene, and applies it to the driver and the cars.
    void Load(int templateIndex, bool fromMenuTemplate);
    /// Fills the values from the template and publishes the fog as global shader parameters.
    void ReadTemplate();
    /// The driver's fog, the volume fog, the lens and sky nodes and the cars.
    void ApplyToDriver();
    /// The weather factors into the car's materials, and the shadow colour into its shadow.
    void ApplyToCar(RaceCar* car);
    void Update(int /*dtMs*/) {}

    float GetWeatherReflectionFactor() const { return m_weatherFactors[0]; }
    float GetWeatherDiffuseFactor() const { return m_weatherFactors[1]; }
    float GetWeatherSpecularFactor() const { return m_weatherFactors[2]; }
    /// 0-1.
    const ombrel::core::vector3df& GetShadowColour() const { return m_shadowColour; }
    /// 0-1.
    const ombrel::core::vector3df& GetSkyReflectionColour() const { return m_skyReflectionColour; }
    /// Start, medium and end.
    const ombrel::core::vector3df& GetFogVolume() const { return m_fogVolume; }
    /// 0-255.
    const ombrel::core::vector3df& GetFogColour() const { return m_fogColour; }
    float GetFogFactor() const { return m_fogFactor; }
    float GetFogStart() const { return m_fogStart; }
    float GetFogEnd() const { return m_fogEnd; }
    bool IsFromMenuTemplate() const { return m_fromMenuTemplate; }
    /// Set by a scene before it loads anything; read by the texture loading, on the loading threads too.
    Weather GetWeather() const { return m_weather.load(std::memory_order_acquire); }
    void SetWeather(Weather weather) { m_weather.store(weather, std::memory_order_release); }

    /// The nodes register themselves as they are built and clear themselves as they are destroyed.
    void SetLensNode(LensEffectsNode* node) { m_lensNode = node; }
    void SetSkyNode(SkySceneNode* node) { m_skyNode = node; }

private:
    void ReadWeather(const WeatherLook& weather);
    void PublishFogVolume() const;
    void ApplyToNodes() const;

    ombrel::core::vector3df m_fogColour{128.0f, 128.0f, 128.0f};  ///< 0-255
    float m_fogFactor = 0.0f;                                     ///< the template's percentage / 100
    float m_fogStart = 0.0f;
    float m_fogEnd = 1000.0f;
    ombrel::core::vector3df m_fogVolume{128.0f, 128.0f, 128.0f};
    ombrel::core::vector3df m_shadowColour;          ///< 0-1
    ombrel::core::vector3df m_skyReflectionColour;   ///< 0-1
    float m_weatherFactors[3] = {0.0f, 0.0f, 0.0f};  ///< reflection, diffuse, specular
    float m_skyWeatherFactor = 0.0f;
    /// Handed to the lens-effects node.
    struct LensFlare
    {
        float dimming = 0.0f;  ///< 0 to 1: takes off the flare's alpha and size
        int intensity = 0;     ///< 200 is full
        float size = 0.0f;
    } m_lensFlare;
    LensEffectsNode* m_lensNode = nullptr;
    SkySceneNode* m_skyNode = nullptr;
    bool m_fromMenuTemplate = false;
    int m_templateIndex = 0;
    std::atomic<Weather> m_weather = Weather::Dry;
};
