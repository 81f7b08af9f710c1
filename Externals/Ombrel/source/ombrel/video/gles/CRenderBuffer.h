#pragma once

#include "ombrel/video/gles/GL.h"
#include "ombrel/video/target/IRenderBuffer.h"

#include <memory>

namespace ombrel::video
{

class CCommonGLDriver;
struct SGLMemoryCounters;

/// A render buffer whose OpenGL object is made when it is first attached.
class CRenderBuffer final : public IRenderBuffer
{
public:
    CRenderBuffer(CCommonGLDriver& driver, const core::dimension2d<int>& size, E_PIXEL_FORMAT format,
                  E_PIXEL_FORMAT requestedFormat, bool countedApart, uint32_t samples = 0);
    ~CRenderBuffer() override;

    void unbind() override;

    /// Creates the object if need be.
    GLuint realize();
    /// 0 while there is no object.
    GLuint getGLName() const { return m_name; }

private:
    /// Adds this buffer to the memory counters, or with a sign of -1 takes it out.
    void count(int64_t sign) const;

    CCommonGLDriver& m_driver;
    std::shared_ptr<SGLMemoryCounters> m_memory;
    uint32_t m_samples;
    GLuint m_name = 0;
};

}  // namespace ombrel::video
