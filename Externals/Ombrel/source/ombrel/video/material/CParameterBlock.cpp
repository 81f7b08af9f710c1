/*
 * Keeps parameter values in three pools, for raw bytes, texture pointers and light pointers, and
 * finds each value through the offset in its definition. A definition goes through append first,
 * which writes that offset and the starting values. The value type alone selects the pool, so
 * type, array size and offset have to stay as append left them. Single writes check type and index
 * and report whether the value changed; array writes and reads walk the caller's memory by a
 * stride.
 */
#include "ombrel/video/material/CParameterBlock.h"

#include "ombrel/Log.h"
#include "ombrel/core/vector4d.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace ombrel::video::detail
{
namespace
{
using LightPtr = boost::intrusive_ptr<CLight>;
using EWrite = CParameterBlock::EWrite;

constexpr float kColorTolerance = 1e-6f;
constexpr std::array<float, 16> kZeros{};

constexpr bool isPlain(E_SHADER_PARAMETER_VALUE_TYPE type)
{
    return type < ESPVT_COUNT && !isSampler(type) && type != ESPVT_LIGHT;
}

/// Any sampler type stands for all of them where callers pass texture pointers.
constexpr bool isSameKind(E_SHADER_PARAMETER_VALUE_TYPE a, E_SHADER_PARAMETER_VALUE_TYPE b)
{
    return a == b || (isSampler(a) && isSampler(b));
}

// Relies on the sampler types following ESPVT_SAMPLER_1D in the same order as the texture types. A
// result outside the sampler range becomes ESPVT_NONE, which matches no sampler parameter, so
// writeTexture refuses it.
E_SHADER_PARAMETER_VALUE_TYPE samplerTypeOf(const ITexture& texture)
{
    const auto type =
        static_cast<E_SHADER_PARAMETER_VALUE_TYPE>(ESPVT_SAMPLER_1D + static_cast<int>(texture.getType()));
    return isSampler(type) ? type : ESPVT_NONE;
}

template <typename T>
T load(const void* source)
{
    // Copying through a byte array lets the source have any alignment, and T needs no default
    // constructor.
    std::array<std::byte, sizeof(T)> bytes;
    std::memcpy(bytes.data(), source, sizeof(T));
    return std::bit_cast<T>(bytes);
}

template <typename Pointer, typename Object>
EWrite replace(Pointer& slot, Object* object)
{
    if (slot == object)
        return EWrite::Unchanged;
    slot = object;
    return EWrite::Changed;
}

/// Whether storing `value` over `stored` is too small a change to tell the driver about.
bool isSameValue(E_SHADER_PARAMETER_VALUE_TYPE type, const void* stored, const void* value)
{
    switch (type)
    {
    case ESPVT_FLOAT4X4: return false;  // Matrices move with every frame; comparing them would not pay.
    case ESPVT_COLORF:
        return core::nearlyEqual(load<core::vector4df>(stored), load<core::vector4df>(value), kColorTolerance);
    // Compares bits, not numbers: 0.0 and -0.0 count as different, while a NaN with the same bits
    // counts as equal.
    default: return std::memcmp(stored, value, getValueSize(type)) == 0;
    }
}

ptrdiff_t strideOf(E_SHADER_PARAMETER_VALUE_TYPE type, int stride)
{
    // The cast keeps both branches signed. With an unsigned one, a negative stride such as -16
    // would turn into a large positive step.
    return stride != 0 ? stride : static_cast<int>(getValueSize(type));
}
}  // namespace

void CParameterBlock::append(SShaderParameterDef& def)
{
    // The old end of the pool becomes the parameter's offset. Growing may move the storage, so
    // spans handed out earlier must not be used after an append.
    const auto grow = [&def](auto& storage, size_t count) {
        def.offset = static_cast<int32_t>(storage.size());
        storage.resize(storage.size() + count);
    };

    // Only the byte pool needs rounding: a parameter of 6 bytes takes up 8, so the next offset is
    // again a multiple of four.
    if (isSampler(def.valueType))
        grow(m_textures, def.arraySize);
    else if (def.valueType == ESPVT_LIGHT)
        grow(m_lights, def.arraySize);
    else
        grow(m_plain, (getValueSize(def.valueType) * def.arraySize + 3) & ~3u);  // Keeps the next one aligned.
    clear(def);
}

EWrite CParameterBlock::write(const SShaderParameterDef& def, unsigned index, E_SHADER_PARAMETER_VALUE_TYPE type,
                              const void* value)
{
    if (index >= def.arraySize || !isPlain(type) || !isConvertible(type, def.valueType))
        return EWrite::Refused;

    // Declared outside the branches because `value` may be pointed at one of them and is read
    // until the copy below. When neither or both sides are ESPVT_COLOR, the bytes are stored as
    // they come.
    SColor packed;
    SColorf unpacked;
    if (type != ESPVT_COLOR && def.valueType == ESPVT_COLOR)
    {
        packed = load<SColorf>(value).toSColor();
        value = &packed;
    }
    else if (type == ESPVT_COLOR && def.valueType != ESPVT_COLOR)
    {
        unpacked = SColorf(load<SColor>(value));
        value = &unpacked;
    }

    const size_t size = getValueSize(def.valueType);
    // The element size is that of the parameter, not of the incoming type. With offset 32 and
    // 12-byte elements, index 2 starts at byte 56.
    std::byte* stored = &m_plain[def.offset + index * size];
    const bool isSame = isSameValue(def.valueType, stored, value);
    // Copies even when the answer is Unchanged, so the block holds the latest value exactly. The
    // memmove allows `value` to point into this same pool.
    std::memmove(stored, value, size);
    return isSame ? EWrite::Unchanged : EWrite::Changed;
}

EWrite CParameterBlock::writeTexture(const SShaderParameterDef& def, unsigned index, ITexture* texture)
{
    // The type check comes first, since the offset of another kind of parameter would index the
    // wrong pool.
    if (!isSampler(def.valueType) || index >= def.arraySize || (texture && samplerTypeOf(*texture) != def.valueType))
        return EWrite::Refused;
    return replace(m_textures[def.offset + index], texture);
}

EWrite CParameterBlock::writeLight(const SShaderParameterDef& def, unsigned index, CLight* light)
{
    if (def.valueType != ESPVT_LIGHT || index >= def.arraySize)
        return EWrite::Refused;
    return replace(m_lights[def.offset + index], light);
}

EWrite CParameterBlock::writeArray(const SShaderParameterDef& def, E_SHADER_PARAMETER_VALUE_TYPE type,
                                   const void* values, unsigned start, unsigned count, int stride)
{
    if (type == ESPVT_UBYTE || type >= ESPVT_COUNT ||
        !(isSameKind(type, def.valueType) || isConvertible(type, def.valueType)))
        return EWrite::Refused;

    // Testing `start` first keeps the unsigned subtraction from wrapping. For 8 elements, start 6
    // and count 5 leave 2 to write; start 9 leaves none.
    count = start < def.arraySize ? std::min(count, def.arraySize - start) : 0;
    for (unsigned i = 0; i < count; ++i)
    {
        const void* value = static_cast<const std::byte*>(values) + i * strideOf(type, stride);
        if (isPlain(type))
        {
            write(def, start + i, type, value);
        }
        else if (type == ESPVT_LIGHT)
        {
            writeLight(def, start + i, static_cast<const LightPtr*>(value)->get());
        }
        else if (ITexture* texture = static_cast<const TexturePtr*>(value)->get();
                 writeTexture(def, start + i, texture) == EWrite::Refused)
        {
            // Null fits any sampler and the index is already in range, so a refusal means a
            // texture of another kind and `texture` can be dereferenced. That element keeps its
            // old value and the loop goes on.
            const EnumNames names = getShaderParameterValueTypeNames();
            logf(ELL_ERROR, "Material Parameter Error: trying to set parameter %s of type %s from type %s",
                 def.name.c_str(), getEnumName(names, def.valueType), getEnumName(names, samplerTypeOf(*texture)));
        }
    }
    return EWrite::Changed;
}

bool CParameterBlock::read(const SShaderParameterDef& def, E_SHADER_PARAMETER_VALUE_TYPE type, void* out,
                           unsigned start, unsigned count, int stride) const
{
    // Unlike writeArray, this refuses a range that is too long instead of shortening it. Comparing
    // with the remainder avoids overflow in start + count: for 4 elements, start 3 and count 2
    // fail because 2 > 1.
    if (!isSameKind(type, def.valueType) || start > def.arraySize || count > def.arraySize - start)
        return false;

    const size_t size = getValueSize(type);
    for (unsigned i = 0; i < count; ++i)
    {
        // The target must already be a constructed object, because textures and lights are
        // assigned to it and release what it held before.
        void* target = static_cast<std::byte*>(out) + i * strideOf(type, stride);
        if (isSampler(type))
            *static_cast<TexturePtr*>(target) = getTextures(def)[start + i];
        else if (type == ESPVT_LIGHT)
            *static_cast<LightPtr*>(target) = getLights(def)[start + i];
        else
            std::memcpy(target, getBytes(def).data() + (start + i) * size, size);
    }
    return true;
}

void CParameterBlock::fill(const SShaderParameterDef& def, const void* element)
{
    const size_t size = getValueSize(def.valueType);
    // `element` must supply `size` readable bytes. The zero check skips types without a size,
    // whose offset may lie at the very end of the pool.
    for (size_t i = 0; size != 0 && i < def.arraySize; ++i)
        std::memcpy(&m_plain[def.offset + i * size], element, size);
}

void CParameterBlock::drop(const SShaderParameterDef& def)
{
    if (isSampler(def.valueType))
        std::fill_n(m_textures.begin() + def.offset, def.arraySize, nullptr);
    else if (def.valueType == ESPVT_LIGHT)
        std::fill_n(m_lights.begin() + def.offset, def.arraySize, nullptr);
    else if (def.valueType == ESPVT_FLOAT4X4)
        fill(def, core::kIdentityMatrix4.data());
}

void CParameterBlock::clear(const SShaderParameterDef& def)
{
    // The other kinds have the same starting value as their dropped value, so drop handles them:
    // null pointers, or the identity for 4x4 matrices.
    if (isPlain(def.valueType) && def.valueType != ESPVT_FLOAT4X4)
        fill(def, kZeros.data());
    else
        drop(def);
}

void CParameterBlock::setToIdentity(const SShaderParameterDef& def)
{
    static constexpr float kOnes[] = {1, 1, 1, 1};
    static constexpr float kIdentityMatrix2[] = {1, 0, 0, 1};

    switch (def.valueType)
    {
    case ESPVT_FLOAT4:
    case ESPVT_COLORF: fill(def, kOnes); break;
    case ESPVT_FLOAT2X2: fill(def, kIdentityMatrix2); break;
    case ESPVT_FLOAT3X3: fill(def, core::kIdentityMatrix3.data()); break;
    case ESPVT_COLOR: fill(def, &kWhite); break;
    // A 4x4 matrix still ends up as the identity, by way of clear and drop. Scalars, the remaining
    // vectors and integers become zero, and samplers and lights null.
    default: clear(def); break;
    }
}

std::span<const std::byte> CParameterBlock::getBytes(const SShaderParameterDef& def) const
{
    if (isSampler(def.valueType))
        return std::as_bytes(getTextures(def));
    if (def.valueType == ESPVT_LIGHT)
        return std::as_bytes(getLights(def));
    // This is a view into the pool, not a copy: later writes show through it.
    return std::span(m_plain).subspan(def.offset, size_t{getValueSize(def.valueType)} * def.arraySize);
}

std::span<const TexturePtr> CParameterBlock::getTextures(const SShaderParameterDef& def) const
{
    if (!isSampler(def.valueType))
        return {};
    return std::span(m_textures).subspan(def.offset, def.arraySize);
}

std::span<const LightPtr> CParameterBlock::getLights(const SShaderParameterDef& def) const
{
    if (def.valueType != ESPVT_LIGHT)
        return {};
    return std::span(m_lights).subspan(def.offset, def.arraySize);
}
}  // namespace ombrel::video::detail
