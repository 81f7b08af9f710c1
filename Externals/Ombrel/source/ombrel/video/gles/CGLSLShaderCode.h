#pragma once

#include "ombrel/video/shader/IShaderCode.h"

#include <string_view>

namespace ombrel::video
{
/// One OpenGL shader object.
class CGLSLShaderCode final : public IShaderCode
{
public:
    /// Compiles at once; `isCompiled` tells whether that worked.
    CGLSLShaderCode(std::string name, std::string_view source, E_SHADER_TYPE type, bool hasDiscard);
    /// An empty stage, to be filled by `readAttributes`.
    CGLSLShaderCode() : IShaderCode({}) {}
    ~CGLSLShaderCode() override;

    /// Does nothing when compiled already. Errors and warnings are logged, and copied to `log` when given.
    bool compile(std::string* log = nullptr);

    bool isCompiled() const { return m_isCompiled; }
    bool hasDiscard() const { return m_hasDiscard; }
    uint32_t getShader() const { return m_shader; }

    void writeAttributes(io::IAttributes& out) const override;
    void readAttributes(io::IAttributes& in) override;

private:
    void setSource(std::string_view source, E_SHADER_TYPE type);

    uint32_t m_shader = 0;  ///< OpenGL name
    bool m_isVertexStage = true;
    bool m_isCompiled = false;
    bool m_hasDiscard = false;
};
}  // namespace ombrel::video
