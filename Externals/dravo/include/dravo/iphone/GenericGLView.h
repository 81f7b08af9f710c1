#pragma once

#include "dravo/app/CreationSettings.h"
#include "host/Window.h"

#include <vector>

namespace dravo
{

/// What is drawn into for one window. Without multisampling that is the window's own frame buffer, so presenting
/// copies nothing; with it, a frame buffer of the view's that `flush` resolves into the window.
class GenericGLView
{
public:
    /// The window's main context must be current.
    GenericGLView(host::Window& window, const CreationSettings& settings);
    virtual ~GenericGLView();
    GenericGLView(const GenericGLView&) = delete;
    GenericGLView& operator=(const GenericGLView&) = delete;

    /// The frame buffer keeps its name from one creation to the next, because the video driver remembers it.
    bool createFrameBuffer();
    void destroyFrameBuffer();

    /// Makes the context current on the calling thread and binds the frame buffer.
    void bind();
    /// Shows the picture. Leaves the frame buffer bound and all other GL state as it was.
    void flush();

    /// What the game draws into: the multisampled frame buffer, or else the window's picture.
    unsigned viewFramebuffer() const { return m_renderbuffers.empty() ? m_window.PictureFramebuffer() : m_framebuffer; }
    bool activateMSAA() const { return m_desiredMSAA != 0; }
    int desiredMSAA() const { return m_desiredMSAA; }
    int requestedDepthBits() const { return m_requestedDepthBits; }
    int requestedStencilBits() const { return m_requestedStencilBits; }
    host::Window& window() const { return m_window; }

private:
    void attachRenderbuffer(unsigned format, unsigned attachment, int samples);
    void attachDepthAndStencil(int samples);
    void resolve();

    host::Window& m_window;
    int m_desiredMSAA = 0;  ///< samples
    int m_requestedDepthBits = 0;
    int m_requestedStencilBits = 0;
    unsigned m_framebuffer = 0;
    std::vector<unsigned> m_renderbuffers;
};

}  // namespace dravo
