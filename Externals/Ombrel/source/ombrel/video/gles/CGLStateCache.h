#pragma once

#include "ombrel/video/SRenderState.h"
#include "ombrel/video/gles/GL.h"

namespace ombrel::video
{

/// A rectangle as OpenGL takes it: the origin is the first row of the framebuffer.
struct SGLWindowRect
{
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;

    bool operator==(const SGLWindowRect&) const = default;
};

/// The fixed-function state that OpenGL holds; applying a record calls OpenGL only for what differs.
class CGLStateCache
{
public:
    /// `scissor` is the record's rectangle, converted for the current target.
    void apply(const detail::driver::SRenderState& state, const SGLWindowRect& scissor);
    void apply(const detail::renderpass::SRenderState& state);
    void setViewport(const SGLWindowRect& viewport);

    /// A mirrored picture has its triangles wound the other way round.
    void setWindingFlipped(bool flipped);

    /// Clears regardless of the depth and stencil write masks.
    void clear(GLbitfield buffers);

    /// Sends everything, for a context whose state is unknown.
    void restore();

private:
    /// With `m_restoring`, everything counts as different.
    template <class T>
    bool differs(const T& a, const T& b) const
    {
        return m_restoring || !(a == b);
    }

    /// Switches a capability, and returns whether its settings must be sent whatever they were.
    bool switchCapability(GLenum capability, bool on, bool wasOn) const;
    void applyBlending(const detail::renderpass::SRenderState& state);
    void applyCulling(const detail::renderpass::SRenderState& state);
    void applyDepth(const detail::renderpass::SRenderState& state);
    void applyPolygonOffset(const detail::renderpass::SRenderState& state);
    void applyCoverage(const detail::renderpass::SRenderState& state);
    void applyStencil(const detail::renderpass::SRenderState& state);
    void sendFrontFace() const;

    detail::driver::SRenderState m_driver;
    detail::renderpass::SRenderState m_pass;
    SGLWindowRect m_scissor;
    SGLWindowRect m_viewport;
    bool m_depthMask = true;  ///< Left alone while the depth test is off.
    bool m_windingFlipped = false;
    bool m_restoring = false;
};

}  // namespace ombrel::video
