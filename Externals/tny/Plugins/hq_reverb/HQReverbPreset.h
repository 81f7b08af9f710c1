#pragma once

#include <string>

namespace tny
{
/// The reverb's complete set of parameters. A bank may hold any value in any of them.
struct HQReverbPreset
{
    float density = 1.0f;                ///< lengthens the late lines by 1 + 4 × density
    float diffusion = 1.0f;              ///< how much the late lines mix and smear
    float gainHF = 0.89f;                ///< of the input at `hfReference`
    float hfReference = 5000.0f;         ///< Hz
    float decayTime = 1.49f;             ///< s to fall by 60 dB
    float decayHFRatio = 0.83f;          ///< high-frequency decay time over `decayTime`
    bool decayHFLimit = true;            ///< air absorption limits `decayHFRatio`
    float airAbsorptionGainHF = 0.994f;  ///< per metre
    float gain = 0.427f;                 ///< of all that reverberates
    float reflectionsGain = 0.0375f;
    float reflectionsDelay = 0.007f;  ///< s
    float lateReverbGain = 0.945f;
    float lateReverbDelay = 0.011f;  ///< s after the reflections
    float dryGain = 1.0f;
    float wetGain = 0.2f;
    std::string name;
};
}  // namespace tny
