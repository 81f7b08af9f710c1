#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace swfplayer
{

/// Pixels in memory, the top row first, cleared to zero when made. Whoever takes a size from a file checks it first.
class Image
{
public:
    enum class Type
    {
        RGB = 1,
        RGBA = 2,
        Alpha = 3
    };

    virtual ~Image() = default;

    Type getType() const { return m_type; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    /// Bytes from one row to the next.
    int getPitch() const { return m_pitch; }

    uint8_t* scanline(int row) { return m_pixels.data() + static_cast<size_t>(row) * m_pitch; }
    const uint8_t* scanline(int row) const { return m_pixels.data() + static_cast<size_t>(row) * m_pitch; }

protected:
    Image(Type type, int width, int height, int pitch)
        : m_pixels(static_cast<size_t>(pitch) * height), m_type(type), m_width(width), m_height(height), m_pitch(pitch)
    {
    }

private:
    std::vector<uint8_t> m_pixels;
    Type m_type = Type::RGBA;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
};

/// Rows are padded to a multiple of four bytes.
class ImageRGB final : public Image
{
public:
    ImageRGB(int width, int height) : Image(Type::RGB, width, height, (width * 3 + 3) & ~3) {}
};

class ImageRGBA final : public Image
{
public:
    ImageRGBA(int width, int height) : Image(Type::RGBA, width, height, width * 4) {}

    void setPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
    {
        uint8_t* pixel = scanline(y) + x * 4;
        pixel[0] = red;
        pixel[1] = green;
        pixel[2] = blue;
        pixel[3] = alpha;
    }
};

class ImageAlpha final : public Image
{
public:
    ImageAlpha(int width, int height) : Image(Type::Alpha, width, height, width) {}
};

inline std::unique_ptr<ImageRGB> createImageRGB(int width, int height)
{
    return std::make_unique<ImageRGB>(width, height);
}

inline std::unique_ptr<ImageRGBA> createImageRGBA(int width, int height)
{
    return std::make_unique<ImageRGBA>(width, height);
}

inline std::unique_ptr<ImageAlpha> createImageAlpha(int width, int height)
{
    return std::make_unique<ImageAlpha>(width, height);
}

}  // namespace swfplayer
