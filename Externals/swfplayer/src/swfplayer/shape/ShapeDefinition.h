#pragma once

#include "swfplayer/movie/CharacterDef.h"
#include "swfplayer/shape/MeshSet.h"
#include "swfplayer/shape/ShapeData.h"

#include <optional>

namespace swfplayer
{

/// A vector shape, with its meshes for the scales at which it has been drawn.
class ShapeDefinition : public CharacterDef
{
public:
    using CharacterDef::CharacterDef;

    /// Reads the body of a shape tag after its id; without style, only the outline, as of a glyph.
    void read(Stream& in, TagType tag, bool withStyle, MovieDefinitionSub& movie);

    const ShapeData& getShape() const { return m_shape; }
    Rect getBound() const override { return m_shape.bound; }
    bool pointTestLocal(Point point) override;
    void display(Character& instance) override;

    /// Meshes that are fine enough for the transform, but not three times too fine. Null when the transform leaves
    /// nothing to see. A glyph is drawn by displaying them with one fill style.
    const MeshSet* selectMeshSet(const Matrix& world, float pixelScale);

    void clearMeshes() { m_meshSets.clear(); }

protected:
    /// The size of a pixel of the screen in the shape's pixels; none when the transform leaves nothing to see.
    static std::optional<float> getScreenPixelSize(const Matrix& world, float pixelScale);
    static float getPixelScale(const Character& instance);

    virtual Ptr<MeshSet> createMeshSet(float tolerance) const;

    /// A new level is made finer than needed, so that it serves for a little zooming too.
    static constexpr float kToleranceMargin = 0.75f;

    ShapeData m_shape;

private:
    std::vector<Ptr<MeshSet>> m_meshSets;  ///< the coarsest first
};

}  // namespace swfplayer
