#pragma once

#include "ombrel/video/gles/CGLSLShaderCode.h"
#include "ombrel/video/shader/IShader.h"

namespace ombrel::video
{
/// A GLSL program. Linking describes its active attributes and uniforms in the engine's terms.
class CGLSLShader final : public IShader
{
public:
    /// Links at once; `isLinked` tells whether that worked.
    CGLSLShader(std::string name, boost::intrusive_ptr<CGLSLShaderCode> vertexCode,
                boost::intrusive_ptr<CGLSLShaderCode> fragmentCode, IVideoDriver* driver);
    ~CGLSLShader() override;

    /// The OpenGL name; 0 while the program is not linked.
    uint32_t getProgram() const { return isLinked() ? m_program : 0; }
    /// Deletes the OpenGL program and lets go of the stages. The description stays.
    void unload();

    void writeAttributes(io::IAttributes& out) const override;
    /// Compiles the sources read and links again; parameters keep their indices, so renderers stay valid.
    void readAttributes(io::IAttributes& in) override;

private:
    void createProgram();
    void deleteProgram();
    bool link();
    bool linkProgram();
    bool describeAttributes();
    std::vector<SShaderParameterDef> describeUniforms() const;
    bool adoptParameters(std::vector<SShaderParameterDef> uniforms);
    void relocateParameters(const std::vector<SShaderParameterDef>& uniforms);
    void buildAttributeLinks();

    boost::intrusive_ptr<CGLSLShaderCode> m_vertexCode;
    boost::intrusive_ptr<CGLSLShaderCode> m_fragmentCode;
    uint32_t m_program = 0;
    bool m_isDescribed = false;  ///< linked before, so renderers may rely on the parameter indices
};
}  // namespace ombrel::video
