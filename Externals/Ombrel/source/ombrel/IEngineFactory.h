#pragma once

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace ombrel
{

namespace collada
{
class CSkeleton;
namespace detail
{
class ISkinTechnique;
}
}  // namespace collada
namespace gui
{
class IGUIEnvironment;
}
namespace io
{
class IFileSystem;
}

class ISystemOperator;

namespace scene
{
class CSceneManager;
class ITimelineController;
}  // namespace scene

namespace video
{
class IVideoDriver;
}

/// Makes the engine's replaceable top-level objects. A game substitutes its own classes by deriving from this and
/// constructing one instance before the device.
class IEngineFactory
{
public:
    /// The new object becomes the current factory.
    IEngineFactory();
    virtual ~IEngineFactory();
    IEngineFactory(const IEngineFactory&) = delete;
    IEngineFactory& operator=(const IEngineFactory&) = delete;

    virtual boost::intrusive_ptr<io::IFileSystem> createFileSystem();
    virtual boost::intrusive_ptr<scene::CSceneManager> createSceneManager(video::IVideoDriver& driver,
                                                                          io::IFileSystem& fileSystem);

    /// The device's one GUI environment; each service may be null.
    virtual boost::intrusive_ptr<gui::IGUIEnvironment> createGUIEnvironment(io::IFileSystem* fileSystem,
                                                                            video::IVideoDriver* driver,
                                                                            ISystemOperator* systemOperator);

    /// The timeline that a new animator gets. It moves by the steps that the scene manager hands out.
    virtual boost::intrusive_ptr<scene::ITimelineController> createTimelineController();
    virtual std::unique_ptr<collada::detail::ISkinTechnique> createHardwareSkinTechnique(
        const collada::CSkeleton& skeleton);
    virtual std::unique_ptr<collada::detail::ISkinTechnique> createSoftwareSkinTechnique(
        const collada::CSkeleton& skeleton, bool reusesOutput);
};

/// The factory constructed last, if it still lives; otherwise the engine's own.
IEngineFactory& getEngineFactory();

}  // namespace ombrel
