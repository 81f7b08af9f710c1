#pragma once

#include "ombrel/core/SIDedCollection.h"
#include "ombrel/core/ThreadScoped.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/texture/ITexture.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::io
{
class CZipReader;
class IFileSystem;
class IReadFile;
}  // namespace ombrel::io

namespace ombrel::video
{

class IImageLoader;
class IImageWriter;
class ITextureResidencyPolicyProvider;

/// The driver's registry of textures by name, and what loads them from files and images.
///
/// A texture stays registered for as long as somebody else holds it. Any thread may look up, load and release.
class CTextureManager
{
public:
    enum Option : uint32_t
    {
        KeepClientData = 0x01,  ///< The client copy survives the bind that follows a load.
        BindAfterLoad = 0x02,
        KeyByFullPath = 0x04,
        KeyByOpenedName = 0x08,  ///< Takes precedence over KeyByFullPath.
        DynamicUsage = 0x10,
        SystemUsage = 0x20,  ///< Takes precedence over DynamicUsage.
        UseFileMipmaps = 0x40,
        ReadArchives = 0x80,  ///< Recognise split and multi texture archives.
        DeferData = 0x100,    ///< Read a file's pixels at the texture's first bind.
        ReloadOnMap = 0x200   ///< Mapping a texture without a client copy reads its file again.
    };

    static constexpr uint32_t kDefaultBudgetBytes = 64 << 20;

    struct SAddedTexture
    {
        TexturePtr texture;
        bool created = false;  ///< False for a texture that was registered already, and on failure.
    };

    explicit CTextureManager(IVideoDriver& driver);
    ~CTextureManager();

    /// As the calling thread sees it: a CScopedTextureOption of its own decides over the shared setting.
    bool getOption(Option option) const { return (m_options.get() & option) != 0; }
    /// For every thread.
    void setOption(Option option, bool on) { m_options.setShared(option, on); }

    /// Decides for the textures loaded from now on.
    void setResidencyPolicyProvider(boost::intrusive_ptr<ITextureResidencyPolicyProvider> provider);

    /// The texture registered under the key, loaded from the file if there is none; null on failure.
    /// An empty key stands for makeNameKey(fileName).
    TexturePtr getTexture(std::string_view fileName, std::string_view nameKey = {});
    /// As getTexture, but a file that does not exist is no error: for the variants that a texture may have.
    TexturePtr getTextureIfPresent(std::string_view fileName, std::string_view nameKey = {});
    TexturePtr getTextureFromReadFile(const boost::intrusive_ptr<io::IReadFile>& file, std::string_view nameKey = {});
    std::string makeNameKey(std::string_view fileName) const;

    /// Null when nothing is registered under the key or id.
    TexturePtr findTexture(std::string_view nameKey) const;
    TexturePtr getTextureById(uint16_t id) const;
    /// The file that a registered texture came from; empty for any other.
    std::string getTextureName(uint16_t id) const;
    size_t getTextureCount() const;
    /// The registered textures whose description had isTracked set.
    std::vector<TexturePtr> getTrackedTextures() const;

    /// When the name is taken, `allowExisting` returns that texture; otherwise the new one gets a suffix.
    SAddedTexture addTexture(std::string_view name, const ImagePtr& image, bool allowExisting = true,
                             E_TEXTURE_LAYOUT layoutOverride = E_TEXTURE_LAYOUT::Linear);
    SAddedTexture addTextureEmpty(core::dimension2d<int> size, std::string_view name, E_PIXEL_FORMAT format,
                                  bool allowExisting = true);
    SAddedTexture addTextureFromDesc(std::string_view name, const STextureDesc& desc, bool allowExisting = true);

    /// Clears the reference; true when nobody but the manager shared it.
    bool releaseTexture(TexturePtr& texture);
    /// Unregisters a texture that only the manager and the caller hold. Releasing a reference calls this.
    bool removeTexture(ITexture& texture);
    /// Unregisters what nobody else holds and returns how many textures that was.
    uint32_t removeAll();
    /// Deletes the graphics object of every registered texture.
    void unbindAll();

    /// What to draw in place of `texture`: itself, or its placeholder while it loads. Starts that load.
    TexturePtr getBindableTexture(const TexturePtr& texture);
    /// Reads the data of a texture that was created under DeferData.
    bool reloadIfEvicted(ITexture& texture);
    /// Reads the texture's file into its client copy, and does no more.
    bool reloadTextureData(ITexture& texture);
    /// Drops the client copy and the graphics object; the next use loads them again.
    void unloadTextureData(ITexture& texture, bool fromEviction);
    /// Shrinks a description to its smallest levels, though not below one block. Returns the levels kept.
    static uint32_t reduceToLevels(STextureDesc& desc, uint32_t levelCount);

    /// Made on first use; null when the driver has no textures of that type.
    TexturePtr getDefaultTexture(E_DEFAULT_TEXTURE kind, E_TEXTURE_TYPE type);

