#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/core/rect.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/image/PixelFormat.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace ombrel::video
{

class CImage;
using ImagePtr = boost::intrusive_ptr<CImage>;

/// Pixels in memory: tightly packed rows from top to bottom, followed by the mip levels, if any.
class CImage : public IReferenceCounted
{
public:
    enum class Storage
    {
        Copy,
        Borrow  ///< The pixels stay the caller's and outlive the image; they may be null.
    };

    /// Level 0 starts zeroed. Mip levels start as shades of grey, 15 apart, so that an unwritten one can be told.
    CImage(E_PIXEL_FORMAT format, core::dimension2d<int> size, bool withMipMaps = false);

    /// Converts level 0 of `source`. On failure the image is empty and has no format.
    CImage(E_PIXEL_FORMAT format, const CImage& source);

    static ImagePtr create(E_PIXEL_FORMAT format, core::dimension2d<int> size);

    /// `data` holds level 0 and then `mipCount` further levels.
    static ImagePtr createFromData(E_PIXEL_FORMAT format, core::dimension2d<int> size, void* data,
                                   Storage storage = Storage::Copy, uint32_t mipCount = 0);
    static ImagePtr createFromData(E_PIXEL_FORMAT format, core::dimension2d<int> size, std::vector<uint8_t> data,
                                   uint32_t mipCount = 0);

    E_PIXEL_FORMAT getPixelFormat() const { return m_format; }
    core::dimension2d<int> getSize() const { return {static_cast<int>(m_width), static_cast<int>(m_height)}; }
    uint32_t getWidth() const { return m_width; }
    uint32_t getHeight() const { return m_height; }
    uint32_t getPitch() const { return pixel_format::computePitch(m_format, m_width); }
    /// Bytes of level 0.
    uint32_t getDataSize() const { return pixel_format::computeSize(m_format, m_width, m_height); }
    /// Levels below level 0.
    uint32_t getMipCount() const { return m_mipCount; }
    bool hasMipMaps() const { return m_mipCount != 0; }

    uint8_t* getData(uint32_t level = 0) { return m_data ? m_data + getLevelOffset(level) : nullptr; }
    const uint8_t* getData(uint32_t level = 0) const { return m_data ? m_data + getLevelOffset(level) : nullptr; }
    /// Bytes of all the levels before this one.
    uint32_t getLevelOffset(uint32_t level) const;

    /// All zero outside the image, and for formats other than A8, R5G6B5, A1R5G5B5, R8G8B8, A8R8G8B8, B8G8R8A8 and
    /// R8G8B8A8.
    SColor getPixel(int x, int y) const;

    /// Fills level 0 of an R5G6B5, A1R5G5B5, A8R8G8B8, B8G8R8A8 or R8G8B8A8 image; leaves others as they are.
    void fill(SColor color);

    /// Converts a rectangle of level 0 into one level of `target`, clipped to `clip` and to both images.
    void copyTo(CImage& target, core::vector2d<int> position, const core::rect<int>& sourceRect,
                const core::rect<int>* clip = nullptr, uint32_t targetLevel = 0) const;

    /// Scales level 0 to the size of `target`. A pitch of 0 means tightly packed rows.
    void copyToScaling(CImage& target, uint32_t targetPitch = 0) const;

    /// Box-filters level 0 into a buffer; `bias` is added to each channel's weighted sum.
    void resample(void* target, uint32_t width, uint32_t height, E_PIXEL_FORMAT format, uint32_t targetPitch = 0,
                  float bias = 0.0f) const;

private:
    CImage(E_PIXEL_FORMAT format, core::dimension2d<int> size, uint32_t mipCount, uint8_t* borrowed);

    void own(std::vector<uint8_t> data);

    E_PIXEL_FORMAT m_format = E_PIXEL_FORMAT::None;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_mipCount = 0;
    uint8_t* m_data = nullptr;
    std::vector<uint8_t> m_storage;  ///< Holds m_data unless that is borrowed.
};

}  // namespace ombrel::video
