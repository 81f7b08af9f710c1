/*
 * Wraps a driver render target with its colour and depth textures, and redirects drawing into it
 * between Begin and End. Create makes or finds the textures through the texture manager and
 * attaches them; Release gives them back. Depth is either the target's own or shared by name with
 * other targets of the same size. Begin and End must come in pairs, since Begin saves the viewport
 * that End restores.
 */
#include "Render/Targets/TextureRenderTarget.h"

#include "Render/Nodes/RenderServices.h"
#include "dravo/core/Console.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/target/IMultipleRenderTarget.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"
#include "ombrel/video/texture/STextureDesc.h"

#include <string>

using namespace ombrel;
using namespace ombrel::video;

namespace
{

constexpr const char* kCommonDepthName = "CommonRTTDepth";

/// The depth texture that targets without their own share; one for each size, since a target can only attach a depth
/// texture of its own size. The texture manager keeps it while a target holds it.
std::string CommonDepthName(core::dimension2d<int> size)
{
    // A 1280x720 target gets "CommonRTTDepth_1280x720".
    return std::string(kCommonDepthName) + "_" + std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

// Clamping on each axis keeps linear filtering at the border from blending in texels of the
// opposite edge.
void SetSampling(ITexture& texture)
{
    texture.setMinFilter(E_TEXTURE_FILTER::Linear);
    texture.setMagFilter(E_TEXTURE_FILTER::Linear);
    for (const E_TEXTURE_AXIS axis : {E_TEXTURE_AXIS::S, E_TEXTURE_AXIS::T, E_TEXTURE_AXIS::R})
        texture.setWrap(axis, E_TEXTURE_CLAMP::ClampToEdge);
}

// The renderer text is searched for both spellings of the same graphics chip; any other renderer
// gets 24-bit depth.
E_PIXEL_FORMAT ChooseDepthFormat(const IVideoDriver& driver)
{
    const std::string& renderer = driver.getRendererText();
    if (renderer.find("Adreno 320") == std::string::npos && renderer.find("Adreno (TM) 320") == std::string::npos)
        return E_PIXEL_FORMAT::DEPTH24;
    dravo::Console::Println("detected adreno device - using 32 depth texture");
    return E_PIXEL_FORMAT::DEPTH32;
}

// Returns null when the manager yields no texture; Create then leaves the depth unattached.
TexturePtr CreateDepthTexture(IVideoDriver& driver, const std::string& name, core::dimension2d<int> size,
                              E_PIXEL_FORMAT format)
{
    const STextureDesc desc{.format = format,
                            .width = static_cast<uint32_t>(size.Width),
                            .height = static_cast<uint32_t>(size.Height),
                            .hasMipmaps = false,
                            .isRenderTarget = true};
    TexturePtr texture = driver.getTextureManager()->addTextureFromDesc(name, desc).texture;
    if (texture)
        SetSampling(*texture);
    return texture;
}

}  // namespace

TextureRenderTarget::~TextureRenderTarget()
{
    Release();
}

void TextureRenderTarget::Create(std::string_view name, bool ownDepth, core::dimension2d<int> size,
                                 E_ANTIALIASING_SETTING antialiasing, uint32_t attachments, bool withAlpha)
{
    IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    if (!driver)
        return;
    // The cut applies to the base name, so the "_depth" suffix added further down can make the
    // depth texture's name longer than the limit.
    const std::string textureName(name.substr(0, kMaxNameLength));
    m_ownDepth = ownDepth;
    m_sharedDepth = nullptr;

    if (attachments & kColour)
    {
        // The mipmap flag follows the driver's option at this moment, so a caller that wants none
        // must turn the option off around Create.
        const STextureDesc desc{.format = withAlpha ? E_PIXEL_FORMAT::R8G8B8A8 : E_PIXEL_FORMAT::R8G8B8,
                                .width = static_cast<uint32_t>(size.Width),
                                .height = static_cast<uint32_t>(size.Height),
                                .hasMipmaps = driver->hasOption(EDO_CREATE_MIPMAPS),
                                .isRenderTarget = true};
        m_colourTexture = driver->getTextureManager()->addTextureFromDesc(textureName, desc).texture;
        if (m_colourTexture)
            SetSampling(*m_colourTexture);
    }

    const E_PIXEL_FORMAT depthFormat = ChooseDepthFormat(*driver);
    if (attachments & kDepth)
    {
        if (ownDepth)
            m_depthTexture = CreateDepthTexture(*driver, textureName + "_depth", size, depthFormat);
        else
        {
            // An existing texture of this size is reused, and the first target to need one creates
            // it under the common name for those that follow.
            m_sharedDepth = driver->getTextureManager()->findTexture(CommonDepthName(size));
            if (!m_sharedDepth)
                m_sharedDepth = CreateDepthTexture(*driver, CommonDepthName(size), size, depthFormat);
        }
    }

    m_target = driver->createMultipleRenderTarget(antialiasing);
    // Each attachment is made only if it was asked for and its texture exists, so a failed texture
    // leaves its slot empty.
    if (m_target && (attachments & kColour) && m_colourTexture)
        m_target->setTarget(EAT_COLOR, m_colourTexture, 0, 0);
    const TexturePtr& depth = ownDepth ? m_depthTexture : m_sharedDepth;
    if (m_target && (attachments & kDepth) && depth)
        m_target->setTarget(EAT_DEPTH, depth, 0, 0);

    m_size = size;
    m_viewport = {0, 0, size.Width, size.Height};
    // Set even if a texture or the target failed, so that Release still gives back whatever was
    // made.
    m_created = true;
}

void TextureRenderTarget::Release()
{
    // Makes a repeated Release harmless, as when the destructor follows an explicit call. Without
    // a driver, Create never sets the flag.
    if (!m_created)
        return;
    IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
    // With no driver there is no manager to tell, and the reference is simply dropped.
    const auto giveBack = [textures](TexturePtr& texture) {
        if (textures && texture)
            textures->releaseTexture(texture);
        texture = nullptr;
    };
    giveBack(m_colourTexture);
    giveBack(m_depthTexture);
    // Dropped before the shared depth is given back, because this target has that texture
    // attached.
    m_target = nullptr;
    giveBack(m_sharedDepth);  // the manager forgets it once no other target holds it
    m_created = false;
}

void TextureRenderTarget::Begin(IVideoDriver& driver)
{
    // There is room for one saved viewport, so a second Begin on the same object before End would
    // overwrite the first.
    m_savedViewport = driver.getViewport();
    // Without a target of its own it pushes the current one again, so the pop in End still has a
    // matching push.
    driver.pushRenderTarget(m_target ? boost::intrusive_ptr<IRenderTarget>(m_target)
                                     : boost::intrusive_ptr<IRenderTarget>(driver.getRenderTarget()));
    driver.setViewport(m_viewport);
}

void TextureRenderTarget::End(IVideoDriver& driver)
{
    // The pop comes first, so that the saved viewport is set with the earlier target current
    // again.
    driver.popRenderTarget();
    driver.setViewport(m_savedViewport);
}

void ClearToTransparent(IVideoDriver& driver, uint32_t buffers)
{
    // The clear colour is driver state that others rely on, so it is saved here and put back after
    // clearing to zero alpha.
    const SColor clearColour = driver.getRenderState().clearColor;
    driver.setClearColor(SColor(0, 0, 0, 0));
    driver.clearBuffers(buffers);
    driver.setClearColor(clearColour);
}

void TextureRenderTarget::GetDepthTexture(TexturePtr& out) const
{
    // Chooses by the same flag as Create. The result is null if the target has no depth texture,
    // so callers should check it.
    out = m_ownDepth ? m_depthTexture : m_sharedDepth;
}
