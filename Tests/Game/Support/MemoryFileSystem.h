#pragma once

#include "Support/TestFiles.h"
#include "ombrel/io/CDravoFileSystem.h"

#include <map>
#include <string>

namespace test
{

/// A file system of only the files that a test puts into it.
class MemoryFileSystem : public ombrel::io::CDravoFileSystem
{
public:
    std::map<std::string, std::string> files;

    /// Takes in every file of a fixture folder.
    void AddFixtures(std::string_view folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(Fixture(folder)))
            files[entry.path().filename()] = ReadFile(entry.path());
    }

    bool fileExists(const std::string& name) const override { return files.contains(name); }

    boost::intrusive_ptr<ombrel::io::IReadFile> openFile(const std::string& name) override
    {
        if (!fileExists(name))
            return nullptr;
        const std::string& bytes = files[name];
        return ombrel::io::createMemoryFile(bytes.data(), static_cast<int32_t>(bytes.size()), name);
    }
};

}  // namespace test
