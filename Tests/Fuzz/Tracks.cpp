// The readers of a circuit: its collision file, then its navigation lines, which are laid on that collision, forwards
// and reversed, as a track scene loads them.
//
// Input: the ".cln" file, then the "Nav.NVL" file.

#include "Fuzz/Support/FuzzInput.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/NavLineManager.h"

namespace
{

/// More loading frames than any circuit takes; a build that needs more is a hang.
constexpr int kMaxBuildSteps = 10'000;

void QueryCollision(TrackCollision& collision)
{
    for (const float x : {-100.0f, 0.0f, 100.0f})
    {
        vector3df position(x, 0.0f, x / 2);
        collision.GetFloorHeight(position, 5.0f, 50.0f);
        collision.TestSunVisibility(position, {x, 100.0f, 0.0f});
    }
}

void BuildNavigation(test::MemoryFileSystem& files)
{
    NavLineManager& lines = NavLineManager::GetInstance();
    for (const bool reversed : {false, true})
    {
        if (!lines.LoadTrack(files, "trackNav.NVL", reversed))
            continue;
        for (int step = 0; step < kMaxBuildSteps && !lines.BuildLinesStep(); ++step)
        {
        }
    }
    lines.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = fuzz::SplitFiles(fuzz::Bytes(data, size));
    const auto files = ombrel::makeCounted<test::MemoryFileSystem>();
    files->files["track.cln"] = std::string(input[0]);
    files->files["trackNav.NVL"] = std::string(fuzz::FileAt(input, 1));

    TrackCollision collision;
    if (collision.Load(*files, "track.cln") && collision.BuildSelectors())
        QueryCollision(collision);
    BuildNavigation(*files);
    return 0;
}
