/*
 * Keeps a texture's OpenGL object in step with its client pixels and sampler state. bindImpl is
 * the way in: without a context it hands the work to the graphics thread, at the first bind it
 * creates the object, and later it sends only what is flagged as changed. Unbinding deletes the
 * object and flags everything as changed, so that the next bind can build it anew. ScopedBinding
 * wraps each change, because the drawing thread works through the driver's binding cache while
 * loading threads must leave that cache alone. Memory counters are raised at creation and lowered
 * by the deletion task.
 */
#include "ombrel/video/gles/CTexture.h"

#include "ombrel/Log.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/gles/CCommonGLDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ombrel::video
{
namespace
{

// Desktop targets that the OpenGL ES headers lack.
constexpr GLenum kGLTexture1D = 0x0DE0;
constexpr GLenum kGLTextureRectangle = 0x84F5;

// Indexed by E_TEXTURE_TYPE, so the entries have to keep the order of that enum.
constexpr GLenum kTargets[kTextureTypeCount] = {kGLTexture1D, GL_TEXTURE_2D, GL_TEXTURE_3D_OES, GL_TEXTURE_CUBE_MAP,
                                                kGLTextureRectangle};
// Indexed by E_TEXTURE_FILTER, in its order.
constexpr GLint kFilters[] = {GL_NEAREST,
                              GL_LINEAR,
                              GL_NEAREST_MIPMAP_NEAREST,
                              GL_LINEAR_MIPMAP_NEAREST,
                              GL_NEAREST_MIPMAP_LINEAR,
                              GL_LINEAR_MIPMAP_LINEAR};
// Indexed by E_TEXTURE_CLAMP. Three modes share GL_CLAMP_TO_EDGE, the only clamping mode in core
// OpenGL ES 2.0.
constexpr GLint kWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};

GLint toGL(E_TEXTURE_FILTER filter)
{
    return kFilters[static_cast<size_t>(filter)];
}

GLint toGL(E_TEXTURE_CLAMP wrap)
{
    return kWraps[static_cast<size_t>(wrap)];
}

// Filters that blend two levels need the level above a fractional LOD, while the others pick the
// nearest: a maxLOD of 2.3 gives 3 for the former and 2 for the latter. The comparison relies on
// the blending filters standing last in the enum.
GLint getMaxLevel(const SSamplerState& state)
{
    const bool blendsLevels = state.minFilter >= E_TEXTURE_FILTER::NearestMipmapLinear;
    return static_cast<GLint>(blendsLevels ? std::ceil(state.maxLOD) : std::round(state.maxLOD));
}

// Picks the largest of 4, 2 and 1 that divides the pitch, since OpenGL rounds each row up to the
// alignment. A pitch of 6 gives 2; with 4, OpenGL would step 8 bytes per row and skew the image.
void setUnpackAlignment(CCommonGLDriver& driver, uint32_t pitch)
{
    const GLint alignment = pitch % 2 != 0 ? 1 : pitch % 4 != 0 ? 2 : 4;
    // The cached value describes the drawing context only. Other threads skip the exchange and
    // always set the alignment in their own context.
    if (isDrawingThread() && std::exchange(driver.getBindings().unpackAlignment, alignment) == alignment)
        return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

/// What it takes to delete a texture's object when the texture, and even the driver, are gone.
struct CGLDeleteTextureTask
{
    void operator()() const
    {
        // Takes off exactly what countMemory() added, from the copy made when the texture was
        // unbound.
        bytes.addTo(*counters, -1);
        glDeleteTextures(1, &name);
    }

    GLuint name = 0;
    CTexture::SCountedBytes bytes;
    std::shared_ptr<SGLMemoryCounters> counters;
};

}  // namespace

/// Binds the texture for changing it. The drawing thread goes through its cache and leaves the texture bound; a
/// loading thread undoes the binding and flushes, so that the drawing context sees the changes.
class CTexture::ScopedBinding
{
public:
    explicit ScopedBinding(CTexture& texture) : m_texture(texture)
    {
        // A loading thread has its own context, so it binds directly and neither reads nor writes
        // the cache.
        if (!isDrawingThread())
        {
            glBindTexture(texture.getGLTarget(), texture.m_glName);
            return;
        }
        // A texture that the active unit does not hold goes to the driver's last unit, which
        // leaves the binding of the unit in use alone.
        if (!texture.isOnActiveUnit())
            texture.m_glDriver.activateTextureUnit(texture.m_glDriver.getLastTextureUnit());
        // Asked again because the unit may have changed above, and the new one may already hold
        // the texture.
        if (!texture.isOnActiveUnit() || texture.m_needsRebind)
            texture.bindToActiveUnit();
    }

    ~ScopedBinding()
    {
        if (isDrawingThread())
            return;
        glBindTexture(m_texture.getGLTarget(), 0);
        // Another context is sure to see the changes only after it binds the texture again, so the
        // drawing thread must not trust its cache the next time.
        m_texture.m_needsRebind = true;
        glFlush();
    }

    ScopedBinding(const ScopedBinding&) = delete;
    ScopedBinding& operator=(const ScopedBinding&) = delete;

private:
    CTexture& m_texture;
};

// The sign is 1 when the object is created and -1 when it is deleted.
void CTexture::SCountedBytes::addTo(SGLMemoryCounters& counters, int sign) const
{
    counters.textures += sign * stored;
    counters.texturesAsRequested += sign * requested;
    counters.renderTargetTextures += sign * renderTarget;
}

CTexture::CTexture(std::string_view name, CCommonGLDriver& driver, const STextureDesc& desc,
                   E_PIXEL_FORMAT sourceFormat, E_TEXTURE_LAYOUT sourceLayout)
    : ITexture(name, driver, desc, sourceFormat, sourceLayout), m_glDriver(driver)
{
}

// The deletion task owns copies of all it uses, so it may run after this texture is gone.
CTexture::~CTexture()
{
    if (m_glName != 0)
        unbindImpl(0, 0);
}

uint32_t CTexture::getGLTarget() const
{
    return kTargets[static_cast<size_t>(getType())];
}

// Answers from the cache without asking OpenGL, so it can be outdated while m_needsRebind is set.
bool CTexture::isOnActiveUnit() const
{
    const SGLBindings& bindings = m_glDriver.getBindings();
    return bindings.textures[static_cast<size_t>(getType())][bindings.activeTextureUnit] == this;
}

void CTexture::bindToActiveUnit()
{
    // The entries of all units are dropped, as each of them may predate the change. This has to
    // come before the new entry is written, or it would erase that one too.
    if (m_needsRebind.exchange(false))
        forgetUnits();
    SGLBindings& bindings = m_glDriver.getBindings();
    bindings.textures[static_cast<size_t>(getType())][bindings.activeTextureUnit] = this;
    glBindTexture(getGLTarget(), m_glName);
}

void CTexture::forgetUnits() const
{
    std::ranges::replace(m_glDriver.getBindings().textures[static_cast<size_t>(getType())],
                         static_cast<const ITexture*>(this), nullptr);
}

// Returns true only when this call itself did the work and no upload failed. Having been deferred
// also counts as false.
bool CTexture::bindImpl(uint32_t flags, uint32_t waitLimitMs)
{
    if (!hasGraphicsContext())
    {
        deferBind(flags, waitLimitMs);
        return false;
    }

    if (m_glName != 0)
    {
        const ScopedBinding binding(*this);
        applyChanges();
    }
    else
    {
        createObject();
    }

    if (hasBindFailed())
    {
        logf(ELL_ERROR, "binding texture %s: the upload failed", getName().c_str());
        if (m_glName != 0)
            unbindImpl(flags, waitLimitMs);
        // unbindImpl() clears BindFailed along with Bound, so the failure is recorded again after
        // it.
        setStatus(BindFailed, true);
        return false;
    }
    // Reached only after a successful upload, so a failed one keeps its pixels for another try.
    if (((flags & DropClientData) != 0 || hasStatus(DropAfterBind)) && getData())
        setData(nullptr, hasOnlyLevel0());
    return true;
}

void CTexture::deferBind(uint32_t flags, uint32_t waitLimitMs)
{
    // The wishes are also kept as status bits, which outlast this call; bindImpl() reads
    // DropAfterBind once the upload is done.
    if (flags & DropClientData)
        setStatus(DropAfterBind, true);
    if (flags & AffectsResidency)
        setStatus(LoadedAfterBind, true);

    // WaitForBind is taken out because the waiting is done here, by runGraphicsTask(), and not
    // within the task.
    const auto work = [texture = TexturePtr(this), flags] { texture->bind(flags & ~WaitForBind); };
    if (flags & WaitForBind)
        runGraphicsTask(work, waitLimitMs);
    else
        postGraphicsTask(work);
}

void CTexture::createObject()
{
    glGenTextures(1, &m_glName);
    setStatus(BindFailed, m_glName == 0);
    if (m_glName == 0)
        return;

    m_needsRebind = true;
    const ScopedBinding binding(*this);
    setStatus(Bound, true);
    countMemory();

    // Drivers lay the storage out by the sampler state of the moment, so that has to ask for every level.
    const SSamplerState& state = getSamplerState();
    // With five levels, a maxLOD of 2 and a linear filter, the object is made with a maxLOD of 4
    // and NearestMipmapNearest.
    SSamplerState allLevels = state;
    allLevels.maxLOD = static_cast<float>(getLevelCount() - 1);
    if (getLevelCount() > 1 && !usesMipmaps(state.minFilter))
        allLevels.minFilter = E_TEXTURE_FILTER::NearestMipmapNearest;
    updateParameters(allLevels);
    updateData(true);
    // updateParameters() has just cleared the flags. Where the temporary values differ from the
    // real ones they are raised again, and the next bind sends the real ones.
    setChanges(MinFilterChanged, allLevels.minFilter != state.minFilter);
    setChanges(MaxLodChanged, allLevels.maxLOD != state.maxLOD);
}

// Render targets count in a total of their own. The figures are stored so that the deletion
// subtracts the same amounts.
void CTexture::countMemory()
{
    const int64_t stored = getVideoMemorySize(MemoryMeasure::TextureFormat, true);
    if (isRenderTarget())
        m_countedBytes = {.renderTarget = stored};
    else
        m_countedBytes = {.stored = stored, .requested = getVideoMemorySize(MemoryMeasure::SourceFormat, true)};
    m_countedBytes.addTo(*m_glDriver.getMemoryCounters(), 1);
}

bool CTexture::unbindImpl(uint32_t, uint32_t)
{
    setStatus(Bound | BindFailed, false);
    // The name is taken out at once, so the texture counts as having no object even while the
    // deletion still waits in the queue.
    const CGLDeleteTextureTask deletion{std::exchange(m_glName, 0), m_countedBytes, m_glDriver.getMemoryCounters()};

    // Another thread leaves the binding cache alone. The stale entries do no harm: the next object at this address
    // starts with m_needsRebind.
    if (isDrawingThread() && hasGraphicsContext())
    {
        forgetUnits();
        deletion();
    }
    else
    {
        postGraphicsTask(deletion);
    }

    // A new object starts with OpenGL's default parameters and no pixels, so all of it has to be
    // sent again.
    setChanges(SamplerChanged, true);
    markAllLevelsDirty(true);
    return true;
}

void CTexture::mapImpl(E_TEXTURE_ACCESS access)
{
    if (reloadForMapping(access))
        return;
    allocateData(hasOnlyLevel0());
    // The fresh memory does not hold the former pixels. That only suits a caller who overwrites
    // everything, so other kinds of access get a warning.
    if (access != E_TEXTURE_ACCESS::Overwrite)
        logWithHint("reallocating client data", "CTexture::mapImpl", ELL_WARNING);
}

void CTexture::applyChanges()
{
    if (getChanges() & SamplerChanged)
        updateParameters(getSamplerState());
    if (isDataDirty())
        updateData(false);
}

// Sends only the flagged parameters, to the texture bound on the active unit. Parameters that
// depend on an extension are skipped without it, as OpenGL would answer GL_INVALID_ENUM.
void CTexture::updateParameters(const SSamplerState& state)
{
    const GLenum target = getGLTarget();
    const auto send = [&](Change change, GLenum parameter, GLint value) {
        if (getChanges() & change)
            glTexParameteri(target, parameter, value);
    };

    send(MinFilterChanged, GL_TEXTURE_MIN_FILTER, toGL(state.minFilter));
    send(MagFilterChanged, GL_TEXTURE_MAG_FILTER, toGL(state.magFilter));
    send(WrapSChanged, GL_TEXTURE_WRAP_S, toGL(state.wrap[0]));
    send(WrapTChanged, GL_TEXTURE_WRAP_T, toGL(state.wrap[1]));
    if (m_glDriver.hasFeature(E_DRIVER_FEATURE::Texture3D))
        send(WrapRChanged, GL_TEXTURE_WRAP_R_OES, toGL(state.wrap[2]));
    // A wish beyond the hardware's limit is cut down: 16 where the maximum is 8 sends 8.
    if (m_glDriver.hasFeature(E_DRIVER_FEATURE::AnisotropicFiltering) && (getChanges() & AnisotropyChanged))
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::min(state.anisotropy, m_glDriver.getMaxAnisotropy()));
    if (m_glDriver.hasExtension(E_GL_EXTENSION::APPLE_texture_max_level))
        send(MaxLodChanged, GL_TEXTURE_MAX_LEVEL_APPLE, getMaxLevel(state));
    if (m_glDriver.hasExtension(E_GL_EXTENSION::EXT_shadow_samplers))
    {
        // The flags cross over here: CompareRChanged switches the comparison on or off, and
        // CompareModeChanged selects its function.
        send(CompareRChanged, GL_TEXTURE_COMPARE_MODE_EXT,
             state.compareRToTexture ? GL_COMPARE_REF_TO_TEXTURE_EXT : GL_NONE);
        // E_COMPARE_FUNC has the order of OpenGL's functions.
        send(CompareModeChanged, GL_TEXTURE_COMPARE_FUNC_EXT, GL_NEVER + static_cast<GLint>(state.compareMode));
    }
    setChanges(SamplerChanged, false);
}

