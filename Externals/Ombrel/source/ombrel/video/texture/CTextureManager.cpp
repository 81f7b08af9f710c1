/*
 * Keeps the driver's textures in a registry under names and ids, removes them when nobody else
 * needs them, and picks the loader for an image file. References drive a texture's lifetime: the
 * registry holds one, and releasing an outside reference leads to removeTexture, which drops the
 * entry if only one other holder is left. Adding goes from checkName through creation to
 * registerTexture, which looks again under the lock because another thread may have been quicker.
 * Bulk work runs on copied lists of references, so that it needs no lock while it touches the
 * textures.
 */
#include "ombrel/video/texture/CTextureManager.h"

#include "ombrel/IDevice.h"
#include "ombrel/Log.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/image/formats/CImageLoaderBMP.h"
#include "ombrel/video/image/formats/CImageLoaderDDS.h"
#include "ombrel/video/image/formats/CImageLoaderJPG.h"
#include "ombrel/video/image/formats/CImageLoaderKTX.h"
#include "ombrel/video/image/formats/CImageLoaderPVR.h"
#include "ombrel/video/image/formats/CImageLoaderPng.h"
#include "ombrel/video/image/formats/CImageLoaderTGA.h"
#include "ombrel/video/image/formats/CImageWriterDDS.h"
#include "ombrel/video/image/formats/CImageWriterJPG.h"
#include "ombrel/video/image/formats/CImageWriterPVR.h"
#include "ombrel/video/image/formats/CImageWriterPng.h"
#include "ombrel/video/image/formats/CImageWriterTGA.h"
#include "ombrel/video/texture/ITextureResidencyPolicy.h"

#include <algorithm>

