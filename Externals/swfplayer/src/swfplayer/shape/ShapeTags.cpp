#include "swfplayer/shape/ShapeTags.h"

#include "swfplayer/core/io/Stream.h"
#include "swfplayer/movie/MovieDefinitionSub.h"
#include "swfplayer/shape/MorphShapeDefinition.h"

namespace swfplayer
{

void loadDefineShape(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const Ptr<ShapeDefinition> shape = new ShapeDefinition(movie.getPlayer());
    shape->read(in, tag, true, movie);
    movie.addCharacter(id, shape);
}

void loadDefineMorphShape(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const Ptr<MorphShapeDefinition> shape = new MorphShapeDefinition(movie.getPlayer());
    shape->read(in, tag, movie);
    movie.addCharacter(id, shape);
}

}  // namespace swfplayer
