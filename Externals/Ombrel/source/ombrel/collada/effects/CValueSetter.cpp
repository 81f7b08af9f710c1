/*
 * Puts a value stored in a scene file into a parameter of a material or of a renderer. Both public
 * overloads end in one template, which checks the stored type against a table of accepted ones and
 * then goes through the elements. Samplers become textures, lights are bound by name at the root
 * node, and numbers are passed on directly or narrowed first. The tables are indexed by
 * enumerators, so a change in the order of either enum has to be repeated here.
 */
#include "ombrel/collada/effects/CValueSetter.h"

#include "ombrel/Log.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::collada
{
namespace
{

using enum E_VALUE_TYPE;

constexpr const char* kValueTypeNames[] = {
    "int",         "int2",     "int3",     "int4",          "float",     "float2",    "float3",    "float4",
    "float2x2",    "float3x3", "float4x4", "matrixTexture", "sampler1D", "sampler2D", "sampler3D", "samplerCube",
    "samplerRect", "color",    "colorf",   "light",         "surface",   "url",       "technique"};

template <class... Types>
constexpr uint32_t setOf(Types... types)
{
    // One bit for each type, so their codes must stay below 32. An empty list gives 0, which
    // accepts nothing.
    return (0u | ... | (1u << static_cast<uint32_t>(types)));
}

/// The stored types that a parameter accepts, by its video::E_SHADER_PARAMETER_VALUE_TYPE.
constexpr uint32_t kAcceptedTypes[video::ESPVT_COUNT] = {
    setOf(),
    setOf(Int, Int2, Int3, Int4, Float),
    setOf(Int2, Int3, Int4),
    setOf(Int3, Int4),
    setOf(Int4),
    setOf(Int, Float, Float2, Float3, Float4),
    setOf(Float2, Float3, Float4),
    setOf(Float3, Float4),
    setOf(Float4, Color, Colorf),
    setOf(Float2x2),
    setOf(Float3x3),
    setOf(Float4x4, MatrixTexture),
    setOf(Sampler1D),
    setOf(Sampler2D),
    setOf(Sampler3D),
    setOf(SamplerCube),
    setOf(SamplerRect),
    setOf(Int3, Int4, Float3, Float4, Color, Colorf),
    setOf(Int3, Int4, Float3, Float4, Color, Colorf),
    setOf(Light, Url),
};

bool accepts(video::E_SHADER_PARAMETER_VALUE_TYPE parameter, E_VALUE_TYPE stored)
{
    // The range test comes first, so that an unknown parameter type does not index past the table.
    return parameter < video::ESPVT_COUNT && (kAcceptedTypes[parameter] & setOf(stored));
}

/// The parameter value type of the same name, for numbers, vectors, matrices and colours.
video::E_SHADER_PARAMETER_VALUE_TYPE toParameterType(E_VALUE_TYPE type)
{
    const auto code = static_cast<uint8_t>(type);
    // Up to Float4x4 a parameter type is ESPVT_INT ahead of the stored one, as the table above
    // begins with an empty entry. MatrixTexture has no entry of its own there, which uses up that
    // lead, so from Sampler1D on the codes are equal.
    return static_cast<video::E_SHADER_PARAMETER_VALUE_TYPE>(type <= Float4x4 ? code + video::ESPVT_INT : code);
}

// A float4x4 that passes this test is not set at all, so the parameter keeps the value it had.
bool isNearlyIdentity(const core::matrix4f& matrix)
{
    return std::equal(matrix.M.begin(), matrix.M.end(), core::kIdentityMatrix4.M.begin(),
                      [](float a, float b) { return core::nearlyEqual(a, b); });
}

/// Sets an element from a number or vector of another type: its leading components, or a colour that is opaque unless
/// the vector says otherwise. Integer colours reach from 0 to 255.
template <class Target>
void setNarrowed(Target& target, uint16_t id, video::E_SHADER_PARAMETER_VALUE_TYPE wanted, uint32_t index,
                 E_VALUE_TYPE type, const SStoredValue& value)
{
    const bool isStoredAsInt = type <= Int4;
    const bool isColor = wanted == video::ESPVT_COLOR || wanted == video::ESPVT_COLORF;
    // Both pointers refer to the same bytes; isStoredAsInt decides which of them is read.
    const int32_t* storedInts = &value.getElement<int32_t>(type, index);
    const float* storedFloats = &value.getElement<float>(type, index);

    std::array<int32_t, 4> ints{};
    std::array<float, 4> floats{0.0f, 0.0f, 0.0f, 1.0f};
    // Integers and floats are both four bytes wide, so this is the number of components, which
    // must not exceed four. For a colour, the integers 255, 51 and 0 become 1.0, 0.2 and 0.0, and
    // the alpha stays at its initial 1.0.
    for (size_t i = 0; i < getElementSize(type) / sizeof(float); ++i)
    {
        ints[i] = isStoredAsInt ? storedInts[i] : core::truncateToInt(storedFloats[i]);
        floats[i] = isStoredAsInt ? static_cast<float>(storedInts[i]) / (isColor ? 255.0f : 1.0f) : storedFloats[i];
    }
    // A colour goes over as floats even when the parameter wants ESPVT_COLOR, which leaves that
    // step to setParameterCvt.
    if (wanted <= video::ESPVT_INT4)
        target.setParameterCvt(id, wanted, ints.data(), index, 1);
    else
        target.setParameterCvt(id, isColor ? video::ESPVT_COLORF : wanted, floats.data(), index, 1);
}

}  // namespace

// Turns and scales about the texture's centre: the offset less 0.5 is rotated, then scaled, and
// 0.5 is added back. With scales of 1, no rotation and no offset the third axis is (-0.5 + 0.5,
// -0.5 + 0.5, 1), or (0, 0, 1), so coordinates stay as they are.
core::matrix4f makeTextureMatrix(const STextureTransform& transform)
{
    constexpr float kHalfTurn = 3.141596f;  // not quite pi, but what existing files were tuned with
    // The stored rotation is in degrees.
    const float angle = transform.rotation / 180.0f * kHalfTurn;
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    const float u = transform.offsetU - 0.5f;
    const float v = transform.offsetV - 0.5f;
    const core::vector3df scale(transform.scaleU, transform.scaleV, 0.0f);
    return core::matrix4f::fromAxes(scale * core::vector3df(cosine, sine, 0.0f),
                                    scale * core::vector3df(-sine, cosine, 0.0f),
                                    scale * core::vector3df(cosine * u - sine * v, sine * u + cosine * v, 0.0f) +
                                        core::vector3df(0.5f, 0.5f, 1.0f));
}

template <class Target>
void CValueSetter::set(Target& target, const video::CMaterialRenderer& renderer, uint16_t id, E_VALUE_TYPE type,
                       const SStoredValue& value) const
{
    if (!value.data)
        return;

    const video::SShaderParameterDef& def = renderer.getParameterDef(id);
    // Only logged, since the loop below stops at the smaller count. With an array of 4 and 3
    // stored elements, the element at index 3 keeps its value.
    if (def.arraySize > value.getCount())
        logf(ELL_ERROR, "Not enough elements in parameter array \"%s/%s\"", target.getName().c_str(), def.name.c_str());
    // Has to precede the branches below, which count on a pair of types that the table admits.
    if (!accepts(def.valueType, type))
    {
        logf(ELL_ERROR, "parameter type mismatch when setting \"%s/%s\": want %s, got %s", target.getName().c_str(),
             def.name.c_str(), video::getEnumName(video::getShaderParameterValueTypeNames(), def.valueType),
             kValueTypeNames[static_cast<size_t>(type)]);
        return;
    }
    if (type == MatrixTexture)
    {
        // Only the first stored transform is used, whatever the size of the array.
        target.setParameter(id, makeTextureMatrix(value.getElement<STextureTransform>(type, 0)));
        return;
    }

    for (uint32_t i = 0; i < std::min<uint32_t>(def.arraySize, value.getCount()); ++i)
    {
        if (isSampler(type))
        {
            // The sampler refers to a surface and the surface leads to an image. If either is
            // absent, the texture at this index is left as it was.
            const SSurface* surface = value.getElement<Rel<SSurface>>(type, i).get();
            if (const SImage* image = surface ? CColladaDatabase::getImage(*surface) : nullptr)
                target.setParameter(id, i, m_factory.getTexture(m_database, m_driver, *image));
        }
        else if (def.valueType == video::ESPVT_LIGHT)
        {
            const Text& name = value.getElement<Text>(type, i);
            // Leaves the loop, so the names after an empty one or a lone "#" are not bound either.
            if (!m_root || name.empty() || name == "#")
                break;
            // The light is known only by name here, so the root gets what it needs to set it
            // later: the target, with a counted reference, the parameter and the index.
            m_root->addLightParameterBinding(name.c_str(), {boost::intrusive_ptr<Target>(&target), id, i});
        }
        else if (!video::isConvertible(toParameterType(type), def.valueType))
            setNarrowed(target, id, def.valueType, i, type, value);
        else if (type != Float4x4 || !isNearlyIdentity(value.getElement<core::matrix4f>(type, i)))
            target.setParameterCvt(id, toParameterType(type), &value.getElement<std::byte>(type, i), i, 1);
    }
}

// The renderer is both the target and the source of the parameter's definition.
void CValueSetter::set(video::CMaterialRenderer& renderer, uint16_t id, E_VALUE_TYPE type,
                       const SStoredValue& value) const
{
    set(renderer, renderer, id, type, value);
}

// The definition comes from the material's renderer, which must not be null.
void CValueSetter::set(video::CMaterial& material, uint16_t id, E_VALUE_TYPE type, const SStoredValue& value) const
{
    set(material, *material.getRenderer(), id, type, value);
}

}  // namespace ombrel::collada
