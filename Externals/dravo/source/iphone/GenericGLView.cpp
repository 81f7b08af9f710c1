/*
 * Sets up a multisampled offscreen framebuffer when multisampling is wanted and available. A frame
 * runs through bind, the drawing itself and flush, which resolves the samples into the window's
 * picture framebuffer, presents, and binds the drawing target again. A non-empty m_renderbuffers
 * is what tells flush to resolve, so the list has to be emptied whenever the offscreen target
 * cannot be used.
 */
#include "dravo/iphone/GenericGLView.h"

#include "dravo/core/Console.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <string_view>

namespace dravo
{
namespace
{

constexpr int kFullDepthBits = 24;
constexpr int kStencilBits = 8;

/// Resolving needs OpenGL ES 3, which desktop drivers give when asked for 2.
int MaxSamples()
{
    if (std::string_view(reinterpret_cast<const char*>(glGetString(GL_VERSION))).starts_with("OpenGL ES 2"))
        return 0;
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

// Setting 0 means no multisampling, 1 means two samples, and any other value means four.
int SampleCount(int multisampling)
{
    return multisampling == 0 ? 0 : multisampling == 1 ? 2 : 4;
}

}  // namespace

GenericGLView::GenericGLView(host::Window& window, const CreationSettings& settings)
    : m_window(window), m_desiredMSAA(SampleCount(settings.multisampling)), m_requestedDepthBits(settings.depthBits),
      m_requestedStencilBits(settings.stencilBuffer ? kStencilBits : 0)
{
    createFrameBuffer();
}

GenericGLView::~GenericGLView()
{
    destroyFrameBuffer();
    glDeleteFramebuffers(1, &m_framebuffer);
}

// Can be called again: the old renderbuffers go first and the new ones take the window's current
// size. True also covers the case without multisampling. The sample count is the lower of wish and
// limit, so 4 wanted with a limit of 2 gives 2.
bool GenericGLView::createFrameBuffer()
{
    destroyFrameBuffer();
    const int samples = activateMSAA() ? std::min(m_desiredMSAA, MaxSamples()) : 0;
    if (samples == 0)
        return true;

    // The framebuffer name is kept across rebuilds and freed in the destructor; just its
    // attachments are replaced.
    if (m_framebuffer == 0)
        glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    attachRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0, samples);
    attachDepthAndStencil(samples);

    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    Console::Print("Failed to make complete framebuffer object %x", status);
    // Emptying the list makes flush skip the resolve, and binding the window's framebuffer keeps
    // later drawing out of the incomplete one.
    destroyFrameBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, m_window.PictureFramebuffer());
    return false;
}

void GenericGLView::destroyFrameBuffer()
{
    glDeleteRenderbuffers(static_cast<GLsizei>(m_renderbuffers.size()), m_renderbuffers.data());
    m_renderbuffers.clear();
}

void GenericGLView::bind()
{
    m_window.MakeCurrent(m_window.MainContext());
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer());
}

void GenericGLView::flush()
{
    if (!m_renderbuffers.empty())
        resolve();
    m_window.Present();
    // resolve leaves different framebuffers bound for reading and drawing; this binds one target
    // for both again.
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer());
}

void GenericGLView::attachRenderbuffer(unsigned format, unsigned attachment, int samples)
{
    // The reference points into the vector and is valid only until the next emplace_back.
    GLuint& name = m_renderbuffers.emplace_back();
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, m_window.Width(), m_window.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
}

void GenericGLView::attachDepthAndStencil(int samples)
{
    // OpenGL ES 3 only promises depth and stencil together as one packed buffer.
    if (m_requestedStencilBits != 0)
        attachRenderbuffer(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, samples);
    else if (m_requestedDepthBits == kFullDepthBits)
        attachRenderbuffer(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, samples);
    else
        attachRenderbuffer(GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT, samples);
}

void GenericGLView::resolve()
{
    constexpr GLenum kAttachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    const int width = m_window.Width();
    const int height = m_window.Height();
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);

    // A blit is clipped by the scissor rectangle, so a test left on could copy just part of the
    // picture. The caller's state is restored at the end.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_window.PictureFramebuffer());
    // OpenGL ES 3 requires equal source and destination rectangles when resolving samples, so no
    // scaling can be done here.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The samples are not needed after the copy, and dropping them can spare the GPU from writing
    // them back to memory. This has to follow the blit.
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, std::size(kAttachments), kAttachments);
    if (scissored)
        glEnable(GL_SCISSOR_TEST);
}

}  // namespace dravo
