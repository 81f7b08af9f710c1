/*
 * Runs one filter over a pair of image views, in colour with four bytes per pixel or as coverage
 * with one. The blur is split into a horizontal and a vertical pass, each reading the source view
 * and writing the other. Passes exchange the views rather than copy pixels, so the caller must
 * look for the result in `job.destination` afterwards, not in the memory it first passed there.
 * Both images need the same size and pixel format.
 */
#include "swfplayer/render/ImageFilter.h"

#include "swfplayer/render/FilterRecord.h"

#include <cmath>

namespace swfplayer
{
namespace
{

constexpr int kMaxRadius = 128;

// A blurred glyph is a faint halo: its coverage is doubled, but stays well below opaque.
constexpr int kAlphaGain = 2;
// Applies to coverage images in each pass: a sum of 30 becomes 60, while 80 would become 160 and
// is held at 100.
constexpr int kAlphaCap = 100;

/// Gaussian weights that sum to 1.
class BlurKernel
{
public:
    explicit BlurKernel(float blur) : m_radius(static_cast<int>(std::min(blur, float(kMaxRadius))))
    {
        const float sigma = float(m_radius) / 2.0f;
        float sum = 0.0f;
        for (int offset = -m_radius; offset <= m_radius; ++offset)
        {
            // A blur below 1 gives radius 0 and sigma 0. The case for offset 0 then avoids
            // dividing zero by zero and leaves a single weight of 1.
            const float weight = offset == 0 ? 1.0f : std::exp(-float(offset * offset) / (2.0f * sigma * sigma));
            m_weights[offset + m_radius] = weight;
            sum += weight;
        }
        for (float& weight : m_weights)
            weight /= sum;
    }

    int getRadius() const { return m_radius; }
    float operator[](int offset) const { return m_weights[offset + m_radius]; }

private:
    std::array<float, 2 * kMaxRadius + 1> m_weights = {};
    int m_radius = 0;
};

/// Blurs the pixel at `place` of a line of `length` pixels that lie `stride` bytes apart.
void blurPixel(const BlurKernel& kernel, const uint8_t* in, int place, int length, int stride, bool isColor,
               uint8_t* out)
{
    // Clips the kernel to the line. The weights cut off are not made up for, so pixels near the
    // border fade.
    const int first = std::max(-kernel.getRadius(), -place);
    const int last = std::min(kernel.getRadius(), length - 1 - place);
    std::array<float, 4> sums = {};
    float& alphaSum = sums[3];
    for (int offset = first; offset <= last; ++offset)
    {
        const uint8_t* pixel = in + offset * stride;
        const float alpha = kernel[offset] * pixel[isColor ? 3 : 0];
        alphaSum += alpha;
        // Colours are weighted by alpha, so transparent neighbours add none, and come out
        // premultiplied: an opaque 200 at weight 0.5 beside clear pixels gives 100 with alpha 127.
        for (int channel = 0; isColor && channel < 3; ++channel)
            sums[channel] += alpha / 255.0f * pixel[channel];
    }

    if (isColor)
        std::ranges::transform(sums, out, [](float sum) { return static_cast<uint8_t>(sum); });
    else
        *out = static_cast<uint8_t>(std::min(static_cast<int>(alphaSum) * kAlphaGain, kAlphaCap));
}

/// Leaves the result in the source view.
void blurPass(FilterJob& job, float blur, bool isHorizontal)
{
    // Skips blurs below half a pixel, and the negated test also catches NaN. No exchange happens
    // then, so the source view still holds the latest picture.
    if (!(2.0f * blur >= 1.0f))
        return;

    const BlurKernel kernel(blur);
    const ImageView& from = job.source;
    const bool isColor = from.bytesPerPixel == 4;
    for (int y = 0; y < from.height; ++y)
    {
        for (int x = 0; x < from.width; ++x)
        {
            if (isHorizontal)
                blurPixel(kernel, from.at(x, y), x, from.width, from.bytesPerPixel, isColor, job.destination.at(x, y));
            else
                blurPixel(kernel, from.at(x, y), y, from.height, from.pitch, isColor, job.destination.at(x, y));
        }
    }
    std::swap(job.source, job.destination);
}

void clearImage(const ImageView& view)
{
    for (int y = 0; y < view.height; ++y)
        std::fill_n(view.at(0, y), view.width * view.bytesPerPixel, 0);
}

}  // namespace

void copyImage(const ImageView& from, const ImageView& to)
{
    // Goes row by row because the two pitches may differ; the target must be at least as large.
    for (int y = 0; y < from.height; ++y)
        std::copy_n(from.at(0, y), from.width * from.bytesPerPixel, to.at(0, y));
}

void applyFilter(FilterJob& job)
{
    switch (job.filter->kind)
    {
    case FilterDropShadow: copyImage(job.source, job.destination); break;
    case FilterBlur:
        blurPass(job, job.filter->blurX, true);
        blurPass(job, job.filter->blurY, false);
        // The passes leave their result in the source view, even when both were skipped, so this
        // last exchange hands it over as the destination.
        std::swap(job.source, job.destination);
        break;
    case FilterGlow:
        std::swap(job.source, job.destination);
        clearImage(job.destination);
        break;
    default: break;
    }
}

}  // namespace swfplayer
