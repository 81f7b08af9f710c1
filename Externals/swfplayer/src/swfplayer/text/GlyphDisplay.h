#pragma once

#include "swfplayer/render/GlyphMesh.h"
#include "swfplayer/text/TextRecord.h"

namespace swfplayer
{

class ASArray;

/// One drawing of a text: the text itself, or what a filter adds behind it.
struct GlyphPass
{
    Point offset = {};  ///< in the records' units
    GlyphEffect effect = {};
    std::optional<RGBA> color = {};  ///< replaces the records' own
};

/// Draws the records. Glyphs of device fonts and images go past the batches, so they are only for a character that
/// the render handler is replaying. An object among `transforms` moves, turns and fades the glyph of its index.
void displayGlyphRecords(std::span<const TextRecord> records, const GlyphPlacement& placement,
                         const GlyphPass& pass = {}, ASArray* transforms = nullptr);

/// Whether the records consist of nothing but the textured quads that a glyph mesh can hold.
bool fitsGlyphMesh(std::span<const TextRecord> records);
void recordGlyphs(std::span<const TextRecord> records, const GlyphPass& pass, GlyphMesh& mesh);

/// Brings the images of the glyphs into their caches.
void preloadGlyphRecords(std::span<const TextRecord> records, GlyphEffect effect);

/// The points must last until the batches are flushed. A width of 0 is the thinnest line.
void submitLineStrip(std::span<const Point> points, const GlyphPlacement& placement, RGBA color, float width = 0.0f);

}  // namespace swfplayer
