// Every image loader of the engine over the same bytes: the content test, the header and the whole image; then the
// texture manager's own path, which picks a loader and reads the levels into a texture of the null driver.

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

void LoadTexture(std::string_view bytes)
{
    CTextureManager& textures = *fuzz::NullDevice().getVideoDriver()->getTextureManager();
    TexturePtr texture = textures.getTextureFromReadFile(fuzz::MemoryFile(bytes, "fuzz.img"));
    if (texture)
        textures.releaseTexture(texture);
}

void SetUp()
{
    fuzz::NullDevice();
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
