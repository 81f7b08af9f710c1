/*
 * Turns a list of effect records into one material renderer, by a template that is instantiated
 * for two shader profiles. A traits struct supplies what differs between the profiles, and the
 * effect reader runs the same steps over either: declare parameters, pick techniques, create
 * passes, bind uniforms. The readers of one list share a creation state, so a later effect adds to
 * what the earlier ones declared. Defaults come last, because they are set by parameter id on the
 * finished renderer.
 */
#include "ombrel/collada/effects/RendererBuilding.h"

#include "ombrel/Log.h"
#include "ombrel/collada/effects/CValueSetter.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/SCreationState.h"
#include "ombrel/video/shader/IShaderManager.h"

namespace ombrel::collada
{

using ShaderPtr = boost::intrusive_ptr<video::IShader>;
using RendererPtr = boost::intrusive_ptr<video::CMaterialRenderer>;

// A profile's traits must offer the same names as the other's, since the templates below use them
// without knowing which profile they serve.
struct SProfileGLES2Traits
{
    using Pass = SGLES2Pass;

    static const SEffectProfile<Pass>& getProfile(const SEffect& effect) { return effect.gles2Profile; }
    static const char* getSymbol(const SGLES2Binding& binding) { return binding.symbol.c_str(); }

    // The index counts within the given stage and is `kInvalidId` when the lookup fails, which
    // `bind` checks before using it.
    static uint16_t findParameter(const video::IShader& shader, video::E_SHADER_STAGE stage,
                                  const SGLES2Binding& binding)
    {
        return shader.getParameterIndexByName(binding.symbol.view(), stage);
    }

    static ShaderPtr createShader(video::IShaderManager& shaders, CColladaFactory& factory,
                                  const SEffectList::SEntry& source, const char* technique, const Pass& pass)
    {
        const SShaderNames texts = factory.getShaderNames(source.database, *source.effect, technique, pass);
        const std::string vertexFile = pass.vertexFile.c_str();
        const std::string fragmentFile = pass.fragmentFile.c_str();
        // The first argument strings both files and both texts together: files "a" and "b" with
        // texts "X" and "Y" give "aXbY". A pass with the same files but another text thus passes
        // another string.
        return shaders.createShaderFromFiles(vertexFile + texts.vertex + fragmentFile + texts.fragment, vertexFile,
                                             texts.vertex, fragmentFile, texts.fragment);
    }
};

struct SProfileNullTraits
{
    using Pass = SNullPass;

    static const SEffectProfile<Pass>& getProfile(const SEffect& effect) { return effect.nullProfile; }

    static const char* getSymbol(const SNullBinding& binding)
    {
        // These bindings carry no symbol, so log lines show the name of the semantic instead.
        return video::getEnumName(video::getShaderParameterTypeNames(), binding.semantic);
    }

    static uint16_t findParameter(const video::IShader& shader, video::E_SHADER_STAGE stage,
                                  const SNullBinding& binding)
    {
        return shader.getParameterIndexByType(static_cast<video::E_SHADER_PARAMETER_TYPE>(binding.semantic), stage);
    }

    static ShaderPtr createShader(video::IShaderManager& shaders, CColladaFactory&, const SEffectList::SEntry&,
                                  const char*, const Pass&)
    {
        // One counter serves all calls, so passes ask for "0", "1", "2" and so on across effects
        // and renderers. It is atomic so that passes created on different threads do not draw the
        // same number.
        static std::atomic<unsigned> passCount = 0;
        return shaders.getShader(std::to_string(passCount++));
    }
};

namespace
{

using Context = video::CMaterialRendererManager::SCreationState;

/// Adds the techniques, parameters and bindings of one effect to a renderer under construction.
template <class Profile>
class CEffectReader
{
public:
    // The reader keeps references to its arguments, so the context and the list entry must outlive
    // it. `isFirst` tells that no earlier effect has added anything to the context.
    CEffectReader(video::IVideoDriver& driver, CColladaFactory& factory, Context& context,
                  const SEffectList::SEntry& source, bool isFirst)
        : m_driver(driver), m_factory(factory), m_context(context), m_source(source),
          m_profile(Profile::getProfile(*source.effect)), m_isFirst(isFirst)
    {
    }

