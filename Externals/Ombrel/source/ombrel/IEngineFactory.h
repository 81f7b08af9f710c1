#pragma once

#include <boost/intrusive_ptr.hpp>

namespace ombrel
{

namespace io
{
class IFileSystem;
}

namespace scene
{
class CSceneManager;
}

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
};

/// The factory constructed last, if it still lives; otherwise the engine's own.
IEngineFactory& getEngineFactory();

}  // namespace ombrel
