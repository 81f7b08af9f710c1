#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/ISharedMemoryBlockHeader.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/texture/TexturePtr.h"

namespace ombrel::io
{
class IAttributes;
}

namespace ombrel::video
{
class CLookupTableTextureCollection;

enum E_LIGHT_TYPE : uint16_t
{
    ELT_POINT,
    ELT_SPOT,
    ELT_DIRECTIONAL,
    ELT_AMBIENT,
};

/// One light as shaders see it; shared by its scene node, the driver and materials.
class CLight final : public ISharedMemoryBlockHeader<CLight>
{
public:
    /// The light follows `externalTransform` when one is given; see `bindTransform`.
    static boost::intrusive_ptr<CLight> create(const core::CMatrix4<float>* externalTransform = nullptr);
    /// A copy without the intensity, the transform and the lookup tables.
    boost::intrusive_ptr<CLight> clone(const core::CMatrix4<float>* externalTransform = nullptr) const;

    /// The translation is the light's position and the Z axis its direction, in world space.
    const core::CMatrix4<float>& getTransform() const
    {
        return m_externalTransform ? *m_externalTransform : m_transform;
    }
    /// Gives the light a transform of its own.
    void setTransform(const core::CMatrix4<float>& transform);
    /// Makes the light follow its owner's matrix. Materials may outlive the owner, which must therefore pass null
    /// before the matrix dies; the light then stays where it last was.
    void bindTransform(const core::CMatrix4<float>* externalTransform);

    void writeAttributes(io::IAttributes& out) const;
    void readAttributes(const io::IAttributes& in);

    /// Bring a stale table up to date, and return it. No spotlight table is ever generated.
    const boost::intrusive_ptr<ITexture>& commitAttenuationTable(CLookupTableTextureCollection& tables);
    const boost::intrusive_ptr<ITexture>& commitSpotlightTable();

    E_LIGHT_TYPE type = ELT_POINT;
    SColorf ambientColor{0.0f, 0.0f, 0.0f, 1.0f};
    SColorf diffuseColor{1.0f, 1.0f, 1.0f, 1.0f};
    SColorf specularColor{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 0.0f;                               ///< scales the premultiplied colours
    core::vector3d<float> attenuation{1.0f, 0.0f, 0.0f};  ///< constant, linear and quadratic term
    float radius = 5.3251162e18f;
    float innerConeAngle = 0.0f;   ///< degrees
    float outerConeAngle = 45.0f;  ///< degrees; the shader's spot cutoff
    float falloff = 2.0f;          ///< the shader's spot exponent
    bool castShadows = true;
    bool isAttenuationTableStale = true;
    mutable bool isSpotlightTableStale = true;

private:
    CLight() = default;

    core::CMatrix4<float> m_transform;
    const core::CMatrix4<float>* m_externalTransform = nullptr;
    boost::intrusive_ptr<ITexture> m_attenuationTable;
    boost::intrusive_ptr<ITexture> m_spotlightTable;
};
}  // namespace ombrel::video
