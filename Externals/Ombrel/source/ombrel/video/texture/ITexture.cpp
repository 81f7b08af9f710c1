/*
 * Holds a texture's description, pixels, sampler settings and load state, and records what the
 * graphics object still has to take over. Setters and data calls note differences in m_changes and
 * m_dirtyLevels; bind calls bindImpl unless the object is bound and its data unchanged.
 * setDescription builds the level table from which sizes and face addresses derive, so it comes
 * before the data calls, and m_onlyLevel0 then says how much of the chain is in memory. map
 * fetches or allocates missing pixels before giving access. The last outside release of a
 * registered texture first takes it out of the manager.
 */
#include "ombrel/video/texture/ITexture.h"

#include "ombrel/Log.h"
#include "ombrel/Timer.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITextureResidencyPolicy.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

constexpr E_TEXTURE_AXIS kAxes[] = {E_TEXTURE_AXIS::S, E_TEXTURE_AXIS::T, E_TEXTURE_AXIS::R};

// Rounds up to the next multiple of the alignment; the mask works only for a power of two. With an
// alignment of 128, 84 becomes 128 and 128 stays.
constexpr uint32_t alignFace(uint32_t size)
{
    return (size + ITexture::kFaceAlignment - 1) & ~(ITexture::kFaceAlignment - 1);
}

}  // namespace

void intrusive_ptr_add_ref(const ITexture* texture)
{
    texture->addReference();
}

// A count of 2 on a texture with an id is taken as the caller's reference plus the manager's, so
// the manager is told to let go and the count is read again. Otherwise the count is lowered by
// one, and if another thread changed it meanwhile, the loop starts over with the new value. At 1
// the caller holds the last reference, and dropReference ends it.
void intrusive_ptr_release(const ITexture* texture)
{
    std::atomic<int32_t>& counter = texture->getReferenceCounter();
    for (int32_t count = counter; count > 1; count = counter)
    {
        if (count == 2 && texture->getId() != ITexture::kNoId)
            texture->getDriver().getTextureManager()->removeTexture(const_cast<ITexture&>(*texture));
        else if (counter.compare_exchange_weak(count, count - 1))
            return;
    }
    texture->dropReference();
}

ITexture::ITexture(std::string_view name, IVideoDriver& driver, const STextureDesc& desc, E_PIXEL_FORMAT sourceFormat,
                   E_TEXTURE_LAYOUT sourceLayout)
    : m_driver(driver), m_name(name)
{
    setDescription(desc, sourceFormat, sourceLayout);
}

ITexture::~ITexture()
{
    leaveResidencyPolicy();
}

// Takes a reference unless the count has already reached zero, so a texture being destroyed is not
// revived. A failed exchange reloads count, hence the loop has no step of its own. The pointer is
// built with false because the count is already raised.
TexturePtr ITexture::tryAddReference()
{
    std::atomic<int32_t>& counter = getReferenceCounter();
    for (int32_t count = counter; count != 0;)
        if (counter.compare_exchange_weak(count, count + 1))
            return TexturePtr(this, false);
    return nullptr;
}

STextureDesc ITexture::getDescription() const
{
    STextureDesc desc = m_desc;
    // The level count may have fallen to 1 since m_desc was stored, see
    // dropMipmapsThatCannotBeGenerated, so the flag is derived from it.
    desc.hasMipmaps = m_levelCount > 1;
    return desc;
}

// Sets the shape and puts status, sampler and change flags back to their starting values. The
// pixel pointer is not touched, so resetDescription drops the old data first.
void ITexture::setDescription(const STextureDesc& desc, E_PIXEL_FORMAT sourceFormat, E_TEXTURE_LAYOUT sourceLayout)
{
    m_desc = desc;
    m_sourceFormat = sourceFormat;
    m_sourceLayout = sourceLayout;
    if (desc.type != E_TEXTURE_TYPE::Texture3D)
        m_desc.depth = 1;
    if (desc.hasMipmaps && !isPowerOfTwo() && !m_driver.hasFeature(E_DRIVER_FEATURE::NonPowerOfTwoMipmaps))
    {
        logf(ELL_ERROR, "initializing texture %s: disabling mipmaps because driver does not support NPOT mipmaps",
             m_name.c_str());
        m_desc.hasMipmaps = false;
    }
    // Follows the mipmap check above, since the count and the level table must reflect the
    // corrected flag.
    m_levelCount = m_desc.getLevelCount();
    buildLevelTable();

    m_onlyLevel0 = false;
    m_mapping = {};
    m_status = 0;
    m_placeholder.reset();
    m_lastUnitFrame = m_driver.getFrameCounter();

    m_sampler = {};
    m_sampler.maxLOD = static_cast<float>(m_levelCount - 1);
    // Needs m_levelCount, because setMinFilter ignores a mipmap filter on a single-level texture.
    // setWrap below can likewise refuse Repeat, for example for a size that is no power of two;
    // the default then stays.
    setMinFilter(E_TEXTURE_FILTER::LinearMipmapNearest);
    if (desc.type != E_TEXTURE_TYPE::CubeMap)
        for (const E_TEXTURE_AXIS axis : kAxes)
            setWrap(axis, E_TEXTURE_CLAMP::Repeat);

    // This assignment overwrites the flags set by the calls above, so the levels have to be marked
    // after it. Marking is forced because there may be no pixels yet.
    m_changes = SamplerChanged;
    markAllLevelsDirty(true);
}