    // Parameters must be declared before the techniques are read, because bindings refer to them
    // by their position in `m_parameters`.
    void read()
    {
        // A refused parameter still takes its place as null; otherwise the positions of those
        // after it would shift and bindings would reach the wrong ones.
        for (const SEffectParameter& parameter : m_profile.parameters)
            m_parameters.push_back(declareParameter(parameter));

        for (const STechniqueSelection::SSlot& slot : selectTechniques())
        {
            // A slot whose index finds no record gives a null technique, and the loop condition
            // tests that before it touches `record`.
            const Technique* record = m_profile.techniques.at(slot.technique);
            Context::SPendingTechnique* technique = record ? createTechnique(slot.name, *record) : nullptr;
            // The technique may come from an earlier effect and have another number of passes than
            // this record. With 3 passes here and 2 there, only passes 0 and 1 are bound.
            for (uint32_t pass = 0;
                 technique && pass < std::min<size_t>(record->passes.size(), technique->passes.size()); ++pass)
                for (const auto& binding : record->passes[pass].bindings)
                    bind(*technique, pass, binding);
        }
    }

private:
    using Technique = SEffectTechnique<typename Profile::Pass>;

    // The slots' names point into the stored records and are not copied, so they last only as long
    // as those.
    std::vector<STechniqueSelection::SSlot> selectTechniques() const
    {
        auto slots = m_factory.getTechniqueMap(m_source.database, *m_source.effect, m_profile.techniqueMap).slots;
        // Without a technique map each technique stands under its own name: "A" and "B" give the
        // slots {"A", 0} and {"B", 1}.
        if (slots.empty())
            for (uint32_t i = 0; i < m_profile.techniques.size(); ++i)
                slots.push_back({m_profile.techniques[i].name.c_str(), i});
        return slots;
    }

    // Effects after the first reuse a parameter of the same name, so its type and count stay as
    // first declared. The result may be null.
    Context::SParameterDef* declareParameter(const SEffectParameter& parameter) const
    {
        if (Context::SParameterDef* known = m_isFirst ? nullptr : m_context.findParameter(parameter.name.view()))
            return known;
        if (parameter.dimensionCount > 1)
            logf(ELL_WARNING, "%s/%s: multidimensional parameters not supported yet", m_context.getName().c_str(),
                 parameter.name.c_str());

        // A declared count of 0 means that none was given and becomes `kUnset`; a count of 4 is
        // passed on as 4.
        const auto count = static_cast<uint16_t>(parameter.value.getDeclaredCount());
        return m_context.addParameter(parameter.name.c_str(),
                                      static_cast<video::E_SHADER_PARAMETER_TYPE>(parameter.parameterType),
                                      video::ESPVT_NONE, count ? count : video::SShaderParameterDef::kUnset);
    }

    // A technique that an earlier effect made under this name is returned as it is: its shaders
    // and render states stay, and this record adds only its bindings. Null makes `read` skip the
    // bindings too.
    Context::SPendingTechnique* createTechnique(const char* name, const Technique& record) const
    {
        if (Context::SPendingTechnique* known = m_isFirst ? nullptr : m_context.findTechnique(name))
            return known;
        if (!m_context.beginTechnique(name))
            return nullptr;

        // Passes are added in record order, because `bind` later uses a pass's position in the
        // record as its position in the technique.
        for (uint32_t i = 0; i < record.passes.size(); ++i)
        {
            const auto& pass = record.passes[i];
            const ShaderPtr shader =
                Profile::createShader(*m_driver.getShaderManager(), m_factory, m_source, name, pass);
            if (!shader)
                logf(ELL_ERROR, "%s/%s/%s/pass_%i: shader creation failed", m_source.database.getFileName().c_str(),
                     m_source.effect->name.c_str(), name, static_cast<int>(i));
            m_context.addRenderPass(shader, video::detail::renderpass::SRenderState::fromDescription(pass.renderState));
        }
        return m_context.endTechnique();
    }

    // Connects one uniform of a pass's shader to its source, which is either a global parameter or
    // one of this effect's own parameters.
    template <class Binding>
    void bind(Context::SPendingTechnique& technique, uint32_t pass, const Binding& binding) const
    {
        const video::IShader& shader = *technique.passes[pass].shader;
        const auto stage = static_cast<video::E_SHADER_STAGE>(binding.source.stage);
        const uint16_t index = Profile::findParameter(shader, stage, binding);
        // A symbol that the shader lacks costs only this binding; the others of the pass are still
        // made.
        if (index == core::kInvalidId)
        {
            logf(ELL_ERROR, "%s/%s: invalid bind symbol: %s", m_context.getName().c_str(), technique.name.c_str(),
                 Profile::getSymbol(binding));
            return;
        }

        // The index belongs to one stage's list, so the uniform must be read from the list of that
        // same stage.
        const video::SShaderParameterDef& uniform = shader.getParameters(stage)[index];
        if (binding.source.isGlobal())
        {
            m_context.bindGlobalParameter(declareGlobal(binding.source.globalName.view(), uniform), &technique, pass,
                                          index, stage);
            return;
        }

        // The number counts this effect's own parameters, not those of the renderer. One beyond
        // the list, or one whose declaration was refused, is passed over without a log line.
        const uint32_t source = binding.source.getParameterIndex();
        if (Context::SParameterDef* parameter = source < m_parameters.size() ? m_parameters[source] : nullptr)
        {
            // A light is bound with the type of the uniform, so one light parameter can feed
            // uniforms of different types. Other parameters are bound with the type they were
            // declared with.
            const bool isLight = m_profile.parameters[source].valueType == E_VALUE_TYPE::Light;
            m_context.bindParameter(parameter, isLight ? uniform.type : parameter->def.type, &technique, pass, index,
                                    stage);
        }
    }

