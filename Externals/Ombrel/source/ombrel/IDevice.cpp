/*
 * Holds the platform-independent half of the device: it starts the engine library, creates the
 * services that need no driver, and runs the queued work of other threads in each frame step.
 * Construction goes from the library to the services to the task handlers, and a derived class
 * then adds the driver and what hangs on it. Destruction first drops the services, then takes the
 * handlers out, and leaves the library last. The GUI environment is also an event receiver of the
 * framework, so its registration has to end before its life does.
 */
#include "ombrel/IDevice.h"

#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "dravo/task/TaskDirector.h"
#include "ombrel/CCursorControl.h"
#include "ombrel/COSInformation.h"
#include "ombrel/CTimer.h"
#include "ombrel/DeviceEvents.h"
#include "ombrel/IEngineFactory.h"
#include "ombrel/ILogger.h"
#include "ombrel/ISystemOperator.h"
#include "ombrel/collada/animation/CAnimationStreamingManager.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/pvs/CPVSManagedData.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel
{
namespace
{

// A hundredth of the scene-node slice, so a graphics queue that is not empty may well get through
// just one task per frame step.
constexpr uint64_t kGraphicsSliceMicroseconds = 5;
constexpr uint64_t kSceneNodeSliceMicroseconds = 500;

/// Above the application's own receiver at the framework's priority, which handles every input event: the GUI answers
/// only what its elements take.
constexpr int kGUIEventPriority = dravo::EventManager::kFrameworkPriority + 1;
const std::vector<int> kGUIEventTypes = {
    dravo::IET_KEY_PRESSED,    dravo::IET_KEY_RELEASED,   dravo::IET_MOUSE_BTN_DOWN,
    dravo::IET_MOUSE_BTN_UP,   dravo::IET_MOUSE_MOVED,    dravo::IET_MOUSE_WHEEL,
    dravo::IET_TOUCHPAD_BEGAN, dravo::IET_TOUCHPAD_ENDED, dravo::IET_TOUCHPAD_MOVED};

template <class Event>
void registerEventType(const char* name)
{
    // The id ends up in the event type's static s_type, which checkResize() implementations read
    // when they fill in an event's header.
    dravo::GetGlobals()->GetEventManager().RegisterEventType(Event::s_type, name, sizeof(Event));
}

}  // namespace

IDevice::IDevice(const SCreationParameters& parameters)
    : m_parameters(parameters), m_graphicsTasks(kGraphicsSliceMicroseconds),
      m_sceneNodeTasks(kSceneNodeSliceMicroseconds)
{
    // Comes first so that the scratch heap exists before any service is made.
    initEngineLibrary();
    registerEventType<CDeviceResizeEvent>("ombrel::CDeviceResizeEvent");
    registerEventType<CLogEvent>("ombrel::CLogEvent");

    m_pvsCollection = std::make_unique<scene::CPVSCollection>();
    m_resFileManager = makeCounted<collada::CResFileManager>(*this);
    m_animationStreamingManager = makeCounted<collada::CAnimationStreamingManager>();
    m_timer = makeCounted<CTimer>();
    m_logger = getCurrentLogger();
    logInformation("Ombrel Engine version %s", kEngineVersion);

    // The handlers are tied to the constructing thread, whose id m_thread keeps; the destructor
    // passes the same id to take them out again.
    dravo::TaskDirector::GetInstance().AddHandler(m_graphicsTasks, m_thread);
    dravo::TaskDirector::GetInstance().AddHandler(m_sceneNodeTasks, m_thread);
}

IDevice::~IDevice()
{
    releaseServices();
    dravo::TaskDirector::GetInstance().RemoveHandler(m_graphicsTasks, m_thread);
    dravo::TaskDirector::GetInstance().RemoveHandler(m_sceneNodeTasks, m_thread);
    // The services are gone by now, so scratch blocks they gave back on the way are not reported
    // as leaks.
    shutdownEngineLibrary();
}

void IDevice::createGUIEnvironment()
{
    m_systemOperator = makeCounted<ISystemOperator>();
    m_guiEnvironment =
        getEngineFactory().createGUIEnvironment(m_fileSystem.get(), m_videoDriver.get(), m_systemOperator.get());
    // The factory may give no environment, and then nothing is registered; releaseServices() makes
    // the same test.
    if (m_guiEnvironment)
        dravo::GetGlobals()->GetEventManager().AddEventReceiver(m_guiEnvironment.get(), kGUIEventPriority,
                                                                kGUIEventTypes);
}

void IDevice::releaseServices()
{
    // The event manager was given a bare pointer, so it must forget the environment before the
    // reset below can destroy it.
    if (m_guiEnvironment)
        dravo::GetGlobals()->GetEventManager().RemoveEventReceiver(m_guiEnvironment.get());
    m_guiEnvironment.reset();
    m_systemOperator.reset();
    m_pvsCollection.reset();
    // The scene manager was built on the video driver and the file system, so it goes before both.
    m_sceneManager.reset();
    m_resFileManager.reset();
    m_animationStreamingManager.reset();
    m_cursorControl.reset();
    m_2DDriver.reset();
    m_videoDriver.reset();
    m_osInformation.reset();
    m_fileSystem.reset();
}

void IDevice::run()
{
    ++m_frameCounter;
    // Ticks before the queues run, so that deferred tasks already see this frame's time.
    timer::tick();
    m_graphicsTasks.Consume();
    m_sceneNodeTasks.Consume();
    checkResize();
}

}  // namespace ombrel
