// The handler's life, its bitmaps and its frames.
#include "swfplayer/render/RenderHandler.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"
#include "swfplayer/core/io/Image.h"
#include "swfplayer/render/MeshBuffer.h"
#include "swfplayer/render/TextureBitmapInfo.h"

namespace swfplayer
{

using namespace ombrel::video;

namespace
{

constexpr int kWhiteSize = 8;
constexpr int kPlaceholderSize = 8;
constexpr size_t kScratchVertices = 256;

/// Not destroyed at exit, when its driver may be gone.
RenderHandler* g_renderHandler = nullptr;

Ptr<BitmapInfo> createFromDesc(const BitmapDesc& desc)
{
    return g_renderHandler ? g_renderHandler->createBitmapInfoFromDesc(desc) : new PlainBitmapInfo({});
}

BitmapDesc describe(BitmapKind kind, int width, int height, const char* name = nullptr)
{
    return {.kind = kind,
            .width = width,
            .height = height,
            .textureWidth = width,
            .textureHeight = height,
            .name = name ? name : ""};
}

}  // namespace

RenderHandler* getRenderHandler()
{
    return g_renderHandler;
}

void setRenderHandler(std::unique_ptr<RenderHandler> handler)
{
    // The new handler is in place before the old one is destroyed at the end of this function, so
    // whatever the old destructor calls finds the new one, or null.
    const std::unique_ptr<RenderHandler> previous(std::exchange(g_renderHandler, handler.release()));
}

RenderHandler::RenderHandler(IVideoDriver& driver, const PresetTargets& presets)
    : m_driver(&driver), m_meshBuffer(std::make_unique<MeshBuffer>(driver)), m_pool(driver, presets)
{
    m_vertices.reserve(kScratchVertices);

    ImageRGBA white(kWhiteSize, kWhiteSize);
    // Pitch times height also covers any bytes at the end of a row that hold no pixel.
    std::fill_n(white.scanline(0), white.getPitch() * white.getHeight(), 255);
    BitmapDesc desc = describe(BitmapKind::RGBA, kWhiteSize, kWhiteSize, "None");
    desc.imageRGBA = &white;
    m_white = createBitmapInfoFromDesc(desc);
    // Every texel is white, so that the nearest one gives what filtering would, and a software renderer shades a
    // solid fill, most of what a menu covers, a quarter faster.
    m_white->setMinFilter(static_cast<int>(E_TEXTURE_FILTER::Nearest));
    m_white->setMagFilter(static_cast<int>(E_TEXTURE_FILTER::Nearest));
    m_white->upload();
    m_meshBuffer->setWhiteTexture(m_white->getTexture());
}

RenderHandler::~RenderHandler()
{
    // The base outlives the reference to the driver, so it must not be left holding a texture.
    getDrawState() = {};
}

Ptr<BitmapInfo> RenderHandler::createBitmapInfoFromDesc(const BitmapDesc& desc)
{
    return new TextureBitmapInfo(desc, *m_driver);
}

BitmapDesc RenderHandler::describeTexture(const TexturePtr& texture) const
{
    if (!texture)
        return {};
    return {.kind = BitmapKind::Texture,
            .width = texture->getSize().Width,
            .height = texture->getSize().Height,
            .texture = texture};
}

Ptr<BitmapInfo> RenderHandler::createBitmapInfoCompressed(int width, int height, MemBuf data, const char* name)
{
    BitmapDesc desc = describe(BitmapKind::Compressed, width, height, name);
    desc.compressedData = &data;
    return createFromDesc(desc);
}

Ptr<BitmapInfo> RenderHandler::createBitmapInfoRGBA(const ImageRGBA& image, const char* name)
{
    BitmapDesc desc = describe(BitmapKind::RGBA, image.getWidth(), image.getHeight(), name);
    desc.imageRGBA = &image;
    return createFromDesc(desc);
}

Ptr<BitmapInfo> RenderHandler::createBitmapInfoRGB(const ImageRGB& image, const char* name)
{
    BitmapDesc desc = describe(BitmapKind::RGB, image.getWidth(), image.getHeight(), name);
    desc.imageRGB = &image;
    return createFromDesc(desc);
}

Ptr<BitmapInfo> RenderHandler::createBitmapInfoAlpha(int width, int height, const uint8_t* pixels)
{
    BitmapDesc desc = describe(BitmapKind::Alpha, width, height);
    desc.alphaPixels = pixels;
    return createFromDesc(desc);
}

// The bitmap is described with the size asked for, while only an 8 by 8 texture stands behind it.
// The pixels are static, so the pointer in the description stays valid after the call.
Ptr<BitmapInfo> RenderHandler::createBitmapInfo(int width, int height)
{
    static constexpr std::array<uint8_t, kPlaceholderSize* kPlaceholderSize> kPixels = {255};
    return createFromDesc({.kind = BitmapKind::Alpha,
                           .width = width,
                           .height = height,
                           .textureWidth = kPlaceholderSize,
                           .textureHeight = kPlaceholderSize,
                           .alphaPixels = kPixels.data()});
}

void RenderHandler::dropTextureReferences()
{
    // This comes first because it flushes, and a flush puts a material on the driver. In the other
    // order the driver could be left holding a material again.
    m_meshBuffer->clearTextures();
    m_driver->setMaterial(nullptr);
    m_fills = {};
    getDrawState().bitmap = nullptr;
}

// The background colour is ignored and only depth is cleared, so a movie draws over what the
// target already shows.
void RenderHandler::beginDisplay(RGBA, const Viewport& viewport, const Rect& frame)
{
    // Taken before anything below changes the driver. There is one copy, so a second
    // `beginDisplay` before `endDisplay` would overwrite the outer state.
    m_savedDriverState = {EngineTransforms::of(*m_driver), m_driver->getViewport(), m_driver->getRenderState(),
                          m_driver->hasOption(EDO_BATCHING)};
    m_surface = {viewport, frame, EngineTransforms::forFrame(frame)};

    // A pool bitmap may be one tile of a larger target.
    ombrel::core::vector2d<int> corner(viewport.x, viewport.y);
    // With a viewport at (10, 20) and a tile that begins at (128, 0), drawing starts at (138, 20).
    if (!m_renderTargets.empty())
        corner += getPixelArea(*m_renderTargets.back().work).UpperLeft;
    m_driver->setViewport({corner, ombrel::core::dimension2d<int>(viewport.width, viewport.height)});

    m_meshBuffer->beginFrame();
    m_driver->setOption(EDO_BATCHING, false);
    // Mask z starts from 0 again, so depth has to be cleared too. Otherwise what the last frame's
    // first mask left at z 0.001 would equal this frame's first mask and let masked content show
    // there.
    m_masks.reset();
    m_driver->clearBuffers(ECF_DEPTH);
    m_surface.transforms.applyTo(*m_driver);
}

void RenderHandler::endDisplay()
{
    // What waits belongs to this frame and is drawn before its transforms and viewport are taken
    // away.
    flushBatches();
    m_savedDriverState.transforms.applyTo(*m_driver);
    m_driver->setViewport(m_savedDriverState.viewport);
    m_driver->setOption(EDO_BATCHING, m_savedDriverState.isBatching);
    m_driver->editRenderState() = m_savedDriverState.renderState;
}

// Restores what the last `beginDisplay` saved, so call it only after one. The glyph source goes
// after `endDisplay`, because the final draw may still have to unlock its caches.
void RenderHandler::flush()
{
    if (!g_renderHandler)
        return;
    g_renderHandler->endDisplay();
    g_renderHandler->setGlyphTextureSource(nullptr);
    g_renderHandler->setCurrentRoot(nullptr);
}

void RenderHandler::beginDisplayCallback()
{
    // Draws what waits, so that the callback's own drawing comes on top of it.
    flushBatches();

    // The last draw may have been that of a mask.
    auto& state = m_driver->editRenderState();
    state.redMask = state.greenMask = state.blueMask = state.alphaMask = true;
}

void RenderHandler::endDisplayCallback()
{
    // The mesh buffer sets colour masks, depth test and blending at each draw, but not the
    // transforms, so these are put back here.
    m_surface.transforms.applyTo(*m_driver);
}

void RenderHandler::setGlyphTextureSource(GlyphTextureSource* source)
{
    m_meshBuffer->setGlyphTextureSource(source);
}

bool RenderHandler::isVisible(const Rect& rect) const
{
    // A mirrored frame has a negative side, and one from 400 to 0 counts as 400. Only the size
    // enters, so `rect` is measured from the frame's corner.
    return rect.touches({0.0f, std::abs(m_surface.frame.width()), 0.0f, std::abs(m_surface.frame.height())});
}

void RenderHandler::flushMeshBuffer()
{
    m_meshBuffer->flush();
}

void RenderHandler::setDebugDrawMode(DebugDrawMode mode)
{
    m_meshBuffer->setDebugDrawMode(mode);
}

void RenderHandler::setMeshBufferMode(MeshBufferMode mode, int capacity)
{
    m_meshBuffer->setMode(mode);
    // Cast directly, -1 would become the largest size_t. The buffers only grow, so 0 leaves them
    // as they are.
    const auto count = static_cast<size_t>(std::max(capacity, 0));
    m_meshBuffer->reserve(count, count);
}

}  // namespace swfplayer
