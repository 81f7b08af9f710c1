// Every image loader of the engine over the same bytes: the content test, the header and the whole image; then the
// texture manager's own path, which picks a loader and reads the levels into a texture of a null driver that takes
// every shape of texture, so that the pixel readers are reached for pictures that are neither square nor a power of
// two.

#include "Fuzz/Support/FuzzInput.h"
#include "Fuzz/Support/NullDevice.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/formats/CImageLoaderBMP.h"
#include "ombrel/video/image/formats/CImageLoaderDDS.h"
#include "ombrel/video/image/formats/CImageLoaderJPG.h"
#include "ombrel/video/image/formats/CImageLoaderKTX.h"
#include "ombrel/video/image/formats/CImageLoaderPVR.h"
#include "ombrel/video/image/formats/CImageLoaderPng.h"
#include "ombrel/video/image/formats/CImageLoaderTGA.h"
#include "ombrel/video/null/CNullDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

namespace
{

using namespace ombrel::video;

template <class Loader>
void Load(std::string_view bytes)
{
    const Loader loader;
    const auto file = fuzz::MemoryFile(bytes, "fuzz.img");
    loader.acceptsFile(*file);
    STextureDesc desc;
    loader.readHeader(*file, desc);
    if (loader.supportsImageLoading())
        loader.loadImage(*file);
}

/// The null driver of a device that could draw any texture that a file describes.
class CAnyShapeDriver final : public CNullDriver
{
public:
    explicit CAnyShapeDriver(ombrel::IDevice& device) : CNullDriver(&device)
    {
        using enum E_DRIVER_FEATURE;
        m_features.set({NonSquareTextures, NonPowerOfTwoTextures, NonPowerOfTwoMipmaps, NonPowerOfTwoRepeat, Texture3D,
                        TextureCubeMap, DepthTextures, DepthCubeMaps, FloatTextures});
    }
};

CAnyShapeDriver& AnyShapeDriver()
{
    static const boost::intrusive_ptr<CAnyShapeDriver> driver =
        ombrel::makeCounted<CAnyShapeDriver>(fuzz::NullDevice());
    return *driver;
}

void LoadTexture(std::string_view bytes)
{
    CTextureManager& textures = *AnyShapeDriver().getTextureManager();
    TexturePtr texture = textures.getTextureFromReadFile(fuzz::MemoryFile(bytes, "fuzz.img"));
    if (texture)
        textures.releaseTexture(texture);
}

void SetUp()
{
    AnyShapeDriver();
}

void Read(std::string_view bytes)
{
    Load<CImageLoaderPVR>(bytes);
    Load<CImageLoaderDDS>(bytes);
    Load<CImageLoaderKTX>(bytes);
    Load<CImageLoaderBMP>(bytes);
    Load<CImageLoaderJPG>(bytes);
    Load<CImageLoaderTGA>(bytes);
    Load<CImageLoaderPng>(bytes);
    LoadTexture(bytes);
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
