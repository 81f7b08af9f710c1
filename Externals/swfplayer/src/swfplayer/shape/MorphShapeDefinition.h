#pragma once

#include "swfplayer/shape/ShapeDefinition.h"

namespace swfplayer
{

/// A shape given twice; an instance shows the blend at its ratio. The inherited shape is the blend last drawn.
class MorphShapeDefinition final : public ShapeDefinition
{
public:
    using ShapeDefinition::ShapeDefinition;

    /// Reads the body of the tag after its id.
    void read(Stream& in, TagType tag, MovieDefinitionSub& movie);

    void display(Character& instance) override;

    /// 0 is the start shape and 1 the end shape.
    void blend(float ratio);

protected:
    Ptr<MeshSet> createMeshSet(float tolerance) const override;

private:
    void blendPaths();

    ShapeData m_start;
    ShapeData m_end;
    float m_ratio = 0.0f;
    Ptr<MeshSet> m_meshes;  ///< of that ratio, at the scale at which it was first drawn
};

}  // namespace swfplayer
