#pragma once

#include <boost/intrusive_ptr.hpp>

namespace ombrel
{
class IDevice;
}

namespace ombrel::video
{

class IVideoDriver;

/// The OpenGL ES 2.0 driver, on the calling thread's context; null when it cannot be set up.
boost::intrusive_ptr<IVideoDriver> createProgrammableGLDriver(IDevice* device);

/// A driver that draws nothing and needs no context.
boost::intrusive_ptr<IVideoDriver> createNullDriver(IDevice* device);

}  // namespace ombrel::video
