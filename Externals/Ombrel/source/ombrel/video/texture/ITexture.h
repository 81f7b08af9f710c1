#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/video/SRenderState.h"
#include "ombrel/video/texture/STextureDesc.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ombrel::io
{
class IAttributes;
}

namespace ombrel::video
{

class ITextureResidencyPolicy;
class IVideoDriver;

enum class E_TEXTURE_ACCESS : uint8_t
{
    Read,
    Write,
    ReadWrite,
    Overwrite  ///< The old pixels are not wanted, so they are never reloaded from the file.
};

/// How a texture is sampled.
struct SSamplerState
{
    E_TEXTURE_FILTER minFilter = E_TEXTURE_FILTER::Linear;
    E_TEXTURE_FILTER magFilter = E_TEXTURE_FILTER::Linear;
    std::array<E_TEXTURE_CLAMP, 3> wrap{E_TEXTURE_CLAMP::ClampToEdge, E_TEXTURE_CLAMP::ClampToEdge,
                                        E_TEXTURE_CLAMP::ClampToEdge};  ///< By E_TEXTURE_AXIS.
    bool compareRToTexture = false;
    E_COMPARE_FUNC compareMode = ECF_NEVER;
    float anisotropy = 1.0f;  ///< At least 1.
    float lodBias = 0.0f;
    float minLOD = 0.0f;
    float maxLOD = 0.0f;
};

/// Where a texture's pixels can be read again.
struct STextureSource
{
    std::string path;
    int32_t offset = 0;  ///< Bytes into that file; 0 when the file is the texture itself.
    int32_t size = -1;   ///< Bytes.
};

/// A texture, independent of the graphics API: its description, an optional client copy of its pixels, its sampler
/// state, and marks of what changed, which the driver's subclass consumes when it binds.
///
/// One thread at a time works on a texture. A loading task hands it back through isLoaded().
class ITexture : public IReferenceCounted
{
public:
    static constexpr uint16_t kNoId = 0xFFFF;
    static constexpr uint32_t kFaceAlignment = 128;  ///< Bytes; see getData.
    static constexpr uint32_t kNoLinkedChannel = 3;

    enum BindFlag : uint32_t
    {
        DropClientData = 0x1,    ///< Release the client copy after the upload.
        WaitForBind = 0x2,       ///< On a thread without a context, wait for the drawing thread to do the work.
        AffectsResidency = 0x4,  ///< bind() marks the texture loaded; unbind() takes the mark away.
        NoWarmUp = 0x8
    };

    /// Whose pixel format a size in video memory is counted in.
    enum class MemoryMeasure
    {
        SourceFormat,
        TextureFormat
    };

    ~ITexture() override;

    /// A new reference to a texture known by a plain pointer; null when its destruction has begun.
    TexturePtr tryAddReference();

    /// The key in the texture manager.
    const std::string& getName() const { return m_name; }
    /// kNoId unless the texture manager holds the texture.
    uint16_t getId() const { return m_id; }
    IVideoDriver& getDriver() const { return m_driver; }

    E_TEXTURE_TYPE getType() const { return m_desc.type; }
    E_PIXEL_FORMAT getPixelFormat() const { return m_desc.format; }
    E_TEXTURE_LAYOUT getLayout() const { return m_desc.layout; }
    E_BUFFER_USAGE getUsage() const { return m_desc.usage; }
    /// The format and layout that were asked for, which the driver may have replaced.
    E_PIXEL_FORMAT getSourceFormat() const { return m_sourceFormat; }
    uint32_t getWidth() const { return m_desc.width; }
    uint32_t getHeight() const { return m_desc.height; }
    uint32_t getDepth() const { return m_desc.depth; }
    core::dimension2d<int> getSize() const { return {static_cast<int>(getWidth()), static_cast<int>(getHeight())}; }
    uint32_t getFaceCount() const { return m_desc.getFaceCount(); }
    uint32_t getLevelCount() const { return m_levelCount; }
    bool isRenderTarget() const { return m_desc.isRenderTarget; }
    bool isPowerOfTwo() const { return m_desc.isPowerOfTwo(); }
    STextureDesc getDescription() const;

    /// Gives the texture a new shape and drops its contents. The id stays, and as much sampler state as still fits.
    void resetDescription(const STextureDesc& desc, E_PIXEL_FORMAT sourceFormat, E_TEXTURE_LAYOUT sourceLayout);

    /// Records the file that holds the texture's pixels.
    void setName(std::string_view path, int32_t offset, int32_t size);
    const STextureSource& getSource() const { return m_source; }

    /// Maps texture coordinates into the texture's storage.
    virtual void getScaleAndOffset(core::vector3d<float>& scale, core::vector3d<float>& offset) const;

