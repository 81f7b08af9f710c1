/*
 * Counts this process's threads by walking the kernel's per-thread folders and matching each
 * thread's comm name against a prefix; an unreadable listing yields zero.
 */
#include "NamedThreads.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace test
{

size_t CountNamedThreads(std::string_view prefix)
{
    size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name.starts_with(prefix) ? 1 : 0;
    }
    return count;
}

}  // namespace test
