#pragma once

#include "Support/TestFiles.h"

#include "nimbar/device/CorvantiID.h"

#include "host/Directories.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace test
{

/// A home of its own for one test, with the settings of the online client cleared; the process's account cache is
/// forgotten at both ends, as a restart of the game does.
class NimbarTestHome
{
public:
    NimbarTestHome()
    {
        host::SetHomeDirectory(m_home.Path().string());
        nimbar::CorvantiID::ForgetCachedCVUID();
        Save("SPEEDHALL_SERVER", m_server);
        Save("SPEEDHALL_CA_FILE", m_caFile);
        unsetenv("SPEEDHALL_SERVER");
        unsetenv("SPEEDHALL_CA_FILE");
    }

    ~NimbarTestHome()
    {
        nimbar::CorvantiID::ForgetCachedCVUID();
        Restore("SPEEDHALL_SERVER", m_server);
        Restore("SPEEDHALL_CA_FILE", m_caFile);
    }

    NimbarTestHome(const NimbarTestHome&) = delete;
    NimbarTestHome& operator=(const NimbarTestHome&) = delete;

    const std::filesystem::path& Path() const { return m_home.Path(); }

private:
    static void Save(const char* name, std::optional<std::string>& out)
    {
        if (const char* value = std::getenv(name))
            out = value;
    }

    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    TempDir m_home;
    std::optional<std::string> m_server;
    std::optional<std::string> m_caFile;
};

}  // namespace test
