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

void Read(std::string_view input)
{
    const auto given = fuzz::SplitFiles(input);
    const auto files = ombrel::makeCounted<test::MemoryFileSystem>();
    files->files["track.cln"] = std::string(given[0]);
    files->files["trackNav.NVL"] = std::string(fuzz::FileAt(given, 1));

    TrackCollision collision;
    if (collision.Load(*files, "track.cln") && collision.BuildSelectors())
        QueryCollision(collision);
    BuildNavigation(*files);
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
