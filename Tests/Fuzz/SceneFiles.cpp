// The scene-file reader: the header, the relocation of every link, the check of every record that the links lead to,
// and the shared file that a scene file may name.
//
// Input: the scene file, then optionally the shared file that it depends on.

#include "Fuzz/Support/FuzzInput.h"
#include "ombrel/collada/resource/CSceneImage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using ombrel::collada::CSceneImage;
    const auto files = fuzz::SplitFiles(fuzz::Bytes(data, size));

    CSceneImage shared;
    const bool hasShared = files.size() > 1 &&
                           !shared.load(*fuzz::MemoryFile(files[1], "shared.bdae"), [](const std::string&) {
                               return nullptr;
                           });
    const auto findShared = [&](const std::string&) { return hasShared ? &shared : nullptr; };

    CSceneImage image;
    if (!image.load(*fuzz::MemoryFile(files[0], "scene.bdae"), findShared) && !image.isShared())
        image.getRoot();
    return 0;
}