// ETC1 has no sub-image upload in OpenGL ES, so its levels are specified whole. The same path
// serves old MBX chips and compressed mipmap chains whose size is not a power of two.
bool CTexture::canReplacePixels() const
{
    if (!pixel_format::isCompressed(getPixelFormat()))
        return true;
    return getPixelFormat() != E_PIXEL_FORMAT::COMPRESSED_RGB8_ETC && !m_glDriver.isOldMBX() &&
           (hasOnlyLevel0() || isPowerOfTwo());
}

void CTexture::updateData(bool initial)
{
    testGLError();  // Earlier errors are not this upload's.

    bool allocate = initial || !canReplacePixels();
    // Immutable storage accepts sub-image uploads only, so a format that cannot replace pixels
    // must not get it.
    if (initial && canReplacePixels() && m_glDriver.hasExtension(E_GL_EXTENSION::TextureStorage) &&
        (getType() == E_TEXTURE_TYPE::Texture2D || getType() == E_TEXTURE_TYPE::CubeMap))
    {
        if (!allocateStorage())
            return;
        allocate = false;
    }

    const uint32_t levelCount = hasOnlyLevel0() ? 1 : getLevelCount();
    // Without client pixels a level is still specified when allocating, with a null pointer that
    // reserves its storage. A sub-image upload would have nothing to copy and is skipped.
    for (uint32_t face = 0; face < getFaceCount(); ++face)
        for (uint32_t level = 0; level < levelCount; ++level)
            if (isLevelDirty(face, level) && (allocate || getData()))
                uploadLevel(face, level, allocate);
    if (testGLError())
        setStatus(BindFailed, true);
    // Levels become clean even after an error; the unbinding in bindImpl() then marks them dirty
    // again.
    markDataClean();

    if (hasOnlyLevel0() && !hasBindFailed() && getData() && m_glDriver.hasFeature(E_DRIVER_FEATURE::AutomaticMipmaps))
        generateBoundMipmaps();
}

