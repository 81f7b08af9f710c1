#pragma once

#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISpriteBank.h"
#include "ombrel/io/CXMLReaderImpl.h"
#include "ombrel/video/image/CImage.h"

#include <map>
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

class IGUIEnvironment;

/// A font whose glyphs are sprites of a bank: loaded from an XML description that names textures and each glyph's
/// rectangle, or from one image in which corner pixels frame the glyphs of the characters 32, 33 and on.
class CGUIFont : public IGUIFont
{
public:
    /// With an environment the font gets a sprite bank of its own, named like the file; none when that name is taken.
    CGUIFont(IGUIEnvironment* environment, const char* fileName);

    /// Reads a description from the reader's position to the end of the document. Relative texture names are found
    /// in `directory`, the description's own folder, which ends with a separator or is empty.
    bool load(io::CXMLReaderImpl<wchar_t>& reader, const std::string& directory = {});
    bool load(const char* fileName);
    bool load(io::IReadFile& file);
    bool loadTexture(video::ImagePtr image, const char* name);

    void draw(const wchar_t* text, const core::rect<int32_t>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<int32_t>* clip = nullptr) override;
    void draw(const char*, const core::rect<int32_t>&, video::SColor, bool, bool, const core::rect<int32_t>*) override
    {
    }
    void drawToTexture(const wchar_t*, const video::TexturePtr&, const core::rect<int32_t>&, video::SColor, bool,
                       bool) override
    {
    }
    void drawToTexture(const char*, const video::TexturePtr&, const core::rect<int32_t>&, video::SColor, bool,
                       bool) override
    {
    }
    core::dimension2d<int32_t> getDimension(const wchar_t* text) const override;
    core::dimension2d<int32_t> getDimension(const char*) const override { return {0, 0}; }
    int32_t getCharacterFromPos(const wchar_t* text, int32_t pixelX) const override;
    E_GUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
    void setKerningWidth(int32_t kerning) override { KerningWidth = kerning; }
    void setKerningHeight(int32_t kerning) override { KerningHeight = kerning; }
    void setOutline(int32_t, video::SColor) override {}
    int32_t getKerningWidth(const wchar_t* thisLetter = nullptr,
                            const wchar_t* previousLetter = nullptr) const override;
    int32_t getKerningHeight() const override { return KerningHeight; }
    void setSpacing(int32_t) override {}
    int32_t getSpacing() const override { return 0; }

    const boost::intrusive_ptr<IGUISpriteBank>& getSpriteBank() const { return SpriteBank; }
    uint32_t getSpriteNoFromChar(const wchar_t* c) const;
    /// The number of glyphs loaded.
    size_t getGlyphCount() const { return Areas.size(); }
    int32_t getMaxHeight() const { return MaxHeight; }

private:
    struct SFontArea
    {
        int32_t underhang = 0;  ///< pixels before the glyph
        int32_t overhang = 0;   ///< pixels after it
        int32_t width = 0;
        uint32_t spriteNumber = 0;
    };

    /// The area of a character; null only for a font without glyphs.
    const SFontArea* getArea(wchar_t c) const;
    bool readTextureElement(io::CXMLReaderImpl<wchar_t>& reader, const std::string& directory);
    void readCharacterElement(io::CXMLReaderImpl<wchar_t>& reader);
    template <class Pixel>
    uint32_t readPositions(video::CImage& image);
    void updateMaxHeight();
    void useSpaceAsWrongCharacter();

    std::vector<SFontArea> Areas;
    std::map<wchar_t, int32_t> CharacterMap;  ///< character to index into `Areas`
    boost::intrusive_ptr<video::IVideoDriver> Driver;
    boost::intrusive_ptr<IGUISpriteBank> SpriteBank;
    IGUIEnvironment* Environment = nullptr;  ///< not counted
    int32_t WrongCharacter = 0;              ///< the area of every character that is not mapped
    int32_t MaxHeight = 0;                   ///< line height in pixels
    int32_t KerningWidth = 0;                ///< extra pixels after every character
    int32_t KerningHeight = 0;
};

}  // namespace ombrel::gui
