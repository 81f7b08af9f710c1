#pragma once

#include "swfplayer/text/fonts/GlyphSource.h"

#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_GlyphSlotRec_;
struct FT_LibraryRec_;

namespace swfplayer
{

class GlyphProvider;

struct FaceGlyph
{
    GlyphLayout layout;
    Ptr<BitmapInfo> bitmap;  ///< null when glyphs live in the provider's cache
};

/// The coverage of a glyph, one byte a pixel, in rows without padding.
struct GlyphImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// A font file that FreeType reads. It must not outlive its provider.
class FontFace final : public GlyphSource
{
public:
    /// Null when the file is missing or holds no font.
    static Ptr<FontFace> open(GlyphProvider& provider, FT_LibraryRec_* library, const String& path);
    ~FontFace() override;

    // In the font's own units.
    float getUnitsPerEm() const;
    float getHeight() const;
    float getDescent() const;

    const FaceGlyph* getGlyph(char16_t code, int size);
    std::optional<GlyphImage> renderGlyph(char16_t code, int size);

    const GlyphLayout* getGlyphLayout(char16_t code, int size) override;
    std::optional<GlyphQuad> getGlyphQuad(char16_t code, int size, GlyphEffect effect) override;
    void preloadGlyph(char16_t code, int size, GlyphEffect effect) override;

private:
    FontFace(GlyphProvider& provider, const String& path) : GlyphSource(path), m_provider(provider) {}

    /// The height in texels at which text of that size is rendered.
    int getPixelSize(int size) const;
    /// Null when there is no such glyph, or it is damaged or absurdly large.
    FT_GlyphSlotRec_* loadGlyph(char16_t code, int size);

    GlyphProvider& m_provider;
    FT_FaceRec_* m_face = nullptr;
    std::vector<uint8_t> m_fileData;
    std::unordered_map<uint32_t, FaceGlyph> m_glyphs;
};

}  // namespace swfplayer
