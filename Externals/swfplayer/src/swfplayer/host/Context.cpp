/*
 * Starts and stops the library around one global context, which owns the two glyph caches and
 * lists the players that movies run in. `initialize` sets up the host interface, the heap, the
 * renderer and the name tables before it makes the context; `shutdown` gives up the context first
 * and then takes down the rest. The static text operations go from the context's players to the
 * surfaces that host them, and from there to the objects on display.
 */
#include "swfplayer/host/Context.h"

#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/host/FlashFX.h"
#include "swfplayer/render/RenderHandler.h"
#include "swfplayer/text/fonts/BitmapFontCache.h"
#include "swfplayer/text/fonts/GlyphProvider.h"

namespace swfplayer
{

namespace
{

/// Counts one reference. Not a `Ptr`, whose destructor would run after the heap's at exit.
Context* globalContext = nullptr;

template <class Visitor>
void forEachSurface(const Context* context, Visitor visit)
{
    // A null context falls back to the global one, and before `initialize` that is null too, so
    // nothing is visited. Players without a `FlashFX` host are skipped.
    if (const Context* chosen = context ? context : globalContext)
        for (const Player* player : chosen->getPlayers())
            if (FlashFX* surface = FlashFX::of(player))
                visit(*surface);
}

void createRenderHandler(const InitSettings& settings)
{
    const PresetTargets presets = {
        settings.presetRenderTarget,       settings.presetTexture,      settings.presetColumns, settings.presetRows,
        settings.secondPresetRenderTarget, settings.secondPresetTexture};
    setRenderHandler(std::make_unique<RenderHandler>(*settings.videoDriver, presets));
    getRenderHandler()->onInitialize();
}

}  // namespace

Context::Context(const InitSettings& settings)
    : m_videoDriver(settings.videoDriver),
      m_glyphProvider(
          std::make_unique<GlyphProvider>(settings.glyphCacheWidth, settings.glyphCacheHeight, settings.glyphScale)),
      m_bitmapFonts(std::make_unique<BitmapFontCache>(settings.bitmapFontCacheWidth, settings.bitmapFontCacheHeight))
{
}

Context::~Context() = default;

uint64_t Context::getCacheStamp() const
{
    // Adding up both stamps lets a caller compare one number to notice a reset in either cache. A
    // missing cache counts as 0.
    uint64_t stamp = 0;
    for (const TextureCache* cache : {m_glyphProvider->getCache(), m_bitmapFonts->getCache()})
        stamp += cache ? cache->getResetStamp() : 0;
    return stamp;
}

BitmapInfo* Context::getGlyphCacheBitmap() const
{
    return m_glyphProvider->getCache() ? m_glyphProvider->getCache()->getBitmap() : nullptr;
}

BitmapInfo* Context::getBitmapFontCacheBitmap() const
{
    return m_bitmapFonts->getCache() ? m_bitmapFonts->getCache()->getBitmap() : nullptr;
}

void Context::unlockCaches()
{
    for (TextureCache* cache : {m_glyphProvider->getCache(), m_bitmapFonts->getCache()})
        if (cache)
            cache->unlock();
}

void Context::resetTexts(Context* context)
{
    // With no pattern and no narrowing flag the walk yields each object below the root clip,
    // whatever its type. That is fine here because `setText` only affects text fields.
    forEachSurface(context, [](const FlashFX& surface) {
        for (const CharacterHandle& object :
             FlashFX::collectCharacters(surface.getRootHandle(), nullptr, FlashFX::CollectAll))
            object.setText({});
    });
    if (const Context* chosen = context ? context : globalContext)
    {
        // Once per context and not per surface, since its players share these fonts.
        chosen->getGlyphProvider().reset();
        chosen->getBitmapFonts().reset();
    }
}

void Context::preloadAll(Context* context)
{
    forEachSurface(context, [](FlashFX& surface) { surface.refreshTexts(); });
}

Context* initialize(const InitSettings& settings)
{
    // The new settings are ignored, and no reference is added, so a single `shutdown` still ends
    // the library.
    if (globalContext)
        return globalContext;
    // Set before the heap starts and cleared after it has shut down, so the interface is there for
    // as long as the heap is.
    setHostInterface(settings.hostInterface);
    heapInit();
    if (settings.videoDriver)
        createRenderHandler(settings);
    initStandardMethodNames();
    initStandardMemberNames();
    globalContext = new Context(settings);
    globalContext->addRef();
    return globalContext;
}

void shutdown()
{
    if (!globalContext)
        return;
    // The global is null before the reference is dropped, so `getContext` already gives null while
    // the destructor runs. The context has to die here, ahead of `heapShutdown`; another holder of
    // a reference would keep it past that point.
    std::exchange(globalContext, nullptr)->dropRef();
    setRenderHandler(nullptr);
    clearNativeFunctions();
    clearStandardMemberNames();
    heapShutdown();
    setHostInterface(nullptr);
}

Context* getContext()
{
    return globalContext;
}

}  // namespace swfplayer