// Entry n is the byte offset of level n within a face, and one extra entry holds the end of the
// chain. Levels of 64, 16 and 4 bytes give 0, 64, 80, 84.
void ITexture::buildLevelTable()
{
    const bool uniformPitch = getLayout() == E_TEXTURE_LAYOUT::LinearUniformPitch;
    m_levelOffsets.assign(1, 0);
    for (uint32_t level = 0; level < m_levelCount; ++level)
        m_levelOffsets.push_back(m_levelOffsets.back() + pixel_format::computeMipLevelSize(getPixelFormat(), getWidth(),
                                                                                           getHeight(), getDepth(),
                                                                                           level, uniformPitch));
}

// Gives an existing texture a new shape while keeping its sampler settings. The policy is left
// while the old description still holds. The settings go back through the setters, which refuse a
// filter or wrap mode the new shape does not allow.
void ITexture::resetDescription(const STextureDesc& desc, E_PIXEL_FORMAT sourceFormat, E_TEXTURE_LAYOUT sourceLayout)
{
    const SSamplerState sampler = m_sampler;
    unbind();  // The graphics object's storage has the old shape.
    setData(nullptr, false);
    leaveResidencyPolicy();
    setDescription(desc, sourceFormat, sourceLayout);
    setSamplerState(sampler);
}

void ITexture::leaveResidencyPolicy()
{
    if (m_residencyPolicy)
        m_residencyPolicy->remove(*this);
    m_residencyPolicy.reset();
}

void ITexture::setName(std::string_view path, int32_t offset, int32_t size)
{
    m_source = {std::string(path), offset, size};
}

void ITexture::getScaleAndOffset(core::vector3d<float>& scale, core::vector3d<float>& offset) const
{
    scale = {1.0f, 1.0f, 1.0f};
    offset = {};
}

// Takes ownership of the pixels. m_data is switched first, and the move then frees the previous
// buffer. Null drops the pixels but still records onlyLevel0, on which getDataSize depends.
void ITexture::setData(std::unique_ptr<uint8_t[]> data, bool onlyLevel0)
{
    attachData(data.get(), onlyLevel0);
    m_ownedData = std::move(data);
}

void ITexture::setBorrowedData(void* data, bool onlyLevel0)
{
    attachData(static_cast<uint8_t*>(data), onlyLevel0);
    // If the borrowed pointer is the owned buffer itself, freeing that buffer would leave m_data
    // dangling.
    if (data != m_ownedData.get())
        m_ownedData.reset();
}

void ITexture::allocateData(bool onlyLevel0)
{
    setData(nullptr, onlyLevel0);  // Settles which levels are held, and so the size.
    // Uses m_onlyLevel0 rather than the argument, as the call above may have turned it off. The
    // new buffer is filled with zeros.
    setData(std::make_unique<uint8_t[]>(getDataSize()), m_onlyLevel0);
}

void ITexture::attachData(uint8_t* data, bool onlyLevel0)
{
    const bool changed = data != m_data;
    // On a single-level texture, level 0 is the whole chain, so the special case does not apply.
    onlyLevel0 = onlyLevel0 && m_levelCount > 1;
    // Going from a full chain to level 0 alone, old marks for the lower levels would refer to
    // pixels no longer held.
    if (data && onlyLevel0 && !m_onlyLevel0)
        m_dirtyLevels = {};
    m_data = data;
    m_onlyLevel0 = onlyLevel0;

    // Runs after both members are updated, because markAllLevelsDirty reads them. Passing the same
    // pointer again marks nothing; a caller that changed the pixels in place has to mark the
    // levels.
    if (data && changed)
        markAllLevelsDirty();
    else if (!data && isBound())
        setChanges(DataChanged, false);

    if (isDataDirty() && m_onlyLevel0)
        dropMipmapsThatCannotBeGenerated();
}

