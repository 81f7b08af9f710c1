#pragma once

#include "ombrel/core/rect.h"
#include "ombrel/video/shader/CDerivedMatrixCache.h"

namespace ombrel::video
{
class CCommonGLDriver;
class CLight;
class CMaterial;
class CVertexAttributeMap;
class CVertexStreams;
struct SRenderPass;
struct SShaderParameterDef;

/// The draw that parameters are uploaded for.
struct SDrawContext
{
    const CVertexStreams& streams;
    const CVertexAttributeMap& attributeMap;
    core::rect<int> viewport;  ///< of the current render target
    float pointSize = 1.0f;    ///< of the pass state in force
};

/// Turns material, global and automatic parameters into uniform calls on the program in use. OpenGL thread only.
class CGLSLShaderHandler
{
public:
    explicit CGLSLShaderHandler(CCommonGLDriver& driver) : m_driver(driver) {}

    /// Asks OpenGL for the number of vertex attribute locations.
    void queryLimits();
    unsigned getVertexArrayCount() const { return m_vertexArrayCount; }

    /// The driver sets the three transforms here.
    CDerivedMatrixCache& getMatrices() { return m_matrices; }

    /// Uploads the values that do not depend on the draw; due whenever the program or the material has changed.
    void commitPassParameters(const CMaterial& material, const SRenderPass& pass);
    /// Uploads the rest before each draw: textures, lights, stream transforms, global and automatic values.
    void commitCurrentMaterialIndirectParameters(const CMaterial& material, const SRenderPass& pass,
                                                 const SDrawContext& draw);

private:
    class CParameterCommit;

    void commitCurrentMaterialAutomaticParameters(const SRenderPass& pass, const SDrawContext& draw);
    void commitAutomaticParameter(const SShaderParameterDef& uniform, const SDrawContext& draw);
    void commitLightParameter(CLight& light, const SShaderParameterDef& uniform);

    CCommonGLDriver& m_driver;
    CDerivedMatrixCache m_matrices;
    unsigned m_vertexArrayCount = 0;
};
}  // namespace ombrel::video
