/*
 * Walks text records with a pen and sends each visible glyph to the screen, to a mesh or to a
 * glyph cache. forEachGlyph does the walking for all three, so they agree on which glyphs count
 * and, where position matters, on where they stand. When drawing, a glyph becomes a textured quad,
 * a font outline or a box for a missing glyph, in that order of preference. A script's object can
 * change the placement of a single glyph first, in the plane or in 3D. Meshes take quads only,
 * which is why fitsGlyphMesh is there to be asked before recordGlyphs.
 */
#include "swfplayer/text/GlyphDisplay.h"

#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/render/RenderHandler.h"
#include "swfplayer/shape/ShapeDefinition.h"
#include "swfplayer/text/WritingSystems.h"

#include <algorithm>
#include <numbers>

namespace swfplayer
{
namespace
{

// In glyph units. The underline is stretched to the advance.
constexpr Point kMissingGlyphBox[] = {{32, 32}, {480, 32}, {480, -656}, {32, -656}, {32, 32}};
// As a constant of the namespace, like the box above, it outlasts the batches, as submitLineStrip
// demands of its points.
constexpr Point kUnderline[] = {{0, 60}, {1, 60}};

// The scale is applied before the given matrix, so the glyph grows about its own origin and its
// position on screen stays.
Matrix scaled(Matrix matrix, float x, float y)
{
    matrix.concatenate({.m00 = x, .m11 = y});
    return matrix;
}

/// Calls `visit(record, glyph, pen, index)` for each glyph that is not blank. The index counts all glyphs.
template <class Visitor>
void forEachGlyph(std::span<const TextRecord> records, Point offset, Visitor visit)
{
    // The pen lives outside the loop, so a record without an offset goes on where the one before
    // it ended.
    Point pen;
    int index = 0;
    for (const TextRecord& record : records)
    {
        // Device glyphs are hinted for whole pixels, and blur anywhere between them.
        pen = {record.hasXOffset ? std::round(record.xOffset) : pen.x,
               record.hasYOffset ? std::round(record.yOffset) : pen.y};
        const bool isMirrored = rightToLeft && !record.leftToRight;
        // Reflects the positions within the record. With the pen at 100, a width of 30 and
        // advances of 10 and 20, mirror is 230: the first glyph lands at 230 - 100 - 10 = 120 and
        // the second at 230 - 110 - 20 = 100. The pen itself still moves forward, so the next
        // record starts at 130.
        const float mirror = isMirrored ? 2.0f * pen.x + record.getWidth() : 0.0f;
        for (const GlyphEntry& glyph : record.glyphs)
        {
            if (!glyph.isBlank())
                visit(record, glyph, offset + Point{isMirrored ? mirror - pen.x - glyph.advance : pen.x, pen.y}, index);
            pen.x += glyph.advance;
            // Blank glyphs count too, so that an index into a script's array means the position in
            // the text, not the number of glyphs drawn.
            ++index;
        }
    }
}

/// Filters leave images out.
std::optional<GlyphQuad> findQuad(const TextRecord& record, const GlyphEntry& glyph, const GlyphPass& pass)
{
    // The height is cut to a whole number, 12.7 to 12. preloadGlyphRecords does the same, so both
    // ask for the same size.
    if (GlyphSource* provider = glyph.provider.get())
        return provider->getGlyphQuad(glyph.code, static_cast<int>(record.textHeight), pass.effect);
    if (glyph.kind == GlyphEntry::Kind::Bitmap && !pass.color && pass.effect == GlyphEffect{})
        return GlyphQuad{record.image.get(), record.imageBounds, record.image->getUvRect()};
    return std::nullopt;
}

void drawOutline(const TextRecord& record, int index, const GlyphPlacement& placement, RGBA color)
{
    ShapeDefinition* shape = record.font->getGlyphShape(index);
    if (!shape)
        return;

    // A shape takes its coordinates for twips.
    const float scale = record.textHeight / record.font->getOutlineUnitsPerEm() * kTwipsPerPixel;
    // With 1024 outline units to the em and a text height of 12, the scale is 12 / 1024 * 20,
    // about 0.23. The shape's own division by 20 then leaves an em of 12.
    const Matrix matrix = scaled(placement.matrix, scale, scale);
    const FillStyle fill = {.color = color};
    if (const MeshSet* meshes = shape->selectMeshSet(matrix, getRenderHandler()->getPixelScale()))
        meshes->display(matrix, placement.cxForm, {&fill, 1}, {});
}

/// The placement puts the origin at the pen.
void drawGlyph(const TextRecord& record, const GlyphEntry& glyph, const GlyphPlacement& placement,
               const GlyphPass& pass)
{
    const RGBA color = pass.color.value_or(record.color);
    const float scale = record.textHeight / kGlyphUnitsPerEm;
    // The box appears only if there is no quad, no outline to ask for and no provider. A glyph
    // whose font has no shape for its index draws nothing here, but keeps its underline.
    if (const std::optional<GlyphQuad> quad = findQuad(record, glyph, pass))
        getRenderHandler()->drawBitmap(placement.matrix, quad->bitmap, quad->bounds, quad->uv,
                                       placement.cxForm.transform(color));
    else if (record.font && glyph.index != GlyphEntry::kNoIndex)
        drawOutline(record, glyph.index, placement, color);
    else if (glyph.kind == GlyphEntry::Kind::Glyph && !glyph.provider.get())
        submitLineStrip(kMissingGlyphBox, {scaled(placement.matrix, scale, scale), placement.cxForm}, color);

    // Each glyph draws its own piece, from its pen to its advance: an advance of 7 gives a line
    // from 0 to 7. Pieces of neighbouring glyphs therefore meet.
    if (record.underline)
        submitLineStrip(kUnderline, {scaled(placement.matrix, glyph.advance, scale), placement.cxForm}, color);
}

/// What a script's object says about one glyph.
class GlyphTransform
{
public:
    explicit GlyphTransform(ASObject& object) : m_object(object) {}

