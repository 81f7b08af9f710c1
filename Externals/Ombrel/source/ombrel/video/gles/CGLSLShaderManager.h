#pragma once

#include "ombrel/video/gles/CGLSLShaderCode.h"
#include "ombrel/video/shader/ICodeShaderManager.h"

namespace ombrel::video
{
/// Builds GLSL programs. A request from another thread waits until the main thread has run it.
class CGLSLShaderManager final : public ICodeShaderManager
{
public:
    void setCodePrefix(std::string_view prefix) override { m_codePrefix = prefix; }
    const char* getCodePrefix() const override { return m_codePrefix.c_str(); }

    boost::intrusive_ptr<IShader> createShaderFromFiles(const std::string& name, const std::string& vertexFile,
                                                        const std::string& vertexDefines,
                                                        const std::string& fragmentFile,
                                                        const std::string& fragmentDefines,
                                                        io::IReadFile* openVertexFile = nullptr,
                                                        io::IReadFile* openFragmentFile = nullptr) override;
    /// The compiled stage of a source with these defines; null after a logged failure, which is not remembered.
    boost::intrusive_ptr<CGLSLShaderCode> loadStage(const std::string& fileName, E_SHADER_TYPE type,
                                                    const std::string& defines, io::IReadFile* openedFile = nullptr);
    /// Makes every program give up its OpenGL objects.
    void unloadAll();

private:
    boost::intrusive_ptr<CShaderBatchingPolicy> createBinding(IShader& shader) override;
    std::string makePreamble(const std::string& defines) const;

    std::string m_codePrefix;
};
}  // namespace ombrel::video
