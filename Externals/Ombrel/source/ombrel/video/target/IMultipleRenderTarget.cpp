/*
 * Collects the textures and render buffers of an off-screen target and checks that they fit
 * together. Both setTarget overloads test what the driver supports and then call attach, which
 * compares sizes and lets one of three functions choose the slot by attachment type. Those
 * functions are const and only judge format and occupancy; attach changes the target after they
 * have agreed, so a refused attachment leaves it as it was. Depth and stencil have a slot each,
 * and an image that holds both can fill the two.
 */
#include "ombrel/video/target/IMultipleRenderTarget.h"

#include "ombrel/Log.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::video
{
namespace
{

// Marks a target that has no attachment yet, and is also the size of an empty attachment.
constexpr core::dimension2d<int> kNoSize{-1, -1};

// The names are indexed by the enum value, so their order has to follow E_ATTACHMENT_TYPE.
const char* getTypeName(E_ATTACHMENT_TYPE type)
{
    constexpr const char* kNames[] = {"Depth", "Stencil", "Color", "Depth+Stencil"};
    return type < std::size(kNames) ? kNames[type] : "unknown";
}

bool hasDepth(E_PIXEL_FORMAT format)
{
    return pixel_format::getDescription(format).has(SPixelFormatDesc::Depth);
}

bool hasStencil(E_PIXEL_FORMAT format)
{
    return pixel_format::getDescription(format).has(SPixelFormatDesc::Stencil);
}

// One image holds both depth and stencil, and so may sit in both slots.
bool isPacked(E_PIXEL_FORMAT format)
{
    return hasDepth(format) && hasStencil(format);
}

// Logs the reason and returns an empty optional, which lets the slot functions refuse in a single
// return statement.
template <class... Args>
std::nullopt_t refuse(const char* format, Args... args)
{
    if constexpr (sizeof...(args) == 0)
        log(format, ELL_ERROR);
    else
        logf(ELL_ERROR, format, args...);
    return std::nullopt;
}

}  // namespace

E_PIXEL_FORMAT IMultipleRenderTarget::SAttachment::getFormat() const
{
    if (texture)
        return texture->getPixelFormat();
    return renderBuffer ? renderBuffer->getFormat() : E_PIXEL_FORMAT::None;
}

// For a texture the chosen mip level counts, not the full image, so a lower level can be combined
// with smaller attachments.
core::dimension2d<int> IMultipleRenderTarget::SAttachment::getSize() const
{
    if (!texture)
        return renderBuffer ? renderBuffer->getSize() : kNoSize;
    return {static_cast<int>(pixel_format::computeMipExtent(texture->getWidth(), level)),
            static_cast<int>(pixel_format::computeMipExtent(texture->getHeight(), level))};
}

IMultipleRenderTarget::IMultipleRenderTarget(IVideoDriver* driver, E_ANTIALIASING_SETTING antialiasing)
    : IRenderTarget(driver, kNoSize, antialiasing)
{
}

bool IMultipleRenderTarget::setTarget(E_ATTACHMENT_TYPE type, const TexturePtr& texture, uint8_t face, uint8_t level,
                                      uint8_t index)
{
    if (!texture || texture->getType() == E_TEXTURE_TYPE::Texture3D)
        return false;

    // Index 0 replaces the only colour attachment and is no second one; kAdd is 255 and therefore
    // counts as one as soon as a colour is present.
    const bool secondColor = type == EAT_COLOR && m_colorCount > 0 && index != 0;
    if (!m_driver->hasFeature(E_DRIVER_FEATURE::FramebufferObjects) && (type != EAT_COLOR || secondColor))
    {
        refuse("rendering to attachment type %s not supported because driver does not support framebuffer objects%s",
               getTypeName(type), secondColor ? " and only one color attachment is su" : "");
        return false;
    }
    if (level != 0 && !m_driver->hasFeature(E_DRIVER_FEATURE::RenderToMipmap))
    {
        refuse("rendering to texture mipmap level %u not supported because driver does not support rendering to "
               "texture mipmap levels",
               unsigned{level});
        return false;
    }
    // Face 0 is accepted for other textures too, as it is the default and stands for their only
    // image.
    if (face != 0 && texture->getType() != E_TEXTURE_TYPE::CubeMap)
    {
        refuse("can not render to texture face %s on non cube map texture", getEnumName(getCubeMapFaceNames(), face));
        return false;
    }
    return attach(type, {texture, nullptr, face, level, false}, index);
}

bool IMultipleRenderTarget::setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<IRenderBuffer>& buffer,
                                      uint8_t index, bool discardable)
{
    if (!buffer)
        return false;
    if (!m_driver->hasFeature(E_DRIVER_FEATURE::FramebufferObjects))
    {
        refuse("can not set render buffer, video driver does not support frame buffer objects");
        return false;
    }
    // With two or more samples, depth and stencil content can be kept after rendering only if the
    // driver is able to output it; a discardable buffer does not need that.
    if (getEffectiveSampleCount() >= 2 && type != EAT_COLOR && !discardable &&
        !m_driver->hasFeature(E_DRIVER_FEATURE::MultisampledDepthStencilOutput))
    {
        refuse("can not assign non-discardable render buffer for %s because video driver does not support "
               "multisampling depth/stencil as output",
               getTypeName(type));
        return false;
    }
    // All colour attachments must agree on discarding. The one at the given index is left out
    // because it is about to be replaced; with kAdd none is left out. Textures are stored as not
    // discardable, so a discardable buffer can't join them.
    for (uint8_t i = 0; type == EAT_COLOR && i < m_colorCount; ++i)
    {
        if (i != index && getColorAttachment(i).discardable != discardable)
        {
            refuse("render target color attachments discard setting mismatch");
            return false;
        }
    }
    return attach(type, {nullptr, buffer, 0, 0, discardable}, index);
}