namespace ombrel::video
{

// findLoader asks the loaders in this order and takes the first that accepts, so moving one can
// change which loader gets a file.
CTextureManager::CTextureManager(IVideoDriver& driver)
    : m_driver(driver),
      m_fileSystem(driver.getDevice()->getFileSystem()), m_loaders{new CImageLoaderPVR, new CImageLoaderDDS,
                                                                   new CImageLoaderKTX, new CImageLoaderBMP,
                                                                   new CImageLoaderJPG, new CImageLoaderTGA,
                                                                   new CImageLoaderPng},
      m_writers{new CImageWriterJPG, new CImageWriterTGA, new CImageWriterPng, new CImageWriterDDS,
                new CImageWriterPVR},
      m_policyProvider(makeCounted<ITextureResidencyPolicyProvider>(
          makeCounted<ITextureResidencyPolicy>(kDefaultBudgetBytes, *this)))
{
}

CTextureManager::~CTextureManager()
{
    // A queued task holds a reference to its texture, which would keep removeAll from removing it.
    finishLoadingTasks();
    removeAll();

    // What is still held elsewhere must not come back here when it is released.
    for (const TexturePtr& texture : getAllTextures())
        texture->m_id = ITexture::kNoId;
}

void CTextureManager::setResidencyPolicyProvider(boost::intrusive_ptr<ITextureResidencyPolicyProvider> provider)
{
    m_policyProvider = std::move(provider);
}

E_BUFFER_USAGE CTextureManager::getCreationUsage() const
{
    if (getOption(SystemUsage))
        return E_BUFFER_USAGE::System;
    return getOption(DynamicUsage) ? E_BUFFER_USAGE::Dynamic : E_BUFFER_USAGE::Static;
}

bool CTextureManager::wantsMipmaps(bool sourceHasMipmaps) const
{
    return (sourceHasMipmaps && getOption(UseFileMipmaps)) || m_driver.hasOption(EDO_CREATE_MIPMAPS);
}

TexturePtr CTextureManager::findTexture(std::string_view nameKey) const
{
    const std::lock_guard lock(m_registryLock);
    // The returned reference is taken before the lock is released, so removeFromCollection, which
    // counts references under the same lock, cannot miss it.
    return m_textures.find(nameKey);
}

TexturePtr CTextureManager::getTextureById(uint16_t id) const
{
    const std::lock_guard lock(m_registryLock);
    return m_textures.get(id);
}

std::string CTextureManager::getTextureName(uint16_t id) const
{
    const std::lock_guard lock(m_registryLock);
    const auto* entry = m_textures.getEntry(id);
    return entry ? entry->properties.fileName : std::string();
}

size_t CTextureManager::getTextureCount() const
{
    return m_textures.size();
}

std::vector<TexturePtr> CTextureManager::getTrackedTextures() const
{
    const std::lock_guard lock(m_registryLock);
    return {m_trackedTextures.begin(), m_trackedTextures.end()};
}

std::vector<TexturePtr> CTextureManager::getAllTextures() const
{
    std::vector<TexturePtr> textures;
    const std::lock_guard lock(m_registryLock);
    m_textures.forEach([&](const auto& entry) { textures.push_back(entry.value); });
    return textures;
}

TexturePtr CTextureManager::registerTexture(const TexturePtr& texture, std::string_view fileName)
{
    const std::lock_guard lock(m_registryLock);
    // Search and insertion share one lock, so of two threads that made the same texture the second
    // gets the first one's. Unnamed textures do not match each other.
    if (const TexturePtr& earlier = m_textures.find(texture->getName()); earlier && !texture->getName().empty())
        return earlier;

    texture->m_id = m_textures.insert(texture->getName(), texture, {std::string(fileName)});
    // removeFromCollection ignores textures without an id, so one that got none would leave a
    // dangling pointer in this list.
    if (texture->getId() != ITexture::kNoId && texture->m_desc.isTracked)
        m_trackedTextures.push_back(texture.get());
    return texture;
}

CTextureManager::SCheckedName CTextureManager::checkName(std::string_view name, bool allowExisting) const
{
    SCheckedName checked{std::string(name), findTexture(name)};
    if (!checked.existing)
        return checked;
    if (allowExisting)
    {
        logf(ELL_INFORMATION, "adding texture %s: name exists already", checked.name.c_str());
        return checked;
    }

    std::optional<std::string> unique = makeUniqueName(name);
    if (!unique)
        logf(ELL_ERROR, "adding texture %s: Could not generate a unique name", checked.name.c_str());
    return {std::move(unique).value_or(""), nullptr};
}

std::optional<std::string> CTextureManager::makeUniqueName(std::string_view name) const
{
    constexpr size_t kMaxLength = 1015;

    // The suffixes run A to Z, AA to AZ, BAA to BAZ, BBAA...: a carry out of the last letter also adds a letter.
    std::string candidate(name);
    // With "wall" taken, the tries are wallA to wallZ, then wallAA. From wallAZ the last letter
    // turns back to A, the one before it becomes B and another A is added, giving wallBAA. Only
    // the letters behind the original name change, and past kMaxLength the search gives up.
    while (candidate.size() <= kMaxLength && m_textures.getId(candidate) != ITexture::kNoId)
    {
        size_t end = candidate.size();
        const bool grows = end == name.size() || candidate.back() == 'Z';
        for (; end > name.size() && candidate[end - 1] == 'Z'; --end)
            candidate[end - 1] = 'A';
        if (end > name.size())
            ++candidate[end - 1];
        if (grows)
            candidate += 'A';
    }
    return candidate.size() <= kMaxLength ? std::optional(candidate) : std::nullopt;
}

bool CTextureManager::releaseTexture(TexturePtr& texture)
{
    // Two references are the registry's and the caller's. They have to be counted before the
    // reset, which clears the pointer.
    const bool wasLastHolder = texture && texture->getReferenceCount() < 3;
    texture.reset();
    return wasLastHolder;
}

bool CTextureManager::removeTexture(ITexture& texture)
{
    TexturePtr asDefault;  // Released after the lock.
    const std::lock_guard lock(m_registryLock);
    if (!removeFromCollection(texture))
        return false;
    // The second holder may be a default slot, which would otherwise go on handing out a texture
    // that is no longer registered.
    asDefault = clearDefaultTexture(texture);
    return true;
}

bool CTextureManager::removeFromCollection(ITexture& texture)
{
    // One reference is the registry's and one the caller's or a default slot's; with more,
    // somebody still uses the texture.
    if (texture.getId() == ITexture::kNoId || texture.getReferenceCount() != 2)
        return false;
    // The tracked list does not own its textures, so the pointer goes first. The id is cleared
    // before the registry drops its reference, since a texture that is still registered must not
    // be released under the lock.
    std::erase(m_trackedTextures, &texture);
    return m_textures.remove(texture.m_id.exchange(ITexture::kNoId), true);
}

TexturePtr CTextureManager::clearDefaultTexture(const ITexture& texture)
{
    for (auto& ofKind : m_defaultTextures)
        if (TexturePtr& slot = ofKind[static_cast<size_t>(texture.getType())]; slot == &texture)
            return std::move(slot);
    return nullptr;
}

uint32_t CTextureManager::removeAll()
{
    const size_t countBefore = getTextureCount();
    {
        // Releasing a reference removes each texture that nobody else holds.
        const std::vector<TexturePtr> textures = getAllTextures();
        // The order of declaration matters: on leaving the scope the lock goes first, then the
        // references of the default slots, then those of the list, whose release triggers the
        // removals.
        decltype(m_defaultTextures) defaults;
        const std::lock_guard lock(m_registryLock);
        defaults.swap(m_defaultTextures);
    }
    // Other threads may register textures meanwhile: with 5 before and 7 after, min gives 5 and
    // the result is 0 rather than a wrapped number.
    return static_cast<uint32_t>(countBefore - std::min(countBefore, getTextureCount()));
}

void CTextureManager::unbindAll()
{
    // A task that is still running could bind a texture again after its turn in the loop.
    finishLoadingTasks();
    for (const TexturePtr& texture : getAllTextures())
    {
        texture->unbind(ITexture::WaitForBind | ITexture::AffectsResidency);
        if (const TexturePtr& placeholder = texture->getPlaceholder())
            placeholder->unbind(ITexture::WaitForBind);
    }
}

const IImageLoader* CTextureManager::findLoader(io::IReadFile& file) const
{
    const int32_t position = file.getPos();
    for (const auto& loader : m_loaders)
    {
        const bool accepted = loader->acceptsFile(file);
        // A loader may read from the file, so the position is put back after each one; the next
        // loader and the caller both start from it.
        file.seek(position);
        if (accepted)
            return loader.get();
    }
    for (const auto& loader : m_loaders)
        if (loader->acceptsFileName(file.getFileName()))
            return loader.get();
    return nullptr;
}

ImagePtr CTextureManager::loadImage(std::string_view fileName) const
{
    const std::string name(fileName);
    if (const ReadFilePtr file = m_fileSystem->openFile(name))
        return loadImageFromFile(*file);
    logWithHint("Could not open file of image", name.c_str(), ELL_WARNING);
    return nullptr;
}

ImagePtr CTextureManager::loadImageFromFile(io::IReadFile& file) const
{
    const IImageLoader* loader = findLoader(file);
    if (!loader || !loader->supportsImageLoading())
    {
        logLoadError(file, "no available loader");
        return nullptr;
    }
    ImagePtr image = loader->loadImage(file);
    if (!image)
        logLoadError(file, "failed to load data");
    return image;
}

}  // namespace ombrel::video
