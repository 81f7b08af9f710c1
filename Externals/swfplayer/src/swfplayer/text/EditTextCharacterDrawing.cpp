// A text field is drawn in two steps: it takes its place in the batches, and draws its glyphs when its turn comes.
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/io/Time.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/render/EffectList.h"
#include "swfplayer/render/RenderHandler.h"
#include "swfplayer/text/EditTextCharacter.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

/// In pixels. The cost of a glow grows with its square.
constexpr float kMaxEffectRadius = 32.0f;
// How far the off-diagonal terms of a matrix may stray from zero before a text counts as turned or
// skewed.
constexpr float kMaxUprightSkew = 0.001f;
// This bit of the millisecond clock flips every 512 ms, so that the caret shows for 512 ms and
// then hides for as long.
constexpr uint64_t kCaretBlinkBit = 0x200;
constexpr float kCaretWidth = 2.0f;
constexpr float kCaretOverhang = 10.0f;

uint8_t toRadius(float blur)
{
    // Non-finite values have to go first, because `clamp` would let a NaN through to the cast.
    // Fractions are cut off: 7.9 gives 7, and 0.9 gives 0, which counts as no blur.
    return static_cast<uint8_t>(std::clamp(finiteOrZero(blur), 0.0f, kMaxEffectRadius));
}

/// None for a filter that adds nothing to a text.
std::optional<GlyphPass> getFilterPass(const FilterRecord& filter)
{
    // A shadow with neither blur nor distance would lie exactly beneath the text, so it is
    // skipped. Angle 0 and distance 4 move it by (4, 0). A glow has a single outline width and
    // takes the larger of its two radii: 3 by 5 gives 5.
    const Shadow& shadow = filter.shadow;
    const GlyphEffect blur = {.blurX = toRadius(filter.blurX), .blurY = toRadius(filter.blurY)};
    const bool isBlurred = blur != GlyphEffect{};
    if (filter.kind == FilterDropShadow && (isBlurred || shadow.distance != 0.0f))
        return GlyphPass{Point{std::cos(shadow.angle), std::sin(shadow.angle)} * shadow.distance, blur, shadow.color};
    if (filter.kind == FilterBlur && isBlurred)
        return GlyphPass{.effect = blur};
    if (filter.kind == FilterGlow && isBlurred && shadow.strength != 0.0f)
        return GlyphPass{.effect = {.outline = std::max(blur.blurX, blur.blurY)}, .color = shadow.color};
    return std::nullopt;
}

bool isUpright(const Matrix& matrix)
{
    // Scaling does not matter here, only the two terms that mix x and y.
    return std::abs(matrix.m01) < kMaxUprightSkew && std::abs(matrix.m10) < kMaxUprightSkew;
}

}  // namespace

template <class Visitor>
void EditTextCharacter::forEachPass(Visitor visit) const
{
    // Preloading, bounds and drawing all go through this loop, so that they agree on which passes
    // exist. A filter kind that draws something new belongs in `getFilterPass`, where all three
    // pick it up.
    const FilterList& filters = getEffect().filters;
    for (int i = filters.size() - 1; i >= 0; --i)
        if (const std::optional<GlyphPass> pass = getFilterPass(filters[i]))
            visit(*pass);
    visit(GlyphPass{});
}

void EditTextCharacter::preloadGlyphs()
{
    // Every pass has its own effect, and the glyphs are wanted once for each.
    if (getRenderHandler())
        forEachPass([&](const GlyphPass& pass) { preloadGlyphRecords(m_layout.getRecords(), pass.effect); });
}

void EditTextCharacter::display()
{
    const RenderHandler* renderer = getRenderHandler();
    if (!isVisible() || !renderer)
        return;
    // This is the second step: the renderer has reached the item that `submitForDrawing` queued.
    // The inline objects queued their own items in the first step and must not be displayed again
    // here.
    if (renderer->isDrawingImmediately())
        return drawNow();

    updateWorldTransform();
    submitForDrawing();
    m_inlineObjects.display();
    invokeDisplayCallback();
}

