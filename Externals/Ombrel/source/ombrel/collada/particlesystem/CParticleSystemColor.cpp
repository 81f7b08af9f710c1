/*
 * Gives new particles their atlas tile, mirroring, colour and custom attribute, then lets channels
 * overwrite colour, texture transform and attribute as the particles age. TileCounter runs on from
 * one batch of births to the next until reset clears it. A varied colour goes through HSV and
 * back, so that hue, saturation and brightness can each be shifted alone. Without channels the
 * values set at birth stay for life.
 */
#include "ombrel/collada/particlesystem/CParticleSystemColor.h"

#include <cmath>

namespace ombrel::collada::ps
{
namespace
{

// The same pair also serves as a TileSelection value, where it means the running tile.
constexpr std::array<int32_t, 2> kAlways{1, 0};
constexpr std::array<int32_t, 2> kAtRandom{-1, -1};

// Red lands in the lowest byte: {255, 128, 0, 255} packs to 0xFF0080FF.
uint32_t packColor(const std::array<uint8_t, 4>& c)
{
    return c[0] | c[1] << 8 | c[2] << 16 | static_cast<uint32_t>(c[3]) << 24;
}

}  // namespace

void* CParticleSystemColor::getParameter(uint32_t id)
{
    switch (id)
    {
    case EPSP_TEXTURE_TRANSFORM_CHANNEL: return &TextureTransformChannel;
    case EPSP_TEXTURE_TRANSFORM_PERIOD: return &TextureTransformPeriod;
    case EPSP_COLOR_CHANNEL: return &ColorChannel;
    case EPSP_COLOR_PERIOD: return &ColorPeriod;
    case EPSP_COLOR: return &Color;
    case EPSP_COLOR_VARIATION: return &ColorVariation;
    case EPSP_COLOR_VARIATION_FREQUENCY: return &ColorVariationFrequency;
    case EPSP_CUSTOM_ATTRIBUTE: return &CustomAttribute;
    case EPSP_CUSTOM_ATTRIBUTE_CHANNEL: return &CustomAttributeChannel;
    case EPSP_CUSTOM_ATTRIBUTE_CHANNEL_ENABLED: return &CustomAttributeChannelEnabled;
    case EPSP_TILES_U: return &TilesU;
    case EPSP_TILES_V: return &TilesV;
    case EPSP_TILE_SELECTION: return &TileSelection;
    case EPSP_FLIP_U: return &FlipU;
    case EPSP_FLIP_V: return &FlipV;
    default: return nullptr;
    }
}

// Picks the channel order by 60-degree sector. Hue 120 with the rest at 1 gives sector 2, f 0, row
// {p, v, t} = {0, 1, 0}: opaque green, 0xFF00FF00.
uint32_t CParticleSystemColor::hsvToRgba(float hue, float saturation, float value, float alpha)
{
    // Varied hues can pass 360, so 380 folds to 20. A non-finite hue becomes 0, since it could not
    // be turned into a row index below.
    const float h = std::isfinite(hue) ? std::fmod(hue, 360.0f) : 0.0f;
    const float s = std::min(saturation, 1.0f);
    const float v = std::min(value, 1.0f);
    const float a = std::min(alpha, 1.0f);
    const float sector = std::floor(h / 60.0f);
    const float f = h / 60.0f - sector;
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    const std::array<std::array<float, 3>, 6> rows{{{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}}};
    const auto& rgb = rows[static_cast<size_t>(std::clamp(sector, 0.0f, 5.0f))];
    const auto toByte = [](float channel) {
        // NaN fails this comparison too and becomes 0, so the cast to a byte stays in range.
        return static_cast<uint8_t>(channel >= 0.0f ? std::trunc(std::min(channel, 1.0f) * 255.0f) : 0.0f);
    };
    return packColor({toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2]), toByte(a)});
}

// Stores the tile's two opposite corners. In turn, with 4 by 2 tiles and the counter at 5, k is 5,
// row 1, column 1: corners (0.25, 0.5) and (0.5, 1). An unlisted selection gives tile 0.
void CParticleSystemColor::chooseTile(SParticle& particle)
{
    const int32_t columns = TilesU;
    const int32_t rows = TilesV;
    int32_t row = 0;
    int32_t column = 0;
    if (TileSelection == std::array<int32_t, 2>{0, 0})
    {
        const int32_t k = TileCounter++ % (rows * columns);
        row = k / columns;
        column = k % columns;
    }
    else if (TileSelection == kAlways)
    {
        // Not wrapped: with 4 columns the fifth birth spans 1 to 1.25 in U. An atlas of one column
        // runs along its rows instead.
        const int32_t k = TileCounter++;
        (columns == 1 ? row : column) = k;
    }
    else if (TileSelection == kAtRandom)
    {
        const auto k = static_cast<int32_t>(random01() * static_cast<float>(columns * rows));
        // The cap matters only if k reaches columns * rows: 8 in a 4 by 2 atlas would otherwise
        // name row 2.
        row = std::min(k / columns, rows - 1);
        column = k % columns;
    }
    particle.firstTexCoord = {static_cast<float>(column) / columns, static_cast<float>(row) / rows};
    particle.secondTexCoord = {static_cast<float>(column + 1) / columns, static_cast<float>(row + 1) / rows};
}

