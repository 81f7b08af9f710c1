#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/movie/CharacterDef.h"
#include "swfplayer/movie/TagLoaders.h"
#include "swfplayer/text/fonts/GlyphSource.h"

#include <vector>

namespace swfplayer
{

class FontFace;
class ShapeDefinition;

/// What a device font has for one character.
struct DeviceGlyph
{
    float advance = kGlyphUnitsPerEm / 2;  ///< in the font's units
    WeakPtr<GlyphSource> provider;         ///< null when the character is missing
};

/// A font as a movie describes it. Static text is drawn from its outlines, and text fields from the device font that
/// the host has for its name and style.
class Font final : public Typed<SWFType::Font, CharacterDef>
{
public:
    /// DefineFont3 states its outlines and metrics in units so many times finer.
    static constexpr float kFineUnits = 20.0f;

    struct Style
    {
        String name = "Times New Roman";
        bool bold = false;
        bool italic = false;
        bool smallText = false;
        bool shiftJIS = false;
        bool ansi = true;
        bool wideCodes = false;
        uint8_t csmTableHint = 0;

        // Fractions of the text's height.
        float ascent = 0.0f;
        float descent = 0.0f;
        float leading = 0.0f;
    };

    /// Where the edges of one glyph's strokes lie.
    struct Zone
    {
        struct Band
        {
            float alignment = 0.0f;
            float range = 0.0f;
        };

        std::vector<Band> bands;
        bool maskY = false;
        bool maskX = false;
    };

    explicit Font(Player* player);
    ~Font() override;

    /// Each reads the body of its tag, after the id.
    void read(Stream& in, TagType tag, MovieDefinitionSub& movie);
    void readFontInfo(Stream& in);
    void readAlignZones(Stream& in);

    const Style& getStyle() const { return m_style; }
    /// For a change: the device font is looked up anew afterwards.
    Style& editStyle();
    void copyStyle(const Font& other) { editStyle() = other.m_style; }

    /// Null when there is no such outline.
    ShapeDefinition* getGlyphShape(int index) const;
    float getOutlineUnitsPerEm() const { return m_outlineUnitsPerEm; }

    bool hasFineCoordinates() const { return !m_zones.empty(); }
    /// From the units of `DeviceGlyph::advance` to those of the size.
    float getScale(float size) const { return size / kGlyphUnitsPerEm / (hasFineCoordinates() ? kFineUnits : 1.0f); }

    /// False when no device font has the character. The size is in pixels.
    bool getGlyph(char16_t code, int size, DeviceGlyph& glyph);

    // Of the device font, in its own units.
    float getUnitsPerEm();
    float getHeight();
    float getDescent();

private:
    void resolveDeviceFont();
    void readOutlines(Stream& in, TagType tag, MovieDefinitionSub& movie, int base, std::span<const uint32_t> offsets);
    void readFirstVersion(Stream& in, MovieDefinitionSub& movie);
    void readLaterVersion(Stream& in, MovieDefinitionSub& movie);

    Style m_style;
    std::vector<Ptr<ShapeDefinition>> m_glyphShapes;
    float m_outlineUnitsPerEm = kGlyphUnitsPerEm;
    std::vector<Zone> m_zones;
    WeakPtr<FontFace> m_face;
    WeakPtr<GlyphSource> m_bitmapFont;
};

}  // namespace swfplayer