// With just level 0 held, the rest of the chain must be generated by the driver. If it cannot do
// so for this format, the texture falls back to one level. The level table stays valid, as entry 1
// is still the end of level 0.
void ITexture::dropMipmapsThatCannotBeGenerated()
{
    const bool compressed = pixel_format::isCompressed(getPixelFormat());
    if (m_driver.hasFeature(E_DRIVER_FEATURE::AutomaticMipmaps) &&
        (!compressed || m_driver.hasFeature(E_DRIVER_FEATURE::AutomaticCompressedMipmaps)))
        return;

    logf(ELL_ERROR,
         "texture %s: disablin mipmaps for texture with level 0 only data because %smipmap generation is not supported",
         m_name.c_str(), compressed ? "compressed pixel format " : "");
    m_levelCount = 1;
    m_onlyLevel0 = false;
    setMinFilter(E_TEXTURE_FILTER::Nearest);
}

uint8_t* ITexture::getFaceLevelData(uint32_t face, uint32_t level) const
{
    if (!m_data)
        return nullptr;
    if (m_onlyLevel0)
        return m_data + face * getFaceDataSize();
    // In a full chain each face starts at an aligned offset. With the level offsets 0, 64, 80, 84
    // and an alignment of 128, face 1 level 2 lies at 128 + 80 = 208.
    return m_data + face * alignFace(getFaceDataSize()) + m_levelOffsets[level];
}

uint32_t ITexture::getFaceDataSize() const
{
    // Entry 1 is the end of level 0, entry m_levelCount the end of the chain.
    return m_levelOffsets[m_onlyLevel0 ? 1 : m_levelCount];
}

uint32_t ITexture::getDataSize() const
{
    // The last face gets no padding: six faces of 84 bytes, aligned to 128, take 84 + 5 * 128 =
    // 724 bytes.
    return getFaceDataSize() + (getFaceCount() - 1) * alignFace(getFaceDataSize());
}

uint32_t ITexture::getPitch() const
{
    return pixel_format::computePitch(getPixelFormat(), getWidth());
}

uint32_t ITexture::getLevelPitch(uint32_t level) const
{
    // In this layout the rows of smaller levels are as far apart as those of level 0.
    if (getLayout() == E_TEXTURE_LAYOUT::LinearUniformPitch)
        return getPitch();
    return pixel_format::computePitch(getPixelFormat(), pixel_format::computeMipExtent(getWidth(), level));
}

uint32_t ITexture::getLevelSlicePitch(uint32_t level) const
{
    return getLevelPitch(level) * pixel_format::computeMipExtent(getHeight(), level);
}

uint32_t ITexture::getClientMemorySize() const
{
    // A placeholder without an id is not registered with the manager and is counted as part of
    // this texture. One with an id is left out here.
    const bool ownsPlaceholder = m_placeholder && m_placeholder->getId() == kNoId;
    return (isLoaded() && m_data ? getDataSize() : 0) + (ownsPlaceholder ? m_placeholder->getClientMemorySize() : 0);
}

uint32_t ITexture::getVideoMemorySize(MemoryMeasure measure, bool withoutPlaceholder) const
{
    uint32_t size = 0;
    if (isBound())
    {
        // The measure chooses between the format the texture really uses and the one its source
        // had. An unbound texture adds nothing of its own, though its placeholder may still count.
        const E_PIXEL_FORMAT format = measure == MemoryMeasure::TextureFormat ? getPixelFormat() : m_sourceFormat;
        size = getFaceCount() *
               pixel_format::computeMipChainSize(format, getWidth(), getHeight(), getDepth(), m_levelCount);
    }
    if (!withoutPlaceholder && m_placeholder && m_placeholder->getId() == kNoId)
        size += m_placeholder->getVideoMemorySize(measure);
    return size;
}

void ITexture::markAllLevelsDirty(bool force)
{
    if (!force && !m_data)
        return;
    setChanges(DataChanged, true);
    // One mask per face, one bit per level: bit 0 alone when just level 0 is held, otherwise all
    // bits, whatever the level count.
    for (uint32_t& levels : m_dirtyLevels)
        levels |= m_onlyLevel0 ? 1u : ~0u;
}