    /// About the pen.
    void apply(GlyphPlacement& placement) const
    {
        // Before ActionScript 3, scale and alpha are percentages: an _xscale of 50 divided by 100
        // gives 0.5, just as a scaleX of 0.5 divided by 1 does. A missing value defaults to full
        // and so to a factor of 1.
        const float full = m_object.getPlayer()->isAs3() ? 1.0f : 100.0f;
        Matrix local = {.m02 = read("_x", "x").value_or(0.0f), .m12 = read("_y", "y").value_or(0.0f)};
        local.setScaleRotation(read("_xscale", "scaleX").value_or(full) / full,
                               read("_yscale", "scaleY").value_or(full) / full,
                               read("_rotation", "rotation").value_or(0.0f) * std::numbers::pi_v<float> / 180.0f);
        placement.matrix.concatenate(local);
        placement.cxForm.concatenate({.r = {}, .g = {}, .b = {}, .a = {read("_alpha", "alpha").value_or(full) / full}});
    }

    /// What takes the place of the flat matrix, if the glyph leaves the plane.
    std::optional<Matrix4> getMatrix3D(const Matrix& flat) const
    {
        // The flat matrix already holds the position, scale and turn in the plane from apply(), so
        // only depth and the two other turns are added here. A stored z of 0 still counts as
        // leaving the plane.
        const std::optional<float> z = read("_z", "z");
        const std::optional<float> aboutX = read("_xrotation", "rotationX");
        const std::optional<float> aboutY = read("_yrotation", "rotationY");
        if (!z && !aboutX && !aboutY)
            return std::nullopt;

        const RenderHandler::Transform3D* outer = getRenderHandler()->getTopMatrix3D();
        Matrix4 matrix = outer ? outer->matrix : Matrix4();
        matrix.multiply(Matrix4::fromMatrix(flat));
        matrix.translate(0.0f, 0.0f, z.value_or(0.0f));
        Quaternion turn;
        turn.setAxisAngle(aboutY.value_or(0.0f), 0.0f, 1.0f, 0.0f);
        matrix.rotate(turn.x, turn.y, turn.z, turn.w);
        turn.setAxisAngle(aboutX.value_or(0.0f), 1.0f, 0.0f, 0.0f);
        matrix.rotate(turn.x, turn.y, turn.z, turn.w);
        return matrix;
    }

private:
    /// Only stored numbers count, since no script may run while the batches are drawn.
    std::optional<float> read(const String& name, const String& as3Name) const
    {
        // Either spelling works in both script versions. The older name is looked up first, and if
        // it holds something other than a number, the newer one is not tried.
        const ASValue* value = m_object.getMembers().getNoCase(name);
        if (!value)
            value = m_object.getMembers().getNoCase(as3Name);
        if (!value || !value->isNumber())
            return std::nullopt;
        return finiteOrZero(static_cast<float>(value->toNumber()));
    }

