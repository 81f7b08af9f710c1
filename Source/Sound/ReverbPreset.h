#pragma once

enum class ReverbPreset : int
{
    None = -1,  ///< the reverb is off, or has no presets
    Exterior = 0,
    InteriorCockpit = 1,
    Tunnel = 2,
    Initial = 3,  ///< sounds as `Exterior`
};
