#pragma once

#include "ombrel/core/SIDedCollection.h"
#include "ombrel/video/material/IMaterialParameters.h"

namespace ombrel::video
{
namespace detail::globalmaterialparametermanager
{
struct SEmptyBase
{
};

/// Each parameter has a block of its own, so a loading thread can add one while the frame reads the others.
struct SProperties
{
    CParameterBlock values;
    int useCount = 1;
};
}  // namespace detail::globalmaterialparametermanager

/// The parameters that all materials share: dynamic lights, ambient light, fog, and uniforms named "global_...".
/// Parameters are never removed. Values are set and read on the drawing thread.
class CGlobalMaterialParameterManager final
    : public detail::IMaterialParameters<CGlobalMaterialParameterManager,
                                         detail::globalmaterialparametermanager::SEmptyBase>
{
public:
    struct SAddResult
    {
        uint16_t id = core::kInvalidId;
        bool created = false;
    };

    /// Declares a parameter, or finds the one that has the name already. Ids count up from 0.
    SAddResult addParameter(std::string_view name, E_SHADER_PARAMETER_TYPE type,
                            E_SHADER_PARAMETER_VALUE_TYPE valueType, uint16_t arraySize = 1,
                            uint8_t lightIndex = SShaderParameterDef::kNoUnit);

    uint16_t getParameterID(std::string_view name) const { return m_parameters.getId(name); }
    uint16_t getParameterCount() const { return static_cast<uint16_t>(m_parameters.size()); }
    /// An empty definition for an unknown id.
    const SShaderParameterDef& getParameterDef(uint16_t id) const { return m_parameters.get(id); }
    detail::SParameterRef<const detail::CParameterBlock> findParameter(uint16_t id) const;

    void addUse(uint16_t id);
    void removeUse(uint16_t id);
    /// `dropParameter` for the parameters that only the manager still uses.
    void dropUnusedParameters();
    void dropAllParameters();

    /// Writes the groups "Definitions" and "Content", or with `valuesOnly` just what "Content" holds.
    void writeAttributes(io::IAttributes& out, bool valuesOnly = false) const;

private:
    friend IMaterialParameters;

    detail::SParameterRef<detail::CParameterBlock> findParameter(uint16_t id);
    void onParameterChanged() {}
    void changeUseCount(uint16_t id, int change);

    core::detail::SIDedCollection<SShaderParameterDef, detail::globalmaterialparametermanager::SProperties>
        m_parameters;
    dravo::SpinLock m_lock;  ///< guards the use counts, and makes find-or-add one step
};
}  // namespace ombrel::video
