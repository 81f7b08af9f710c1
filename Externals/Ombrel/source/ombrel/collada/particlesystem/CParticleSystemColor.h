#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"

namespace ombrel::collada::ps
{

/// Each particle's colour, atlas tile, mirroring, texture transform and custom vertex attribute.
class CParticleSystemColor : public virtual CParticleSystemBase
{
public:
    void reset() { TileCounter = 0; }
    void initParticles(ParticleIterator first, ParticleIterator last);
    void updateParticles(ParticleIterator first, ParticleIterator last);
    void* getParameter(uint32_t id) override;

    /// The HSV colour with alpha, each 0 to 1 but the hue in degrees, as the bytes of an RGBA colour.
    static uint32_t hsvToRgba(float hue, float saturation, float value, float alpha);

    const CParticleChannel* TextureTransformChannel = nullptr;  ///< 23: offset u, v, rotation, scale u, v
    float TextureTransformPeriod = 0.0f;                        ///< 24, s
    const CParticleChannel* ColorChannel = nullptr;             ///< 25
    float ColorPeriod = 0.0f;                                   ///< 26, s
    std::array<uint8_t, 4> Color{255, 255, 255, 255};           ///< 27, R, G, B, A
    std::array<float, 4> ColorVariation{};                      ///< 28: hue in degrees, saturation, value, alpha
    std::array<float, 4> ColorVariationFrequency{};             ///< 29
    int32_t TilesU = 1;                                         ///< 33
    int32_t TilesV = 1;                                         ///< 34
    int32_t TileCounter = 0;
    std::array<int32_t, 2> TileSelection{0, 0};        ///< 35: (0, 0) in turn, (1, 0) a running row, (-1, -1) random
    std::array<int32_t, 2> FlipU{0, 0};                ///< 36: (1, 0) always, (-1, -1) at random
    std::array<int32_t, 2> FlipV{0, 0};                ///< 37
    std::array<float, 4> CustomAttribute{1, 1, 1, 1};  ///< 30
    const CParticleChannel* CustomAttributeChannel = nullptr;  ///< 31
    uint8_t CustomAttributeChannelEnabled = 0;                 ///< 32

private:
    void chooseTile(SParticle& particle);
    uint32_t varyColor(float noiseTime);
    float getCycle(const SParticle& particle, float period) const;
};

}  // namespace ombrel::collada::ps
