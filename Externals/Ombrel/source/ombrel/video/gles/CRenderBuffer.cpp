/*
 * Owns one OpenGL render buffer and its share of the memory counters. realize() makes and counts
 * the object on first use; unbind(), also run by the destructor, undoes both, after which
 * realize() can make a new one.
 */
#include "ombrel/video/gles/CRenderBuffer.h"

#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/gles/CCommonGLDriver.h"

namespace ombrel::video
{

CRenderBuffer::CRenderBuffer(CCommonGLDriver& driver, const core::dimension2d<int>& size, E_PIXEL_FORMAT format,
                             E_PIXEL_FORMAT requestedFormat, bool countedApart, uint32_t samples)
    : IRenderBuffer(size, format, requestedFormat, countedApart), m_driver(driver),
      m_memory(driver.getMemoryCounters()), m_samples(samples)
{
}

CRenderBuffer::~CRenderBuffer()
{
    unbind();
}

GLuint CRenderBuffer::realize()
{
    if (m_name != 0)
        return m_name;

    const GLenum format = m_driver.getGLPixelFormat(getFormat()).renderBufferFormat;
    const auto [width, height] = getSize();
    glGenRenderbuffers(1, &m_name);
    glBindRenderbuffer(GL_RENDERBUFFER, m_name);
    // Sample counts of 0 and 1 both mean ordinary storage; count() draws the line at the same
    // place.
    if (m_samples < 2)
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    else
        m_driver.getGLFunctions().renderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(m_samples),
                                                                 format, width, height);
    count(1);
    return m_name;
}

void CRenderBuffer::unbind()
{
    // Without an object nothing was counted, so a second unbind() leaves the counters balanced.
    if (m_name == 0)
        return;
    count(-1);
    runWithGraphicsContext([name = m_name] { glDeleteRenderbuffers(1, &name); });
    m_name = 0;
}

void CRenderBuffer::count(int64_t sign) const
{
    const bool multisampled = m_samples >= 2;
    const auto bytes = [&](E_PIXEL_FORMAT format) {
        // With 4 samples, a 64 by 32 buffer in a 4-byte format adds 4 * 8192 = 32768 bytes, or
        // takes them off when the sign is -1.
        return sign * (multisampled ? m_samples : 1) *
               pixel_format::computeSize(format, getSize().Width, getSize().Height);
    };

    SGLMemoryCounters::SRenderBuffers& counters =
        multisampled ? m_memory->multisampledRenderBuffers : m_memory->renderBuffers;
    if (isCountedApart())
    {
        counters.countedApart += bytes(getFormat());
        return;
    }
    counters.stored += bytes(getFormat());
    counters.requested += bytes(getRequestedFormat());
}

}  // namespace ombrel::video
