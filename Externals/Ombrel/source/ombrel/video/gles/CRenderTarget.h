#pragma once

#include "ombrel/video/gles/GL.h"
#include "ombrel/video/target/IMultipleRenderTarget.h"

namespace ombrel::video
{

class CCommonGLDriver;

/// An OpenGL framebuffer object, made at its first bind, that follows a set of attachments.
class CGLFramebufferObject
{
public:
    using Attachments = std::array<IMultipleRenderTarget::SAttachment, IMultipleRenderTarget::kSlotCount>;

    CGLFramebufferObject() = default;
    CGLFramebufferObject(const CGLFramebufferObject&) = delete;
    CGLFramebufferObject& operator=(const CGLFramebufferObject&) = delete;
    ~CGLFramebufferObject();

    /// Attaches everything again when asked to, or when an attachment has lost or changed its OpenGL object.
    void bind(CCommonGLDriver& driver, GLenum target, const Attachments& attachments, bool compile);

    bool isOutOfDate(const Attachments& attachments) const;

private:
    GLuint m_name = 0;
    std::array<GLuint, IMultipleRenderTarget::kSlotCount> m_attachedNames{};
};

/// Draws straight into its attachments.
class CRenderTarget : public IMultipleRenderTarget
{
public:
    CRenderTarget(CCommonGLDriver& driver, E_ANTIALIASING_SETTING antialiasing);

    bool isDirty() const override;
    void bind() override;
    void unbind() override;

protected:
    /// Tells a tile-based GPU which attachments it need not write back to memory.
    void discard(GLenum target, const CGLFramebufferObject::Attachments& attachments) const;
    void finishBind();

    CCommonGLDriver& m_glDriver;
    CGLFramebufferObject m_framebuffer;
};

/// Draws into multisampled twins of its attachments, and resolves them when it is unbound.
class CRenderTargetMSAA final : public CRenderTarget
{
public:
    using CRenderTarget::CRenderTarget;

    bool isDirty() const override;
    void bind() override;
    void unbind() override;

private:
    bool wantsMultisampling() const;
    void createTwins();

    CGLFramebufferObject m_twinFramebuffer;
    CGLFramebufferObject::Attachments m_twins;
    CGLFramebufferObject::Attachments m_resolved;  ///< The attachments whose content is kept.
    bool m_multisampling = false;                  ///< As of the last bind.
};

}  // namespace ombrel::video