bool IMultipleRenderTarget::attach(E_ATTACHMENT_TYPE type, const SAttachment& attachment, uint8_t index)
{
    const core::dimension2d<int> size = attachment.getSize();
    // This holds for a replacement as well: even the only attachment can be exchanged only for one
    // of the same size.
    if (m_size != kNoSize && m_size != size)
    {
        refuse("Textures or render buffers attached to the same render target must have the same size (current size "
               "is %dx%d, trying to add one with size %dx%d)",
               m_size.Width, m_size.Height, size.Width, size.Height);
        return false;
    }

    const E_PIXEL_FORMAT format = attachment.getFormat();
    // The choice comes before the first change of a member, which is what keeps a refusal free of
    // side effects.
    const std::optional<size_t> slot = type == EAT_COLOR           ? chooseColorSlot(format, index)
                                       : type == EAT_DEPTH_STENCIL ? chooseCombinedSlot(format, index)
                                                                   : chooseDepthOrStencilSlot(type, attachment, index);
    if (!slot)
        return false;

    if (m_size == kNoSize)
    {
        m_size = size;
        setViewport({{0, 0}, size});
    }
    // The slot was computed from the old count, so the count may only grow now.
    if (type == EAT_COLOR && index == kAdd)
        ++m_colorCount;
    // A packed image goes into both slots. With a format that has just one of the two, both are
    // emptied first and the line below fills the matching one, so no earlier partner stays behind.
    if (type == EAT_DEPTH_STENCIL)
        m_attachments[kDepthSlot] = m_attachments[kStencilSlot] = isPacked(format) ? attachment : SAttachment();
    m_attachments[*slot] = attachment;
    m_dirty = true;
    return true;
}

// Checks a single depth or stencil attachment against the slot it wants and against its partner.
// The index matters only in whether it is kAdd, which demands an empty slot; any other value
// permits replacing.
std::optional<size_t> IMultipleRenderTarget::chooseDepthOrStencilSlot(E_ATTACHMENT_TYPE type,
                                                                      const SAttachment& attachment,
                                                                      uint8_t index) const
{
    const bool depth = type == EAT_DEPTH;
    const E_PIXEL_FORMAT format = attachment.getFormat();
    if (depth && !hasDepth(format))
        return refuse("invalid pixel format (%s) for EAT_DEPTH attachment", getPixelFormatName(format));
    if (!depth && !hasStencil(format))
        return refuse("invalid pixel format (%s) for EAT_STENCIL attachment", getPixelFormatName(format));

    const size_t slot = depth ? kDepthSlot : kStencilSlot;
    const SAttachment& own = m_attachments[slot];
    const SAttachment& other = m_attachments[depth ? kStencilSlot : kDepthSlot];
    if (!own.isEmpty() && index == kAdd)
        return refuse("%s attachement already added", getTypeName(type));

    // The same packed image may be attached first as depth and then as stencil. A different one is
    // refused, because the two slots would then hold parts of two packed images.
    const bool sameObject = other.texture == attachment.texture && other.renderBuffer == attachment.renderBuffer;
    if (isPacked(format) && !other.isEmpty() && !sameObject)
        return refuse("invalid packed depth stencil attachment (does not match added %s attachment)",
                      getTypeName(depth ? EAT_STENCIL : EAT_DEPTH));
    // A format with only one part can't replace a packed image here; EAT_DEPTH_STENCIL with an
    // index other than kAdd replaces both slots together.
    if (!isPacked(format) && !own.isEmpty() && isPacked(own.getFormat()))
        return refuse("invalid %s attachment (does not match added packed depth stencil attachment)",
                      getTypeName(type));
    return slot;
}

std::optional<size_t> IMultipleRenderTarget::chooseColorSlot(E_PIXEL_FORMAT format, uint8_t index) const
{
    if (hasDepth(format) || hasStencil(format))
        return refuse("invalid pixel format (%s) for EAT_COLOR attachment", getPixelFormatName(format));

    // The first colour attachment sets the format for the rest. While there is none its format is
    // None and anything passes; later even a replacement at index 0 has to keep the format.
    const E_PIXEL_FORMAT current = getColorAttachment(0).getFormat();
    if (current != E_PIXEL_FORMAT::None && current != format)
        return refuse("Textures or render buffers attached to the same render target must have the same color format "
                      "(current format is %s, trying to add one with format %s",
                      getPixelFormatName(current), getPixelFormatName(format));

    if (index == kAdd && m_colorCount >= m_driver->getCapabilities().maxColorAttachments)
        return refuse("Color attachment overflow");
    // Replacing needs an existing attachment, so colour slots fill up without gaps.
    if (index != kAdd && index >= m_colorCount)
        return refuse("color attachment index out of bounds");
    // With two colours present, kAdd gives slot 2 + 2 = 4, and index 1 gives slot 3.
    return kFirstColorSlot + (index == kAdd ? m_colorCount : index);
}

// Returns just one slot even for a packed format; attach fills the other. Adding needs both slots
// empty, while any other index replaces whatever they hold.
std::optional<size_t> IMultipleRenderTarget::chooseCombinedSlot(E_PIXEL_FORMAT format, uint8_t index) const
{
    if (index == kAdd && !(m_attachments[kDepthSlot].isEmpty() && m_attachments[kStencilSlot].isEmpty()))
        return refuse("depth or stencil attachment already added");
    if (!hasDepth(format) && !hasStencil(format))
        return refuse("wrong pixel format (%s) for attachment to EAT_DEPTH_STENCIL", getPixelFormatName(format));
    return hasDepth(format) ? kDepthSlot : kStencilSlot;
}

}  // namespace ombrel::video
