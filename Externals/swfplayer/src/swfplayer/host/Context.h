#pragma once

#include "swfplayer/core/memory/RefCounted.h"
#include "swfplayer/host/InitSettings.h"
#include "swfplayer/render/GlyphTextureSource.h"

#include <memory>
#include <span>
#include <vector>

namespace swfplayer
{

class BitmapFontCache;
class GlyphProvider;
class Player;

/// What all movies share.
class Context final : public RefCounted, public GlyphTextureSource
{
public:
    explicit Context(const InitSettings& settings);
    ~Context() override;

    ombrel::video::IVideoDriver* getVideoDriver() const { return m_videoDriver; }

    /// In the order in which they were made. Players enter and leave by themselves.
    std::span<Player* const> getPlayers() const { return m_players; }
    void addPlayer(Player& player) { m_players.push_back(&player); }
    void removePlayer(Player& player) { std::erase(m_players, &player); }

    GlyphProvider& getGlyphProvider() const { return *m_glyphProvider; }
    BitmapFontCache& getBitmapFonts() const { return *m_bitmapFonts; }
    /// Changes whenever a glyph loses its place in either cache.
    uint64_t getCacheStamp() const;

    BitmapInfo* getGlyphCacheBitmap() const override;
    BitmapInfo* getBitmapFontCacheBitmap() const override;
    void unlockCaches() override;

    /// Empties every text field and forgets the fonts, for a change of language. Null stands for the global context.
    static void resetTexts(Context* context = nullptr);
    /// Lays out every text field, so that its glyphs are ready.
    static void preloadAll(Context* context = nullptr);

private:
    ombrel::video::IVideoDriver* m_videoDriver = nullptr;
    std::unique_ptr<GlyphProvider> m_glyphProvider;
    std::unique_ptr<BitmapFontCache> m_bitmapFonts;
    std::vector<Player*> m_players;
};

/// Starts the library. A second call changes nothing.
Context* initialize(const InitSettings& settings);
/// Every surface must be unloaded by now. Harmless when the library is not started.
void shutdown();
/// Null while the library is not started.
Context* getContext();

}  // namespace swfplayer
