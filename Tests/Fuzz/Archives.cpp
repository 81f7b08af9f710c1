// Every archive reader of the game over the same bytes: the engine's zip and pak archives and CRC lists, the game's
// custom paks and scrambled zips, and the sound engine's zip and hashed archives.
//
// Input: the archive, then optionally the name of an entry to open (readers without a listing find entries by name).

#include "Data/Archives/CCustomPakReader.h"
#include "Data/Archives/CScrambledZipReader.h"
#include "Fuzz/Support/FuzzInput.h"
#include "ombrel/io/archive/CPakReader.h"
#include "ombrel/io/archive/CZipReader.h"
#include "ombrel/io/archive/CrcListFile.h"
#include "tny/FileSystemInterface.h"

namespace
{

/// The key that `seeds.py` scrambles its CRC lists with.
constexpr int32_t kCrcListKey = 7;

void ReadAndClose(const boost::intrusive_ptr<ombrel::io::IReadFile>& file)
{
    if (file)
        fuzz::ReadToEnd(*file);
}

void ReadEngineArchives(std::string_view bytes)
{
    using namespace ombrel::io;
    for (const uint32_t poolSize : {0u, 2u})
    {
        const auto zip = ombrel::makeCounted<CZipReader>(fuzz::MemoryFile(bytes, "fuzz.zip"), true, true, poolSize);
        for (int i = 0; i < zip->getFileCount(); ++i)
            ReadAndClose(zip->openFileByIndex(i));
        zip->releaseUnusedStreams();
    }

    const auto pak = ombrel::makeCounted<CPakReader>(fuzz::MemoryFile(bytes, "fuzz.pak"), true);
    for (int i = 0; i < pak->getFileCount(); ++i)
        ReadAndClose(pak->openFile(pak->getFileEntry(i).lookupName));

    parseCrcListFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, kCrcListKey);
}

void ReadGameArchives(std::string_view bytes, std::string_view name)
{
    const ombrel::io::SArchiveNaming naming{.ignoreCase = true, .ignorePaths = true};
    const auto pak = ombrel::makeCounted<CCustomPakReader>(fuzz::MemoryFile(bytes, "fuzz.cvk"), naming);
    ReadAndClose(pak->createAndOpenFile(name));

    const auto file = fuzz::MemoryFile(bytes, "fuzz.cvk");
    if (CScrambledZipReader::isScrambledZipFile(*file))
    {
        const auto zip = ombrel::makeCounted<CScrambledZipReader>(file, naming);
        ReadAndClose(zip->openFile(name));
    }
}

void ReadSoundArchives(std::string_view bytes, std::string_view name)
{
    const std::string path = fuzz::WriteScratchFile("sounds.zip", bytes).string();
    tny::FileSystemInterface files;
    if (files.AddArchive(path, true, true, true) == 0 && !name.empty())
    {
        if (const auto file = files.OpenFile(std::string(name)))
            file->ReadAll();
    }
}

void Read(std::string_view input)
{
    const auto files = fuzz::SplitFiles(input);
    const std::string_view archive = files[0];
    const std::string_view name = fuzz::FileAt(files, 1);
    ReadEngineArchives(archive);
    ReadGameArchives(archive, name);
    ReadSoundArchives(archive, name);
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
