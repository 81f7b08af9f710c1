// Every image loader of the engine over the same bytes, as the texture manager calls them: the content test, the
// header, and the whole image.

#include "Fuzz/Support/FuzzInput.h"
#include "ombrel/video/image/formats/CImageLoaderBMP.h"
#include "ombrel/video/image/formats/CImageLoaderDDS.h"
#include "ombrel/video/image/formats/CImageLoaderJPG.h"
#include "ombrel/video/image/formats/CImageLoaderKTX.h"
#include "ombrel/video/image/formats/CImageLoaderPVR.h"
#include "ombrel/video/image/formats/CImageLoaderPng.h"
#include "ombrel/video/image/formats/CImageLoaderTGA.h"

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    Load<CImageLoaderPVR>(bytes);
    Load<CImageLoaderDDS>(bytes);
    Load<CImageLoaderKTX>(bytes);
    Load<CImageLoaderBMP>(bytes);
    Load<CImageLoaderJPG>(bytes);
    Load<CImageLoaderTGA>(bytes);
    Load<CImageLoaderPng>(bytes);
    return 0;
}