void ITexture::markLevelDirty(uint32_t face, uint32_t level, bool force)
{
    if (!force && !m_data)
        return;
    setChanges(DataChanged, true);
    m_dirtyLevels[face] |= 1u << level;
}

void ITexture::markDataClean()
{
    m_dirtyLevels = {};
    setChanges(DataChanged, false);
}

// Gives access to one level of one face. Nested calls are counted, but just for that same level;
// another level, or an index out of range, gives null. While mapped, a further call neither
// fetches nor marks anything.
void* ITexture::map(E_TEXTURE_ACCESS access, uint32_t face, uint32_t level)
{
    if (face >= getFaceCount() || level >= m_levelCount)
        return nullptr;
    if (m_mapping.count != 0)
    {
        if (face != m_mapping.face || level != m_mapping.level)
            return nullptr;
        ++m_mapping.count;
        return getFaceLevelData(face, level);
    }

    // A bound texture may get its pixels back through an override of mapImpl. Without a graphics
    // object there is nothing to read from, so the base version is named explicitly.
    if (!m_data && isBound())
        mapImpl(access);
    else if (!m_data)
        ITexture::mapImpl(access);

    m_mapping = {1, face, level};
    // Has to follow the fetch, since marking does nothing without pixels.
    markLevelDirty(face, level);
    return getFaceLevelData(face, level);
}

void ITexture::mapImpl(E_TEXTURE_ACCESS access)
{
    // If the file is not or cannot be read again, the caller gets a newly allocated buffer of
    // zeros.
    if (!reloadForMapping(access))
        allocateData(m_onlyLevel0);
}

bool ITexture::reloadForMapping(E_TEXTURE_ACCESS access)
{
    CTextureManager& manager = *m_driver.getTextureManager();
    // Overwrite replaces the old content, so reading it back would be wasted work.
    return access != E_TEXTURE_ACCESS::Overwrite && manager.getOption(CTextureManager::ReloadOnMap) &&
           manager.reloadTextureData(*this);
}

void ITexture::unmap()
{
    // Surplus calls leave the count at zero. Nothing is uploaded here; the mark set by map makes a
    // later bind do that.
    if (m_mapping.count != 0)
        --m_mapping.count;
}

void ITexture::bind(uint32_t flags, uint32_t waitLimitMs)
{
    // Deferred pixels are read first. That load may bind the texture itself, and the test below
    // then ends this call.
    if (hasStatus(DataDeferred))
        m_driver.getTextureManager()->reloadIfEvicted(*this);
    if ((isBound() && !isDataDirty()) || !bindImpl(flags, waitLimitMs))
        return;

    // Must be worked out before the next line clears LoadedAfterBind.
    const bool bringsData = (flags & AffectsResidency) != 0 || hasStatus(LoadedAfterBind);
    setStatus(DropAfterBind | LoadedAfterBind, false);
    if (bringsData)
        markLoaded();

    const bool insideClear = isDrawingThread() && m_driver.isApplyingQueuedClears();
    if (m_driver.hasFeature(E_DRIVER_FEATURE::TextureWarmUp) && !insideClear && (flags & NoWarmUp) == 0)
        m_driver.warmUpTexture(this);
}

void ITexture::unbind(uint32_t flags, uint32_t waitLimitMs)
{
    // Loaded is cleared only if a graphics object was really given up and the caller passed
    // AffectsResidency. The plain unbind in resetDescription leaves the status alone.
    if (isBound() && unbindImpl(flags, waitLimitMs) && (flags & AffectsResidency) != 0)
        setStatus(Loaded, false);
}

void ITexture::generateMipmaps()
{
    if (isBound() && m_levelCount > 1)
        generateMipmapsImpl();
}

void ITexture::markLoaded()
{
    stampLoadFrame();
    setStatus(Loaded, true);
}

void ITexture::stampLoadFrame()
{
    // Stores a timer tick, not a frame number, cut to 32 bits and so wrapping around. It cannot be
    // compared with m_lastUnitFrame, which comes from the driver's frame counter.
    m_lastLoadFrame.store(static_cast<uint32_t>(timer::getTickCount()), std::memory_order_relaxed);
}

void ITexture::noteUse()
{
    m_lastUnitFrame = m_driver.getFrameCounter();
    if (m_residencyPolicy)
        m_residencyPolicy->touch(*this);
}

