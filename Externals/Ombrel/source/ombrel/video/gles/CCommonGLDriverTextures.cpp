/*
 * Turns a requested texture description into one that the device can hold, and binds textures to
 * units without needless GL calls. A description passes through three steps, each working on the
 * result of the one before: the type is checked, the format replaced, and the layout chosen to fit
 * the final format. The first step that fails logs the reason and ends the chain. Binding compares
 * against a per-type, per-unit cache in the driver's bindings, so that cache has to match what GL
 * really has bound.
 */
#include "ombrel/Log.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/gles/CCommonGLDriver.h"
#include "ombrel/video/gles/CTexture.h"

namespace ombrel::video
{
namespace
{

const char* getLayoutName(E_TEXTURE_LAYOUT layout)
{
    return getEnumName(getTextureLayoutNames(), static_cast<unsigned>(layout));
}

bool checkType(const CCommonGLDriver& driver, const char* name, const STextureDesc& desc)
{
    using enum E_TEXTURE_TYPE;
    // With this extension, sizes that aren't powers of two are left to 2D and rectangle textures:
    // a 100x60 2D texture passes, a 100x100 cube map is refused.
    if (driver.hasExtension(E_GL_EXTENSION::APPLE_texture_2D_limited_npot) && !desc.isPowerOfTwo() &&
        desc.type != Texture2D && desc.type != Rectangle)
    {
        logf(ELL_ERROR, "creating %s: %s NPOT (%dx%dx%u) texture not supported", name,
             getEnumName(getTextureTypeNames(), static_cast<unsigned>(desc.type)), static_cast<int>(desc.width),
             static_cast<int>(desc.height), desc.depth);
        return false;
    }
    if (pixel_format::getDescription(desc.format).has(SPixelFormatDesc::Depth | SPixelFormatDesc::Stencil) &&
        desc.type != Texture2D && desc.type != CubeMap)
    {
        logf(ELL_ERROR, "creating %s: %s formats can only be used with 2D textures", name,
             getPixelFormatName(desc.format));
        return false;
    }
    return true;
}

// Replaces desc.format with the nearest one in the driver's table, or fails if the table has none.
// It must run before substituteLayout, which judges the final format.
bool substituteFormat(const CCommonGLDriver& driver, const char* name, STextureDesc& desc)
{
    const SGLPixelFormat& row = driver.getGLPixelFormat(desc.format);
    // Only colour render targets use the render column; a depth format is looked up as a texture
    // even when it is rendered to.
    const bool rendered =
        desc.isRenderTarget && !pixel_format::getDescription(desc.format).has(SPixelFormatDesc::Depth);
    const E_PIXEL_FORMAT substitute = rendered ? row.renderSubstitute : row.textureSubstitute;
    if (substitute == E_PIXEL_FORMAT::None)
    {
        logf(ELL_ERROR, "creating %s: pixel format %s not supported", name, getPixelFormatName(desc.format));
        return false;
    }
    if (substitute != desc.format)
    {
        // OpenGL ES 2 depth textures come in the few depths of their extension only, so a depth texture asked for in
        // another is met by the nearest one on every device: that is expected, and no warning.
        const bool depthForDepth = pixel_format::getDescription(desc.format).has(SPixelFormatDesc::Depth) &&
                                   pixel_format::getDescription(substitute).has(SPixelFormatDesc::Depth);
        logf(depthForDepth ? ELL_DEBUG : ELL_WARNING,
             "creating %s: %s is not a supported %s pixel format; using %s instead", name,
             getPixelFormatName(desc.format), desc.isRenderTarget ? "render target" : "texture",
             getPixelFormatName(substitute));
        // Must be tested before the format is overwritten. The swizzled layout went with the
        // compressed data; if it stayed, substituteLayout would refuse sizes that aren't powers of
        // two or warn about a layout the caller chose rightly.
        if (pixel_format::isPvrtc(desc.format))
            desc.layout = E_TEXTURE_LAYOUT::Linear;
        desc.format = substitute;
    }
    return true;
}

bool substituteLayout(const char* name, STextureDesc& desc)
{
    using enum E_TEXTURE_LAYOUT;
    // Checked against the requested layout, so a swizzled 100x64 texture is refused even if its
    // format would end up linear.
    if (desc.layout == Swizzled && !desc.isPowerOfTwo())
    {
        logf(ELL_ERROR, "creating %s: swizzled textures must have power-of-two size (provided: %dx%dx%u)", name,
             static_cast<int>(desc.width), static_cast<int>(desc.height), desc.depth);
        return false;
    }
    if (desc.layout == Tiled32)
    {
        logf(ELL_ERROR, "creating %s: %s layout not supported", name, getLayoutName(desc.layout));
        return false;
    }

    // The format alone decides: PVRTC is swizzled, everything else linear. A request that differs
    // is changed with a warning, not refused.
    const E_TEXTURE_LAYOUT layout = pixel_format::isPvrtc(desc.format) ? Swizzled : Linear;
    if (layout != desc.layout && layout == Linear)
        logf(ELL_WARNING, "creating %s: %s layout not supported (will convert to linear)", name,
             getLayoutName(desc.layout));
    else if (layout != desc.layout)
        logf(ELL_WARNING, "creating %s: Compressed PVR texture should be loaded as swizzled (is currently %s)", name,
             getLayoutName(desc.layout));
    desc.layout = layout;
    return true;
}

}  // namespace

// On failure the result may be half adjusted, so callers must drop it.
bool CCommonGLDriver::updateTextureDescription(STextureDesc& result, const char* name,
                                               const STextureDesc& requested) const
{
    result = requested;
    return checkType(*this, name, result) && substituteFormat(*this, name, result) && substituteLayout(name, result);
}

TexturePtr CCommonGLDriver::createTextureImpl(const char* name, const STextureDesc& desc)
{
    STextureDesc adjusted;
    if (!updateTextureDescription(adjusted, name, desc))
        return nullptr;
    // The texture gets the adjusted description and also the format and layout first asked for,
    // which the adjusted one may no longer show.
    return new CTexture(name, *this, adjusted, desc.format, desc.layout);
}

bool CCommonGLDriver::recreateTextureImpl(ITexture& texture, const STextureDesc& desc)
{
    // The adjustment is done on a local copy, so a refused description leaves the texture as it
    // was.
    STextureDesc adjusted;
    if (!updateTextureDescription(adjusted, texture.getName().c_str(), desc))
        return false;
    texture.resetDescription(adjusted, desc.format, desc.layout);
    return true;
}

// Returns false only for a unit out of range. A texture that can't be bound yet still gives true.
bool CCommonGLDriver::setTexture(uint32_t unit, ITexture* texture, E_TEXTURE_TYPE type)
{
    if (unit >= getCapabilities().textureUnits)
        return false;

    // A reference into the cache, so assigning to it updates the driver's bindings.
    const ITexture*& cached = getBindings().textures[static_cast<size_t>(type)][unit];
    if (!texture)
    {
        // Only the cache is cleared and no GL call is made. The next texture on this unit then
        // differs from the cache and is bound for real.
        cached = nullptr;
        return true;
    }

    auto& glTexture = static_cast<CTexture&>(*texture);
    glTexture.noteUse();
    if (!glTexture.isBound())
    {
        // Claiming the unit first has the object created there. No warm-up: this runs in the middle of a draw.
        activateTextureUnit(unit);
        cached = texture;
        glTexture.bind(ITexture::NoWarmUp);
        ++getFrameCounters().textureSwitches;
        if (!glTexture.isBound())
            return true;
    }
    // Skipped if the unit already holds this texture, which includes one just created above,
    // unless the texture itself asks to be bound again.
    if (cached != texture || glTexture.m_needsRebind)
    {
        activateTextureUnit(unit);
        glTexture.bindToActiveUnit();
        ++getFrameCounters().textureSwitches;
    }
    // GL changes a texture through the active unit. The unit is activated here as well, because a
    // cache hit above skips that step.
    if (glTexture.getChanges() != 0)
    {
        activateTextureUnit(unit);
        glTexture.applyChanges();
    }
    return true;
}

}  // namespace ombrel::video
