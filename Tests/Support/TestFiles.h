#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test
{
/// A file that the `fixtures.py` of this test program's folder wrote.
std::filesystem::path Fixture(std::string_view name = {});

/// The generated game data.
std::filesystem::path DataRoot();

/// Another program of this build.
std::filesystem::path Program(std::string_view name);

/// The file's bytes; throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// Replaces the file, making its folders; throws when it cannot be written.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

struct ProcessResult
{
    int exitCode = -1;   ///< -1 when a signal ended the process
    std::string output;  ///< standard output and standard error
};

/// Runs a program to its end. `arguments[0]` is looked up on PATH.
ProcessResult RunProcess(const std::vector<std::string>& arguments);

/// Runs Python source, which can import `Tools`, NumPy and Pillow, with `arguments` as `sys.argv[1:]`.
ProcessResult RunPython(std::string_view source, const std::vector<std::string>& arguments = {});

/// A new empty folder that is removed, with its contents, when the object dies.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
}  // namespace test
