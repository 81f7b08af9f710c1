#pragma once

#include "Render/Targets/TextureRenderTarget.h"

#include <array>

/// The targets of the reflection, mirror and specular passes, which the car and scenery materials sample. Made at
/// start-up as the device profile asks; the car mirror only when the menu scene wants it.
class RenderTargetSet
{
public:
    enum Index : size_t
    {
        kReflection = 0,     ///< "S1Refl_RTT"
        kMirror = 1,         ///< "MRefl_RTT"
        kCarMirror = 2,      ///< "CarMirrorRTT"
        kSpecular = 3,       ///< "SpecularRTT"
        kReflectionMap = 4,  ///< "RTT_refl"
        kCount = 5,
    };

    /// The first call creates the targets that the options ask for, on the game's driver.
    static RenderTargetSet& GetInstance();

    TextureRenderTarget& GetReflectionTarget() { return m_targets[kReflection]; }
    TextureRenderTarget& GetMirrorReflectionTarget() { return m_targets[kMirror]; }
    TextureRenderTarget& GetCarMirrorTarget() { return m_targets[kCarMirror]; }
    TextureRenderTarget& GetSpecularTarget() { return m_targets[kSpecular]; }
    TextureRenderTarget& GetReflectionMapTarget() { return m_targets[kReflectionMap]; }

    /// When "use_menu_car_mirror" is on: the full window size, with the common depth.
    void CreateCarMirrorTarget();
    void ReleaseCarMirrorTarget() { m_targets[kCarMirror].Release(); }
    /// At game shutdown; the targets stay, empty.
    void ReleaseAll();

    static constexpr bool IsReflectionEnabled() { return true; }
    static constexpr bool IsReflectionForced() { return false; }
    static constexpr bool IsMirrorForced() { return false; }
    static constexpr float GetMirrorFov() { return 40.0f; }            ///< degrees
    static constexpr float GetMirrorViewDistance() { return 200.0f; }  ///< world units

    /// The window size of the mirror target: the long side at most 256, as wide as the window is.
    static ombrel::core::dimension2d<int> GetMirrorSize(ombrel::core::dimension2d<int> window);

    ~RenderTargetSet();

private:
    RenderTargetSet();

    std::array<TextureRenderTarget, kCount> m_targets;
};
