#include "swfplayer/shape/FillStyle.h"

#include "swfplayer/core/io/Image.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/movie/MovieDefinitionSub.h"
#include "swfplayer/render/RenderHandler.h"

#include <cmath>

namespace swfplayer
{
namespace
{

constexpr int kLinearRampWidth = 256;
constexpr int kLinearRampHeight = 8;
constexpr int kRadialRampSize = 64;
constexpr int kLastRatio = 255;

/// The rest of the byte holds the spread and interpolation modes, which are not drawn.
constexpr int kStopCountMask = 0x0F;

// From the gradient square, -16384 to 16384 along both axes, to the texels of a ramp.
constexpr Matrix kToLinearRamp = {1.0f / 128.0f, 0.0f, 128.0f, 0.0f, 1.0f / 128.0f, 0.0f};
constexpr Matrix kToRadialRamp = {1.0f / 512.0f, 0.0f, 32.0f, 0.0f, 1.0f / 512.0f, 32.0f};

/// The file's matrix takes the gradient square, or the bitmap's pixels, to the shape's twips.
void readFillMatrix(Stream& in, FillStyle& style)
{
    Matrix toShape;
    toShape.read(in);
    for (float* element : {&toShape.m00, &toShape.m01, &toShape.m10, &toShape.m11})
        *element /= kTwipsPerPixel;
    Matrix fromShape;
    fromShape.setInverse(toShape);

    if (style.hasRamp())
        style.bitmapMatrix = style.kind == FillStyle::Kind::LinearGradient ? kToLinearRamp : kToRadialRamp;
    style.bitmapMatrix.concatenate(fromShape);
}

/// The styles are one style, or the two ends of a morph, whose fields alternate.
void readGradients(Stream& in, TagType tag, std::span<FillStyle* const> styles)
{
    for (FillStyle* style : styles)
        readFillMatrix(in, *style);

    const int count = in.readU8() & kStopCountMask;
    for (int i = 0; i < count; ++i)
    {
        for (FillStyle* style : styles)
        {
            style->gradient.push_back({});
            style->gradient.back().read(in, tag);
            style->color = style->gradient[0].color;
        }
    }

    for (const FillStyle* style : styles)
        if (style->kind == FillStyle::Kind::FocalGradient)
            in.readS16();  // the focal point
}

void readBitmapFills(Stream& in, MovieDefinitionSub& movie, std::span<FillStyle* const> styles)
{
    const CharacterDef* character = movie.getBitmapCharacter(in.readU16());
    for (FillStyle* style : styles)
    {
        style->bitmap = character ? character->getBitmapInfo() : nullptr;
        readFillMatrix(in, *style);
    }
}

void readStyles(Stream& in, TagType tag, MovieDefinitionSub& movie, std::span<FillStyle* const> styles)
{
    const auto kind = static_cast<FillStyle::Kind>(in.readU8());
    for (FillStyle* style : styles)
        *style = {.kind = kind};

    if (kind == FillStyle::Kind::Solid)
    {
        for (FillStyle* style : styles)
            style->color.read(in, static_cast<int>(tag));
    }
    else if (styles.front()->hasRamp() || kind == FillStyle::Kind::FocalGradient)
    {
        readGradients(in, tag, styles);
    }
    else if (styles.front()->isBitmapFill())
    {
        readBitmapFills(in, movie, styles);
    }
}

/// `ratioAt` says where on the ramp a pixel lies.
template <class RatioAt>
Ptr<BitmapInfo> createRamp(const FillStyle& style, int width, int height, const char* name, RatioAt ratioAt)
{
    std::array<RGBA, kLastRatio + 1> colors;
    for (int ratio = 0; ratio <= kLastRatio; ++ratio)
        colors[ratio] = style.sampleGradient(ratio);

    ImageRGBA image(width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const RGBA color = colors[ratioAt(x, y)];
            image.setPixel(x, y, color.r, color.g, color.b, color.a);
        }
    }
    return RenderHandler::createBitmapInfoRGBA(image, name);
}

int getRadialRatio(int x, int y)
{
    constexpr float kRadius = (kRadialRampSize - 1) / 2.0f;
    const float distance = Point{float(x) - kRadius, float(y) - kRadius}.length() / kRadius;
    return std::min(static_cast<int>((kLastRatio + 0.5f) * distance), kLastRatio);
}

}  // namespace

void GradientRecord::read(Stream& in, TagType tag)
{
    ratio = in.readU8();
    color.read(in, static_cast<int>(tag));
}

void FillStyle::read(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    readStyles(in, tag, movie, std::array{this});
    if (hasRamp())
    {
        bitmap = createGradientBitmap();
        movie.addBitmapInfo(*bitmap);
    }
}

void FillStyle::readPair(Stream& in, TagType tag, MovieDefinitionSub& movie, FillStyle& start, FillStyle& end)
{
    readStyles(in, tag, movie, std::array{&start, &end});
}

bool FillStyle::apply(DrawState& state) const
{
    if (kind == Kind::Solid)
    {
        state.color = color;
        state.bitmap = nullptr;
        return true;
    }

    if (hasRamp() && !bitmap)
        bitmap = createGradientBitmap();
    if (bitmap)
        state.setBitmap(bitmap.get(), bitmapMatrix, kind != Kind::RepeatingBitmapUnsmoothed);
    return bitmap != nullptr;
}

void FillStyle::setLerp(const FillStyle& a, const FillStyle& b, float t)
{
    kind = a.kind;
    color.setLerp(a.color, b.color, t);
    bitmapMatrix.setLerp(a.bitmapMatrix, b.bitmapMatrix, t);
    bitmap = a.isBitmapFill() ? a.bitmap : nullptr;

    gradient.resize(a.gradient.size());
    for (int i = 0; i < gradient.size(); ++i)
    {
        gradient[i].ratio = static_cast<uint8_t>(interpolate(a.gradient[i].ratio, b.gradient[i].ratio, t) + 0.5f);
        gradient[i].color.setLerp(a.gradient[i].color, b.gradient[i].color, t);
    }
}

RGBA FillStyle::sampleGradient(int ratio) const
{
    if (gradient.empty())
        return {0, 0, 0, 0};
    if (ratio < gradient[0].ratio)
        return gradient[0].color;

    for (int i = 1; i < gradient.size(); ++i)
    {
        const GradientRecord& from = gradient[i - 1];
        const GradientRecord& to = gradient[i];
        if (to.ratio < ratio)
            continue;
        RGBA mixed;
        mixed.setLerp(from.color, to.color,
                      to.ratio == from.ratio ? 0.0f : float(ratio - from.ratio) / float(to.ratio - from.ratio));
        return mixed;
    }
    return gradient.back().color;
}

Ptr<BitmapInfo> FillStyle::createGradientBitmap() const
{
    if (kind == Kind::LinearGradient)
        return createRamp(*this, kLinearRampWidth, kLinearRampHeight, "GradientLinear", [](int x, int) { return x; });
    return createRamp(*this, kRadialRampSize, kRadialRampSize, "GradientRadial", getRadialRatio);
}

}  // namespace swfplayer
