/*
 * Builds one-dimensional float textures from generators and shares them by name. getLookupTable
 * asks the generator for its name, returns the texture already stored under it, or else creates
 * one, lets the generator fill 512 floats and uploads them. The name therefore stands for the
 * content: generators with equal names get the same texture.
 */
#include "ombrel/video/material/CLookupTableTextureCollection.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace ombrel::video
{
namespace
{
constexpr uint32_t kTableSize = 512;
constexpr float kFarthestDistance = 1000.0f;

// Converting a negative or too large float to an integer is undefined, hence the clamp. Its upper
// bound also keeps each term within eight hex digits.
unsigned long truncated(float term)
{
    return static_cast<unsigned long>(std::clamp<double>(term, 0, UINT32_MAX));
}
}  // namespace

// The name is made on first use, because a base constructor could not reach the derived class's
// updateName.
const std::string& ILookupTableGenerator::getName()
{
    if (std::exchange(m_nameDirty, false))
        updateName();
    return m_name;
}

CAttenuationLookupTableGenerator::CAttenuationLookupTableGenerator(EMode mode, const core::vector3df& attenuation)
    : m_mode(mode), m_attenuation(attenuation)
{
}

void CAttenuationLookupTableGenerator::updateName()
{
    // The text takes 3 + 3 * 8 + 2 = 29 characters, well within the buffer.
    char name[64];
    std::snprintf(name, sizeof(name), "Att%08lx%08lx%08lx%02x", truncated(m_attenuation.X), truncated(m_attenuation.Y),
                  truncated(m_attenuation.Z), static_cast<unsigned>(m_mode));
    m_name = name;
}

// The three terms must not add up to zero at the given distance; at distance 0 the constant term
// stands alone.
float CAttenuationLookupTableGenerator::attenuationAt(float distance) const
{
    return 1.0f / (m_attenuation.X + m_attenuation.Y * distance + m_attenuation.Z * distance * distance);
}

void CAttenuationLookupTableGenerator::generate(std::span<float> values) const
{
    if (m_mode == EMode::LinearRamp)
    {
        // Dividing by the size stops the ramp short of 0: of 512 entries, entry 256 is 0.5 and the
        // last is 1/512.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = 1.0f - static_cast<float>(i) / static_cast<float>(values.size());
        return;
    }

    // With 512 entries, 0 to 255 hold the attenuation at distances from 0 to 1000. Entry 256 + i -
    // 1 holds the step from value i - 1 to value i.
    const size_t half = values.size() / 2;
    if (half == 0)
        return;
    values[0] = attenuationAt(0.0f);
    for (size_t i = 1; i < half; ++i)
    {
        values[i] = attenuationAt(static_cast<float>(i) / static_cast<float>(half - 1) * kFarthestDistance);
        values[half + i - 1] = values[i] - values[i - 1];
    }
    values.back() = -attenuationAt(kFarthestDistance) - values[half - 1];
}

TexturePtr CLookupTableTextureCollection::getLookupTable(const boost::intrusive_ptr<ILookupTableGenerator>& generator)
{
    const std::string& name = generator->getName();
    if (const TexturePtr& known = find(name))
        return known;

    const TexturePtr texture = m_driver.createTexture(
        name.c_str(), {.type = E_TEXTURE_TYPE::Texture1D, .format = E_PIXEL_FORMAT::EPF_LF, .width = kTableSize});
    if (!texture)
        return nullptr;

    std::array<float, kTableSize> values{};
    generator->generate(values);
    // setData takes over a heap buffer, so the values are copied out of the local array.
    auto data = std::make_unique<uint8_t[]>(sizeof(values));
    std::memcpy(data.get(), values.data(), sizeof(values));
    texture->setData(std::move(data), true);

    // Inserted only after creation has succeeded, so a failed request is tried again next time.
    insert(name, texture, {generator});
    return texture;
}
}  // namespace ombrel::video
