// The scene-file reader: the header, the relocation of every link and the check of every record that the links lead
// to, with the shared file that a scene file may name; then the scene built from the file on the null driver, which
// reads and checks the on-demand blocks of geometry, skins, morphs and animation, and a few animated frames, in which
// its emitters and forces play.
//
// Input: the scene file, then optionally the shared file that it depends on.

#include "Fuzz/Support/FuzzInput.h"
#include "Fuzz/Support/NullDevice.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/collada/resource/CSceneImage.h"
#include "ombrel/io/IFileSystem.h"

namespace
{

using ombrel::collada::CSceneImage;

constexpr char kSceneName[] = "scene.bdae";
constexpr int kAnimatedFrames = 3;
constexpr float kFrameMs = 100.0f;

void LoadImage(const std::vector<std::string_view>& files)
{
    CSceneImage shared;
    const bool hasShared = files.size() > 1 && !shared.load(*fuzz::MemoryFile(files[1], "shared.bdae"),
                                                            [](const std::string&) { return nullptr; });
    const auto findShared = [&](const std::string&) { return hasShared ? &shared : nullptr; };

    CSceneImage image;
    if (!image.load(*fuzz::MemoryFile(files[0], kSceneName), findShared) && !image.isShared())
        image.getRoot();
}

void BuildScene(std::string_view file)
{
    ombrel::IDevice& device = fuzz::NullDevice();
    fuzz::WriteScratchFile(kSceneName, file);
    if (const auto root =
            ombrel::collada::CColladaDatabase::constructSceneFromFile(*device.getVideoDriver(), kSceneName))
        for (int frame = 0; frame < kAnimatedFrames; ++frame)
            root->animateSubtree(kFrameMs);
    device.getResFileManager()->unloadUnused();
}

void SetUp()
{
    fuzz::WriteScratchFile(kSceneName, {});
    fuzz::NullDevice().getFileSystem()->addUnzipArchive(fuzz::ScratchFolder().string());
}

void Read(std::string_view input)
{
    const auto files = fuzz::SplitFiles(input);
    LoadImage(files);
    BuildScene(files[0]);
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
