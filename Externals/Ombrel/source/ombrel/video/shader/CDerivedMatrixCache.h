#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/video/shader/EShaderParameterType.h"

#include <array>

namespace ombrel::video
{
/// The projection, view and world matrices with the products, inverses and transposes that shaders can ask for.
/// A derived matrix is computed only when it is asked for and one of its sources has changed since.
class CDerivedMatrixCache
{
public:
    using Matrix = core::CMatrix4<float>;

    /// Both as adjusted for the current render target; `compensation` is that adjustment of the identity.
    void setProjection(const Matrix& projection, const Matrix& compensation);
    void setView(const Matrix& view);
    void setWorld(const Matrix& world);

    /// The matrix of a type for which `isDriverMatrix` holds, brought up to date.
    const Matrix& updateMatrixForShader(E_SHADER_PARAMETER_TYPE type);
    bool isStale(E_SHADER_PARAMETER_TYPE type) const { return m_staleMask >> (type - kFirst) & 1; }

private:
    static constexpr auto kFirst = ESPT_PROJECTION_COMPENSATION;
    static constexpr size_t kCount = ESPT_PROJECTION_COMPENSATION_INVERSE_TRANSPOSE - kFirst + 1;

    std::array<Matrix, kCount> m_matrices;
    uint32_t m_staleMask = 0x0FFFFFF0;  ///< bit k: type `kFirst + k`; at first all but the four sources
};
}  // namespace ombrel::video
