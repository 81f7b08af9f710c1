#pragma once

#include "dravo/task/TaskHandler.h"
#include "ombrel/EngineTasks.h"
#include "ombrel/IReferenceCounted.h"
#include "ombrel/SCreationParameters.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace ombrel
{

class CCursorControl;
class COSInformation;
class CTimer;
class ILogger;
class ISystemOperator;
namespace gui
{
class IGUIEnvironment;
}

namespace io
{
class IFileSystem;
}

namespace collada
{
class CAnimationStreamingManager;
class CResFileManager;
}  // namespace collada

namespace scene
{
class CPVSCollection;
class CSceneManager;
}  // namespace scene

namespace video
{
class C2DDriver;
class IVideoDriver;
}  // namespace video

/// The root of the engine: it owns the engine's services, and runs the work that other threads leave to the drawing
/// thread. It is created, stepped and destroyed on that thread. A derived class binds it to a platform.
class IDevice : public IReferenceCounted
{
public:
    ~IDevice() override;

    /// The frame step: counts the frame, ticks the timer, runs deferred work for a bounded time (though at least one
    /// task of each queue) and follows the window's size.
    void run();
    /// The number of frame steps so far. Any thread may read it.
    uint32_t getFrameCounter() const { return m_frameCounter.load(std::memory_order_relaxed); }

    /// Gives up the processor.
    virtual void yield() = 0;
    /// With `pauseTimer` the virtual time does not count the sleep.
    virtual void sleep(uint32_t milliseconds, bool pauseTimer = false) = 0;

    video::IVideoDriver* getVideoDriver() const { return m_videoDriver.get(); }
    video::C2DDriver* get2DDriver() const { return m_2DDriver.get(); }
    scene::CSceneManager* getSceneManager() const { return m_sceneManager.get(); }
    collada::CResFileManager* getResFileManager() const { return m_resFileManager.get(); }
    io::IFileSystem* getFileSystem() const { return m_fileSystem.get(); }
    CTimer* getTimer() const { return m_timer.get(); }
    CCursorControl* getCursorControl() const { return m_cursorControl.get(); }
    /// Takes the framework's pointer, touch and key events before the application does.
    gui::IGUIEnvironment* getGUIEnvironment() const { return m_guiEnvironment.get(); }
    ISystemOperator* getSystemOperator() const { return m_systemOperator.get(); }
    const SCreationParameters& getCreationParameters() const { return m_parameters; }

protected:
    explicit IDevice(const SCreationParameters& parameters);

    virtual void checkResize() = 0;
    /// Makes the GUI environment through the engine factory and lets it hear the input events.
    void createGUIEnvironment();

    /// Drops the services below, each before those that it uses. They may call back into the device as they go, so a
    /// derived class calls this from its own destructor.
    void releaseServices();

    // The derived class creates these.
    boost::intrusive_ptr<COSInformation> m_osInformation;
    boost::intrusive_ptr<io::IFileSystem> m_fileSystem;
    boost::intrusive_ptr<CCursorControl> m_cursorControl;
    boost::intrusive_ptr<video::IVideoDriver> m_videoDriver;
    boost::intrusive_ptr<video::C2DDriver> m_2DDriver;
    boost::intrusive_ptr<scene::CSceneManager> m_sceneManager;
    boost::intrusive_ptr<ISystemOperator> m_systemOperator;
    boost::intrusive_ptr<gui::IGUIEnvironment> m_guiEnvironment;

private:
    const SCreationParameters m_parameters;
    const std::thread::id m_thread = std::this_thread::get_id();
    std::unique_ptr<scene::CPVSCollection> m_pvsCollection;
    boost::intrusive_ptr<collada::CResFileManager> m_resFileManager;
    boost::intrusive_ptr<collada::CAnimationStreamingManager> m_animationStreamingManager;
    boost::intrusive_ptr<CTimer> m_timer;
    boost::intrusive_ptr<ILogger> m_logger;
    dravo::TaskHandlerConsumeTimeSlice<CPU_GRAPHICS_TASK> m_graphicsTasks;
    dravo::TaskHandlerConsumeTimeSlice<SCENE_NODE_TASK> m_sceneNodeTasks;
    std::atomic<uint32_t> m_frameCounter = 0;
};

}  // namespace ombrel
