/*
 * Reads colour transforms from a bit stream, joins them and applies them to colours. Both readers
 * share one routine that takes the first three or four entries of the channel table, so alpha must
 * stay last there.
 */
#include "swfplayer/core/geom/CxForm.h"

#include "swfplayer/core/geom/Point.h"
#include "swfplayer/core/io/Stream.h"

#include <algorithm>
#include <span>

namespace swfplayer
{
namespace
{

constexpr CxForm::Terms CxForm::*kChannels[] = {&CxForm::r, &CxForm::g, &CxForm::b, &CxForm::a};
constexpr float kMultiplyOne = 256.0f;
constexpr float kMaxChannel = 255.0f;

CxForm readTerms(Stream& in, size_t channelCount)
{
    in.align();
    const bool hasAdd = in.readBool();
    const bool hasMultiply = in.readBool();
    const int bits = static_cast<int>(in.readUInt(4));
    const auto channels = std::span(kChannels).first(channelCount);

    CxForm result;
    // All multiply terms precede all add terms in the stream. A group whose flag is clear keeps
    // its defaults, 1 or 0.
    if (hasMultiply)
        for (const auto channel : channels)
            (result.*channel).multiply = static_cast<float>(in.readSInt(bits)) / kMultiplyOne;
    if (hasAdd)
        for (const auto channel : channels)
            (result.*channel).add = static_cast<float>(in.readSInt(bits));
    return result;
}

/// NaN gives `low`.
float limit(float value, float low, float high)
{
    return value > low ? std::min(value, high) : low;
}

uint8_t apply(CxForm::Terms terms, uint8_t channel)
{
    // Limiting comes before the cast, which is undefined for values out of range. The fraction is
    // dropped: 255 * 0.5 gives 127.
    return static_cast<uint8_t>(limit(channel * terms.multiply + terms.add, 0.0f, kMaxChannel));
}

}  // namespace

void CxForm::readRGB(Stream& in)
{
    *this = readTerms(in, 3);
}

void CxForm::readRGBA(Stream& in)
{
    *this = readTerms(in, 4);
}

void CxForm::concatenate(const CxForm& other)
{
    for (const auto channel : kChannels)
    {
        const Terms outer = this->*channel;
        const Terms inner = other.*channel;
        // Expands outer(inner(c)). With outer 0.5 and 10, inner 2 and 20, the result multiplies by
        // 1 and adds 0.5 * 20 + 10 = 20.
        this->*channel = {finiteOrZero(outer.multiply * inner.multiply),
                          finiteOrZero(outer.multiply * inner.add + outer.add)};
    }
}

RGBA CxForm::transform(RGBA colour) const
{
    return {apply(r, colour.r), apply(g, colour.g), apply(b, colour.b), apply(a, colour.a)};
}

void CxForm::clamp()
{
    for (const auto channel : kChannels)
    {
        Terms& terms = this->*channel;
        terms = {limit(terms.multiply, 0.0f, 1.0f), limit(terms.add, -kMaxChannel, kMaxChannel)};
    }
}

}  // namespace swfplayer
