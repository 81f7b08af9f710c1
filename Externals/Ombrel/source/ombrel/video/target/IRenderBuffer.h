#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/video/image/PixelFormat.h"

namespace ombrel::video
{

/// An image that can be drawn into but not sampled.
class IRenderBuffer : public IReferenceCounted
{
public:
    /// Releases the storage; it is made again when a target that holds the buffer is next bound.
    virtual void unbind() = 0;

    const core::dimension2d<int>& getSize() const { return m_size; }
    E_PIXEL_FORMAT getFormat() const { return m_format; }
    E_PIXEL_FORMAT getRequestedFormat() const { return m_requestedFormat; }
    bool isCountedApart() const { return m_countedApart; }

protected:
    IRenderBuffer(const core::dimension2d<int>& size, E_PIXEL_FORMAT format, E_PIXEL_FORMAT requestedFormat,
                  bool countedApart)
        : m_size(size), m_format(format), m_requestedFormat(requestedFormat), m_countedApart(countedApart)
    {
    }

private:
    core::dimension2d<int> m_size;
    E_PIXEL_FORMAT m_format;
    E_PIXEL_FORMAT m_requestedFormat;
    bool m_countedApart;
};

}  // namespace ombrel::video
