/*
 * Keeps track of the engine's current factory and builds the stock objects that a derived factory
 * may replace. Construction stores the factory in one atomic pointer, destruction clears it, and
 * getEngineFactory reads it or falls back to a static default. The create methods read no shared
 * state and leave ownership to the returned smart pointer.
 */
#include "ombrel/IEngineFactory.h"

#include "ombrel/collada/animation/CTimelineController.h"
#include "ombrel/collada/skinning/CHardwareMatrixSkinTechnique.h"
#include "ombrel/collada/skinning/CSoftwareSkinTechnique.h"
#include "ombrel/gui/CGUIEnvironment.h"
#include "ombrel/io/CDravoFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/culling/CSceneGraphCuller.h"
#include "ombrel/video/IVideoDriver.h"

#include <atomic>

namespace ombrel
{
namespace
{

// Constant initialisation puts the null here before any static object's constructor runs, so a
// static factory's registration is not overwritten later.
constinit std::atomic<IEngineFactory*> g_currentFactory = nullptr;

}

IEngineFactory::IEngineFactory()
{
    g_currentFactory = this;
}

IEngineFactory::~IEngineFactory()
{
    // A failed exchange overwrites its first argument, hence the local. If A is built and then B,
    // destroying A leaves B registered, while destroying B leaves null, not A.
    IEngineFactory* self = this;
    g_currentFactory.compare_exchange_strong(self, nullptr);
}

boost::intrusive_ptr<io::IFileSystem> IEngineFactory::createFileSystem()
{
    return makeCounted<io::CDravoFileSystem>();
}

boost::intrusive_ptr<scene::CSceneManager> IEngineFactory::createSceneManager(video::IVideoDriver& driver,
                                                                              io::IFileSystem& fileSystem)
{
    return makeCounted<scene::CSceneManager>(&driver, &fileSystem, makeCounted<scene::CSceneGraphCuller>());
}

boost::intrusive_ptr<gui::IGUIEnvironment> IEngineFactory::createGUIEnvironment(io::IFileSystem* fileSystem,
                                                                                video::IVideoDriver* driver,
                                                                                ISystemOperator* systemOperator)
{
    return gui::createGUIEnvironment(fileSystem, driver, systemOperator);
}

boost::intrusive_ptr<scene::ITimelineController> IEngineFactory::createTimelineController()
{
    return makeCounted<collada::CTimelineController>();
}

std::unique_ptr<collada::detail::ISkinTechnique> IEngineFactory::createHardwareSkinTechnique(
    const collada::CSkeleton& skeleton)
{
    return std::make_unique<collada::detail::CHardwareMatrixSkinTechnique>(skeleton);
}

std::unique_ptr<collada::detail::ISkinTechnique> IEngineFactory::createSoftwareSkinTechnique(
    const collada::CSkeleton& skeleton, bool reusesOutput)
{
    return std::make_unique<collada::detail::CSoftwareSkinTechnique>(skeleton, reusesOutput);
}

IEngineFactory& getEngineFactory()
{
    if (IEngineFactory* factory = g_currentFactory)
        return *factory;
    // The constructor registers this object too, so later calls take the branch above until
    // another factory replaces it.
    static IEngineFactory defaultFactory;
    return defaultFactory;
}

}  // namespace ombrel
