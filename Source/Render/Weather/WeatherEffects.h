#pragma once

#include "ombrel/core/vector3d.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TrackPrecipitation;
class RaceCar;

namespace ombrel::video
{
class CMaterial;
class CVertexStreams;
class IBuffer;
class IVideoDriver;
}  // namespace ombrel::video

/// Rain or snow during a race: up to 2000 streaks falling in a box in front of the camera, drawn as one triangle each
/// in one draw call, short-lived splashes on the screen, and the rain's ambience. One object for the whole game; each
/// race sets it up from its track's template, a menu switches it off. With the low-end shaders it stays inert.
///
/// The game scene manager calls `Update` twice a frame: pass 1 moves and draws the drops among the scene, pass 2
/// ages and draws the splashes over it and drives the sound. Game thread only.
class WeatherEffects
{
public:
    static constexpr int kMaxDrops = 2000;
    static constexpr int kMaxSplashes = 20;
    static constexpr int kVerticesPerDrop = 3;
    static constexpr int kRain = 0;
    static constexpr const char* kDropTexture = "RainDropTexture.tga";
    static constexpr const char* kRainSplashTexture = "RainSplash.tga";
    static constexpr const char* kSnowSplashTexture = "SnowSplash.tga";
    static constexpr const char* kRainSound = "ev_sfx_amb_swamp_forest";
    /// Width of one cell of the splash strip, in texels.
    static constexpr int kSplashCellWidth = 8;

    struct WeatherDrop
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;  ///< world
        uint16_t life = 0;                   ///< ms left
        int16_t windX = 0;                   ///< added to x every frame
        int16_t windZ = 0;                   ///< added to z every frame
    };

    /// Three to a drop: 0 and 1 span the base, 2 is the tip, above the drop's previous place.
    struct Vertex
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float u = 0.0f, v = 0.0f;
    };

    struct ScreenSplash
    {
        int16_t x = 0, y = 0;  ///< pixels
        int16_t life = 0;      ///< its low byte is the alpha it is drawn with
        uint8_t cell = 0;      ///< of the splash strip, 0 to 3
    };

    /// What a track asks for. Lengths are world units along the camera's axes, times milliseconds.
    struct Settings
    {
        int kind = kRain;               ///< 0 rain, above 0 snow, below 0 the defaults at the next update
        float windStrength = 1.0f;      ///< units a frame
        float windAngle = 0.1f;         ///< rad
        float fallSpeed = 3000.0f;      ///< units a second
        float streakHalfWidth = 30.0f;  ///< units
        int dropLifeMin = 1200;
        int dropLifeMax = 2000;
        int boxMinX = -2000, boxMaxX = 2000;  ///< along the camera's right
        int boxMinY = 0, boxMaxY = 800;       ///< along the camera's up
        int boxMinZ = -3000, boxMaxZ = -100;  ///< along the camera's back, so negative is ahead
        int dropCount = kMaxDrops;
        int splashCount = kMaxSplashes;
        int splashHeight = 8;  ///< of a splash's source rectangle, in texels
    };

    /// Where the camera stands and what the player's car does, as one frame of the drops needs it.
    struct View
    {
        ombrel::core::vector3df position;
        ombrel::core::vector3df target;
        ombrel::core::vector3df up{0.0f, 1.0f, 0.0f};
        /// The camera node's own translation, where the respawned drops are placed from.
        ombrel::core::vector3df translation;
        float driveSign = 0.0f;  ///< of the player's car: 1 forward, -1 backward, 0 at rest
        bool cockpit = false;
        bool paused = false;
    };

    /// Created on the first call, on the game's video driver.
    static WeatherEffects& GetInstance();
    /// Lets go of the driver's resources before the driver goes; the next game creates its own on its driver.
    static void DestroyInstance();
    static bool HasInstance();

    /// Without a driver nothing is drawn, but everything else runs; tests use that.
    WeatherEffects(ombrel::video::IVideoDriver* driver, bool lowEndShaders);
    ~WeatherEffects();
    WeatherEffects(const WeatherEffects&) = delete;
    WeatherEffects& operator=(const WeatherEffects&) = delete;

    /// For the track at this index of the track list; -1 switches the weather off. Follows the scene's racer 0.
    void Setup(int trackIndex);
    /// Pass 1 the drops, pass 2 the splashes and the sound; another value only refreshes the flags.
    void Update(int pass);
    bool IsEnabled() const { return m_enabled; }
    /// It rains: rain, and enabled.
    bool IsActive() const { return m_settings.kind == kRain && m_enabled; }
    /// The track's weather is rain, whether or not it is enabled.
    bool IsRain() const { return m_settings.kind == kRain; }
    void StopRainSound();
    void ClearPlayerCar() { m_playerCar = nullptr; }
    RaceCar* GetPlayerCar() const { return m_playerCar; }

    // The steps of a frame, which the tests run on their own.

    /// Scatters every drop over the box as it is, then takes the track's settings. -1: off.
    void ConfigureForTrack(int trackIndex);
    void ScatterDrops();
    /// Counts beyond the arrays are cut to their size.
    void ApplyTrackSettings(const TrackPrecipitation& track);
    /// The defaults, for a track whose kind is negative.
    void RestoreDefaults();
    void UpdateWorldDrops(int dtMs, const View& view);
    /// The camera's frame: its right, up and back axes, and the translation of its node.
    struct Basis
    {
        ombrel::core::vector3df right, up, back, translation;
    };

    static Basis MakeBasis(const View& view);
    void RespawnDrop(int index, const Basis& basis);
    /// `lookDownY` is how steeply the camera looks down: |y| of its unit view direction.
    void AgeSplashes(int dtMs, float lookDownY);
    void RespawnSplash(int index, float lookDownY);
    /// x0, y0, x1, y1 in pixels.
    void SetViewport(const std::array<int, 4>& viewport) { m_viewport = viewport; }

    const Settings& GetSettings() const { return m_settings; }
    const WeatherDrop& GetDrop(int index) const { return m_drops[index]; }
    const Vertex& GetVertex(int index) const { return m_vertices[index]; }
    const ScreenSplash& GetSplash(int index) const { return m_splashes[index]; }
    void SetSplashLife(int index, int16_t life) { m_splashes[index].life = life; }
    float GetCameraSpeed() const { return m_cameraSpeed; }
    bool IsSetUp() const { return m_setUp; }

