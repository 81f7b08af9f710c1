#pragma once

namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::scene
{

/// Takes the draws of a part of the scene through a driver of its own, as the batch compiler does.
class IRenderReceiver
{
public:
    virtual ~IRenderReceiver() = default;

    virtual video::IVideoDriver& getBatchDriver() = 0;
    /// The last draw has been flushed.
    virtual void postProcess() = 0;
};

}  // namespace ombrel::scene