    ASObject& m_object;
};

void drawTransformedGlyph(const TextRecord& record, const GlyphEntry& glyph, GlyphPlacement placement,
                          const GlyphPass& pass, const GlyphTransform& transform)
{
    // Has to come first, because the 3D matrix is built from the placement with the script's
    // changes in it.
    transform.apply(placement);
    const std::optional<Matrix4> matrix3D = transform.getMatrix3D(placement.matrix);
    if (!matrix3D)
        return drawGlyph(record, glyph, placement, pass);

    getRenderHandler()->pushMatrix3D(*matrix3D, nullptr);
    // The pushed matrix already includes the placement, so passing that again would apply it
    // twice. The pop below keeps the matrix from reaching the next glyph.
    drawGlyph(record, glyph, {Matrix::identity, placement.cxForm}, pass);
    getRenderHandler()->popMatrix3D();
}

}  // namespace

void displayGlyphRecords(std::span<const TextRecord> records, const GlyphPlacement& placement, const GlyphPass& pass,
                         ASArray* transforms)
{
    const RenderHandler* renderer = getRenderHandler();
    if (!renderer)
        return;

    const bool snaps = renderer->getPixelSnapping();
    forEachGlyph(records, pass.offset, [&](const TextRecord& record, const GlyphEntry& glyph, Point pen, int index) {
        GlyphPlacement atPen = placement;
        const Point origin = placement.matrix.transform(pen);
        // Only the translation is replaced; scale and rotation stay those of the text. Snapping
        // happens after the transform, because whole pixels exist only on the screen.
        atPen.matrix.m02 = snaps ? renderer->snapToPixel(origin.x) : origin.x;
        atPen.matrix.m12 = snaps ? renderer->snapToPixel(origin.y) : origin.y;

        ASObject* object =
            transforms && index < transforms->size() ? transforms->getElements()[index].toObject() : nullptr;
        // GlyphTransform asks the player for the script version, so an object without one is
        // passed over and its glyph is drawn plainly. The same goes for glyphs beyond the end of
        // the array.
        if (object && object->getPlayer())
            drawTransformedGlyph(record, glyph, atPen, pass, GlyphTransform(*object));
        else
            drawGlyph(record, glyph, atPen, pass);
    });
}

// Must agree with findQuad: a glyph let through here without a quad would be missing from the
// mesh. Blank glyphs pass because the walk skips them, and an empty span fits.
bool fitsGlyphMesh(std::span<const TextRecord> records)
{
    const auto isQuad = [](const GlyphEntry& glyph) {
        return glyph.isBlank() || glyph.provider.get() || glyph.kind != GlyphEntry::Kind::Glyph;
    };
    return std::ranges::all_of(records, [&](const TextRecord& record) {
        return !record.underline && std::ranges::all_of(record.glyphs, isQuad);
    });
}

// Positions stay in the records' units, with no placement applied. Glyphs without a quad are left
// out silently.
void recordGlyphs(std::span<const TextRecord> records, const GlyphPass& pass, GlyphMesh& mesh)
{
    forEachGlyph(records, pass.offset, [&](const TextRecord& record, const GlyphEntry& glyph, Point pen, int) {
        const std::optional<GlyphQuad> quad = findQuad(record, glyph, pass);
        if (!quad)
            return;
        Quad corners = cornersOf(quad->bounds);
        for (Point& corner : corners)
            corner = corner + pen;
        mesh.addGlyphs(quad->bitmap, pass.color.value_or(record.color), corners, cornersOf(quad->uv), kQuadIndices);
    });
}

void preloadGlyphRecords(std::span<const TextRecord> records, GlyphEffect effect)
{
    forEachGlyph(records, {}, [&](const TextRecord& record, const GlyphEntry& glyph, Point, int) {
        if (GlyphSource* provider = glyph.provider.get())
            provider->preloadGlyph(glyph.code, static_cast<int>(record.textHeight), effect);
    });
}

// Needs a render handler, which is not checked here. The draw state is shared with other drawing,
// so each field the line depends on is set, and the bitmap is cleared lest the line take an
// earlier texture.
void submitLineStrip(std::span<const Point> points, const GlyphPlacement& placement, RGBA color, float width)
{
    RenderHandler& renderer = *getRenderHandler();
    DrawState& state = renderer.getDrawState();
    state.matrix = placement.matrix;
    state.cxForm = placement.cxForm;
    state.bitmap = nullptr;
    state.color = color;
    state.lineWidth = width;
    renderer.submitDrawItem({.kind = DrawItem::Kind::LineStrip, .vertices = points, .bounds = Rect::around(points)});
}

}  // namespace swfplayer