bool CTexture::allocateStorage()
{
    const core::dimension2d<int> size = getSize();
    // Reserves all levels in one call, which takes a sized format such as GL_RGBA8_OES instead of
    // GL_RGBA.
    m_glDriver.getGLFunctions().texStorage2D(getGLTarget(), static_cast<GLsizei>(getLevelCount()),
                                             m_glDriver.getGLPixelFormat(getPixelFormat()).sizedInternalFormat,
                                             size.Width, size.Height);
    setStatus(BindFailed, testGLError());
    return !hasBindFailed();
}

void CTexture::uploadLevel(uint32_t face, uint32_t level, bool allocate)
{
    const SGLPixelFormat& format = m_glDriver.getGLPixelFormat(getPixelFormat());
    // The six cube faces have consecutive enum values, starting at positive X.
    const GLenum target = getType() == E_TEXTURE_TYPE::CubeMap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : getGLTarget();
    const auto mip = static_cast<GLint>(level);
    const auto width = static_cast<GLsizei>(pixel_format::computeMipExtent(getWidth(), level));
    const auto height = static_cast<GLsizei>(pixel_format::computeMipExtent(getHeight(), level));
    const auto byteCount = static_cast<GLsizei>(getLevelDataSize(level));
    const uint8_t* pixels = getFaceLevelData(face, level);
    if (pixels)
        setUnpackAlignment(m_glDriver, getLevelPitch(level));

    // The compressed calls take a byte count and no pixel type, and the sub-image variant expects
    // the internal format where the uncompressed one has the transfer format.
    const bool compressed = pixel_format::isCompressed(getPixelFormat());
    if (compressed && allocate)
        glCompressedTexImage2D(target, mip, format.internalFormat, width, height, 0, byteCount, pixels);
    else if (compressed)
        glCompressedTexSubImage2D(target, mip, 0, 0, width, height, format.internalFormat, byteCount, pixels);
    else if (allocate)
        glTexImage2D(target, mip, static_cast<GLint>(format.internalFormat), width, height, 0, format.format,
                     format.type, pixels);
    else
        glTexSubImage2D(target, mip, 0, 0, width, height, format.format, format.type, pixels);
}

void CTexture::generateMipmapsImpl()
{
    const ScopedBinding binding(*this);
    generateBoundMipmaps();
}

void CTexture::generateBoundMipmaps()
{
    // Some drivers generate nothing while the filter uses no mipmaps.
    const bool needsFilter = !usesMipmaps(getMinFilter());
    // Goes past the change flags on purpose: the filter is put back below, so the sampler state
    // stays as it was.
    if (needsFilter)
        glTexParameteri(getGLTarget(), GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glGenerateMipmap(getGLTarget());
    if (needsFilter)
        glTexParameteri(getGLTarget(), GL_TEXTURE_MIN_FILTER, toGL(getMinFilter()));
}

}  // namespace ombrel::video
