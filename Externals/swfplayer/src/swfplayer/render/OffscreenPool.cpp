/*
 * Keeps the bitmaps that filters draw into and hands out the free ones again. The constructor puts
 * the lent targets at the front of `m_bitmaps`; `acquireOffscreenBitmap` searches from there and
 * adds a bitmap only when none will do. A lease is a reference, so the reference count tells
 * whether a bitmap is free, and dropping the lease gives it back.
 */
#include "swfplayer/render/OffscreenPool.h"

#include "ombrel/video/IVideoDriver.h"
#include "swfplayer/render/TextureBitmapInfo.h"

#include <bit>

namespace swfplayer
{

using namespace ombrel::video;

namespace
{

int roundUpToPowerOfTwo(int size)
{
    // The clamp keeps `bit_ceil` within what an int can hold: 0 gives 1, 100 gives 128, and
    // anything above 2^30 gives 2^30.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(size, 1, 1 << 30))));
}

}  // namespace

ombrel::core::rect<int> getPixelArea(const BitmapInfo& bitmap)
{
    const Rect& uv = bitmap.getUvRect();
    const auto width = static_cast<float>(bitmap.getWidth());
    const auto height = static_cast<float>(bitmap.getHeight());
    // A tile from 0.25 to 0.5 across a texture 512 pixels wide covers 128 to 256; fractions are
    // cut off.
    return {int(uv.xMin * width), int(uv.yMin * height), int(uv.xMax * width), int(uv.yMax * height)};
}

OffscreenPool::OffscreenPool(IVideoDriver& driver, const PresetTargets& presets) : m_driver(driver)
{
    if (presets.target)
        addPresets(presets);
    m_presetCount = m_bitmaps.size();
}

void OffscreenPool::addPresets(const PresetTargets& presets)
{
    BitmapDesc desc =
        BitmapDesc::forRenderTarget(presets.target->getSize().Width, presets.target->getSize().Height, "");
    desc.renderTarget = presets.target;
    desc.texture = presets.texture;

    const auto columns = static_cast<float>(presets.columns);
    const auto rows = static_cast<float>(presets.rows);
    for (int row = 0; row < presets.rows; ++row)
    {
        for (int column = 0; column < presets.columns; ++column)
        {
            // The tiles share one target and one texture and differ only in their UV rectangle.
            m_bitmaps.push_back(new TextureBitmapInfo(desc, m_driver));
            m_bitmaps.back()->setUvRect(
                {float(column) / columns, float(column + 1) / columns, float(row) / rows, float(row + 1) / rows});
        }
    }

    if (presets.secondTarget && presets.secondTarget != presets.target)
    {
        desc.renderTarget = presets.secondTarget;
        desc.texture = presets.secondTexture;
        m_bitmaps.push_back(new TextureBitmapInfo(desc, m_driver));
    }
}

OffscreenPool::Lease OffscreenPool::acquireOffscreenBitmap(const Needs& needs)
{
    BitmapInfo& bitmap = findOrAdd(needs);
    if (needs.depthBuffer)
        ensureDepthBuffer(bitmap);
    return &bitmap;
}

BitmapInfo& OffscreenPool::findOrAdd(const Needs& needs)
{
    for (size_t i = 0; i < m_bitmaps.size(); ++i)
    {
        BitmapInfo& bitmap = *m_bitmaps[i];
        const ombrel::core::rect<int> area = getPixelArea(bitmap);
        const bool fits = area.getWidth() >= needs.width && area.getHeight() >= needs.height;
        // A count of 1 means that only the pool holds the bitmap. With `acceptsSmallerPreset` the
        // first free preset wins, even if a later one would fit.
        if (bitmap.getRefCount() == 1 && (fits || (i < m_presetCount && needs.acceptsSmallerPreset)))
            return bitmap;
    }

    const BitmapDesc desc =
        BitmapDesc::forRenderTarget(roundUpToPowerOfTwo(needs.width), roundUpToPowerOfTwo(needs.height), "PostProcess");
    return *m_bitmaps.emplace_back(new TextureBitmapInfo(desc, m_driver));
}

void OffscreenPool::ensureDepthBuffer(BitmapInfo& bitmap)
{
    IMultipleRenderTarget* target = bitmap.getRenderTarget();
    if (!target || !target->getAttachment(IMultipleRenderTarget::kDepthSlot).isEmpty())
        return;
    // Tiles of one target share this buffer. If it cannot be made, the target stays without depth.
    if (const auto buffer = m_driver.createRenderBuffer(target->getSize(), E_PIXEL_FORMAT::DEPTH24_STENCIL8))
        target->setTarget(EAT_DEPTH_STENCIL, buffer);
}

}  // namespace swfplayer