void EditTextCharacter::submitForDrawing()
{
    const Rect text = m_layout.getOccupiedBounds();
    // The border and the caret belong to the whole field, so either one makes its full bounds
    // count even if the text is short.
    Rect bounds = m_definition->hasBorder() || m_hasFocus ? m_format.bounds : text;
    forEachPass([&](const GlyphPass& pass) {
        // Each pass widens the bounds by its offset and its reach. Text from x = 10 to 50 with a
        // shadow moved by 4 and blurred by 3 covers 11 to 57; the plain pass then adds 10 to 50,
        // which makes 10 to 57.
        const float reach = std::max({pass.effect.outline, pass.effect.blurX, pass.effect.blurY});
        bounds.expandTo(pass.offset + Point{text.xMin - reach, text.yMin - reach});
        bounds.expandTo(pass.offset + Point{text.xMax + reach, text.yMax + reach});
    });

    RenderHandler& renderer = *getRenderHandler();
    DrawState& state = renderer.getDrawState();
    // `drawNow` takes its matrix and colour transform from the draw state, so they have to be set
    // before the item is submitted.
    state.matrix = getWorldMatrix();
    state.cxForm = getWorldCxForm();
    state.bitmap = getContext() ? getContext()->getGlyphCacheBitmap() : nullptr;
    renderer.submitDrawItem({.kind = DrawItem::Kind::Character, .bounds = bounds, .character = this, .owner = this});
}

void EditTextCharacter::drawNow()
{
    RenderHandler& renderer = *getRenderHandler();
    const GlyphPlacement placement = {renderer.getDrawState().matrix, renderer.getDrawState().cxForm};
    if (m_definition->hasBorder())
        drawBorder(placement);

    // The setting belongs to the renderer and is put back below, so that it does not leak into
    // whatever is drawn next.
    const bool wasSnapping = renderer.getPixelSnapping();
    renderer.setPixelSnapping(m_definition->getSettings().gridFit != 0 && isUpright(placement.matrix));
    if (!drawFromBatch(placement))
        forEachPass([&](const GlyphPass& pass) {
            displayGlyphRecords(m_layout.getRecords(), placement, pass, m_glyphTransforms.get());
        });
    renderer.setPixelSnapping(wasSnapping);

    if (m_hasFocus && (getTicksMs() & kCaretBlinkBit))
        drawCaret(placement);
}

void EditTextCharacter::drawBorder(const GlyphPlacement& placement) const
{
    const Quad corners = cornersOf(m_format.bounds);
    RenderHandler& renderer = *getRenderHandler();
    renderer.setFillStyleColor(0, m_backgroundColor);
    renderer.drawMesh(DrawItem::forQuad(corners, m_format.bounds));

    // Taking corner 3 before corner 2 walks round the edge instead of crossing the field, and the
    // repeated first corner closes the line.
    const Point outline[] = {corners[0], corners[1], corners[3], corners[2], corners[0]};
    submitLineStrip(outline, placement, {0, 0, 0, 255});
}

/// False when the text has to be drawn glyph by glyph.
bool EditTextCharacter::drawFromBatch(const GlyphPlacement& placement)
{
    const Context* context = getContext();
    // The batch holds a single plain pass with no transform for single glyphs, so filters and
    // glyph transforms rule it out. Editable fields do not use it either.
    if (!context || !getPlayer()->getTextOption() || !m_format.readOnly || m_glyphTransforms.get() ||
        !getEffect().filters.empty())
        return false;

    GlyphMesh& mesh = m_batch.mesh;
    if (!mesh.isStillValid(*context) || m_batch.cacheStamp != context->getCacheStamp())
    {
        mesh.clear();
        // The stamp is taken before recording. If recording changes the cache, the test below sees
        // a newer stamp and this call falls back to single glyphs; the next one records again.
        m_batch.cacheStamp = context->getCacheStamp();
        m_batch.isUsable = fitsGlyphMesh(m_layout.getRecords());
        if (m_batch.isUsable)
            recordGlyphs(m_layout.getRecords(), {}, mesh);
    }
    // In a full cache, the text's last glyphs may just have displaced its first.
    if (!m_batch.isUsable || m_batch.cacheStamp != context->getCacheStamp())
        return false;

    // A field that only moves keeps its recorded glyphs and has just its positions redone. Or-ing
    // keeps a flag that is still waiting from before.
    mesh.positionsDirty |= placement.matrix != m_batch.placement.matrix;
    mesh.colorsDirty |= placement.cxForm != m_batch.placement.cxForm;
    m_batch.placement = placement;
    getRenderHandler()->drawGlyphMesh(mesh, &placement);
    return true;
}

void EditTextCharacter::drawCaret(const GlyphPlacement& placement) const
{
    // The caret stands at the left edge of the character it precedes. With a text height of 12 it
    // is 12 + 10 = 22 long.
    const Rect next = getCharBoundaries(m_cursor);
    const Point line[] = {{next.xMin, next.yMin}, {next.xMin, next.yMin + m_format.textHeight + kCaretOverhang}};
    submitLineStrip(line, placement, m_format.textColor, kCaretWidth);
}

}  // namespace swfplayer
