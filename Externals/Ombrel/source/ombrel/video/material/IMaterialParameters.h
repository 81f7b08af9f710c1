#pragma once

#include "ombrel/core/CMatrix3.h"
#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/core/vector4d.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/material/CParameterBlock.h"

#include <concepts>
#include <string_view>

namespace ombrel::io
{
class IAttributes;
}

namespace ombrel::video::detail
{
/// The value type that holds a `T`; `ESPVT_NONE` for the types that no parameter holds.
template <typename T>
inline constexpr auto kValueTypeOf = ESPVT_NONE;
// clang-format off
template <> inline constexpr auto kValueTypeOf<int> = ESPVT_INT;
template <> inline constexpr auto kValueTypeOf<core::vector2d<int>> = ESPVT_INT2;
template <> inline constexpr auto kValueTypeOf<core::vector3d<int>> = ESPVT_INT3;
template <> inline constexpr auto kValueTypeOf<core::vector4d<int>> = ESPVT_INT4;
template <> inline constexpr auto kValueTypeOf<float> = ESPVT_FLOAT;
template <> inline constexpr auto kValueTypeOf<core::vector2d<float>> = ESPVT_FLOAT2;
template <> inline constexpr auto kValueTypeOf<core::vector3d<float>> = ESPVT_FLOAT3;
template <> inline constexpr auto kValueTypeOf<core::vector4d<float>> = ESPVT_FLOAT4;
template <> inline constexpr auto kValueTypeOf<core::CMatrix3<float>> = ESPVT_FLOAT3X3;
template <> inline constexpr auto kValueTypeOf<core::CMatrix4<float>> = ESPVT_FLOAT4X4;
template <> inline constexpr auto kValueTypeOf<boost::intrusive_ptr<ITexture>> = ESPVT_SAMPLER_2D;  // any sampler
template <> inline constexpr auto kValueTypeOf<SColor> = ESPVT_COLOR;
template <> inline constexpr auto kValueTypeOf<SColorf> = ESPVT_COLORF;
template <> inline constexpr auto kValueTypeOf<boost::intrusive_ptr<CLight>> = ESPVT_LIGHT;
// clang-format on

/// A type that parameters store.
template <typename T>
concept StoredValue = kValueTypeOf<T>
!= ESPVT_NONE && sizeof(T) == getValueSize(kValueTypeOf<T>);

/// What a setter takes: a stored type, a bare texture pointer, or `nullptr` to empty a texture or light.
template <typename T>
concept TIsValidSetMaterialParamaterOverload = StoredValue<T> || std::convertible_to<T, ITexture*>;

/// A parameter with the block that holds its values; false when the id named nothing.
template <typename Block>
struct SParameterRef
{
    const SShaderParameterDef* def = nullptr;
    Block* block = nullptr;

    explicit operator bool() const { return def != nullptr; }
};

/// Writes one parameter's description and values as a group named after it.
void serializeParameter(io::IAttributes& out, const SShaderParameterDef& def, const CParameterBlock& block);

/// Typed access to the parameters of a material, to a renderer's defaults or to the global parameters.
///
///     material->setParameter("Glow", 0.5f);
///     material->setParameter(boneMatricesId, bone, matrix);
///     material->setParameterCvt(diffuseId, SColor(255, 0, 0, 255));
///
/// A value of a type that no parameter holds does not compile. An unknown id or name, a parameter of another type or
/// an index beyond the array changes nothing and answers false, so the id of an absent parameter needs no check.
/// Look ids up once where a value is set every frame.
///
/// `Owner` supplies `findParameter(id)`, `getParameterID(name)`, `getParameterCount()` and `onParameterChanged()`.
template <typename Owner, typename Base>
class IMaterialParameters : public Base
{
public:
    template <TIsValidSetMaterialParamaterOverload T>
    bool setParameter(uint16_t id, unsigned index, const T& value)
    {
        return store(id, index, value, false);
    }

    template <TIsValidSetMaterialParamaterOverload T>
    bool setParameter(uint16_t id, const T& value)
    {
        return store(id, 0, value, false);
    }

    template <TIsValidSetMaterialParamaterOverload T>
    bool setParameter(std::string_view name, const T& value)
    {
        return store(owner().getParameterID(name), 0, value, false);
    }

    /// Sets `count` matrices, `stride` bytes apart (0: packed), from element `start` on.
    bool setParameter(uint16_t id, const core::CMatrix4<float>* matrices, unsigned start, unsigned count,
                      int stride = 0)
    {
        return setParameterCvt(id, ESPVT_FLOAT4X4, matrices, start, count, stride);
    }

