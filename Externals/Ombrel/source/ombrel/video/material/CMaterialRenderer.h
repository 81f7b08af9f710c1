#pragma once

#include "ombrel/core/ISharedMemoryBlockHeader.h"
#include "ombrel/video/material/IMaterialParameters.h"
#include "ombrel/video/material/SRenderPass.h"

#include <string>

namespace ombrel::video
{
class IVideoDriver;

/// A compiled effect: techniques, the parameters that its materials have, and their default values.
/// Built through `CMaterialRendererManager` and shared by all its materials.
class CMaterialRenderer final
    : public detail::IMaterialParameters<CMaterialRenderer, ISharedMemoryBlockHeader<CMaterialRenderer>>
{
public:
    /// Lays `parameters` out and sorts each pass's parameter map into its binding lists.
    CMaterialRenderer(IVideoDriver* driver, std::string name, std::vector<STechnique> techniques,
                      std::vector<SShaderParameterDef> parameters);
    CMaterialRenderer(const CMaterialRenderer&) = delete;
    ~CMaterialRenderer();

    const std::string& getName() const { return m_name; }
    /// The id in the renderer manager; `core::kInvalidId` while not registered.
    uint16_t getId() const { return m_id; }
    /// Null once the renderer has outlived its manager.
    IVideoDriver* getDriver() const { return m_driver; }

    uint8_t getTechniqueCount() const { return static_cast<uint8_t>(m_techniques.size()); }
    std::span<const STechnique> getTechniques() const { return m_techniques; }
    const STechnique& getTechnique(uint8_t technique) const { return m_techniques[technique]; }
    unsigned getPassCount(uint8_t technique) const
    {
        return static_cast<unsigned>(getTechnique(technique).passes.size());
    }
    const SRenderPass& getPass(uint8_t technique, unsigned pass = 0) const
    {
        return getTechnique(technique).passes[pass];
    }
    /// `kInvalidTechnique` when there is none of that name.
    uint8_t getTechniqueID(std::string_view name) const;
    uint8_t getTechniqueID(const core::SSharedString& name) const;
    /// The technique that stands in for `technique` under the driver's selected technique map.
    uint8_t mapTechnique(uint8_t technique, uint8_t slot) const
    {
        return m_techniqueMapTable.empty() ? technique : lookUpTechniqueMap(technique, slot);
    }

    uint16_t getParameterCount() const { return static_cast<uint16_t>(m_parameters.size()); }
    std::span<const SShaderParameterDef> getParameterDefs() const { return m_parameters; }
    const SShaderParameterDef& getParameterDef(uint16_t id) const { return m_parameters[id]; }
    /// Both answer `core::kInvalidId` when nothing at or after `start` matches.
    uint16_t getParameterID(std::string_view name, uint16_t start = 0) const;
    uint16_t getParameterIDByType(E_SHADER_PARAMETER_TYPE type, uint16_t start = 0, bool textureFamily = false) const;
    /// The first parameter-map entry of a pass, within the stages `firstStage` to `endStage - 1`, whose material or
    /// global parameter has `type`; `core::kInvalidId` when there is none.
    uint16_t findPassParameter(uint8_t technique, unsigned pass, E_SHADER_PARAMETER_TYPE type,
                               bool textureFamily = false, E_SHADER_STAGE firstStage = ESS_VERTEX,
                               E_SHADER_STAGE endStage = ESS_COUNT) const;
    /// The number of distinct lights that a pass takes from the material.
    unsigned getLightCount(uint8_t technique, unsigned pass = 0) const;

    const detail::CParameterBlock& getDefaultValues() const { return m_defaultValues; }
    /// Sets every default to the value that changes nothing.
    void initParametersToIdentity();

    const detail::renderpass::SRenderState& getRenderState(uint8_t technique, unsigned pass = 0) const
    {
        return getPass(technique, pass).renderState;
    }
    /// Changes the pass for all materials of this renderer.
    void setRenderState(uint8_t technique, unsigned pass, const detail::renderpass::SRenderState& state);
    /// `renderer->editRenderState(technique, 0, [](auto& state) { state.cull = false; });`
    template <typename Edit>
    void editRenderState(uint8_t technique, unsigned pass, Edit&& edit)
    {
        auto state = getRenderState(technique, pass);
        edit(state);
        setRenderState(technique, pass, state);
    }
    /// The hash of the first pass's state, brought up to date.
    uint16_t getRenderStateHash(uint8_t technique) const;
    void updateRenderStateHash(uint8_t technique) const;

private:
    friend IMaterialParameters;
    friend class CMaterialRendererManager;

    detail::SParameterRef<detail::CParameterBlock> findParameter(uint16_t id);
    detail::SParameterRef<const detail::CParameterBlock> findParameter(uint16_t id) const;
    void onParameterChanged() {}

    void sortBindings(SRenderPass& pass) const;
    uint8_t lookUpTechniqueMap(uint8_t technique, uint8_t slot) const;
    /// Gives back the uses of global parameters and forgets the driver.
    void detachFromDriver();

    IVideoDriver* m_driver = nullptr;
    std::string m_name;
    uint16_t m_id = core::kInvalidId;
    std::vector<STechnique> m_techniques;
    std::vector<SShaderParameterDef> m_parameters;
    detail::CParameterBlock m_defaultValues;
    std::vector<uint8_t> m_techniqueMapTable;  ///< [map][slot][technique]; empty when no map touches this renderer
    size_t m_techniqueMapSlotCount = 0;
};
}  // namespace ombrel::video
