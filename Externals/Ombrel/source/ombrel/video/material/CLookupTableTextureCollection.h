#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/SIDedCollection.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <span>
#include <string>

namespace ombrel::video
{
class IVideoDriver;

/// Fills a table of floats. Generators with the same name share one texture.
class ILookupTableGenerator : public IReferenceCounted
{
public:
    const std::string& getName();
    virtual void generate(std::span<float> values) const = 0;

protected:
    virtual void updateName() = 0;

    std::string m_name;

private:
    bool m_nameDirty = true;
};

class CAttenuationLookupTableGenerator final : public ILookupTableGenerator
{
public:
    enum class EMode : uint32_t
    {
        LinearRamp,      ///< from 1 towards 0
        ValuesAndSlopes  ///< the attenuation up to distance 1000, then the differences between neighbours
    };

    CAttenuationLookupTableGenerator(EMode mode, const core::vector3d<float>& attenuation);

    void generate(std::span<float> values) const override;

private:
    void updateName() override;
    float attenuationAt(float distance) const;

    EMode m_mode = EMode::LinearRamp;
    core::vector3d<float> m_attenuation;  ///< constant, linear and quadratic term
};

namespace detail
{
struct SLookupTableProperties
{
    boost::intrusive_ptr<ILookupTableGenerator> generator;
};
}  // namespace detail

/// The driver's lookup-table textures, by the name of their generator.
class CLookupTableTextureCollection
    : public core::detail::SIDedCollection<boost::intrusive_ptr<ITexture>, detail::SLookupTableProperties>
{
public:
    explicit CLookupTableTextureCollection(IVideoDriver& driver) : m_driver(driver) {}

    /// The generator's table, made on first use; null when the driver has no one-dimensional float textures.
    boost::intrusive_ptr<ITexture> getLookupTable(const boost::intrusive_ptr<ILookupTableGenerator>& generator);

private:
    IVideoDriver& m_driver;
};
}  // namespace ombrel::video
