#pragma once

#include "ombrel/core/dimension2d.h"
#include "ombrel/core/rect.h"
#include "ombrel/video/target/IMultipleRenderTarget.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <string_view>

namespace ombrel::video
{
class IVideoDriver;
}

/// An off-screen target with a colour texture and a depth texture, of its own or shared, and the pass bracket that
/// draws into it. Its textures are registered under its name (the depth texture with "_depth" after it), so each
/// target needs a name of its own.
class TextureRenderTarget
{
public:
    enum Attachment : uint32_t
    {
        kDepth = 1,
        kColour = 2,
        kDepthAndColour = 3,
    };
    static constexpr size_t kMaxNameLength = 121;

    TextureRenderTarget() = default;
    TextureRenderTarget(const TextureRenderTarget&) = delete;
    TextureRenderTarget& operator=(const TextureRenderTarget&) = delete;
    ~TextureRenderTarget();

    /// On the game's driver. Without `ownDepth` the target shares the common depth texture of its size. `withAlpha`
    /// chooses R8G8B8A8 colour over R8G8B8. Creating again replaces what the target has.
    void Create(std::string_view name, bool ownDepth, ombrel::core::dimension2d<int> size,
                ombrel::video::E_ANTIALIASING_SETTING antialiasing, uint32_t attachments, bool withAlpha);
    /// Gives the textures back to the texture manager; a target that was never created is left alone.
    void Release();

    /// Draws into the target until End, which brings back the target and viewport that were current. Pairs nest.
    void Begin(ombrel::video::IVideoDriver& driver);
    void End(ombrel::video::IVideoDriver& driver);

    /// Null when there is none.
    void GetTexture(ombrel::video::TexturePtr& out) const { out = m_colourTexture; }
    /// The target's own depth texture, or the common one that it shares.
    void GetDepthTexture(ombrel::video::TexturePtr& out) const;
    ombrel::core::dimension2d<int> GetSize() const { return m_size; }
    bool IsCreated() const { return m_created; }
    const boost::intrusive_ptr<ombrel::video::IMultipleRenderTarget>& GetTarget() const { return m_target; }

private:
    boost::intrusive_ptr<ombrel::video::IMultipleRenderTarget> m_target;
    ombrel::video::TexturePtr m_colourTexture;
    ombrel::video::TexturePtr m_depthTexture;  ///< own only
    ombrel::video::TexturePtr m_sharedDepth;   ///< the common one that this target attached
    bool m_ownDepth = false;
    ombrel::core::rect<int> m_viewport;
    ombrel::core::rect<int> m_savedViewport;
    ombrel::core::dimension2d<int> m_size;
    bool m_created = false;
};

/// Clears the buffers (`ECF_COLOR`, `ECF_DEPTH`) of the bound target to transparent black; the driver keeps its clear
/// colour.
void ClearToTransparent(ombrel::video::IVideoDriver& driver, uint32_t buffers);