    // A uniform that takes only a part of a light still declares the whole light. Two uniforms
    // that read different parts under one global name therefore ask for the same type.
    uint16_t declareGlobal(std::string_view name, const video::SShaderParameterDef& uniform) const
    {
        const bool isLight = video::isLightOrLightPart(uniform.type);
        return m_driver.getGlobalParameterManager()
            ->addParameter(name, isLight ? video::ESPT_LIGHT : uniform.type,
                           isLight ? video::ESPVT_LIGHT : uniform.valueType, uniform.arraySize, uniform.unit)
            .id;
    }

    video::IVideoDriver& m_driver;
    CColladaFactory& m_factory;
    // Shared by the readers of all effects in the list; this is how a later one finds the
    // parameters and techniques of an earlier one.
    Context& m_context;
    const SEffectList::SEntry& m_source;
    const SEffectProfile<typename Profile::Pass>& m_profile;
    // Spares the first effect the search by name for things that an earlier effect declared.
    bool m_isFirst = false;
    std::vector<Context::SParameterDef*> m_parameters;  ///< one for each of the effect's; null where refused
};

/// The first effect that declares a parameter gives it its default.
template <class Profile>
void setDefaults(video::CMaterialRenderer& renderer, video::IVideoDriver& driver, const SEffectList& effects,
                 CRootSceneNode* root, CColladaFactory& factory)
{
    // Indexed by the renderer's parameter id, so that effects which declare the same name meet at
    // the same flag.
    std::vector<bool> isSet(renderer.getParameterCount());
    for (const SEffectList::SEntry& source : effects.entries)
    {
        // Each effect needs its own setter, since its stored values belong to its own database.
        const CValueSetter setter(source.database, driver, factory, root);
        for (const SEffectParameter& parameter : Profile::getProfile(*source.effect).parameters)
        {
            const uint16_t id = renderer.getParameterID(parameter.name.view());
            // The id must be tested first, because `kInvalidId` is no index into `isSet`.
            if (id == core::kInvalidId || isSet[id])
                continue;
            setter.set(renderer, id, parameter.valueType, parameter.value);
            // The flag is set even if the setter left out an unsuitable value, so a later effect
            // does not step in with its own.
            isSet[id] = true;
        }
    }
}

}  // namespace

// An empty list gives null without a log line; other failures are logged at the end.
template <class Profile>
RendererPtr createMaterialRendererForProfile(video::IVideoDriver& driver, const std::string& name,
                                             const SEffectList& effects, CRootSceneNode* root, CColladaFactory& factory)
{
    if (effects.entries.empty())
        return nullptr;

    video::CMaterialRendererManager& manager = *driver.getMaterialRendererManager();
    std::unique_ptr<Context> context;
    RendererPtr renderer = manager.getRenderer(manager.beginMaterialRenderer(context, name.c_str()));
    // The manager fills in the context only when there is something to build. With a renderer of
    // that name already present it stays null, and neither techniques nor defaults are touched.
    if (context)
    {
        // The address comparison picks out the first entry; effects are read in list order, which
        // decides whose technique wins when names repeat.
        for (const SEffectList::SEntry& source : effects.entries)
            CEffectReader<Profile>(driver, factory, *context, source, &source == &effects.entries.front()).read();
        // The defaults need parameter ids, which are asked of the finished renderer, so they have
        // to wait until construction has ended.
        if ((renderer = manager.getRenderer(manager.endMaterialRenderer(context))))
            setDefaults<Profile>(*renderer, driver, effects, root, factory);
    }
    if (!renderer)
        logf(ELL_ERROR, "failed to create material renderer %s", name.c_str());
    return renderer;
}

// The template's body is visible only in this source file, so each profile that callers use must
// be instantiated here, or linking fails.
template RendererPtr createMaterialRendererForProfile<SProfileGLES2Traits>(video::IVideoDriver&, const std::string&,
                                                                           const SEffectList&, CRootSceneNode*,
                                                                           CColladaFactory&);
template RendererPtr createMaterialRendererForProfile<SProfileNullTraits>(video::IVideoDriver&, const std::string&,
                                                                          const SEffectList&, CRootSceneNode*,
                                                                          CColladaFactory&);

}  // namespace ombrel::collada