    /// As `setParameter`, but `vector4d<float>`, `SColor` and `SColorf` convert to whichever the parameter holds.
    template <TIsValidSetMaterialParamaterOverload T>
    bool setParameterCvt(uint16_t id, unsigned index, const T& value)
    {
        return store(id, index, value, true);
    }

    template <TIsValidSetMaterialParamaterOverload T>
    bool setParameterCvt(uint16_t id, const T& value)
    {
        return store(id, 0, value, true);
    }

    template <TIsValidSetMaterialParamaterOverload T>
    bool setParameterCvt(std::string_view name, const T& value)
    {
        return store(owner().getParameterID(name), 0, value, true);
    }

    template <StoredValue T>
    bool setParameterCvt(uint16_t id, const T* values, unsigned start, unsigned count, int stride = 0)
    {
        return setParameterCvt(id, kValueTypeOf<T>, values, start, count, stride);
    }

    /// For values whose type is known only at run time.
    bool setParameterCvt(uint16_t id, E_SHADER_PARAMETER_VALUE_TYPE type, const void* values, unsigned start,
                         unsigned count, int stride = 0)
    {
        const auto parameter = owner().findParameter(id);
        return parameter && noteWrite(parameter.block->writeArray(*parameter.def, type, values, start, count, stride));
    }

    template <StoredValue T>
    bool getParameter(uint16_t id, unsigned index, T& out) const
    {
        const auto parameter = owner().findParameter(id);
        return parameter && parameter.block->read(*parameter.def, kValueTypeOf<T>, &out, index, 1, 0);
    }

    /// Reads a texture without taking a reference.
    bool getParameter(uint16_t id, unsigned index, ITexture*& out) const
    {
        const auto parameter = owner().findParameter(id);
        if (!parameter || index >= parameter.block->getTextures(*parameter.def).size())
            return false;
        out = parameter.block->getTextures(*parameter.def)[index].get();
        return true;
    }

    /// Reads all elements into objects of exactly the parameter's type, `stride` bytes apart (0: packed).
    bool getParameter(uint16_t id, E_SHADER_PARAMETER_VALUE_TYPE type, void* out, int stride) const
    {
        const auto parameter = owner().findParameter(id);
        return parameter && parameter.block->read(*parameter.def, type, out, 0, parameter.def->arraySize, stride);
    }

    /// An element's value, or `fallback` when `getParameter` would fail.
    template <StoredValue T>
    T getParameterOr(uint16_t id, T fallback, unsigned index = 0) const
    {
        getParameter(id, index, fallback);
        return fallback;
    }

    /// Lets go of the parameter's textures or lights; 4x4 matrices become the identity.
    void dropParameter(uint16_t id)
    {
        if (const auto parameter = owner().findParameter(id))
        {
            parameter.block->drop(*parameter.def);
            owner().onParameterChanged();
        }
    }

    void serializeAttributes(io::IAttributes& out) const
    {
        for (uint16_t id = 0; id < owner().getParameterCount(); ++id)
            if (const auto parameter = owner().findParameter(id))
                serializeParameter(out, *parameter.def, *parameter.block);
    }

private:
    Owner& owner() { return static_cast<Owner&>(*this); }
    const Owner& owner() const { return static_cast<const Owner&>(*this); }

    template <typename T>
    bool store(uint16_t id, unsigned index, const T& value, [[maybe_unused]] bool convert)
    {
        const auto [def, block] = owner().findParameter(id);
        if (!def)
            return false;

        if constexpr (std::same_as<T, std::nullptr_t>)
            return noteWrite(def->valueType == ESPVT_LIGHT ? block->writeLight(*def, index, nullptr)
                                                           : block->writeTexture(*def, index, nullptr));
        else if constexpr (std::convertible_to<T, ITexture*>)
            return noteWrite(block->writeTexture(*def, index, value));
        else if constexpr (isSampler(kValueTypeOf<T>))
            return noteWrite(block->writeTexture(*def, index, value.get()));
        else if constexpr (kValueTypeOf<T> == ESPVT_LIGHT)
            return noteWrite(block->writeLight(*def, index, value.get()));
        else
            return (convert ||
                    def->valueType == kValueTypeOf<T>)&&noteWrite(block->write(*def, index, kValueTypeOf<T>, &value));
    }

    bool noteWrite(CParameterBlock::EWrite result)
    {
        if (result == CParameterBlock::EWrite::Changed)
            owner().onParameterChanged();
        return result != CParameterBlock::EWrite::Refused;
    }
};
}  // namespace ombrel::video::detail