    /// Replaces the client copy by getDataSize() bytes, or by none. With `onlyLevel0` the other levels are generated.
    void setData(std::unique_ptr<uint8_t[]> data, bool onlyLevel0);
    /// The same for pixels that stay the caller's and outlive their use.
    void setBorrowedData(void* data, bool onlyLevel0);
    /// Gives the texture a zeroed client copy of its own.
    void allocateData(bool onlyLevel0);

    /// Null without a client copy. Faces lie a multiple of 128 bytes apart, or back to back when only level 0 is held.
    uint8_t* getData() const { return m_data; }
    uint8_t* getLevelData(uint32_t level) const { return getFaceLevelData(0, level); }
    uint8_t* getFaceLevelData(uint32_t face, uint32_t level) const;
    bool hasBorrowedData() const { return m_data != nullptr && m_ownedData == nullptr; }
    bool hasOnlyLevel0() const { return m_onlyLevel0; }

    uint32_t getDataSize() const;
    uint32_t getFaceDataSize() const;
    uint32_t getLevelDataSize(uint32_t level) const { return m_levelOffsets[level + 1] - m_levelOffsets[level]; }
    uint32_t getPitch() const;
    uint32_t getLevelPitch(uint32_t level) const;
    uint32_t getSlicePitch() const { return getPitch() * getHeight(); }
    uint32_t getLevelSlicePitch(uint32_t level) const;
    uint32_t getClientMemorySize() const;
    uint32_t getVideoMemorySize(MemoryMeasure measure, bool withoutPlaceholder = false) const;

    /// Ask for an upload at the next bind. Without `force` they apply only to a texture with a client copy.
    void markAllLevelsDirty(bool force = false);
    void markLevelDirty(uint32_t face, uint32_t level, bool force = false);

    /// The pixels of one level, uploaded at the next bind. Calls nest; null while another level is mapped.
    void* map(E_TEXTURE_ACCESS access, uint32_t face = 0, uint32_t level = 0);
    void unmap();

    /// Creates the graphics object if need be and uploads what changed. A limit of 0 waits without end.
    void bind(uint32_t flags = 0, uint32_t waitLimitMs = 0);
    /// Deletes the graphics object.
    void unbind(uint32_t flags = 0, uint32_t waitLimitMs = 0);
    /// Rebuilds the levels below level 0 of a bound texture.
    void generateMipmaps();
    bool isBound() const { return hasStatus(Bound); }
    bool hasBindFailed() const { return hasStatus(BindFailed); }
    bool isLoaded() const { return hasStatus(Loaded); }
    bool isDataDirty() const { return (m_changes & DataChanged) != 0; }

    const SSamplerState& getSamplerState() const { return m_sampler; }
    E_TEXTURE_FILTER getMinFilter() const { return m_sampler.minFilter; }
    E_TEXTURE_CLAMP getWrap(E_TEXTURE_AXIS axis) const { return m_sampler.wrap[static_cast<size_t>(axis)]; }
    /// A mipmap filter is ignored on a texture with one level.
    void setMinFilter(E_TEXTURE_FILTER filter);
    void setMagFilter(E_TEXTURE_FILTER filter);
    /// Repeat and Mirror are refused, with a log line, where the driver cannot do them for this size.
    void setWrap(E_TEXTURE_AXIS axis, E_TEXTURE_CLAMP mode);
    void setMaxLOD(float lod);
    /// Sets every field under the rules of the single setters.
    void setSamplerState(const SSamplerState& state);
    /// Takes over all but the R wrap and the comparison.
    void copySamplingState(const ITexture& other);

    /// Links the texture whose `channel` (0 to 3) holds this one's alpha. It must have the same type.
    bool setLinkedTexture(TexturePtr texture, uint32_t channel);
    const TexturePtr& getLinkedTexture() const { return m_linkedTexture; }
    uint32_t getLinkedChannel() const { return m_linkedChannel; }

    /// The small texture that is drawn until this one is loaded.
    const TexturePtr& getPlaceholder() const { return m_placeholder; }

    /// The texture whose storage and description this one shares, as a part of an atlas does; null for a texture of
    /// its own. Only such a part maps its coordinates through getScaleAndOffset.
    const TexturePtr& getParent() const { return m_parent; }
    void setParent(TexturePtr parent) { m_parent = std::move(parent); }

    /// The driver calls this whenever it makes the texture current on a unit.
    void noteUse();
    /// The timer's tick count at the last load or use; the budget evicts the oldest.
    uint32_t getLastLoadFrame() const { return m_lastLoadFrame; }
    void stampLoadFrame();