uint32_t CParticleSystemColor::varyColor(float noiseTime)
{
    const float r = Color[0] / 255.0f;
    const float g = Color[1] / 255.0f;
    const float b = Color[2] / 255.0f;
    const float highest = std::max({r, g, b});
    const float lowest = std::min({r, g, b});
    const float range = highest - lowest;
    float hue = 0.0f;
    // A grey has no hue, and dividing by its zero range must be avoided.
    if (range != 0.0f)
    {
        if (highest == r)
            hue = 60.0f * (g - b) / range;
        else if (highest == g)
            hue = 60.0f * ((b - r) / range + 2.0f);
        else
            hue = 60.0f * ((r - g) / range + 4.0f);
        // Reds with more blue than green come out negative: (255, 0, 128) gives about -30, stored
        // as 330.
        if (hue < 0.0f)
            hue += 360.0f;
    }
    const float saturation = highest == 0.0f ? 0.0f : range / highest;

    std::array<float, 4> n{};
    // One non-zero frequency switches all four components from random draws to noise.
    const bool noisy = std::ranges::any_of(ColorVariationFrequency, [](float f) { return f != 0.0f; });
    for (size_t i = 0; i < 4; ++i)
        n[i] = noisy ? noise(12 + i, ColorVariationFrequency[i], noiseTime) : random01();
    // The variation reaches to both sides: base 0.5 with 0.2 spans 0.3 to 0.7. The floor at 0 is
    // needed here because hsvToRgba caps its inputs only from above.
    const auto vary = [&](float base, size_t i) { return std::max(0.0f, base + ColorVariation[i] * (2 * n[i] - 1)); };
    return hsvToRgba(vary(hue, 0), vary(saturation, 1), vary(highest, 2), vary(Color[3] / 255.0f, 3));
}

void CParticleSystemColor::initParticles(ParticleIterator first, ParticleIterator last)
{
    // chooseTile divides by both counts, so zero or negative settings are raised to 1 first.
    TilesU = std::max(TilesU, 1);
    TilesV = std::max(TilesV, 1);
    const bool varies = std::ranges::any_of(ColorVariation, [](float v) { return v != 0.0f; });
    // Spreads noise times over the step: with Time 2, Step 0.1 and StepPerNewParticle 0.025, four
    // births get 1.925, 1.95, 1.975 and 2.
    float t = Time - Step;
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        t += StepPerNewParticle;
        if (TilesU > 1 || TilesV > 1)
            chooseTile(particle);
        // Truncating twice the random number gives 0 or 1, an even chance; the draw is made only
        // in random mode.
        if (FlipU == kAlways || (FlipU == kAtRandom && std::trunc(2 * random01()) != 0))
            std::swap(particle.firstTexCoord[0], particle.secondTexCoord[0]);
        if (FlipV == kAlways || (FlipV == kAtRandom && std::trunc(2 * random01()) != 0))
            std::swap(particle.firstTexCoord[1], particle.secondTexCoord[1]);
        particle.color = varies ? varyColor(t) : packColor(Color);
        particle.customAttribute = CustomAttribute;
    }
}

// Age is a fraction of the lifetime, so their product is in seconds: age 0.5 of 4 s with period
// 1.5 is 1.33 cycles, giving 0.33. Without a period the channel plays once over the life.
float CParticleSystemColor::getCycle(const SParticle& particle, float period) const
{
    if (period <= 0.0f)
        return particle.age;
    const float cycles = particle.age * particle.lifetime / period;
    return cycles - std::floor(cycles);
}

void CParticleSystemColor::updateParticles(ParticleIterator first, ParticleIterator last)
{
    const bool colorChannel = isUsed(ColorChannel);
    const bool textureChannel = isUsed(TextureTransformChannel);
    const bool customChannel = isUsed(CustomAttributeChannel, CustomAttributeChannelEnabled);
    if (!colorChannel && !textureChannel && !customChannel)
        return;
    const float colorDuration = colorChannel ? ColorChannel->getDurationMs(*AnimationBlock) : 0.0f;
    const float textureDuration = textureChannel ? TextureTransformChannel->getDurationMs(*AnimationBlock) : 0.0f;
    const float customDuration = customChannel ? CustomAttributeChannel->getDurationMs(*AnimationBlock) : 0.0f;
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        if (colorChannel)
            ColorChannel->sampleBytes(*AnimationBlock, colorDuration * getCycle(particle, ColorPeriod), particle.color);
        if (textureChannel)
        {
            // Starts from no offset, no rotation and unit scale.
            std::array<float, 5> v{0, 0, 0, 1, 1};
            TextureTransformChannel->sample(*AnimationBlock,
                                            textureDuration * getCycle(particle, TextureTransformPeriod), v);
            const float c = std::cos(v[2]);
            const float s = std::sin(v[2]);
            particle.textureTransform = v[2] == 0.0f
                                            ? std::array<float, 6>{v[3], 0, v[0], 0, v[4], v[1]}
                                            : std::array<float, 6>{c * v[3], -s * v[3], v[0], s * v[4], c * v[4], v[1]};
        }
        if (customChannel)
            CustomAttributeChannel->sample(*AnimationBlock, customDuration * particle.age, particle.customAttribute);
    }
}

}  // namespace ombrel::collada::ps
