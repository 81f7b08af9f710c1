/*
 * Checks a texture description against what the driver supports before a texture is created or
 * reshaped. createTexture and recreateTexture both pass through checkTextureDescription, and only
 * a description that it accepts reaches the driver's createTextureImpl or recreateTextureImpl. The
 * check asks one small predicate after another, logs the first failure and returns false.
 */
#include "ombrel/Log.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"

#include <bit>

namespace ombrel::video
{
namespace
{

bool supportsType(const IVideoDriver& driver, E_TEXTURE_TYPE type)
{
    const auto index = static_cast<size_t>(type);
    // Relies on the features for texture types following Texture1D in the order of E_TEXTURE_TYPE:
    // CubeMap is 3, so it asks for the third feature after Texture1D. The range test comes first
    // so that a larger number does not ask for some unrelated feature.
    return index < kTextureTypeCount &&
           driver.hasFeature(static_cast<E_DRIVER_FEATURE>(static_cast<size_t>(E_DRIVER_FEATURE::Texture1D) + index));
}

bool supportsShape(const IVideoDriver& driver, const STextureDesc& desc)
{
    // Cube maps are left out here, so their faces must be square even on a driver with
    // NonSquareTextures. Without that feature a 256x128 2D texture is refused, and so is a
    // 64x64x32 3D texture, since its depth has to match as well.
    if (driver.hasFeature(E_DRIVER_FEATURE::NonSquareTextures) && desc.type != E_TEXTURE_TYPE::CubeMap)
        return true;
    return desc.width == desc.height && (desc.type != E_TEXTURE_TYPE::Texture3D || desc.depth == desc.width);
}

bool supportsSides(const IVideoDriver& driver, const STextureDesc& desc)
{
    // Rectangle textures are exempt from the power-of-two rule on every driver.
    return desc.type == E_TEXTURE_TYPE::Rectangle || driver.hasFeature(E_DRIVER_FEATURE::NonPowerOfTwoTextures) ||
           desc.isPowerOfTwo();
}

bool supportsFormat(const IVideoDriver& driver, const STextureDesc& desc)
{
    const SPixelFormatDesc& format = pixel_format::getDescription(desc.format);
    // Depth is tested before Float, so a format with both flags is judged by the depth rules
    // alone. A depth cube map needs both DepthTextures and DepthCubeMaps.
    if (format.has(SPixelFormatDesc::Depth))
        return driver.hasFeature(E_DRIVER_FEATURE::DepthTextures) && desc.type != E_TEXTURE_TYPE::Texture3D &&
               (desc.type != E_TEXTURE_TYPE::CubeMap || driver.hasFeature(E_DRIVER_FEATURE::DepthCubeMaps));
    if (format.has(SPixelFormatDesc::Float))
        return driver.hasFeature(E_DRIVER_FEATURE::FloatTextures);
    return desc.format != E_PIXEL_FORMAT::None;
}

bool isWholeBlocks(const STextureDesc& desc, const SPixelFormatDesc& format)
{
    // With blocks of 4x4x1, 12x8x1 passes, while 10x8x1 fails because 10 % 4 leaves 2.
    // Uncompressed formats skip the test.
    return !pixel_format::isCompressed(desc.format) ||
           (desc.width % format.blockWidth == 0 && desc.height % format.blockHeight == 0 &&
            desc.depth % format.blockDepth == 0);
}

}  // namespace

TexturePtr IVideoDriver::createTexture(const char* name, const STextureDesc& desc)
{
    // The name is printed with %s in the log lines, which needs a valid string, so null becomes an
    // empty one.
    name = name ? name : "";
    return checkTextureDescription(name, desc) ? createTextureImpl(name, desc) : nullptr;
}

bool IVideoDriver::recreateTexture(ITexture& texture, const STextureDesc& desc)
{
    // The && stops at a refused description, so recreateTextureImpl is not called and the texture
    // keeps its old shape.
    return checkTextureDescription(texture.getName().c_str(), desc) && recreateTextureImpl(texture, desc);
}

bool IVideoDriver::checkTextureDescription(const char* name, const STextureDesc& desc) const
{
    const char* typeName = getEnumName(getTextureTypeNames(), static_cast<unsigned>(desc.type));
    const char* formatName = getPixelFormatName(desc.format);
    const SPixelFormatDesc& format = pixel_format::getDescription(desc.format);
    const int width = static_cast<int>(desc.width);
    const int height = static_cast<int>(desc.height);

    // The order counts. Null dimensions have to be caught early because later tests would let them
    // through: 0x0 counts as square, and 0 is a multiple of any block size.
    if (!supportsType(*this, desc.type))
        logf(ELL_ERROR, "adding texture %s: %s type not supported", name, typeName);
    else if (desc.width == 0 || desc.height == 0 || desc.depth == 0)
        logf(ELL_ERROR, "adding texture %s: null dimension not supported (provided: %dx%dx%u)", name, width, height,
             desc.depth);
    else if (!pixel_format::isSizeSupported(desc.format, desc.width, desc.height, desc.depth))
        logf(ELL_ERROR, "adding texture %s: too large (provided: %ux%ux%u)", name, desc.width, desc.height, desc.depth);
    else if (!supportsShape(*this, desc))
        logf(ELL_ERROR, "adding texture %s: non square dimension for %s type not supported (provided: %dx%dx%u)", name,
             typeName, width, height, desc.depth);
    else if (!supportsSides(*this, desc))
        logf(ELL_ERROR, "adding texture %s: non power-of-two dimension not supported (provided: %dx%dx%u)", name, width,
             height, desc.depth);
    else if (!isWholeBlocks(desc, format))
        logf(ELL_ERROR,
             "adding texture %s: texture size is not a multiple of its pixel format's (%s) block size (%ux%ux%u)", name,
             formatName, format.blockWidth, format.blockHeight, format.blockDepth);
    else if (!supportsFormat(*this, desc))
        logf(ELL_ERROR, "adding texture %s: pixel format %s is not supported", name, formatName);
    else
        return true;
    // Reached after any of the logged failures; only the last else returns true.
    return false;
}

}  // namespace ombrel::video