    void writeAttributes(io::IAttributes& attributes) const;
    void readSamplingState(io::IAttributes& attributes);

protected:
    /// What the graphics object has not been told yet.
    enum Change : uint16_t
    {
        DataChanged = 1 << 1,
        MinFilterChanged = 1 << 5,
        MagFilterChanged = 1 << 6,
        WrapSChanged = 1 << 7,
        WrapTChanged = 1 << 8,
        WrapRChanged = 1 << 9,
        AnisotropyChanged = 1 << 10,
        LodBiasChanged = 1 << 11,
        MinLodChanged = 1 << 12,
        MaxLodChanged = 1 << 13,
        CompareRChanged = 1 << 14,
        CompareModeChanged = 1 << 15,
        SamplerChanged = 0xFFE0
    };

    /// State that the drawing thread and the loading threads both look at.
    enum Status : uint8_t
    {
        Bound = 1 << 0,
        BindFailed = 1 << 1,
        Loaded = 1 << 2,
        LoadPending = 1 << 3,     ///< A loading task was created.
        DataDeferred = 1 << 4,    ///< The file has to be read before the next bind.
        DropAfterBind = 1 << 5,   ///< A deferred bind asked for DropClientData.
        LoadedAfterBind = 1 << 6  ///< A deferred bind asked for AffectsResidency.
    };

    ITexture(std::string_view name, IVideoDriver& driver, const STextureDesc& desc, E_PIXEL_FORMAT sourceFormat,
             E_TEXTURE_LAYOUT sourceLayout);

    /// True when the graphics object now holds the data.
    virtual bool bindImpl(uint32_t flags, uint32_t waitLimitMs) = 0;
    virtual bool unbindImpl(uint32_t flags, uint32_t waitLimitMs) = 0;
    /// Called before a bound texture without a client copy is mapped; it has to provide one.
    virtual void mapImpl(E_TEXTURE_ACCESS access);
    virtual void generateMipmapsImpl() {}

    /// Reads the file into a new client copy, if the access needs it and the manager allows it.
    bool reloadForMapping(E_TEXTURE_ACCESS access);

    bool hasStatus(Status status) const { return (m_status & status) != 0; }
    void setStatus(uint8_t statuses, bool on);
    uint16_t getChanges() const { return m_changes; }
    void setChanges(uint16_t changes, bool on);
    bool isLevelDirty(uint32_t face, uint32_t level) const { return (m_dirtyLevels[face] >> level & 1) != 0; }
    void markDataClean();

private:
    friend class CTextureManager;
    friend void intrusive_ptr_release(const ITexture* texture);

    struct SMapping
    {
        uint32_t count = 0;
        uint32_t face = 0;
        uint32_t level = 0;
    };

    void setDescription(const STextureDesc& desc, E_PIXEL_FORMAT sourceFormat, E_TEXTURE_LAYOUT sourceLayout);
    void buildLevelTable();
    void attachData(uint8_t* data, bool onlyLevel0);
    void dropMipmapsThatCannotBeGenerated();
    void leaveResidencyPolicy();
    void markLoaded();
    template <class T>
    void setSamplerField(T& field, T value, uint16_t change);

    IVideoDriver& m_driver;
    const std::string m_name;
    std::atomic<uint16_t> m_id = kNoId;

    STextureDesc m_desc;
    E_PIXEL_FORMAT m_sourceFormat = E_PIXEL_FORMAT::None;
    E_TEXTURE_LAYOUT m_sourceLayout = E_TEXTURE_LAYOUT::Linear;
    uint32_t m_levelCount = 1;
    std::vector<uint32_t> m_levelOffsets;  ///< Of each level within one face, and then of the face's end.

    uint8_t* m_data = nullptr;
    std::unique_ptr<uint8_t[]> m_ownedData;  ///< Owns m_data unless that is borrowed.
    bool m_onlyLevel0 = false;
    SMapping m_mapping;

    SSamplerState m_sampler;
    uint16_t m_changes = 0;
    std::array<uint32_t, kCubeMapFaceCount> m_dirtyLevels{};  ///< One bit for each level of each face.
    std::atomic<uint8_t> m_status = 0;

    TexturePtr m_linkedTexture;
    uint32_t m_linkedChannel = kNoLinkedChannel;
    TexturePtr m_parent;

    STextureSource m_source;
    boost::intrusive_ptr<ITextureResidencyPolicy> m_residencyPolicy;
    TexturePtr m_placeholder;
    uint32_t m_lastUnitFrame = 0;
    std::atomic<uint32_t> m_lastLoadFrame = 0;
};

}  // namespace ombrel::video
