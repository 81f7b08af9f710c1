#pragma once

#include "ombrel/video/DriverFactory.h"
#include "ombrel/video/gles/CCommonGLDriver.h"
#include "ombrel/video/gles/CGLSLShaderHandler.h"

#include <optional>

namespace ombrel::video
{

/// The OpenGL ES 2.0 driver: programs, vertex arrays and draw calls on top of CCommonGLDriver.
class CProgrammableGLDriver final : public CCommonGLDriver
{
public:
    ~CProgrammableGLDriver() override;

    uint32_t getDriverType() const override { return EDT_OGLES2; }
    uint32_t getMaxUserClipPlanes() const override { return 6; }
    void restoreShadowState() override;
    bool redrawImpl(const CPrimitiveStream& primitives, CDriverBinding** binding = nullptr) override;

private:
    friend boost::intrusive_ptr<IVideoDriver> createProgrammableGLDriver(IDevice* device);

    explicit CProgrammableGLDriver(IDevice* device);

    int setTransformImpl(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix,
                         const core::aabbox3d<float>& box, int worldSlot) override;
    bool drawImpl(const CVertexStreams& streams, const CPrimitiveStream& primitives, CDriverBinding** binding) override;
    void applyMaterialPass0() override;
    void commitPassProgram(const SRenderPass& pass);
    void setupArrays(const IShader& shader, const CVertexStreams& streams, const CVertexAttributeMap& map);
    void drawBoundArrays(const CPrimitiveStream& primitives);

    /// Makes a buffer the source for its target. Answers what its offsets are added to: the address of client data,
    /// or 0 for a buffer object. Nothing when there is no data to draw from.
    std::optional<uintptr_t> bindSource(IBuffer* buffer, E_BUFFER_TYPE type);

    CGLSLShaderHandler m_shaderHandler;
    uint32_t m_program = 0;        ///< The OpenGL program in use.
    uint32_t m_enabledArrays = 0;  ///< One bit for each attribute location.
};

}  // namespace ombrel::video
