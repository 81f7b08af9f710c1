/*
 * Implements a light's copying, transform, serialisation and lookup tables. The transform is
 * either the light's own matrix or one borrowed through a pointer, and getTransform chooses
 * between them. The stale flags link changes to the tables: a commit method clears its flag and
 * acts only if the flag was set. Attenuation tables come from a collection shared with other
 * lights.
 */
#include "ombrel/video/material/CLight.h"

#include "ombrel/io/IAttributes.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/material/CLookupTableTextureCollection.h"
#include "ombrel/video/texture/ITexture.h"

#include <utility>

namespace ombrel::video
{
boost::intrusive_ptr<CLight> CLight::create(const core::matrix4f* externalTransform)
{
    boost::intrusive_ptr<CLight> light(new CLight);
    light->m_externalTransform = externalTransform;
    return light;
}

boost::intrusive_ptr<CLight> CLight::clone(const core::matrix4f* externalTransform) const
{
    // Fields are copied one by one, so a new field stays at its default in clones until it is
    // added here.
    const auto copy = create(externalTransform);
    copy->type = type;
    copy->ambientColor = ambientColor;
    copy->diffuseColor = diffuseColor;
    copy->specularColor = specularColor;
    copy->attenuation = attenuation;
    copy->radius = radius;
    copy->innerConeAngle = innerConeAngle;
    copy->outerConeAngle = outerConeAngle;
    copy->falloff = falloff;
    copy->castShadows = castShadows;
    copy->isAttenuationTableStale = false;
    copy->isSpotlightTableStale = false;
    isSpotlightTableStale = true;
    return copy;
}

void CLight::setTransform(const core::matrix4f& transform)
{
    m_transform = transform;
    // While this pointer is set, getTransform ignores m_transform, so the new matrix would have no
    // effect.
    m_externalTransform = nullptr;
}

void CLight::bindTransform(const core::matrix4f* externalTransform)
{
    // Must come before the pointer changes, since getTransform reads through the old one, whose
    // matrix must still exist. If the owner stands at x = 5, binding null leaves the light at x =
    // 5.
    m_transform = getTransform();
    m_externalTransform = externalTransform;
}

void CLight::writeAttributes(io::IAttributes& out) const
{
    out.addEnum("Type", type, getLightTypeNames());
    out.addColorf("AmbientColor", ambientColor);
    out.addColorf("DiffuseColor", diffuseColor);
    out.addColorf("SpecularColor", specularColor);
    out.addVector3d("Attenuation", attenuation);
    out.addFloat("Radius", radius);
    out.addFloat("InnerConeAngle", innerConeAngle);
    out.addFloat("OuterConeAngle", outerConeAngle);
    isSpotlightTableStale = true;
    out.addFloat("Falloff", falloff);
    out.addBool("CastShadows", castShadows);
}

void CLight::readAttributes(const io::IAttributes& in)
{
    // An unknown type name gives a negative index and keeps the present type, while the fields
    // below are overwritten in any case.
    if (const int index = in.getEnumIndex("Type", getLightTypeNames()); index >= 0)
        type = static_cast<E_LIGHT_TYPE>(index);
    ambientColor = in.getColorf("AmbientColor");
    diffuseColor = in.getColorf("DiffuseColor");
    specularColor = in.getColorf("SpecularColor");
    attenuation = in.getVector3d("Attenuation");
    radius = in.getFloat("Radius");
    innerConeAngle = in.getFloat("InnerConeAngle");
    outerConeAngle = in.getFloat("OuterConeAngle");
    falloff = in.getFloat("Falloff");
    castShadows = in.getBool("CastShadows");
}

const TexturePtr& CLight::commitAttenuationTable(CLookupTableTextureCollection& tables)
{
    // Changes to `attenuation` reach the table only once the flag is set. It is cleared before the
    // request, so a null result is not requested again until the flag is set anew.
    if (std::exchange(isAttenuationTableStale, false))
    {
        using Generator = CAttenuationLookupTableGenerator;
        m_attenuationTable = tables.getLookupTable(makeCounted<Generator>(Generator::EMode::LinearRamp, attenuation));
    }
    return m_attenuationTable;
}

const TexturePtr& CLight::commitSpotlightTable()
{
    // The exchange stands first, so the flag is cleared even when there is no table. A table that
    // others still hold is kept.
    if (std::exchange(isSpotlightTableStale, false) && m_spotlightTable && m_spotlightTable->getReferenceCount() == 1)
        m_spotlightTable.reset();
    return m_spotlightTable;
}
}  // namespace ombrel::video
