#include "ombrel/video/shader/IShaderManager.h"

#include "ombrel/IDevice.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/CShaderBatchingPolicy.h"

#include <algorithm>

namespace ombrel::video
{
struct IShaderManager::SShaderProperties
{
    boost::intrusive_ptr<CShaderBatchingPolicy> binding;
};

IShaderManager::IShaderManager() : m_shaders(std::make_unique<decltype(m_shaders)::element_type>()) {}

IShaderManager::~IShaderManager()
{
    m_shaders->forEach([](auto& entry) { entry.value->m_driver = nullptr; });
}

void IShaderManager::init(IVideoDriver* driver, bool addRootPath)
{
    m_driver = driver;
    if (const io::IFileSystem* fileSystem = getFileSystem())
        m_rootPath = fileSystem->getWorkingDirectory();
    if (addRootPath)
        addSearchPath(m_rootPath);
}

io::IFileSystem* IShaderManager::getFileSystem() const
{
    return m_driver && m_driver->getDevice() ? m_driver->getDevice()->getFileSystem() : nullptr;
}

boost::intrusive_ptr<IShader> IShaderManager::getShader(std::string_view name)
{
    return m_shaders->find(name);
}

boost::intrusive_ptr<IShader> IShaderManager::createShaderFromFiles(const std::string& name, const std::string&,
                                                                    const std::string&, const std::string&,
                                                                    const std::string&, io::IReadFile*, io::IReadFile*)
{
    return getShader(name);
}

uint16_t IShaderManager::addShader(const boost::intrusive_ptr<IShader>& shader)
{
    return shader->m_id = m_shaders->insert(shader->getName(), shader);
}

std::vector<boost::intrusive_ptr<IShader>> IShaderManager::getShaders() const
{
    std::vector<boost::intrusive_ptr<IShader>> shaders;
    m_shaders->forEach([&](const auto& entry) { shaders.push_back(entry.value); });
    return shaders;
}

size_t IShaderManager::getShaderCount() const
{
    return m_shaders->size();
}

unsigned IShaderManager::removeUnused()
{
    return m_shaders->removeAll();
}

void IShaderManager::onDriverShutdown()
{
    m_shaders->forEach([](auto& entry) {
        entry.properties.binding.reset();
        entry.value->onDriverShutdown();
    });
}

boost::intrusive_ptr<CShaderBatchingPolicy> IShaderManager::getProgramBinding(const IShader& shader)
{
    auto* entry = m_shaders->getEntry(shader.getId());
    if (!entry || entry->value != &shader)
        return nullptr;
    if (!entry->properties.binding)
        entry->properties.binding = createBinding(*entry->value);
    return entry->properties.binding;
}

unsigned IShaderManager::releaseUnusedBindings()
{
    if (m_driver)
        m_driver->setMaterial(nullptr);

    unsigned released = 0;
    m_shaders->forEach([&](auto& entry) {
        auto& binding = entry.properties.binding;
        if (binding && binding->getReferenceCount() == 1)
        {
            binding.reset();
            ++released;
        }
    });
    return released;
}

void IShaderManager::addSearchPath(const std::string& path, bool prepend)
{
    if (std::ranges::find(m_searchPaths, path) == m_searchPaths.end())
        m_searchPaths.insert(prepend ? m_searchPaths.begin() : m_searchPaths.end(), path);
}
}  // namespace ombrel::video