void ITexture::setStatus(uint8_t statuses, bool on)
{
    if (on)
        m_status |= statuses;
    else
        m_status &= static_cast<uint8_t>(~statuses);
}

void ITexture::setChanges(uint16_t changes, bool on)
{
    m_changes = static_cast<uint16_t>(on ? m_changes | changes : m_changes & ~changes);
}

// Raises the change flag only for a real difference, so setting the same value again causes no new
// work for the graphics object.
template <class T>
void ITexture::setSamplerField(T& field, T value, uint16_t change)
{
    if (field == value)
        return;
    field = value;
    setChanges(change, true);
}

void ITexture::setMinFilter(E_TEXTURE_FILTER filter)
{
    // A mipmap filter on a single-level texture is ignored without a message, and the previous
    // filter stays.
    if (!usesMipmaps(filter) || m_levelCount > 1)
        setSamplerField(m_sampler.minFilter, filter, MinFilterChanged);
}

void ITexture::setMagFilter(E_TEXTURE_FILTER filter)
{
    setSamplerField(m_sampler.magFilter, filter, MagFilterChanged);
}

void ITexture::setWrap(E_TEXTURE_AXIS axis, E_TEXTURE_CLAMP mode)
{
    if (mode == getWrap(axis))
        return;

    const bool mirrors = mode == E_TEXTURE_CLAMP::Mirror;
    const bool repeats = mirrors || mode == E_TEXTURE_CLAMP::Repeat;
    // A refused mode is just logged and the old one kept, so callers that need to know must read
    // it back with getWrap.
    if ((repeats && !isPowerOfTwo() && !m_driver.hasFeature(E_DRIVER_FEATURE::NonPowerOfTwoRepeat)) ||
        (mirrors && !m_driver.hasFeature(E_DRIVER_FEATURE::MirroredRepeat)) || mode > E_TEXTURE_CLAMP::Mirror)
    {
        logf(ELL_INFORMATION, "set wrap mode %s failed",
             getEnumName(getTextureWrapNames(), static_cast<unsigned>(mode)));
        return;
    }
    const auto index = static_cast<size_t>(axis);
    // Shifting by the axis index relies on the S, T and R change flags being consecutive bits in
    // that order.
    setSamplerField(m_sampler.wrap[index], mode, static_cast<uint16_t>(WrapSChanged << index));
}

void ITexture::setMaxLOD(float lod)
{
    setSamplerField(m_sampler.maxLOD, lod, MaxLodChanged);
}

void ITexture::setSamplerState(const SSamplerState& state)
{
    setMinFilter(state.minFilter);
    setMagFilter(state.magFilter);
    for (const E_TEXTURE_AXIS axis : kAxes)
        setWrap(axis, state.wrap[static_cast<size_t>(axis)]);
    setSamplerField(m_sampler.compareRToTexture, state.compareRToTexture, CompareRChanged);
    setSamplerField(m_sampler.compareMode, state.compareMode, CompareModeChanged);
    // Values below 1 are raised to 1, so a state with 0 stores 1.
    setSamplerField(m_sampler.anisotropy, std::max(1.0f, state.anisotropy), AnisotropyChanged);
    setSamplerField(m_sampler.lodBias, state.lodBias, LodBiasChanged);
    setSamplerField(m_sampler.minLOD, state.minLOD, MinLodChanged);
    setMaxLOD(state.maxLOD);
}

// Takes over the other texture's sampling but keeps its own R wrap and compare settings.
// getBindableTexture uses it to make a placeholder sample like the texture it replaces.
void ITexture::copySamplingState(const ITexture& other)
{
    SSamplerState state = other.m_sampler;
    state.wrap[static_cast<size_t>(E_TEXTURE_AXIS::R)] = getWrap(E_TEXTURE_AXIS::R);
    state.compareRToTexture = m_sampler.compareRToTexture;
    state.compareMode = m_sampler.compareMode;
    setSamplerState(state);
}

// Links a texture of the same type, or clears the link when given null. A type mismatch or a
// channel above kNoLinkedChannel returns false and leaves the old link.
bool ITexture::setLinkedTexture(TexturePtr texture, uint32_t channel)
{
    if (channel > kNoLinkedChannel || (texture && texture->getType() != getType()))
        return false;
    // Tests texture before the move below empties it.
    m_linkedChannel = texture ? channel : kNoLinkedChannel;
    m_linkedTexture = std::move(texture);
    return true;
}

}  // namespace ombrel::video
