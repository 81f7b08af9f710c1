#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host
{

/// Small named values that outlive the process, in a file of the library directory that only its owner can read.
/// Keys and strings may hold any bytes. Every change replaces the file atomically. Safe on any thread.
class KeyValueStore
{
public:
    explicit KeyValueStore(std::string fileName);

    std::optional<std::string> GetString(std::string_view key);
    /// The typed getters answer 0 or false for a missing key.
    int64_t GetInteger(std::string_view key);
    double GetDouble(std::string_view key);
    bool GetBool(std::string_view key);
    bool Contains(std::string_view key);
    std::vector<std::string> Keys();

    /// The changing operations answer false when the file could not be written.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInteger(std::string_view key, int64_t value);
    bool SetDouble(std::string_view key, double value);
    bool SetBool(std::string_view key, bool value);
    bool Remove(std::string_view key);

private:
    void LoadIfMoved();
    bool Save() const;

    std::mutex m_mutex;
    std::string m_fileName;
    std::string m_path;  ///< where `m_values` came from
    std::map<std::string, std::string, std::less<>> m_values;
};

/// Settings and identifiers.
KeyValueStore& UserDefaults();

/// Credentials. Callers build the key from the item's service and account.
KeyValueStore& Keychain();

}  // namespace host
