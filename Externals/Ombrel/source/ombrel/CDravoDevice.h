#pragma once

#include "ombrel/IDevice.h"
#include "ombrel/core/dimension2d.h"

namespace dravo
{
class App;
struct PlatformDisplayRecord;
}  // namespace dravo

namespace ombrel
{

/// The device on top of the application framework. The application must outlive it.
class CDravoDevice : public IDevice
{
public:
    /// The application's creation settings choose the video driver; the device has none when that fails.
    CDravoDevice(dravo::App& application, const SCreationParameters& parameters);
    ~CDravoDevice() override;

    void yield() override;
    void sleep(uint32_t milliseconds, bool pauseTimer = false) override;

    const dravo::PlatformDisplayRecord& getApplicationDisplay() const;

protected:
    void checkResize() override;

private:
    boost::intrusive_ptr<video::IVideoDriver> createVideoDriver();
    void rotateScreen();

    dravo::App& m_application;
    core::dimension2di m_lastScreenSize;
};

/// Both give null, after logging the reason, when no video driver can be had.
boost::intrusive_ptr<CDravoDevice> createDevice(dravo::App& application);
boost::intrusive_ptr<CDravoDevice> createDravoDevice(dravo::App& application, const SCreationParameters& parameters);

}  // namespace ombrel
