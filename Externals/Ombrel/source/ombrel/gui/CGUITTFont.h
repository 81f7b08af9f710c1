#pragma once

#include "ombrel/gui/IGUIFont.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ombrel::io
{
class IReadFile;
}
namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::gui
{

/// The process's FreeType library, which every face shares while any face lives.
class CGUITTLibrary : public IReferenceCounted
{
public:
    CGUITTLibrary();
    ~CGUITTLibrary() override;

    /// The library that the faces share, made when none lives; null when FreeType cannot start.
    static boost::intrusive_ptr<CGUITTLibrary> shared();
    void* handle() const { return Library; }

private:
    void* Library = nullptr;  ///< FT_Library
    bool Initialised = false;
};

/// One TrueType face, loaded from a file's contents.
class CGUITTFace : public IReferenceCounted
{
public:
    CGUITTFace();
    ~CGUITTFace() override;

    /// Face 0 of the file at the path.
    bool load(const char* fileName);
    /// Face 0 of the file's contents, which the face keeps.
    bool load(io::IReadFile& file);
    void* handle() const { return Face; }
    int32_t getGlyphCount() const;

private:
    bool loadBytes(std::vector<uint8_t> bytes);

    boost::intrusive_ptr<CGUITTLibrary> Library;
    std::vector<uint8_t> Contents;  ///< FreeType reads the face from here for its whole life
    void* Face = nullptr;           ///< FT_Face
};

/// One glyph as the font drew it: an anti-aliased texture and a one-bit one, each with its bitmap's placement.
struct CGUITTGlyph
{
    bool Cached = false;
    int32_t Size = 0;  ///< the font's pixel height
    int32_t Top = 0, Left = 0, Width = 0, Height = 0;
    int32_t TextureWidth = 0, TextureHeight = 0;
    int32_t Top16 = 0, Left16 = 0, Width16 = 0, Height16 = 0;
    int32_t TextureWidth16 = 0, TextureHeight16 = 0;
    int32_t BaseOffset = 0;  ///< the size less the bitmap height of the last rendering
    video::TexturePtr Texture;
    video::TexturePtr Texture16;
    std::shared_ptr<std::vector<uint8_t>> Bitmap;  ///< the anti-aliased coverage, width times height bytes
    int32_t OutlineStrength = 0;                   ///< 1/64 pixel; 0 for no outline layer
    video::SColor OutlineColor;
};

/// Text measured and drawn with glyphs that FreeType renders from a face on their first use. A font may carry an
/// outline layer of emboldened glyphs, drawn first in their own colour.
class CGUITTFont : public IGUIFont
{
public:
    explicit CGUITTFont(video::IVideoDriver* driver);
    ~CGUITTFont() override;

    void draw(const wchar_t* text, const core::rect<int32_t>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<int32_t>* clip = nullptr) override;
    void draw(const char* text, const core::rect<int32_t>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<int32_t>* clip = nullptr) override;
    void drawToTexture(const wchar_t* text, const video::TexturePtr& texture, const core::rect<int32_t>& position,
                       video::SColor color, bool hcenter = false, bool vcenter = false) override;
    void drawToTexture(const char* text, const video::TexturePtr& texture, const core::rect<int32_t>& position,
                       video::SColor color, bool hcenter = false, bool vcenter = false) override;
    core::dimension2d<int32_t> getDimension(const wchar_t* text) const override;
    core::dimension2d<int32_t> getDimension(const char* text) const override;
    int32_t getCharacterFromPos(const wchar_t* text, int32_t pixelX) const override;
    E_GUI_FONT_TYPE getType() const override { return EGFT_TRUETYPE; }
    void setKerningWidth(int32_t) override {}
    void setKerningHeight(int32_t) override {}
    void setOutline(int32_t factor, video::SColor color) override;
    int32_t getKerningWidth(const wchar_t* = nullptr, const wchar_t* = nullptr) const override { return 0; }
    int32_t getKerningHeight() const override { return 0; }
    void setSpacing(int32_t spacing) override { Spacing = spacing < 0 ? 0 : spacing; }
    int32_t getSpacing() const override { return Spacing; }

    int32_t getMaxCharHeight(const char* text) const;
    int32_t getMaxCharHeight(const wchar_t* text) const;
    void setTransparency(bool transparency) { Transparency = transparency; }
    bool getTransparency() const { return Transparency; }
    /// A flag kept for the font's user; the font never reads it.
    void setAuxiliaryFlag(bool flag) { AuxiliaryFlag = flag; }
    bool getAuxiliaryFlag() const { return AuxiliaryFlag; }
    /// Drops every glyph texture.
    void clearGlyphs();
    /// Above 0, the width of characters from U+0020 to U+1FFF that have no visible glyph.
    void setDefaultCharWidth(int32_t width) { DefaultCharWidth = width; }
    int32_t getDefaultCharWidth() const { return DefaultCharWidth; }
    /// Makes the font usable at a pixel size; false without a driver or a face.
    bool attach(const boost::intrusive_ptr<CGUITTFace>& face, int32_t size, int32_t outlineStrength = 0,
                video::SColor outlineColor = {});
    int32_t getCharacterFromPos(const char* text, int32_t pixelX) const;

    int32_t getCharWidth(uint32_t ch) const;
    int32_t getCharHeight(uint32_t ch) const;
    /// The glyph of a character as drawn, built when it is not yet; null for a character without a glyph.
    const CGUITTGlyph* getGlyph(uint32_t ch) const;
    /// One UTF-8 character, moving the cursor behind it; a bad lead byte gives 0, a cut sequence stops on the zero.
    static uint32_t decodeUTF8(const char*& cursor);

private:
    /// Renders one glyph into its textures; `outline` emboldens it for the outline layer.
    void cacheGlyph(CGUITTGlyph& glyph, uint32_t glyphIndex, bool outline) const;
    /// The glyph index of a character, with both layers built; 0 when the face has none.
    uint32_t prepare(uint32_t ch) const;
    int32_t fontSize() const { return Glyphs.empty() ? 0 : Glyphs.front().Size; }
    void drawGlyph(const CGUITTGlyph& glyph, core::vector2d<int32_t> pen, const core::rect<int32_t>* clip,
                   video::SColor color) const;
    /// Draws one glyph into the texture, through a render target of its own.
    void drawGlyphToTexture(const CGUITTGlyph& glyph, const video::TexturePtr& texture, core::vector2d<int32_t> pen,
                            const core::rect<int32_t>* clip, video::SColor color) const;
    /// With a texture, the outline layer goes into it glyph by glyph.
    template <class Next>
    void drawText(Next next, const core::rect<int32_t>& position, video::SColor color, bool hcenter, bool vcenter,
                  const core::rect<int32_t>* clip, const video::TexturePtr* texture = nullptr);
    template <class Next>
    void drawTextToTexture(Next next, const video::TexturePtr& texture, const core::rect<int32_t>& position,
                           video::SColor color, bool hcenter, bool vcenter);
    template <class Next>
    core::dimension2d<int32_t> measure(Next next) const;
    template <class Next>
    int32_t characterAt(Next next, int32_t pixelX) const;
    template <class Next>
    int32_t tallest(Next next) const;
    std::string textureName(uint32_t glyphIndex, bool outline, bool oneBit) const;

    boost::intrusive_ptr<video::IVideoDriver> Driver;
    mutable std::vector<CGUITTGlyph> Glyphs;
    mutable std::vector<CGUITTGlyph> OutlineGlyphs;
    boost::intrusive_ptr<CGUITTFace> Face;
    bool AuxiliaryFlag = false;
    bool Transparency = false;
    int32_t Spacing = 0;
    int32_t DefaultCharWidth = 0;
    uint32_t Serial = 0;  ///< tells this font's glyph textures from every other font's
};

}  // namespace ombrel::gui
