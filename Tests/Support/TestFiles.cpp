/*
 * Gives test programs their paths, file access, child processes and temporary folders. The paths
 * are worked out from where the running executable lies, so the working directory does not matter.
 * RunPython puts a command line together and hands it to RunProcess, which collects the child's
 * output in a file inside a TempDir and returns it once the child has ended. Failures to read,
 * write, start or create are thrown as std::runtime_error.
 */
#include "Support/TestFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test
{
namespace
{
namespace fs = std::filesystem;

fs::path ThisProgram()
{
    return fs::read_symlink("/proc/self/exe");
}

fs::path BuildDirectory()
{
    // Two levels up: for build/tests/Avm1 this gives build.
    return ThisProgram().parent_path().parent_path();
}
}  // namespace

fs::path Fixture(std::string_view name)
{
    // An empty name yields the program's fixture folder itself.
    return BuildDirectory() / "fixtures" / ThisProgram().filename() / name;
}

fs::path DataRoot()
{
    return BuildDirectory() / "data-root";
}

fs::path Program(std::string_view name)
{
    return ThisProgram().parent_path() / name;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), {}};
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    // Made absolute first, since a bare file name has an empty parent that cannot be created.
    fs::create_directories(fs::absolute(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    // Flushing here brings a late write error to light; the destructor would swallow it.
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush())
        throw std::runtime_error("cannot write " + path.string());
}

ProcessResult RunProcess(const std::vector<std::string>& arguments)
{
    const TempDir folder;
    const fs::path outputPath = folder / "output";

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The pointers borrow from `arguments`, and the null ends the list for the child.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t redirection;
    posix_spawn_file_actions_init(&redirection);
    posix_spawn_file_actions_addopen(&redirection, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT, 0600);
    // Must follow the opening of standard output: both streams then share one file offset and do
    // not overwrite each other.
    posix_spawn_file_actions_adddup2(&redirection, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    // The error is the return value, not errno.
    const int error = posix_spawnp(&child, argv[0], &redirection, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&redirection);
    if (error != 0)
        throw std::runtime_error("cannot start " + arguments[0]);

    int status = 0;
    // The file is complete only after the child has ended, so the wait comes before the read.
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outputPath)};
}

ProcessResult RunPython(std::string_view source, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"env",
                                        "PYTHONPATH=" + (BuildDirectory() / "python").string(),
                                        SPEEDHALL_PYTHON,
                                        "-B",
                                        "-c",
                                        std::string(source)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProcess(command);
}

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "speedhall-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create " + pattern);
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The overload with an error code does not throw, which a destructor must not do.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}
}  // namespace test
