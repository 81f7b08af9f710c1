// The profile's save file, read and completed against the game data as the game selects its slot.
//
// Input: one byte that chooses how the first file is used, the file, and optionally a "gamedata.lvc" to complete the
// profile against. A first byte that is even takes the file as the save itself; an odd one takes it as the JSON text,
// which is written as a save with its checksum and cipher first, so that the reader's inner parts are reached.

#include "Fuzz/Support/FuzzInput.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Profile/Storage/SaveFile.h"
#include "cvwebtools/Json.h"

#include <fstream>

namespace
{

constexpr int32_t kSlot = 0;

bool WriteSave(const std::string& path, std::string_view file, bool asText)
{
    if (!asText)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(file.data(), std::streamsize(file.size()));
        return true;
    }
    SaveFile save;
    save.version = PlayerProfile::kVersion;
    return cvwebtools::json::Parse(file, save.document) && save.document.isObject() && save.Write(path);
}

void Read(std::string_view input)
{
    if (input.empty())
        return;
    const bool asText = static_cast<uint8_t>(input[0]) % 2 == 1;
    const auto files = fuzz::SplitFiles(input.substr(1));
    const std::string path = ProfileSaveManager::GetSaveFilePath(kSlot);
    if (WriteSave(path, files[0], asText))
    {
        GameDataOwners owners;
        const auto gameData = ombrel::makeCounted<test::MemoryFileSystem>();
        gameData->files["gamedata.lvc"] = std::string(fuzz::FileAt(files, 1));
        if (owners.data.Create(*gameData))
            owners.cars.Finalize();
        ProfileSaveManager::GetInstance().SelectSlot(kSlot);
    }
    // Set-aside copies would pile up.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        std::filesystem::remove_all(entry.path());
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