    /// Turn the pixels of one colour transparent black and all others opaque, in an A1R5G5B5 or A8R8G8B8 texture.
    void makeColorKeyChannel(const TexturePtr& texture, SColor color) const;
    void makeColorKeyChannelFromPixel(const TexturePtr& texture, core::vector2d<int> position) const;

    ImagePtr loadImage(std::string_view fileName) const;
    ImagePtr loadImageFromFile(io::IReadFile& file) const;
    /// Asks every loader about the content, and then about the name. Null when none accepts the file.
    const IImageLoader* findLoader(io::IReadFile& file) const;
    /// In the order in which to offer them a file.
    const std::vector<boost::intrusive_ptr<IImageWriter>>& getWriters() const { return m_writers; }

private:
    friend class CScopedTextureOption;

    using ReadFilePtr = boost::intrusive_ptr<io::IReadFile>;

    struct STextureProperties
    {
        std::string fileName;
    };

    /// An open file whose header has been read.
    struct SImageFile
    {
        ReadFilePtr file;
        const IImageLoader* loader = nullptr;
        STextureDesc desc;

        bool readInto(ITexture& texture) const;
    };

    struct SLoadingTask
    {
        TexturePtr texture;
        std::optional<SImageFile> image;  ///< Without one, the texture's source is opened again.
        uint32_t bindFlags = 0;
        bool bindAfterLoad = false;
    };

    struct SCheckedName
    {
        std::string name;
        TexturePtr existing;
    };

    /// Returns the texture now registered under the name: another one, if another thread was quicker.
    TexturePtr registerTexture(const TexturePtr& texture, std::string_view fileName = {});
    SAddedTexture addCreated(const TexturePtr& texture);
    std::vector<TexturePtr> getAllTextures() const;
    SCheckedName checkName(std::string_view name, bool allowExisting) const;
    std::optional<std::string> makeUniqueName(std::string_view name) const;

    // These two need m_registryLock.
    bool removeFromCollection(ITexture& texture);
    /// Empties the default slot that holds the texture, if any, and returns what it held.
    TexturePtr clearDefaultTexture(const ITexture& texture);

    E_BUFFER_USAGE getCreationUsage() const;
    bool wantsMipmaps(bool sourceHasMipmaps) const;
    bool dropsDataAfterLoad() const { return getOption(BindAfterLoad) && !getOption(KeepClientData); }
    uint32_t getBindFlags(bool dataIsBorrowed) const;

    TexturePtr loadTextureFromFile(const ReadFilePtr& file, const std::string& key);
    TexturePtr loadSplitTexture(io::CZipReader& archive, io::IReadFile& channelFile, const std::string& path,
                                const std::string& key);
    TexturePtr loadAndRegister(const ReadFilePtr& file, const std::string& path, int32_t offset, const std::string& key,
                               const std::string& entryName = {});
    TexturePtr createTextureFromFile(const ReadFilePtr& file, std::string_view path, int32_t offset,
                                     const std::string& key);
    TexturePtr createTextureFromImage(CImage& image, const std::string& name, E_TEXTURE_LAYOUT layoutOverride);

    ReadFilePtr openTextureFile(const ITexture& texture) const;
    std::optional<SImageFile> readImageHeader(ReadFilePtr file) const;
    /// `bindFlags` are added to those that the options ask for.
    bool loadTextureData(ITexture& texture, const SImageFile& image, uint32_t bindFlags);
    void skipTopLevels(ITexture& texture, STextureDesc desc, const ITextureResidencyPolicy& policy) const;
    void bindEarly(ITexture& texture) const;
    bool loadNow(ITexture& texture, const SImageFile& image) const;
    void bindAfterLoad(ITexture& texture, uint32_t bindFlags) const;
    bool makePlaceholder(ITexture& texture, const SImageFile& image, const std::string& name, uint32_t bindFlags) const;
    void createLoadingTask(ITexture& texture, std::optional<SImageFile> image, bool inBackground);
    void runLoadingTask(SLoadingTask task) const;
    void finishLoadingTasks() const;

    IVideoDriver& m_driver;
    boost::intrusive_ptr<io::IFileSystem> m_fileSystem;
    std::vector<boost::intrusive_ptr<IImageLoader>> m_loaders;
    std::vector<boost::intrusive_ptr<IImageWriter>> m_writers;
    boost::intrusive_ptr<ITextureResidencyPolicyProvider> m_policyProvider;
    core::CThreadScopedOptions m_options{BindAfterLoad | UseFileMipmaps};
    std::atomic<uint32_t> m_runningTasks = 0;  ///< Loading tasks that were queued and have not ended.

    /// Makes taking a reference from the registry, and deciding to remove one, single steps.
    /// No reference to a registered texture may be released while it is held.
    mutable std::mutex m_registryLock;
    core::detail::SIDedCollection<TexturePtr, STextureProperties, 2> m_textures;
    std::vector<ITexture*> m_trackedTextures;

    std::array<std::array<TexturePtr, kTextureTypeCount>, 2> m_defaultTextures;  ///< By E_DEFAULT_TEXTURE and type.
};

}  // namespace ombrel::video
