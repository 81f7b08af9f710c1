#pragma once

#include "ombrel/core/rect.h"
#include "ombrel/video/shader/CDerivedMatrixCache.h"

namespace ombrel::video
{
class CGlobalMaterialParameterManager;
class CLight;
class CMaterial;
class CVertexAttributeMap;
class CVertexStreams;
class ITexture;
class IVideoDriver;
struct SRenderPass;
struct SShaderParameterDef;

/// What the parameter upload needs of the OpenGL driver.
class ITextureUnitBinder
{
public:
    /// Binds `texture` to a unit under its own type; null leaves the unit as it is.
    virtual void bindToUnit(unsigned unit, ITexture* texture) = 0;

protected:
    ~ITextureUnitBinder() = default;
};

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
    CGLSLShaderHandler(IVideoDriver& driver, ITextureUnitBinder& binder) : m_driver(driver), m_binder(binder) {}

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

    IVideoDriver& m_driver;
    ITextureUnitBinder& m_binder;
    CDerivedMatrixCache m_matrices;
    unsigned m_vertexArrayCount = 0;
};
}  // namespace ombrel::video
