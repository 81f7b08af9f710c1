#pragma once

#include "ombrel/video/material/CLight.h"
#include "ombrel/video/shader/SShaderParameterDef.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <cstddef>
#include <span>
#include <vector>

namespace ombrel::video::detail
{
/// The values of a list of parameters. A copy of the block holds its own references to textures and lights.
///
/// Every operation takes a definition that was placed by `append` on this block or on the one it was copied from.
class CParameterBlock
{
public:
    enum class EWrite
    {
        Refused,
        Unchanged,
        Changed,
    };

    /// Makes room for a parameter and sets its `offset`. Values start as zero, 4x4 matrices as the identity.
    void append(SShaderParameterDef& def);

    /// Stores one element that is neither texture nor light, converting between the colour-like types.
    EWrite write(const SShaderParameterDef& def, unsigned index, E_SHADER_PARAMETER_VALUE_TYPE type, const void* value);
    /// Null fits every sampler; a texture fits the sampler of its own kind.
    EWrite writeTexture(const SShaderParameterDef& def, unsigned index, ITexture* texture);
    EWrite writeLight(const SShaderParameterDef& def, unsigned index, CLight* light);
    /// Stores `count` elements that lie `stride` bytes apart (0: packed); those beyond the array are left out.
    EWrite writeArray(const SShaderParameterDef& def, E_SHADER_PARAMETER_VALUE_TYPE type, const void* values,
                      unsigned start, unsigned count, int stride);
    /// Assigns `count` elements to objects of exactly the parameter's type, `stride` bytes apart (0: packed).
    bool read(const SShaderParameterDef& def, E_SHADER_PARAMETER_VALUE_TYPE type, void* out, unsigned start,
              unsigned count, int stride) const;

    /// Lets go of the parameter's textures or lights; 4x4 matrices become the identity, other values stay.
    void drop(const SShaderParameterDef& def);
    /// As after `append`.
    void clear(const SShaderParameterDef& def);
    /// The value that changes nothing: ones for colours and float4, the identity for matrices, else zero.
    void setToIdentity(const SShaderParameterDef& def);

    /// All elements as bytes, aligned for their type; for textures and lights the bytes of their addresses.
    std::span<const std::byte> getBytes(const SShaderParameterDef& def) const;
    /// Empty when the parameter has another value type.
    std::span<const boost::intrusive_ptr<ITexture>> getTextures(const SShaderParameterDef& def) const;
    std::span<const boost::intrusive_ptr<CLight>> getLights(const SShaderParameterDef& def) const;

private:
    void fill(const SShaderParameterDef& def, const void* element);

    std::vector<std::byte> m_plain;                          ///< `offset` counts bytes
    std::vector<boost::intrusive_ptr<ITexture>> m_textures;  ///< `offset` counts elements
    std::vector<boost::intrusive_ptr<CLight>> m_lights;      ///< `offset` counts elements
};
}  // namespace ombrel::video::detail
