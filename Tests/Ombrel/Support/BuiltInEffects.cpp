/*
 * Supplies a driver with its built-in effects by compiling them from the shader sources and the
 * effect table in the project. Content loads both once through Python and keeps them as JSON;
 * Build then turns one named effect into a material renderer, using AddTechnique for each
 * technique, ShaderOf for the program and StateOf for the render state. The loader class hands
 * Build to the driver's material renderer manager and holds no data of its own.
 */
#include "Ombrel/Support/BuiltInEffects.h"

#include "Support/TestFiles.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/SCreationState.h"
#include "ombrel/video/shader/IShaderManager.h"

#include <json/json.h>

#include <sstream>

namespace test
{
using namespace ombrel;
using namespace ombrel::video;

namespace
{
using Context = CMaterialRendererManager::SCreationState;

/// The effects by name, and the shader sources by file name.
const Json::Value& Content()
{
    // A static local, so Python runs once per process, at the first use. Everything handed out
    // from here stays valid until the process ends.
    static const Json::Value content = [] {
        Json::Value parsed;
        // The stream operator of jsoncpp throws on malformed text, so bad output from the script
        // stops here instead of passing for an empty effect table.
        std::istringstream(RunPython(R"(
import json, tomllib
from Tools.job import PROJECT
folder = PROJECT / "Content/Shaders"
effects = {effect["name"]: effect for effect in tomllib.loads((folder / "DefaultEffects.toml").read_text())["effect"]}
files = {effect["shader"] + suffix for effect in effects.values() for suffix in (".vert", ".frag")}
print(json.dumps({"effects": effects, "sources": {name: (folder / name).read_text() for name in files}}))
)")
                               .output) >>
            parsed;
        return parsed;
    }();
    return content;
}

video::detail::renderpass::SRenderState StateOf(const Json::Value& effect)
{
    const Json::Value& blend = effect["blend"];
    video::detail::renderpass::SRenderState state;
    // "none" turns blending off and "keep" leaves the target's colour as it was (source times 0
    // plus target times 1). "alpha" weighs the target by 1 - a, and another name adds the weighted
    // source on top: with a = 0.25 the target counts 0.75 or 1.
    state.blend = blend != "none";
    if (state.blend)
    {
        state.blendSource = blend == "keep" ? EBF_ZERO : EBF_SRC_ALPHA;
        state.blendDestination = blend == "alpha" ? EBF_ONE_MINUS_SRC_ALPHA : EBF_ONE;
    }
    // "none" switches both test and writing off, "write" switches both on, and another value tests
    // without writing.
    state.depthTest = effect["depth"] != "none";
    state.depthWrite = effect["depth"] == "write";
    state.cull = effect["cull"].asBool();
    return state;
}

boost::intrusive_ptr<IShader> ShaderOf(IVideoDriver& driver, const std::string& name, const Json::Value& defineNames)
{
    std::string defines;
    for (const Json::Value& define : defineNames)
        defines += "#define " + define.asString() + "\n";

    // The view points into the static table, so the bytes outlive the file object whether or not
    // it copies them.
    const auto open = [](const std::string& file) {
        const std::string_view source = Content()["sources"][file].asCString();
        return io::createMemoryFile(source.data(), static_cast<int32_t>(source.size()), file);
    };
    // The defines are part of the shader's name, so that variants of the same source do not share
    // one. The two files are temporaries that live until this call returns.
    return driver.getShaderManager()->createShaderFromFiles(name + defines, name + ".vert", defines, name + ".frag",
                                                            defines, open(name + ".vert").get(),
                                                            open(name + ".frag").get());
}

void AddTechnique(IVideoDriver& driver, Context& context, const Json::Value& effect, const Json::Value& description)
{
    const auto shader = ShaderOf(driver, effect["shader"].asString(), description["defines"]);
    context.beginTechnique(description["name"].asCString());
    context.addRenderPass(shader, StateOf(effect));
    // The technique is closed even when the shader failed, which keeps begin and end paired; just
    // the bindings below need a shader.
    Context::SPendingTechnique* technique = context.endTechnique();
    if (!shader)
        return;

    for (const Json::Value& parameter : effect["parameters"])
    {
        // The uniform's name falls back to the parameter's own. A variant may lack the uniform
        // because its defines compile it out, and the parameter is then left unbound for this
        // technique.
        const uint16_t uniform =
            shader->getParameterIndexByName(parameter.get("uniform", parameter["name"]).asString());
        if (uniform != core::kInvalidId)
            context.bindParameter(context.findParameter(parameter["name"].asString()), ESPT_NONE, technique, 0,
                                  uniform);
    }
}

boost::intrusive_ptr<CMaterialRenderer> Build(IVideoDriver& driver, const char* name)
{
    const Json::Value& effect = Content()["effects"][name];
    CMaterialRendererManager& manager = *driver.getMaterialRendererManager();
    std::unique_ptr<Context> context;
    // The manager fills the context when the name is new. If it stays empty, the renderer exists
    // already and is returned as it is.
    if (const uint16_t id = manager.beginMaterialRenderer(context, name); !context)
        return manager.getRenderer(id);

    // All parameters come first, because AddTechnique looks them up by name in the context.
    for (const Json::Value& parameter : effect["parameters"])
        context->addParameter(parameter["name"].asCString());
    for (const Json::Value& technique : effect["techniques"])
        AddTechnique(driver, *context, effect, technique);

    const auto renderer = manager.getRenderer(manager.endMaterialRenderer(context));
    // Defaults can be set once the renderer is complete. Just those given as arrays are applied,
    // and they need four numbers, read as red, green, blue and alpha.
    for (const Json::Value& parameter : effect["parameters"])
        if (const Json::Value& v = parameter["default"]; renderer && v.isArray())
            renderer->setParameterCvt(parameter["name"].asString(),
                                      SColorf(v[0].asFloat(), v[1].asFloat(), v[2].asFloat(), v[3].asFloat()));
    return renderer;
}

class SourceEffectLoader final : public IEffectLoader
{
public:
    // Returns one entry per name in the order asked for; an entry may be null if its renderer
    // could not be made. The path is ignored, since the sources come from Content.
    std::vector<boost::intrusive_ptr<CMaterialRenderer>> loadEffects(IVideoDriver& driver, const char*,
                                                                     std::span<const char* const> names) override
    {
        std::vector<boost::intrusive_ptr<CMaterialRenderer>> renderers;
        for (const char* name : names)
            renderers.push_back(Build(driver, name));
        return renderers;
    }
};
}  // namespace

void UseBuiltInEffectSources(IVideoDriver& driver)
{
    driver.getMaterialRendererManager()->setEffectLoader(std::make_unique<SourceEffectLoader>());
}
}  // namespace test
