#pragma once

#include "ombrel/video/target/IRenderBuffer.h"
#include "ombrel/video/target/IRenderTarget.h"
#include "ombrel/video/texture/ITexture.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <optional>

namespace ombrel::video
{

enum E_ATTACHMENT_TYPE : uint8_t
{
    EAT_DEPTH,
    EAT_STENCIL,
    EAT_COLOR,
    EAT_DEPTH_STENCIL
};

/// An off-screen target made of textures and render buffers of one size, which the first attachment fixes.
class IMultipleRenderTarget : public IRenderTarget
{
public:
    /// As an index: add an attachment instead of replacing one.
    static constexpr uint8_t kAdd = 255;

    static constexpr size_t kDepthSlot = 0;
    static constexpr size_t kStencilSlot = 1;
    static constexpr size_t kFirstColorSlot = 2;
    static constexpr size_t kSlotCount = 6;

    /// A texture, a render buffer, or nothing.
    struct SAttachment
    {
        bool isEmpty() const { return !texture && !renderBuffer; }
        E_PIXEL_FORMAT getFormat() const;
        core::dimension2d<int> getSize() const;

        boost::intrusive_ptr<ITexture> texture;
        boost::intrusive_ptr<IRenderBuffer> renderBuffer;
        uint8_t face = 0;
        uint8_t level = 0;
        bool discardable = false;  ///< The content is not needed once the target is unbound.
    };

    /// A refusal is logged and changes nothing.
    bool setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<ITexture>& texture, uint8_t face = 0,
                   uint8_t level = 0, uint8_t index = kAdd);
    bool setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<IRenderBuffer>& buffer, uint8_t index = kAdd,
                   bool discardable = false);

    const std::array<SAttachment, kSlotCount>& getAttachments() const { return m_attachments; }
    const SAttachment& getAttachment(size_t slot) const { return m_attachments[slot]; }
    const SAttachment& getColorAttachment(size_t index = 0) const { return m_attachments[kFirstColorSlot + index]; }

protected:
    IMultipleRenderTarget(IVideoDriver* driver, E_ANTIALIASING_SETTING antialiasing);

private:
    bool attach(E_ATTACHMENT_TYPE type, const SAttachment& attachment, uint8_t index);
    std::optional<size_t> chooseDepthOrStencilSlot(E_ATTACHMENT_TYPE type, const SAttachment& attachment,
                                                   uint8_t index) const;
    std::optional<size_t> chooseColorSlot(E_PIXEL_FORMAT format, uint8_t index) const;
    std::optional<size_t> chooseCombinedSlot(E_PIXEL_FORMAT format, uint8_t index) const;

    std::array<SAttachment, kSlotCount> m_attachments;
    uint8_t m_colorCount = 0;
};

}  // namespace ombrel::video
