#pragma once

#include "ombrel/video/material/CMaterialRendererManager.h"

#include <deque>
#include <set>

namespace ombrel::video
{
/// A renderer under construction, between `beginMaterialRenderer` and `endMaterialRenderer`. It belongs to one thread.
///
///     context->beginTechnique("Default");
///     context->addRenderPass(shader, state);
///     context->endTechnique(true);
///
/// Misuse is logged and skipped. What is left open (types, array sizes, bindings) is deduced from the shaders.
struct CMaterialRendererManager::SCreationState
{
public:
    /// A declared material parameter.
    struct SParameterDef
    {
        SShaderParameterDef def;
        uint16_t id = core::kInvalidId;  ///< given at the end, to the parameters that are used
        unsigned useCount = 0;
        bool deduceType = false;
        bool deduceValueType = false;
        bool deduceArraySize = false;
    };

    /// What one bindable shader parameter is bound to: a declaration, a global parameter or nothing.
    struct SBindingSlot
    {
        bool isBound() const { return parameter || globalId != core::kInvalidId; }

        SShaderParameterId target;
        SParameterDef* parameter = nullptr;
        uint16_t globalId = core::kInvalidId;
    };

    struct SPendingPass
    {
        detail::renderpass::SRenderState renderState;
        boost::intrusive_ptr<IShader> shader;
        std::vector<SBindingSlot> slots;
    };

    struct SPendingTechnique
    {
        std::string name;
        std::vector<SPendingPass> passes;
    };

    /// The colour parameter of the pink pass, on shaders that have one.
    static constexpr const char* kPinkParameterName = "invalid pink stuff";

    SCreationState(IVideoDriver& driver, std::string name);

    /// When the name is taken, `exactName` fails; otherwise letters are appended to it.
    bool beginTechnique(const char* name, bool exactName = true);
    /// A null shader adds the pink wireframe pass instead, and answers false.
    bool addRenderPass(const boost::intrusive_ptr<IShader>& shader, const detail::renderpass::SRenderState& state);
    bool addPinkPass();
    /// Null when the technique has no pass. With `autoBind` every shader parameter is bound at once, the first
    /// `lightLimit` lights to parameters of the material and the others to the scene's dynamic lights.
    SPendingTechnique* endTechnique(bool autoBind = false, unsigned lightLimit = 0);
    SPendingTechnique* findTechnique(std::string_view name);
    bool isTechniqueOpen() const { return m_openTechnique.has_value(); }

    /// Null after a logged failure. What is passed as none or unset is deduced.
    SParameterDef* addParameter(const char* name, E_SHADER_PARAMETER_TYPE type = ESPT_NONE,
                                E_SHADER_PARAMETER_VALUE_TYPE valueType = ESPVT_NONE,
                                uint16_t arraySize = SShaderParameterDef::kUnset);
    SParameterDef* findParameter(std::string_view name);

    /// `subtype` is the parameter's own type, or for a light the part of it that the shader wants.
    bool bindParameter(SParameterDef* parameter, E_SHADER_PARAMETER_TYPE subtype, SPendingTechnique* technique,
                       unsigned pass, unsigned shaderParameter, E_SHADER_STAGE stage = ESS_VERTEX);
    bool bindGlobalParameter(uint16_t globalId, SPendingTechnique* technique, unsigned pass, unsigned shaderParameter,
                             E_SHADER_STAGE stage = ESS_VERTEX);

    const std::string& getName() const { return m_name; }

private:
    friend class CMaterialRendererManager;

    /// One binding being made: where it goes, for the checks and their messages.
    struct SBindSite
    {
        SPendingTechnique& technique;
        SPendingPass& pass;
        unsigned index;
        E_SHADER_STAGE stage;
    };

    struct SDeferredBinding
    {
        SParameterDef* parameter = nullptr;
        unsigned pass = 0;
        unsigned shaderParameter = 0;
    };

    struct SLightBudget
    {
        std::set<const SParameterDef*> used;  ///< the material's own lights so far
        unsigned limit = 0;
    };

    bool fail(const char* reason) const;
    boost::intrusive_ptr<IShader> getPinkShader() const;

    bool bind(const SBindSite& site, const SShaderParameterDef& source, E_SHADER_PARAMETER_TYPE subtype,
              SParameterDef* parameter, uint16_t globalId);
    /// The material's own light that a uniform is part of; null when the budget leaves it to a dynamic light.
    SParameterDef* claimLight(const SShaderParameterDef& uniform, SLightBudget& lights);
    void bindAutomatically(SPendingTechnique& technique, SPendingPass& pass, SShaderParameterId target,
                           SLightBudget& lights);

    /// Null when not even the pink pass can be had.
    boost::intrusive_ptr<CMaterialRenderer> finalize();
    void bindRemainingParameters();
    void deduce(SParameterDef& parameter, const SShaderParameterDef& uniform) const;
    std::vector<SShaderParameterDef> numberUsedParameters();

    IVideoDriver& m_driver;
    std::string m_name;
    std::optional<SPendingTechnique> m_openTechnique;
    std::deque<SPendingTechnique> m_techniques;  ///< a deque: callers keep pointers to its elements
    std::deque<SParameterDef> m_parameters;      ///< in declaration order
    std::vector<SDeferredBinding> m_deferredBindings;
};
}  // namespace ombrel::video
