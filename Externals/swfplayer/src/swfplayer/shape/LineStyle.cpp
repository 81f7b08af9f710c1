#include "swfplayer/shape/LineStyle.h"

#include "swfplayer/core/io/Stream.h"
#include "swfplayer/movie/TagLoaders.h"
#include "swfplayer/render/DrawItem.h"

namespace swfplayer
{
namespace
{

constexpr uint8_t kMiterJoin = 2;

}

void LineStyle::readOptions(Stream& in)
{
    startCap = static_cast<uint8_t>(in.readUInt(2));
    join = static_cast<uint8_t>(in.readUInt(2));
    hasFill = in.readBool();
    noHorizontalScale = in.readBool();
    noVerticalScale = in.readBool();
    pixelHinting = in.readBool();
    in.readUInt(5);
    noClose = in.readBool();
    endCap = static_cast<uint8_t>(in.readUInt(2));
    if (join == kMiterJoin)
        miterLimit = in.readU16();
}

void LineStyle::read(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    width = in.readU16() / kTwipsPerPixel;
    if (tag == TagType::DefineShape4)
        readOptions(in);
    if (hasFill)
        fill.read(in, tag, movie);
    else
        color.read(in, static_cast<int>(tag));
}

void LineStyle::readPair(Stream& in, TagType tag, MovieDefinitionSub& movie, LineStyle& start, LineStyle& end)
{
    start.width = in.readU16() / kTwipsPerPixel;
    end.width = in.readU16() / kTwipsPerPixel;
    if (tag == TagType::DefineMorphShape2)
        start.readOptions(in);
    if (start.hasFill)
    {
        FillStyle::readPair(in, tag, movie, start.fill, end.fill);
        return;
    }
    start.color.readRGBA(in);
    end.color.readRGBA(in);
}

void LineStyle::apply(DrawState& state) const
{
    state.color = color;
    state.lineWidth = width;
    state.bitmap = nullptr;
}

void LineStyle::setLerp(const LineStyle& a, const LineStyle& b, float t)
{
    const auto inTwips = [](float pixels) { return std::round(pixels * kTwipsPerPixel); };
    width = std::round(interpolate(inTwips(a.width), inTwips(b.width), t)) / kTwipsPerPixel;
    color.setLerp(a.color, b.color, t);
}

}  // namespace swfplayer
