#pragma once

#include "ombrel/video/texture/STextureDesc.h"

#include <functional>

namespace ombrel::io
{
class IReadFile;
}

namespace ombrel::video
{

class ITexture;

/// Delivers the levels of one image file, each with tightly packed rows in the file's pixel format.
class IImageDataReader
{
public:
    /// How the delivered bytes relate to those of a texture.
    struct STraits
    {
        E_FRAMEBUFFER_FLIP flip = E_FRAMEBUFFER_FLIP::None;  ///< Vertical for rows stored bottom-up.
        bool nativeByteOrder = true;
        bool direct = false;  ///< readAll and readFace are available.
    };

    /// Says where a level goes; levels count from the first one asked for.
    using Destination = std::function<uint8_t*(uint32_t face, uint32_t level)>;

    virtual ~IImageDataReader() = default;

    io::IReadFile& getFile() const { return m_file; }
    const STextureDesc& getDescription() const { return m_desc; }
    const STraits& getTraits() const { return m_traits; }

    /// Chooses the levels to deliver, `end` excluded. Called once, with levels that the description has.
    virtual bool setLevelRange(uint32_t first, uint32_t end);

    /// Whether readAll yields the chosen levels as a texture lays them out.
    virtual bool isContiguous() const { return false; }
    virtual bool readAll(uint8_t* /*destination*/) { return false; }
    /// Reads the chosen levels of the next face into the texture's client copy.
    virtual bool readFace(const ITexture&) { return false; }
    /// Reads one level of one face and says which. False on an error and after the last one.
    virtual bool readNextLevel(const Destination& destination, uint32_t& face, uint32_t& level) = 0;

protected:
    /// The file stands at the pixel data.
    IImageDataReader(io::IReadFile& file, const STextureDesc& desc, STraits traits)
        : m_file(file), m_desc(desc), m_traits(traits)
    {
    }

    /// Moves forward in the file; false at its end.
    bool skip(uint32_t byteCount);

    io::IReadFile& m_file;
    const STextureDesc m_desc;
    const STraits m_traits;
    uint32_t m_firstLevel = 0;
    uint32_t m_endLevel = 1;
};

/// Reads files that store their levels as they are, face by face.
class CRawDataReader final : public IImageDataReader
{
public:
    CRawDataReader(io::IReadFile& file, const STextureDesc& desc, E_FRAMEBUFFER_FLIP flip = E_FRAMEBUFFER_FLIP::None)
        : IImageDataReader(file, desc, {.flip = flip, .direct = true})
    {
    }

    bool setLevelRange(uint32_t first, uint32_t end) override;
    bool isContiguous() const override;
    bool readAll(uint8_t* destination) override;
    bool readFace(const ITexture& texture) override;
    bool readNextLevel(const Destination& destination, uint32_t& face, uint32_t& level) override;

private:
    /// Bytes of the first levels of one face.
    uint32_t getChainSize(uint32_t levelCount) const;
    bool advanceFace();

    uint32_t m_face = 0;
    uint32_t m_level = 0;
};

/// Reads files that hold one picture, which has to be decoded as a whole.
class CDecodingDataReader final : public IImageDataReader
{
public:
    using Decode = std::function<bool(uint8_t* pixels)>;

    CDecodingDataReader(io::IReadFile& file, const STextureDesc& desc, Decode decode,
                        E_FRAMEBUFFER_FLIP flip = E_FRAMEBUFFER_FLIP::None)
        : IImageDataReader(file, desc, {.flip = flip}), m_decode(std::move(decode))
    {
    }

    bool readNextLevel(const Destination& destination, uint32_t& face, uint32_t& level) override;

private:
    Decode m_decode;
    bool m_done = false;
};

/// Fills the texture from the reader, starting at the file's level that has the texture's size, and converting where
/// the format, byte order or row order differ. After a failure the texture keeps the levels that had arrived.
bool readIntoTexture(IImageDataReader& reader, ITexture& texture);

}  // namespace ombrel::video
