/*
 * Finds or creates textures for file names and brings in their pixels: at once, in a small form
 * first, or in a CPU task. A request becomes a key and is looked up. Loading a file starts with
 * its header, from which the texture is created, and loadTextureData then asks the residency
 * policy how much to read and when. Later, getBindableTexture picks what to draw with and starts
 * any loading still due. The LoadPending status stops it from starting a second task for the same
 * texture, and m_runningTasks counts the tasks pushed to workers until finishLoadingTasks sees
 * none.
 */
#include "dravo/task/TaskDirector.h"
#include "dravo/task/TaskManager.h"
#include "ombrel/Log.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/IImageLoader.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITextureResidencyPolicy.h"

#include <algorithm>
#include <thread>

namespace ombrel::video
{
namespace
{

bool hasWorkerThreads()
{
    return !dravo::TaskDirector::GetThreadList<dravo::CPU_TASK>().empty();
}

/// Whether the texture's smallest levels are read now, and the others later or never.
bool startsAsPlaceholder(const ITexture& texture, const ITextureResidencyPolicy& policy, const STextureDesc& file,
                         bool usesFileMipmaps)
{
    // A placeholder is read from the small levels stored in the file, so a file without them, or
    // whose levels are not to be used, is loaded whole. Where the policy skips the loading task,
    // the mipmaps alone decide.
    if (policy.allowsPlaceholder(texture) && hasWorkerThreads())
        return file.hasMipmaps && usesFileMipmaps && file.isPowerOfTwo();
    return policy.skipsLoadingTask(texture) && file.hasMipmaps;
}

}  // namespace

bool CTextureManager::SImageFile::readInto(ITexture& texture) const
{
    // The log call runs only when the read fails, and its return value then becomes the result.
    return loader->readData(*file, desc, texture) || logLoadError(*file, "failed to load data");
}

std::string CTextureManager::makeNameKey(std::string_view fileName) const
{
    std::string name(fileName);
    // Takes precedence over KeyByFullPath. The file is opened just to learn the name the file
    // system gives it; if it cannot be opened, the name passed in serves as the key.
    if (getOption(KeyByOpenedName))
    {
        const ReadFilePtr file = m_fileSystem->openFile(name);
        return file ? file->getFileName() : name;
    }
    return getOption(KeyByFullPath) ? m_fileSystem->getAbsolutePath(name) : name;
}

TexturePtr CTextureManager::getTexture(std::string_view fileName, std::string_view nameKey)
{
    // A nameKey given by the caller is used as it stands, without makeNameKey. The lookup comes
    // before the load, so a texture found under the key is returned without its pixels being read
    // again.
    const std::string key = nameKey.empty() ? makeNameKey(fileName) : std::string(nameKey);
    if (TexturePtr texture = findTexture(key))
        return texture;

    const std::string name(fileName);
    if (const ReadFilePtr file = m_fileSystem->openFile(name))
        return loadTextureFromFile(file, key);
    logWithHint("Could not find texture file", name.c_str(), ELL_ERROR);
    return nullptr;
}

// Checks for the file first, so a missing one gives null without the error that getTexture logs. A
// texture already held under nameKey is not returned either once its file is gone.
TexturePtr CTextureManager::getTextureIfPresent(std::string_view fileName, std::string_view nameKey)
{
    return m_fileSystem->fileExists(std::string(fileName)) ? getTexture(fileName, nameKey) : nullptr;
}

TexturePtr CTextureManager::getTextureFromReadFile(const ReadFilePtr& file, std::string_view nameKey)
{
    if (!file)
        return nullptr;
    const std::string key = nameKey.empty() ? makeNameKey(file->getFileName()) : std::string(nameKey);
    const TexturePtr texture = findTexture(key);
    return texture ? texture : loadTextureFromFile(file, key);
}

TexturePtr CTextureManager::loadAndRegister(const ReadFilePtr& file, const std::string& path, int32_t offset,
                                            const std::string& key, const std::string& entryName)
{
    const TexturePtr texture = createTextureFromFile(file, path, offset, key);
    // The separator appears only with an entry name: path "a.zip" and entry "b.png" are logged as
    // "a.zip/b.png", while an empty entry logs the path alone.
    const char* separator = entryName.empty() ? "" : "/";
    if (!texture)
    {
        logf(ELL_ERROR, "Could not load texture: %s%s%s", path.c_str(), separator, entryName.c_str());
        return nullptr;
    }
    logf(ELL_INFORMATION, "Loaded texture: %s%s%s", path.c_str(), separator, entryName.c_str());
    return registerTexture(texture, path);
}

// Picks a loader, reads the header and checks the size, leaving the pixels unread. The result
// keeps file, loader and description together for a later readInto. A null file is accepted, so
// callers can pass the result of openTextureFile unchecked; a failure at any step gives nullopt.
std::optional<CTextureManager::SImageFile> CTextureManager::readImageHeader(ReadFilePtr file) const
{
    if (!file)
        return std::nullopt;

    SImageFile image{file, findLoader(*file), {}};
    if (!image.loader || !image.loader->supportsTextureLoading())
        logLoadError(*file, "no available loader");
    else if (!image.loader->readHeader(*file, image.desc))
        logLoadError(*file, "corrupt header");
    else if (checkImageSize(*file, image.desc))
        return image;
    return std::nullopt;
}

TexturePtr CTextureManager::createTextureFromFile(const ReadFilePtr& file, std::string_view path, int32_t offset,
                                                  const std::string& key)
{
    const std::optional<SImageFile> image = readImageHeader(file);
    if (!image)
        return nullptr;

    STextureDesc desc = image->desc;
    // From here two descriptions differ: desc says whether the texture is to have mipmaps,
    // image->desc still says whether the file contains them.
    desc.hasMipmaps = wantsMipmaps(image->desc.hasMipmaps);
    TexturePtr texture = m_driver.createTexture(key.c_str(), desc);
    if (!texture)
        return nullptr;

    // Passes no pixels, but settles whether just level 0 will be supplied, and so the size of a
    // later buffer. A file with mipmaps under UseFileMipmaps gives false, and the whole chain is
    // expected; otherwise the lower levels have to be generated.
    texture->setData(nullptr, !(image->desc.hasMipmaps && getOption(UseFileMipmaps)));
    // Has to precede loading, which takes the placeholder's name and the log text from this
    // source. Later reloads also find the file through it.
    texture->setName(path, offset, file->getSize());
    // With deferral just the header has been read so far. ITexture::bind sees the status and
    // fetches the pixels through reloadIfEvicted.
    if (getOption(DeferData))
        texture->setStatus(ITexture::DataDeferred, true);
    else if (!loadTextureData(*texture, *image, 0))
        return nullptr;
    return texture;
}

// Reopens the file recorded by setName. A positive offset means the image is a stretch of
// source.size bytes inside a larger file, which is wrapped to read like a file of its own. An
// empty path, a failed open or a failed seek gives null.
CTextureManager::ReadFilePtr CTextureManager::openTextureFile(const ITexture& texture) const
{
    const STextureSource& source = texture.getSource();
    const ReadFilePtr file = source.path.empty() ? nullptr : m_fileSystem->openFile(source.path);
    if (!file || source.offset <= 0)
        return file;
    return file->seek(source.offset) ? io::createZipPoolReadFile(texture.getName(), file, source.size) : nullptr;
}

// Goes the full way through loadTextureData, so the policy may answer with a smaller texture or a
// placeholder. reloadTextureData below instead fills the texture as it is and touches neither
// policy, status nor binding.
bool CTextureManager::reloadIfEvicted(ITexture& texture)
{
    const std::optional<SImageFile> image = readImageHeader(openTextureFile(texture));
    return image && loadTextureData(texture, *image, ITexture::NoWarmUp);
}

bool CTextureManager::reloadTextureData(ITexture& texture)
{
    const std::optional<SImageFile> image = readImageHeader(openTextureFile(texture));
    return image && image->readInto(texture);
}

// Returns true as soon as the texture is usable, which may mean that just a placeholder is filled
// and the real pixels are still to come. False means that a read, or the making of a placeholder,
// failed.
bool CTextureManager::loadTextureData(ITexture& texture, const SImageFile& image, uint32_t bindFlags)
{
    if (image.desc.layout == E_TEXTURE_LAYOUT::Psp2Raw)
        return loadNow(texture, image);

    const boost::intrusive_ptr<ITextureResidencyPolicy> policy = m_policyProvider->getPolicy(texture);
    bool usesFileMipmaps = image.desc.hasMipmaps && getOption(UseFileMipmaps);
    // Leaving out top levels works only with a file that stores the smaller ones. Those are then
    // read from the file even if UseFileMipmaps is off, hence the forced flag.
    if (image.desc.hasMipmaps && (policy->levelsToSkip(texture) > 0 || policy->reducesChain(texture)))
    {
        skipTopLevels(texture, image.desc, *policy);
        usesFileMipmaps = true;
    }
    // Set after a possible re-creation, since a reset through ITexture::resetDescription would
    // clear it again.
    texture.m_residencyPolicy = policy;
    texture.setData(nullptr, !usesFileMipmaps);
    // Must be cleared before bindEarly and bindAfterLoad: ITexture::bind calls reloadIfEvicted
    // while this status is set, which would lead back here without end.
    texture.setStatus(ITexture::DataDeferred, false);
    bindEarly(texture);

    const bool allowsPlaceholder = policy->allowsPlaceholder(texture) && hasWorkerThreads();
    // Three outcomes: the policy hands over a ready placeholder, the pixels are read now and the
    // method ends, or a placeholder is made from this file. The first and last go on to the
    // loading task below.
    if (TexturePtr ready = allowsPlaceholder ? policy->getPlaceholder(texture) : nullptr)
    {
        texture.m_placeholder = std::move(ready);
    }
    else if (!startsAsPlaceholder(texture, *policy, image.desc, usesFileMipmaps))
    {
        if (!loadNow(texture, image))
            return false;
        bindAfterLoad(texture, bindFlags);
        return true;
    }
    else if (!makePlaceholder(texture, image, makeNameKey(texture.getSource().path), bindFlags))
    {
        return false;
    }

    // The task gets its own clone of the file, because it may read on a worker after this call has
    // returned. Off the drawing thread the task runs at once on the calling thread instead.
    if (!policy->skipsLoadingTask(texture) && policy->wantsLoadingTask(texture))
        createLoadingTask(texture, SImageFile{image.file->clone(false), image.loader, image.desc}, isDrawingThread());
    return true;
}

// Re-creates the texture without its largest levels. desc is a copy, so the caller's description
// keeps matching the file. For a 512x512 image with a 10-level chain and 2 levels to skip, 8 are
// requested and the texture becomes 128x128. The cap at available - 1 keeps at least one level.
void CTextureManager::skipTopLevels(ITexture& texture, STextureDesc desc, const ITextureResidencyPolicy& policy) const
{
    const uint32_t available = pixel_format::computeMipLevelCount(std::min(desc.width, desc.height), 1);
    const uint32_t skipped = std::min(policy.levelsToSkip(texture), available - 1);
    desc.hasMipmaps = !policy.reducesChain(texture) && wantsMipmaps(true);
    desc.usage = getCreationUsage();
    reduceToLevels(desc, available - skipped);
    m_driver.recreateTexture(texture, desc);
}

// Shrinks the extents so that about levelCount levels remain, and returns how many really do. A
// count above the full chain drops nothing.
uint32_t CTextureManager::reduceToLevels(STextureDesc& desc, uint32_t levelCount)
{
    using pixel_format::computeMipExtent;
    const SPixelFormatDesc& format = pixel_format::getDescription(desc.format);
    const uint32_t allLevels = pixel_format::computeMipLevelCount(desc.width, desc.height, desc.depth);

    uint32_t dropped = allLevels - std::min(levelCount, allLevels);
    // Backs off until width and height cover at least one block of the format. With 4x4 blocks, a
    // 16x16 image and levelCount 1, dropped goes from 4 (1x1) over 3 (2x2) to 2 (4x4), so 3 levels
    // remain.
    while (dropped > 0 && (computeMipExtent(desc.width, dropped) < format.blockWidth ||
                           computeMipExtent(desc.height, dropped) < format.blockHeight))
        --dropped;

    for (uint32_t* extent : {&desc.width, &desc.height, &desc.depth})
        *extent = computeMipExtent(*extent, dropped);
    return allLevels - dropped;
}

// Creates the graphics object while the texture has no pixels yet, for drivers with
// TextureStorageFirst and when the data is dropped after loading. bindAfterLoad then finds the
// texture bound and binds again to hand over the pixels.
void CTextureManager::bindEarly(ITexture& texture) const
{
    if (!m_driver.hasFeature(E_DRIVER_FEATURE::TextureStorageFirst) || !dropsDataAfterLoad())
        return;
    const bool hasUniformPitch = m_driver.hasFeature(E_DRIVER_FEATURE::UniformPitchTextures) &&
                                 texture.getLayout() == E_TEXTURE_LAYOUT::LinearUniformPitch;
    // Left out are compressed textures that have more than level 0 supplied and a size that is no
    // power of two, unless they use the uniform pitch layout on a driver that supports it.
    if (!pixel_format::isCompressed(texture.getPixelFormat()) || texture.hasOnlyLevel0() || hasUniformPitch ||
        texture.isPowerOfTwo())
        texture.bind(ITexture::WaitForBind | ITexture::NoWarmUp);
}

bool CTextureManager::loadNow(ITexture& texture, const SImageFile& image) const
{
    // The placeholder goes before the read, so it is gone even if the read fails.
    texture.m_placeholder.reset();
    if (!image.readInto(texture))
        return false;
    texture.markLoaded();
    return true;
}

uint32_t CTextureManager::getBindFlags(bool dataIsBorrowed) const
{
    // Borrowed pixels are not owned by the texture, so such a bind is asked to wait.
    return (getOption(KeepClientData) ? 0u : ITexture::DropClientData) | (dataIsBorrowed ? ITexture::WaitForBind : 0u);
}

void CTextureManager::bindAfterLoad(ITexture& texture, uint32_t bindFlags) const
{
    // An already bound texture needs this second bind to receive its new pixels, whatever
    // BindAfterLoad says; an unbound one is bound only under that option.
    if (texture.isBound() ? texture.getData() && !getOption(KeepClientData) : getOption(BindAfterLoad))
        texture.bind(bindFlags | getBindFlags(texture.hasBorrowedData()));
}

// Reads the smallest levels of the file into a separate texture. The texture's m_residencyPolicy
// must be set, as it gives the level count. The member is replaced only after a successful read,
// so a failure leaves it as it was.
bool CTextureManager::makePlaceholder(ITexture& texture, const SImageFile& image, const std::string& name,
                                      uint32_t bindFlags) const
{
    STextureDesc desc = image.desc;
    reduceToLevels(desc, texture.m_residencyPolicy->placeholderLevelCount(texture));
    const TexturePtr placeholder = m_driver.createTexture(name.c_str(), desc);
    if (!placeholder || !image.readInto(*placeholder))
        return false;
    texture.m_placeholder = placeholder;
    bindAfterLoad(*placeholder, bindFlags);
    return true;
}

// Returns the texture itself when it is loaded or has no policy, otherwise its placeholder if
// there is one, and starts the outstanding load. The argument must not be null.
TexturePtr CTextureManager::getBindableTexture(const TexturePtr& texture)
{
    if (texture->isLoaded() || !texture->m_residencyPolicy)
        return texture;

    // A placeholder whose object was deleted after it gave up its pixels has to be read again.
    TexturePtr& placeholder = texture->m_placeholder;
    if (!placeholder || (!placeholder->isBound() && !placeholder->getData()))
    {
        placeholder.reset();
        const std::optional<SImageFile> image = readImageHeader(openTextureFile(*texture));
        if (image && image->desc.hasMipmaps)
            makePlaceholder(*texture, *image, texture->getName(), ITexture::NoWarmUp);
    }
    // placeholder refers to the texture's own member, so one made just above is seen here. Copying
    // filters and wraps keeps the look the same when the real texture takes over.
    if (placeholder)
        placeholder->copySamplingState(*texture);

    // With nothing to show in its place, the texture is about to be drawn and cannot be filled behind that draw.
    if (!texture->m_residencyPolicy->skipsLoadingTask(*texture) && !texture->hasStatus(ITexture::LoadPending))
        createLoadingTask(*texture, std::nullopt, placeholder && isDrawingThread());
    // Even if the load ran to its end above, an existing placeholder is returned this time; the
    // next call finds the texture loaded.
    return placeholder ? placeholder : texture;
}

void CTextureManager::createLoadingTask(ITexture& texture, std::optional<SImageFile> image, bool inBackground)
{
    logf(ELL_DEBUG, "- TASK: creating loading task for texture: %s", texture.getSource().path.c_str());
    // Set before the task is pushed, so a later getBindableTexture does not start another while
    // this one waits.
    texture.setStatus(ITexture::LoadPending, true);

    // AffectsResidency makes ITexture::bind mark the texture as loaded. The BindAfterLoad option
    // is read now, not when the task runs.
    SLoadingTask task{&texture, std::move(image), getBindFlags(false) | ITexture::AffectsResidency,
                      getOption(BindAfterLoad)};
    if (!inBackground)
    {
        task.bindFlags |= ITexture::NoWarmUp;
        runLoadingTask(std::move(task));
        return;
    }
    // Raised before the push and lowered after the work, so finishLoadingTasks cannot see zero
    // while this task is still queued or running.
    ++m_runningTasks;
    dravo::PushTask<dravo::CPU_TASK>([this, task = std::move(task)]() mutable {
        runLoadingTask(std::move(task));
        --m_runningTasks;
    });
}

void CTextureManager::runLoadingTask(SLoadingTask task) const
{
    ITexture& texture = *task.texture;
    ITextureResidencyPolicy& policy = *texture.m_residencyPolicy;
    // Memory is claimed from the policy before anything is read. On refusal LoadPending is
    // cleared, so a later getBindableTexture may try again.
    if (!policy.canReserve(texture.getDataSize()) || !policy.reserve(texture))
    {
        logf(ELL_DEBUG, "- TASK: not enough memory to load texture: %s", texture.getSource().path.c_str());
        texture.setStatus(ITexture::LoadPending, false);
        return;
    }

    // Tasks from getBindableTexture come without an image, which moves opening the file and
    // reading its header into the task.
    if (!task.image || !task.image->file)
        task.image = readImageHeader(openTextureFile(texture));
    if (!task.image)
    {
        // Gives back the memory reserved above.
        policy.remove(texture);
        texture.setStatus(ITexture::LoadPending, false);
        return;
    }

    logf(ELL_DEBUG, "- TASK: loading texture: %s", task.image->file->getFileName());
    // The file may hold just level 0; this must be known before the read, because it decides the
    // buffer size and face addresses.
    if (!task.image->desc.hasMipmaps)
        texture.setData(nullptr, true);
    if (!task.image->readInto(texture))
    {
        // LoadPending stays set: a damaged file is not read again at every frame.
        texture.setData(nullptr, texture.hasOnlyLevel0());
        policy.remove(texture);
    }
    else if (texture.isBound() || task.bindAfterLoad)
    {
        // Through AffectsResidency, bind calls markLoaded itself once bindImpl succeeds; the
        // branch below has no bind and calls it directly.
        texture.bind(task.bindFlags);
    }
    else
    {
        texture.markLoaded();
    }
}

// The waiting thread runs queued CPU tasks itself and yields when it gets none, for instance while
// the last ones are still running on workers.
void CTextureManager::finishLoadingTasks() const
{
    while (m_runningTasks != 0)
        if (!dravo::TaskManager::GetInstance<dravo::CPU_TASK>().RunNext())
            std::this_thread::yield();
}

void CTextureManager::unloadTextureData(ITexture& texture, bool fromEviction)
{
    // Captures a counted reference, so the texture outlives the wait if the work is posted.
    // Clearing LoadPending lets getBindableTexture load the texture again, as its policy stays in
    // place.
    const auto unload = [texture = TexturePtr(&texture)] {
        texture->setData(nullptr, false);
        texture->unbind(ITexture::AffectsResidency);
        texture->setStatus(ITexture::LoadPending, false);
    };

    // An evicted texture is still the drawing thread's to draw with.
    if (fromEviction && !isDrawingThread())
        postGraphicsTask(unload);
    else
        unload();
}

}  // namespace ombrel::video
