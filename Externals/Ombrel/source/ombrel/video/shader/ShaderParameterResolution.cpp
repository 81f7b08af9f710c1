#include "ombrel/video/shader/ShaderParameterResolution.h"

#include "ombrel/Log.h"
#include "ombrel/core/Text.h"
#include "ombrel/video/shader/ShaderNameLookup.h"
#include "ombrel/video/shader/ShaderPreprocessor.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>

namespace ombrel::video
{
namespace
{
constexpr uint8_t kNoUnit = SShaderParameterDef::kNoUnit;
constexpr std::string_view kDigits = "0123456789";

std::string toLower(std::string_view text)
{
    std::string lower(text);
    core::makeLower(lower);
    return lower;
}

/// Removes and returns the start of `text`, up to `length` characters.
std::string_view take(std::string_view& text, size_t length)
{
    const std::string_view front = text.substr(0, length);
    text.remove_prefix(front.size());
    return front;
}

/// The first run of digits anywhere after `pattern`; empty when there is none.
std::string_view digitsAfter(std::string_view text, std::string_view pattern)
{
    const size_t found = text.find(pattern);
    if (found == text.npos)
        return {};
    take(text, text.find_first_of(kDigits, found + pattern.size()));
    return take(text, text.find_first_not_of(kDigits));
}

uint8_t lowByteOf(std::string_view digits)
{
    uint8_t value = 0;
    for (const char digit : digits)
        value = static_cast<uint8_t>(value * 10 + (digit - '0'));
    return value;
}

uint8_t numberAfter(std::string_view name, std::initializer_list<std::string_view> patterns, uint8_t fallback)
{
    const std::string lower = toLower(name);
    for (const std::string_view pattern : patterns)
        if (const std::string_view digits = digitsAfter(lower, pattern); !digits.empty())
            return lowByteOf(digits);
    return fallback;
}

uint8_t unitFromName(E_SHADER_PARAMETER_TYPE type, std::string_view name)
{
    switch (type)
    {
    case ESPT_BONE_QUATERNIONS: return numberAfter(name, {"bonequat", "bone_quat"}, kNoUnit);
    case ESPT_CLIP_PLANE: return numberAfter(name, {"clipplane", "clip_plane"}, 0);
    case ESPT_FOG_COLOR:
    case ESPT_FOG_DENSITY:
    case ESPT_FOG_START_END: return numberAfter(name, {"fog"}, 0);
    case ESPT_FRAMEBUFFER_COLOR:
    case ESPT_FRAMEBUFFER_DEPTH: return numberAfter(name, {"framebuffer"}, 0);
    default: return isLightPart(type) ? numberAfter(name, {"light"}, 0) : kNoUnit;
    }
}

/// The property readers take their value off the front of `rest`.
using PropertyReader = bool (*)(SShaderParameterDef& def, std::string_view& rest,
                                std::span<const SShaderVertexAttributeDef> attributes);

bool readSemantic(SShaderParameterDef& def, std::string_view& rest, std::span<const SShaderVertexAttributeDef>)
{
    const std::string value(take(rest, rest.find('_')));
    if (value.empty())
    {
        logf(ELL_ERROR, "missing value for sem property for parameter %s", def.name.c_str());
        return false;
    }

    const E_SHADER_PARAMETER_TYPE type = detail::lookupShaderParameterSemantic(value);
    if (type == ESPT_NONE)
    {
        logf(ELL_ERROR, "unknown semantic for sem property of param %s: %s", def.name.c_str(), value.c_str());
        return false;
    }
    def.type = type;
    return true;
}

bool readTexCoord(SShaderParameterDef& def, std::string_view& rest,
                  std::span<const SShaderVertexAttributeDef> attributes)
{
    if (!isTextureParameter(def.type))
    {
        logf(ELL_ERROR, "property tc is for texture parameters only (%s)", def.name.c_str());
        return false;
    }

    const std::string value(take(rest, rest.find('_')));
    if (value.empty())
    {
        logf(ELL_ERROR, "missing value for tc property for parameter %s", def.name.c_str());
        return false;
    }

    const auto input = std::ranges::find_if(attributes, [&](const auto& each) { return each.name.view() == value; });
    if (input == attributes.end())
    {
        logf(ELL_ERROR, "vertex attribute %s not found for texcoord of parameter %s", value.c_str(), def.name.c_str());
        return false;
    }
    def.extra = input->attribute;
    return true;
}

bool readId(SShaderParameterDef& def, std::string_view& rest, std::span<const SShaderVertexAttributeDef>)
{
    const std::string_view value = take(rest, rest.find('_'));
    if (value.empty() || value.find_first_not_of(kDigits) != value.npos)
        logf(ELL_ERROR, "invalid value for property for parameter %s, integer expected", def.name.c_str());
    else
        def.unit = lowByteOf(value);
    return true;
}

bool readInstancing(SShaderParameterDef& def, std::string_view& rest, std::span<const SShaderVertexAttributeDef>)
{
    const std::string_view value = take(rest, 1);
    if (!value.empty() && static_cast<int8_t>(value[0] - '0') > 0)
        def.flags |= SShaderParameterDef::kInstanced;
    else
        def.flags &= ~SShaderParameterDef::kInstanced;
    return true;
}

struct SPropertyKey
{
    std::string_view key;
    PropertyReader read;
};

constexpr SPropertyKey kPropertyKeys[] = {
    {"sem", readSemantic}, {"tc", readTexCoord}, {"id", readId}, {"inst", readInstancing}};

/// The name of the texture or vertex input that a suffixed parameter belongs to.
std::string_view baseNameOf(const SShaderParameterDef& def)
{
    const std::string_view name = def.name.view();
    const size_t ending = detail::getParameterSuffix(def.type).size() + 1;
    return name.substr(0, name.size() > ending ? name.size() - ending : 0);
}

/// Gives a parameter whose suffix turned out to name nothing the meaning of its whole name.
void retypeByWholeName(SShaderParameterDef& def, E_SHADER_PARAMETER_TYPE fallback)
{
    const E_SHADER_PARAMETER_TYPE type = detail::lookupShaderParameterSemantic(def.name.view(), true);
    def.type = type == ESPT_NONE ? fallback : type;
    if (def.unit == kNoUnit)
        def.unit = unitFromName(def.type, def.name.view());
}

/// Sets a transform's unit to the texture coordinate that its name starts with; false when it names none.
bool tieToTexCoord(SShaderParameterDef& def, std::span<const SShaderVertexAttributeDef> attributes)
{
    const std::string_view base = baseNameOf(def);
    if (def.type == ESPT_TEXTURE_MATRIX && (base.empty() || def.name.view()[base.size()] != '_'))
        return false;

    for (const SShaderVertexAttributeDef& input : attributes)
    {
        if (isTexCoord(input.attribute) && input.name.view() == base)
        {
            def.unit = input.attribute;
            return true;
        }
    }
    retypeByWholeName(def, ESPT_CONSTANT);
    return false;
}

bool areScaleAndOffset(const SShaderParameterDef& scale, const SShaderParameterDef& offset)
{
    return scale.type == ESPT_TEXCOORD_SCALE && offset.type == ESPT_TEXCOORD_OFFSET && scale.unit == offset.unit;
}
}  // namespace

std::optional<std::string_view> splitUniformProperties(std::string_view& name)
{
    const size_t marker = name.find(kUniformPropertiesMarker);
    if (marker == name.npos)
        return std::nullopt;

    const std::string_view properties = name.substr(marker + kUniformPropertiesMarker.size());
    name = name.substr(0, marker);
    return properties;
}

E_SHADER_PARAMETER_TYPE deriveParameterType(const SShaderParameterDef& def, std::string_view semanticHint)
{
    for (const std::string_view name : {semanticHint, def.name.view()})
        if (const auto type = detail::lookupShaderParameterSemantic(name); type != ESPT_NONE)
            return type;
    return isSampler(def.valueType) ? ESPT_TEXTURE : ESPT_CONSTANT;
}

bool parseUniformProperties(SShaderParameterDef& def, std::optional<std::string_view> properties,
                            std::span<const SShaderVertexAttributeDef> attributes, std::string_view semanticHint)
{
    const auto deriveMissingType = [&] {
        if (def.type == ESPT_NONE)
            def.type = deriveParameterType(def, semanticHint);
    };

    if (!properties)
        deriveMissingType();

    const SPropertyKey* key = std::begin(kPropertyKeys);
    for (std::string_view rest = properties.value_or(""); !rest.empty(); ++key)
    {
        rest.remove_prefix(1);
        key = std::find_if(key, std::end(kPropertyKeys), [&](const auto& each) { return rest.starts_with(each.key); });
        if (key == std::end(kPropertyKeys))
        {
            logf(ELL_ERROR, "corrupt properties at index %d of %s for parameter %s",
                 static_cast<int>(properties->size() - rest.size()), std::string(*properties).c_str(),
                 def.name.c_str());
            return false;
        }

        rest.remove_prefix(key->key.size());
        if (key->read != readSemantic)
            deriveMissingType();
        if (!key->read(def, rest, attributes))
            return false;
    }

    if (def.unit == kNoUnit)
        def.unit = unitFromName(def.type, def.name.view());
    return true;
}

core::SSharedString lightParameterName(std::string_view name)
{
    const std::string lower = toLower(name);
    if (lower.find("light") == lower.npos)
        return {};
    return core::SSharedString("light" + std::string(digitsAfter(lower, "light")));
}

void assignTextureUnits(std::span<SShaderParameterDef> parameters)
{
    std::bitset<256> unitsInUse;
    for (const SShaderParameterDef& def : parameters)
        if (isTextureParameter(def.type) && def.unit != kNoUnit)
            unitsInUse.set(def.unit);

    auto giveNextUnit = [&, next = uint8_t{0}](SShaderParameterDef& def) mutable {
        if (!isTextureParameter(def.type) || def.unit != kNoUnit)
            return;
        while (unitsInUse[next])
            ++next;
        def.unit = next++;
    };
    for (SShaderParameterDef& def : parameters)
        giveNextUnit(def);

    for (SShaderParameterDef& def : parameters)
    {
        if (!isTextureDerived(def.type))
            continue;

        const auto texture = std::ranges::find_if(parameters, [base = baseNameOf(def)](const auto& each) {
            return isTextureParameter(each.type) && each.name.view() == base;
        });
        if (texture != parameters.end())
        {
            def.unit = texture->unit;
        }
        else
        {
            retypeByWholeName(def, isSampler(def.valueType) ? ESPT_TEXTURE : ESPT_CONSTANT);
            giveNextUnit(def);
        }
    }
}

uint16_t partitionParameters(std::span<SShaderParameterDef> parameters)
{
    const auto firstBindable = std::stable_partition(parameters.begin(), parameters.end(),
                                                     [](const auto& def) { return isAutomatic(def.type); });
    std::stable_sort(parameters.begin(), firstBindable, [](const auto& a, const auto& b) { return a.type < b.type; });
    return static_cast<uint16_t>(firstBindable - parameters.begin());
}

bool linkTexcoordTransforms(std::vector<SShaderParameterDef>& parameters,
                            std::span<SShaderVertexAttributeDef> attributes)
{
    for (auto def = parameters.begin(); def != parameters.end(); ++def)
    {
        if (!isTexCoordTransform(def->type) || !tieToTexCoord(*def, attributes))
            continue;

        const auto partner = std::find_if(parameters.begin(), def, [&](const SShaderParameterDef& earlier) {
            return areScaleAndOffset(earlier, *def) || areScaleAndOffset(*def, earlier);
        });
        if (partner == def)
            continue;

        // The pair takes the place of its earlier member, scale first: the upload of an offset needs the scale.
        if (def->type == ESPT_TEXCOORD_SCALE)
            std::iter_swap(partner, def);
        if (getComponentCount(partner->valueType) != getComponentCount(def->valueType))
        {
            logf(ELL_ERROR, "incoherent texcoord scale/offset value type between %s and %s", partner->name.c_str(),
                 def->name.c_str());
            return false;
        }
        std::rotate(partner + 1, def, def + 1);
    }

    updateParameterLinks(parameters, attributes);
    return true;
}

void updateParameterLinks(std::span<const SShaderParameterDef> parameters,
                          std::span<SShaderVertexAttributeDef> attributes)
{
    for (uint16_t i = 0; i < parameters.size(); ++i)
    {
        if (!isTexCoordTransform(parameters[i].type) || (i > 0 && areScaleAndOffset(parameters[i - 1], parameters[i])))
            continue;
        for (SShaderVertexAttributeDef& input : attributes)
            if (input.attribute == parameters[i].unit)
                input.parameterLink = i;
    }
}
}  // namespace ombrel::video