private:
    void LoadResources();
    /// The camera and the player's car of this frame; false without a camera.
    bool ReadView(View& out) const;
    void UpdateCover();
    /// Casts down from the point; leaves the flag when nothing is below.
    void TestCoverBelow(const ombrel::core::vector3df& point);
    void DrawWorldDrops(bool paused);
    void UpdateSplashes(int dtMs, const View& view);
    void DrawSplashes();
    void StartRainSound();

    bool m_lowEndShaders = false;
    bool m_setUp = false;
    bool m_enabled = false;
    bool m_covered = false;
    bool m_cockpit = false;
    Settings m_settings;

    ombrel::video::IVideoDriver* m_driver = nullptr;
    ombrel::video::TexturePtr m_dropTexture;
    ombrel::video::TexturePtr m_rainSplashTexture;
    ombrel::video::TexturePtr m_snowSplashTexture;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_openMaterial;     ///< drawn over everything
    boost::intrusive_ptr<ombrel::video::CMaterial> m_coveredMaterial;  ///< behind the roof over the car
    boost::intrusive_ptr<ombrel::video::CVertexStreams> m_streams;
    boost::intrusive_ptr<ombrel::video::IBuffer> m_vertexBuffer;

    std::vector<WeatherDrop> m_drops;  ///< kMaxDrops, or none when inert
    std::vector<Vertex> m_vertices;    ///< kVerticesPerDrop to a drop
    std::array<ScreenSplash, kMaxSplashes> m_splashes{};
    std::array<int, 4> m_viewport{};  ///< x0, y0, x1, y1

    RaceCar* m_playerCar = nullptr;  ///< not owned
    ombrel::core::vector3df m_lastCameraPosition;
    bool m_hasLastCameraPosition = false;
    float m_cameraSpeed = 0.0f;  ///< units a second
    /// Of each pass, so that a second call within one millisecond does nothing but the other pass still runs.
    std::array<uint64_t, 2> m_lastUpdateMs{};
    bool m_firstStep = true;
    std::string m_rainSound;  ///< empty when the track has no rain
    int m_rainSoundId = -1;   ///< the event's id in the sound pack
    int m_playingSound = -1;  ///< the event's id while it plays
};
