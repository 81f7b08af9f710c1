/*
 * Writes a texture's description and sampler state into an attribute set, and reads the sampler
 * state back. writeAttributes puts identity, shape, sizes and bind status first, as read-only
 * entries, and then the sampler fields inside a pushed group. readSamplingState enters the same
 * group, fills a copy of the sampler state and hands it to setSamplerState, so the texture's own
 * rules decide what is taken over. Both directions must use the same keys, or a value written here
 * is not found again.
 */
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::video
{
namespace
{

constexpr const char* kSamplingGroup = "Sampling State";
// Indexed by E_TEXTURE_AXIS, as SSamplerState::wrap is, so the order has to stay S, T, R.
constexpr const char* kWrapKeys[] = {"Wrap S", "Wrap T", "Wrap R"};

// Pairs a key with a pointer to the member it stands for. Writing and reading both loop over this
// table, so a float field added here is handled in both directions.
constexpr std::pair<const char*, float SSamplerState::*> kFloatFields[] = {{"Anisotropy", &SSamplerState::anisotropy},
                                                                           {"LOD Bias", &SSamplerState::lodBias},
                                                                           {"Min LOD", &SSamplerState::minLOD},
                                                                           {"Max LOD", &SSamplerState::maxLOD}};

// The enum goes out as its number together with the table of literals, and readEnum casts an index
// into that table back to the enum. The table must therefore list its literals in the order of the
// enumerators.
template <class Enum>
void writeEnum(io::IAttributes& attributes, const char* key, Enum value, EnumNames names, bool readOnly = false)
{
    attributes.addEnum(key, static_cast<int>(value), names, readOnly);
}

/// Keeps the value when the attribute is missing or has an unknown literal.
template <class Enum>
void readEnum(const io::IAttributes& attributes, const char* key, Enum& value, EnumNames names)
{
    if (const int index = attributes.getEnumIndex(key, names); index >= 0)
        value = static_cast<Enum>(index);
}

}  // namespace

void ITexture::writeAttributes(io::IAttributes& attributes) const
{
    constexpr bool kReadOnly = true;
    attributes.addString("Name", m_name.c_str(), kReadOnly);
    attributes.addInt("Id", getId(), kReadOnly);
    writeEnum(attributes, "Type", getType(), getTextureTypeNames(), kReadOnly);
    writeEnum(attributes, "Layout", getLayout(), getTextureLayoutNames(), kReadOnly);
    writeEnum(attributes, "Usage", getUsageClass(getUsage()), getBufferUsageNames(), kReadOnly);
    writeEnum(attributes, "Pixel Format", getPixelFormat(), getPixelFormatNames(), kReadOnly);

    const std::pair<const char*, uint32_t> sizes[] = {
        {"Width", getWidth()}, {"Height", getHeight()},          {"Depth", getDepth()},         {"Size", getDataSize()},
        {"Pitch", getPitch()}, {"Slice Pitch", getSlicePitch()}, {"Mipmap Count", m_levelCount}};
    for (const auto& [key, value] : sizes)
        attributes.addInt(key, static_cast<int>(value), kReadOnly);
    attributes.addBool("Has Only Client Level 0", m_onlyLevel0, kReadOnly);
    attributes.addBool("Is Render Target", isRenderTarget(), kReadOnly);
    // Bound is tested first, so a failure mark shows only on a texture that is not bound.
    attributes.addString("Bind Status", isBound() ? "bound" : hasBindFailed() ? "failed" : "not bound", kReadOnly);

    attributes.pushContext(kSamplingGroup);
    writeEnum(attributes, "Min Filter", m_sampler.minFilter, getTextureFilterNames());
    // The key says "Max" although the field is magFilter; readSamplingState looks for this
    // spelling, so the two have to change together.
    writeEnum(attributes, "Max Filter", m_sampler.magFilter, getTextureFilterNames());
    for (size_t axis = 0; axis < std::size(kWrapKeys); ++axis)
        writeEnum(attributes, kWrapKeys[axis], m_sampler.wrap[axis], getTextureWrapNames());
    attributes.addBool("Compare R To Texture", m_sampler.compareRToTexture);
    writeEnum(attributes, "Compare Mode", m_sampler.compareMode, getComparisonFunctionNames());
    for (const auto& [key, field] : kFloatFields)
        attributes.addFloat(key, m_sampler.*field);
    // Leaves the group again, so that what the caller adds next does not land among the sampler
    // fields.
    attributes.popContext();
}

void ITexture::readSamplingState(io::IAttributes& attributes)
{
    // Starts from the current state because readEnum leaves a field alone when it finds no valid
    // index.
    SSamplerState state = m_sampler;
    attributes.pushContext(kSamplingGroup);
    readEnum(attributes, "Min Filter", state.minFilter, getTextureFilterNames());
    readEnum(attributes, "Max Filter", state.magFilter, getTextureFilterNames());
    for (size_t axis = 0; axis < std::size(kWrapKeys); ++axis)
        readEnum(attributes, kWrapKeys[axis], state.wrap[axis], getTextureWrapNames());
    state.compareRToTexture = attributes.getBool("Compare R To Texture");
    readEnum(attributes, "Compare Mode", state.compareMode, getComparisonFunctionNames());
    for (const auto& [key, field] : kFloatFields)
        state.*field = attributes.getFloat(key);
    attributes.popContext();
    // Goes through the setter instead of assigning m_sampler, so that, for example, a mipmap
    // filter is ignored on a texture with one level.
    setSamplerState(state);
}

}  // namespace ombrel::video
