/*
 * Renders into textures and render buffers through framebuffer objects. A framebuffer remembers
 * the names it has attached and is assembled again when one differs or the target is dirty. The
 * multisampled target draws into a second framebuffer made of twin render buffers, and unbind()
 * resolves that into the real attachments. unbind() has to run while the framebuffer of bind() is
 * still bound, since resolving and discarding act on the current binding.
 */
#include "ombrel/video/gles/CRenderTarget.h"

#include "ombrel/Log.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/gles/CCommonGLDriver.h"
#include "ombrel/video/gles/CRenderBuffer.h"
#include "ombrel/video/gles/CTexture.h"

namespace ombrel::video
{
namespace
{

using SAttachment = IMultipleRenderTarget::SAttachment;

GLenum getAttachmentPoint(size_t slot)
{
    if (slot == IMultipleRenderTarget::kDepthSlot)
        return GL_DEPTH_ATTACHMENT;
    if (slot == IMultipleRenderTarget::kStencilSlot)
        return GL_STENCIL_ATTACHMENT;
    return static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + slot - IMultipleRenderTarget::kFirstColorSlot);
}

GLuint getGLName(const SAttachment& attachment)
{
    if (attachment.texture)
        return static_cast<const CTexture&>(*attachment.texture).getGLName();
    return attachment.renderBuffer ? static_cast<const CRenderBuffer&>(*attachment.renderBuffer).getGLName() : 0;
}

void compileAttachment(CCommonGLDriver& driver, GLenum target, GLenum point, const SAttachment& attachment)
{
    if (!attachment.texture)
    {
        auto* buffer = static_cast<CRenderBuffer*>(attachment.renderBuffer.get());
        glFramebufferRenderbuffer(target, point, GL_RENDERBUFFER, buffer ? buffer->realize() : 0);
        return;
    }

    ITexture& texture = *attachment.texture;
    // The name is read only after this call, so one that the texture receives during it is the one
    // attached.
    driver.setTexture(driver.getLastTextureUnit(), &texture, texture.getType());
    const bool cube = texture.getType() == E_TEXTURE_TYPE::CubeMap;
    // The six cube faces have consecutive values starting at positive X, so face 3 is negative Y.
    glFramebufferTexture2D(target, point, cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + attachment.face : GL_TEXTURE_2D,
                           getGLName(attachment), attachment.level);
}

const char* describeStatus(GLenum status)
{
    constexpr GLenum kIncompleteFormats = 0x8CDA;
    constexpr GLenum kIncompleteDrawBuffer = 0x8CDB;
    constexpr GLenum kIncompleteReadBuffer = 0x8CDC;
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "Some attachments are incomplete";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "Some attachments are missing";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "Dimensions are not the same";
    case kIncompleteFormats: return "Some attachments formats are not legal";
    case kIncompleteDrawBuffer: return "Draw buffer is not set";
    case kIncompleteReadBuffer: return "Read buffer is not set";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "Unsupported framebuffer configuration";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE_APPLE:
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE_IMG: return "The number of samples is not the same for all attachments";
    default: return nullptr;
    }
}

}  // namespace

CGLFramebufferObject::~CGLFramebufferObject()
{
    if (m_name != 0)
        runWithGraphicsContext([name = m_name] { glDeleteFramebuffers(1, &name); });
}

bool CGLFramebufferObject::isOutOfDate(const Attachments& attachments) const
{
    for (size_t slot = 0; slot < attachments.size(); ++slot)
    {
        // Only names are compared. Another face or level of the same texture goes unnoticed, so
        // such a change needs the compile flag of bind().
        if (getGLName(attachments[slot]) != m_attachedNames[slot])
            return true;
    }
    return m_name == 0;
}

void CGLFramebufferObject::bind(CCommonGLDriver& driver, GLenum target, const Attachments& attachments, bool compile)
{
    // Decided before a name is generated, as a name of 0 is what marks a framebuffer that was
    // never assembled.
    compile = compile || isOutOfDate(attachments);
    if (m_name == 0)
        glGenFramebuffers(1, &m_name);
    glBindFramebuffer(target, m_name);
    if (!compile)
        return;

    // A warm-up draw would go into the half-built framebuffer.
    const CScopedDriverOption noWarmUp(driver, EDO_TEXTURE_WARM_UP, false);
    for (size_t slot = 0; slot < attachments.size(); ++slot)
    {
        // An empty slot that still has a recorded name goes on to be detached.
        if (attachments[slot].isEmpty() && m_attachedNames[slot] == 0)
            continue;
        compileAttachment(driver, target, getAttachmentPoint(slot), attachments[slot]);
        m_attachedNames[slot] = getGLName(attachments[slot]);
    }
    if (const char* problem = describeStatus(glCheckFramebufferStatus(target)))
        logf(ELL_ERROR, "error binding render target: %s", problem);
}

CRenderTarget::CRenderTarget(CCommonGLDriver& driver, E_ANTIALIASING_SETTING antialiasing)
    : IMultipleRenderTarget(&driver, antialiasing), m_glDriver(driver)
{
}

