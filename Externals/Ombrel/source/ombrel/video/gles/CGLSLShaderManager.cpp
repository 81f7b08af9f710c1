/*
 * Builds GLSL programs from a vertex and a fragment file and keeps programs and compiled stages
 * for reuse. `createShaderFromFiles` loads both stages, links them and registers the result, while
 * `loadStage` reads, preprocesses and compiles one stage behind a generated preamble. Both move to
 * the drawing thread when called elsewhere. A stage or program that fails yields null and is not
 * registered.
 */
#include "ombrel/video/gles/CGLSLShaderManager.h"

#include "ombrel/Log.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/CShaderBatchingPolicy.h"
#include "ombrel/video/gles/CGLSLShader.h"
#include "ombrel/video/shader/ShaderPreprocessor.h"

namespace ombrel::video
{
namespace
{
constexpr std::pair<E_DRIVER_OPTION, const char*> kOptionDefines[] = {
    {EDO_SHADER_HIGHP, "#define OMBREL_USE_HIGHP\n"},
    {EDO_SHADER_BIAS, "#define OMBREL_USE_BIAS\n"},
    {EDO_SHADER_FORCE_BIAS, "#define OMBREL_FORCE_USE_BIAS\n"},
};

template <typename Work>
auto callOnDrawingThread(Work work)
{
    // Work and result are reached by reference, so this relies on `runGraphicsTask` coming back
    // only after the task has run.
    decltype(work()) result;
    runGraphicsTask([&] { result = work(); });
    return result;
}
}  // namespace

boost::intrusive_ptr<IShader> CGLSLShaderManager::createShaderFromFiles(
    const std::string& name, const std::string& vertexFile, const std::string& vertexDefines,
    const std::string& fragmentFile, const std::string& fragmentDefines, io::IReadFile* openVertexFile,
    io::IReadFile* openFragmentFile)
{
    // The name alone decides: a known shader is returned even when the files or defines differ. A
    // call passed on to the drawing thread looks again there.
    if (auto known = getShader(name))
        return known;
    if (!isDrawingThread())
        return callOnDrawingThread([&] {
            return createShaderFromFiles(name, vertexFile, vertexDefines, fragmentFile, fragmentDefines, openVertexFile,
                                         openFragmentFile);
        });

    const auto vertex = loadStage(vertexFile, EST_GLSL_ES_VERTEX, vertexDefines, openVertexFile);
    const auto fragment =
        vertex ? loadStage(fragmentFile, EST_GLSL_ES_FRAGMENT, fragmentDefines, openFragmentFile) : nullptr;
    if (!fragment)
        return nullptr;

    const auto shader = makeCounted<CGLSLShader>(name, vertex, fragment, getDriver());
    if (!shader->isLinked())
        return nullptr;
    addShader(shader);
    return shader;
}

boost::intrusive_ptr<CGLSLShaderCode> CGLSLShaderManager::loadStage(const std::string& fileName, E_SHADER_TYPE type,
                                                                    const std::string& defines,
                                                                    io::IReadFile* openedFile)
{
    if (!isDrawingThread())
        return callOnDrawingThread([&] { return loadStage(fileName, type, defines, openedFile); });

    // The header has to be loaded before `makePreamble` puts it into the source.
    loadConfigurationHeader("glsl.config");
    // The defines are part of the key, so one file compiled with two sets of defines gives two
    // stages.
    const std::string key = makeCodeKey(fileName, "", defines);
    if (const auto known = findShaderCode(key))
        return boost::static_pointer_cast<CGLSLShaderCode>(known);

    // Holds the file opened here for as long as the plain pointer below is in use.
    const boost::intrusive_ptr<io::IReadFile> fromFileSystem = openedFile ? nullptr : openFile(fileName);
    io::IReadFile* file = openedFile ? openedFile : fromFileSystem.get();
    if (!file)
    {
        logf(ELL_ERROR, "error reading %s", fileName.c_str());
        return nullptr;
    }

    loadShaderPak("GLSL");
    const SShaderInfo* info = findShaderInfo(fileName, type, "", defines);
    const std::optional<std::string> source = readText(*file, fileName);
    if (!source)
        return nullptr;

    std::vector<SShaderSourceChunk> chunks;
    // Without an info record the source is preprocessed here; for a source marked as preprocessed,
    // `chunks` stays empty.
    if (!(info && info->isPreprocessed) && !preprocessShaderSource(*source, chunks))
    {
        logf(ELL_ERROR, "loading GLSL source \"%s\": error while preprocessing", fileName.c_str());
        return nullptr;
    }

    const auto code = makeCounted<CGLSLShaderCode>(key, makePreamble(defines) + applyChunks(*source, chunks), type,
                                                   info && info->hasDiscard);
    // A failed stage is not stored, so the next request reads and compiles the file again.
    if (!code->isCompiled())
        return nullptr;
    addShaderCode(code);
    return code;
}

std::string CGLSLShaderManager::makePreamble(const std::string& defines) const
{
    std::string text = m_codePrefix;
    for (const auto& [option, define] : kOptionDefines)
        if (getDriver()->hasOption(option))
            text += define;
    // The caller's defines come last, after the configuration header, and the final newline keeps
    // them apart from the first line of the source.
    return text.append("#define OMBREL_OPENGLES_2\n").append(getConfigurationHeader()).append(defines).append("\n");
}

void CGLSLShaderManager::unloadAll()
{
    // The shaders stay registered, so `getShader` can still find them by name after their programs
    // are gone.
    for (const auto& shader : getShaders())
        static_cast<CGLSLShader&>(*shader).unload();
}

boost::intrusive_ptr<CShaderBatchingPolicy> CGLSLShaderManager::createBinding(IShader& shader)
{
    return makeCounted<CShaderBatchingPolicy>(shader);
}
}  // namespace ombrel::video
