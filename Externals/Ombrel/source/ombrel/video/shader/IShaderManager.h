#pragma once

#include "ombrel/core/SIDedCollection.h"
#include "ombrel/video/shader/IShader.h"

#include <memory>
#include <string>
#include <vector>

namespace ombrel::io
{
class IFileSystem;
class IReadFile;
}  // namespace ombrel::io

namespace ombrel::video
{
/// Keeps every program of a driver by name, so that one asked for twice is built once.
class IShaderManager
{
public:
    IShaderManager();
    virtual ~IShaderManager();

    /// Called by the driver's constructor. The root path becomes the file system's working directory.
    virtual void init(IVideoDriver* driver, bool addRootPath);

    /// Text that goes first into every source compiled from now on.
    virtual void setCodePrefix(std::string_view /*prefix*/) {}
    virtual const char* getCodePrefix() const { return nullptr; }

    /// The program registered under `name`, or null. A driver that draws nothing makes one up.
    virtual boost::intrusive_ptr<IShader> getShader(std::string_view name);
    /// The program registered under `name`, built first when there is none; null after a logged failure.
    /// A source comes from its open file when one is given, else from the file system. Callable from any thread.
    /// A manager that compiles nothing answers as `getShader`.
    virtual boost::intrusive_ptr<IShader> createShaderFromFiles(const std::string& name, const std::string& vertexFile,
                                                                const std::string& vertexDefines,
                                                                const std::string& fragmentFile,
                                                                const std::string& fragmentDefines,
                                                                io::IReadFile* openVertexFile = nullptr,
                                                                io::IReadFile* openFragmentFile = nullptr);

    /// Removes the programs that nobody else holds and returns their number.
    virtual unsigned removeUnused();
    virtual void onDriverShutdown();

    /// The shader's batching policy, made on first use; null when the shader is not registered.
    boost::intrusive_ptr<CShaderBatchingPolicy> getProgramBinding(const IShader& shader);
    /// Drops the batching policies that nobody else holds and returns their number.
    unsigned releaseUnusedBindings();

    void addSearchPath(const std::string& path, bool prepend = false);
    size_t getShaderCount() const;

protected:
    virtual boost::intrusive_ptr<CShaderBatchingPolicy> createBinding(IShader& shader) = 0;

    /// Registers a program under its name and gives it its id.
    uint16_t addShader(const boost::intrusive_ptr<IShader>& shader);
    std::vector<boost::intrusive_ptr<IShader>> getShaders() const;
    IVideoDriver* getDriver() const { return m_driver; }
    /// Null for a driver without a device.
    io::IFileSystem* getFileSystem() const;

private:
    struct SShaderProperties;

    std::unique_ptr<core::detail::SIDedCollection<boost::intrusive_ptr<IShader>, SShaderProperties>> m_shaders;
    IVideoDriver* m_driver = nullptr;
    std::vector<std::string> m_searchPaths;
    std::string m_rootPath = ".";
};
}  // namespace ombrel::video