bool CRenderTarget::isDirty() const
{
    return m_dirty || m_framebuffer.isOutOfDate(getAttachments());
}

void CRenderTarget::bind()
{
    m_framebuffer.bind(m_glDriver, GL_FRAMEBUFFER, getAttachments(), m_dirty);
    finishBind();
}

void CRenderTarget::finishBind()
{
    m_glDriver.setUpsideDown(true);
    m_glDriver.setViewportImpl(m_viewport);
    // Cleared here, at the end, because both bind() methods still read the flag while assembling.
    m_dirty = false;
}

void CRenderTarget::unbind()
{
    discard(GL_FRAMEBUFFER, getAttachments());
}

// Tells OpenGL that the contents are no longer needed, which can spare it storing them to memory.
// This is only a hint, so without the extension nothing is done.
void CRenderTarget::discard(GLenum target, const CGLFramebufferObject::Attachments& attachments) const
{
    std::array<GLenum, kSlotCount> points{};
    GLsizei count = 0;
    for (size_t slot = 0; slot < attachments.size(); ++slot)
    {
        if (attachments[slot].discardable)
            points[count++] = getAttachmentPoint(slot);
    }
    if (count != 0 && m_glDriver.hasExtension(E_GL_EXTENSION::EXT_discard_framebuffer))
        m_glDriver.getGLFunctions().discardFramebuffer(target, count, points.data());
}

bool CRenderTargetMSAA::wantsMultisampling() const
{
    return !m_glDriver.hasOption(EDO_DISABLE_MULTISAMPLING);
}

bool CRenderTargetMSAA::isDirty() const
{
    if (m_multisampling != wantsMultisampling())
        return true;
    // While multisampling, drawing goes to the twins, so the names of the real attachments are not
    // compared here; unbind() does that when it binds them.
    return m_multisampling ? m_dirty : CRenderTarget::isDirty();
}

void CRenderTargetMSAA::createTwins()
{
    for (size_t slot = 0; slot < kSlotCount; ++slot)
    {
        const SAttachment& real = getAttachment(slot);
        SAttachment& twin = m_twins[slot];
        // Discardable attachments stay out of the resolved framebuffer, since their contents are
        // not kept after drawing.
        m_resolved[slot] = real.discardable ? SAttachment() : real;

        // Depth and stencil held in one buffer must share one twin too. The stencil slot copies
        // the depth twin, so the depth slot has to be handled first.
        const SAttachment& depth = getAttachment(kDepthSlot);
        const bool sharesDepth =
            slot == kStencilSlot && real.texture == depth.texture && real.renderBuffer == depth.renderBuffer;
        if (real.isEmpty() || sharesDepth)
        {
            twin = sharesDepth ? m_twins[kDepthSlot] : SAttachment();
        }
        else if (twin.getFormat() != real.getFormat())
        {
            // Reached only when the format differs, so a twin of the same format is kept across
            // dirty binds. The requested format is passed on for the memory counters.
            const E_PIXEL_FORMAT requested =
                real.texture ? real.texture->getSourceFormat() : real.renderBuffer->getRequestedFormat();
            const bool countedApart = real.renderBuffer && real.renderBuffer->isCountedApart();
            twin.renderBuffer = makeCounted<CRenderBuffer>(m_glDriver, m_size, real.getFormat(), requested,
                                                           countedApart, getEffectiveSampleCount());
            // The samples have no use once resolved, so unbind() may discard them.
            twin.discardable = true;
        }
    }
}

void CRenderTargetMSAA::bind()
{
    // Compares with the mode of the last bind before that is overwritten. A switch changes what
    // m_framebuffer must hold: all attachments, or only those that are kept.
    m_dirty = m_dirty || m_multisampling != wantsMultisampling();
    m_multisampling = wantsMultisampling();
    if (!m_multisampling)
        return CRenderTarget::bind();

    if (m_dirty)
    {
        createTwins();
        m_framebuffer.bind(m_glDriver, GL_FRAMEBUFFER, m_resolved, true);
    }
    // Bound last, so that drawing goes to the twins and not to the framebuffer assembled above.
    m_twinFramebuffer.bind(m_glDriver, GL_FRAMEBUFFER, m_twins, m_dirty);
    finishBind();
}

void CRenderTargetMSAA::unbind()
{
    // Goes by the mode that bind() recorded, as the option may have changed since.
    if (!m_multisampling)
        return CRenderTarget::unbind();

    // The twins stay bound for reading while the real framebuffer becomes the draw target, and the
    // resolve copies from one to the other. The discard has to come after it, or the samples could
    // be lost before they are copied.
    m_framebuffer.bind(m_glDriver, GL_DRAW_FRAMEBUFFER_APPLE, m_resolved, false);
    m_glDriver.getGLFunctions().resolveMultisampleFramebuffer();
    discard(GL_READ_FRAMEBUFFER_APPLE, m_twins);
    glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, 0);
}

}  // namespace ombrel::video
