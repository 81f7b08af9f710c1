/*
 * Binds the engine's device to the application framework: it picks a video driver from the
 * application's renderer mask, builds the services that depend on that driver, and then follows
 * the window's size. The base constructor has already made the resource file manager and the timer
 * that this code uses. Construction stops early when there is no driver, so createDravoDevice()
 * looks at getVideoDriver() before it hands a device out. From then on IDevice::run() comes back
 * here through checkResize() at the end of each frame step.
 */
#include "ombrel/CDravoDevice.h"

#include "dravo/app/App.h"
#include "dravo/event/EventManager.h"
#include "dravo/input/InputManager.h"
#include "host/Clock.h"
#include "ombrel/CCursorControl.h"
#include "ombrel/COSInformation.h"
#include "ombrel/CTimer.h"
#include "ombrel/DeviceEvents.h"
#include "ombrel/IEngineFactory.h"
#include "ombrel/Log.h"
#include "ombrel/collada/effects/CEffectLoader.h"
#include "ombrel/collada/particlesystem/CParticleSystemBatchingManager.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/DriverFactory.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel
{
namespace
{

/// Values of the renderer mask besides the two OpenGL ES bits.
constexpr int kOtherOpenGLApis = 4 | 8 | 16;
// Compared as a whole value, not tested as a bit: 32 alone is refused with a message, while 32 | 4
// = 36 already counts as programmable GL.
constexpr int kDirect3D9Api = 32;
constexpr int kUnknownApi = 64;

constexpr int kSmallestScreenSide = 2;  ///< pixels

bool wantsProgrammableGL(int rendererApi)
{
    // The OpenGL ES bits outrank the others: 4 alone gives true, but 4 together with just the ES 1
    // bit gives false.
    if (rendererApi & dravo::RendererApi::AnyOpenGLES)
        return rendererApi & dravo::RendererApi::OpenGLES2;
    return rendererApi & kOtherOpenGLApis;
}

uint32_t getQuarterTurns(const dravo::CreationSettings& settings)
{
    // An application that keeps its coordinates unrotated gets 0 turns, whatever its initial
    // orientation.
    if (settings.keepCoordinatesUnrotated)
        return 0;
    switch (settings.initialOrientation)
    {
    case dravo::Orientation::LandscapeRight: return 1;
    case dravo::Orientation::PortraitUpsideDown: return 2;
    case dravo::Orientation::LandscapeLeft: return 3;
    default: return 0;
    }
}

}  // namespace

CDravoDevice::CDravoDevice(dravo::App& application, const SCreationParameters& parameters)
    : IDevice(parameters), m_application(application)
{
    const dravo::CreationSettings& settings = application.GetCreationSettings();
    m_osInformation = makeCounted<COSInformation>("macosx - DRAVO");
    m_fileSystem = getEngineFactory().createFileSystem();
    m_cursorControl = makeCounted<CCursorControl>(application.GetInputManager().GetMouse(),
                                                  core::dimension2di(settings.width, settings.height));

    m_videoDriver = createVideoDriver();
    // The 2D driver and the scene manager below are built from this driver, so without one they
    // stay null, and so does the GUI environment.
    if (!m_videoDriver)
        return;
    rotateScreen();
    getResFileManager()->setPreferringQuantized(m_videoDriver->getDriverType() & video::kFixedFunctionDriverTypes);
    m_videoDriver->getMaterialRendererManager()->setEffectLoader(std::make_unique<collada::CEffectLoader>());
    m_2DDriver = makeCounted<video::C2DDriver>(m_videoDriver);
    m_sceneManager = getEngineFactory().createSceneManager(*m_videoDriver, *m_fileSystem);
    scene::CSceneManager::setParticleBatchUpdate(&collada::ps::CParticleSystemBatchingManager::updateInstance);
    createGUIEnvironment();
}

CDravoDevice::~CDravoDevice()
{
    // Must happen here and not just in the base destructor: by then this class's part is gone, and
    // a service calling back into yield(), sleep() or checkResize() would reach a pure virtual
    // method. The base destructor's second call finds null pointers and does nothing more.
    releaseServices();
}

boost::intrusive_ptr<video::IVideoDriver> CDravoDevice::createVideoDriver()
{
    const int api = m_application.GetCreationSettings().rendererApi;
    if (wantsProgrammableGL(api))
    {
        auto driver = video::createProgrammableGLDriver(this);
        if (!driver)
            log("Could not create OpenGL|ES 2.0 driver.", ELL_ERROR);
        return driver;
    }

    // Reached by masks that do not ask for programmable GL. A mask of 0 fails all three tests and
    // gets the null driver, which is a real object and not a null pointer.
    if (api == kDirect3D9Api)
        log("DIRECT3D9 Driver was not compiled into this dll. Try another one.", ELL_ERROR);
    else if (api == kUnknownApi)
        log("Unable to create video driver of unknown type or type not cimpiled in.", ELL_ERROR);
    else if (!(api & dravo::RendererApi::OpenGLES1))
        return video::createNullDriver(this);
    return nullptr;
}

void CDravoDevice::rotateScreen()
{
    const uint32_t quarterTurns = getQuarterTurns(m_application.GetCreationSettings());
    video::IFramebuffer* screen = m_videoDriver->getFramebuffer();
    // The driver may have no screen framebuffer, and one that already has the wanted rotation is
    // left alone.
    if (screen && screen->getRotation() != quarterTurns)
        screen->setRotation(quarterTurns);
}

void CDravoDevice::yield()
{
    std::this_thread::yield();
}

void CDravoDevice::sleep(uint32_t milliseconds, bool pauseTimer)
{
    // A timer that the caller had stopped before must still be stopped afterwards, so it is
    // restarted only if this call stopped it.
    const bool pause = pauseTimer && !getTimer()->isStopped();
    if (pause)
        getTimer()->stop();
    host::SleepMilliseconds(milliseconds);
    if (pause)
        getTimer()->start();
}

const dravo::PlatformDisplayRecord& CDravoDevice::getApplicationDisplay() const
{
    return m_application.GetPlatformDisplayRecord();
}

void CDravoDevice::checkResize()
{
    core::dimension2di size;
    m_application.GetScreenSize(0, size.Width, size.Height);
    // The stored size starts at 0 by 0, so the first usable size always counts as a change and
    // posts an event.
    if (size == m_lastScreenSize)
        return;
    // The stored size is left as it was. If a window goes from 800 by 600 to 0 by 0 and back, the
    // return matches the stored size, and neither the driver nor the event receivers hear of it.
    if (size.Width < kSmallestScreenSide || size.Height < kSmallestScreenSide)
    {
        logInformation("Ignoring resize operation to (%d %d)", size.Width, size.Height);
        return;
    }

    logInformation("Resizing window (%d %d)", size.Width, size.Height);
    // There is no driver when createDravoDevice() steps a device whose construction stopped early.
    if (m_videoDriver)
        m_videoDriver->onResize(size);
    const dravo::CoreEvent header{.type = static_cast<uint16_t>(CDeviceResizeEvent::s_type)};
    m_application.GetEventManager().PostEvent(
        CDeviceResizeEvent{header, m_lastScreenSize.Width, m_lastScreenSize.Height, size.Width, size.Height});
    // Stored last, because the event above still needs the old size.
    m_lastScreenSize = size;
}

boost::intrusive_ptr<CDravoDevice> createDevice(dravo::App& application)
{
    return createDravoDevice(application, SCreationParameters());
}

boost::intrusive_ptr<CDravoDevice> createDravoDevice(dravo::App& application, const SCreationParameters& parameters)
{
    auto device = makeCounted<CDravoDevice>(application, parameters);
    // On failure the local pointer is the only one handed out here, and returning null lets go of
    // it.
    if (device->getVideoDriver())
        return device;
    device->run();  // lets tasks that are already queued run before their handlers go
    return nullptr;
}

}  // namespace ombrel
