/*
 * Keeps named strings in memory and mirrors them in a text file in the Library folder. Each access
 * first runs LoadIfMoved, which reads the file if its path is not the one last used, and each
 * change writes the whole file again through Save. Numbers and booleans are stored as text through
 * GetString and SetString. LoadIfMoved and Save take no lock themselves and expect the caller to
 * hold m_mutex.
 */
#include "host/KeyValueStore.h"

#include "host/Directories.h"
#include "host/Log.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace host
{
namespace
{

/// A line of the file is `key=value`, with `%XX` for the bytes that would break that form.
std::string Escape(std::string_view text)
{
    std::string result;
    for (const unsigned char c : text)
    {
        // The unset rest of the array is zero, so an ordinary byte is already a string of one
        // character. "a=b" becomes "a%3Db" and a line break "%0A". The percent sign is escaped
        // too, or Unescape could not tell it from a code.
        char code[4] = {static_cast<char>(c)};
        if (c < ' ' || c > '~' || c == '%' || c == '=')
            std::snprintf(code, sizeof code, "%%%02X", c);
        result += code;
    }
    return result;
}

std::string Unescape(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        unsigned char c = text[i];
        // A percent sign with fewer than two characters after it is kept as it stands.
        if (c == '%' && i + 2 < text.size())
        {
            std::from_chars(text.data() + i + 1, text.data() + i + 3, c, 16);
            i += 2;
        }
        result += static_cast<char>(c);
    }
    return result;
}

template <class Number>
Number Parse(const std::optional<std::string>& text)
{
    // Stays 0 when the key is missing, the text does not start with a number or the number is out
    // of range. "12abc" gives 12.
    Number value = 0;
    if (text)
        std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

bool ReplaceFile(const std::string& path, std::string_view content)
{
    // The new content is written beside the old file and then renamed over it, so a write that
    // fails halfway leaves the old file whole.
    const std::string temporary = path + ".new";
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0)
        return false;
    const bool written = write(file, content.data(), content.size()) == std::ssize(content);
    // close comes first, so that the descriptor is released even when the write fell short.
    return close(file) == 0 && written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string fileName) : m_fileName(std::move(fileName)) {}

std::optional<std::string> KeyValueStore::GetString(std::string_view key)
{
    const std::scoped_lock lock(m_mutex);
    LoadIfMoved();
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::nullopt : std::optional(found->second);
}

int64_t KeyValueStore::GetInteger(std::string_view key)
{
    return Parse<int64_t>(GetString(key));
}

double KeyValueStore::GetDouble(std::string_view key)
{
    return Parse<double>(GetString(key));
}

bool KeyValueStore::GetBool(std::string_view key)
{
    return GetInteger(key) != 0;
}

bool KeyValueStore::Contains(std::string_view key)
{
    return GetString(key).has_value();
}

std::vector<std::string> KeyValueStore::Keys()
{
    const std::scoped_lock lock(m_mutex);
    LoadIfMoved();
    std::vector<std::string> keys;
    for (const auto& entry : m_values)
        keys.push_back(entry.first);
    return keys;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value)
{
    const std::scoped_lock lock(m_mutex);
    LoadIfMoved();
    // The value stays in memory even if saving fails; false means that the file does not have it
    // yet. The next successful save writes it along with the rest.
    m_values[std::string(key)] = value;
    return Save();
}

bool KeyValueStore::SetInteger(std::string_view key, int64_t value)
{
    return SetString(key, std::to_string(value));
}

bool KeyValueStore::SetDouble(std::string_view key, double value)
{
    char text[32];
    // to_chars writes the shortest text that reads back as the same double, so 0.1 is stored as
    // "0.1". Such a text has at most 24 characters and fits.
    return SetString(key, {text, std::to_chars(text, std::end(text), value).ptr});
}

bool KeyValueStore::SetBool(std::string_view key, bool value)
{
    return SetInteger(key, value);
}

bool KeyValueStore::Remove(std::string_view key)
{
    const std::scoped_lock lock(m_mutex);
    LoadIfMoved();
    // Removing a key that is not there succeeds without touching the file.
    return m_values.erase(std::string(key)) == 0 || Save();
}

void KeyValueStore::LoadIfMoved()
{
    // The path is asked for on each access, because SetHomeDirectory may have moved the home since
    // the last one.
    std::string path = GetDirectory(Directory::Library) + '/' + m_fileName;
    if (path == m_path)
        return;
    m_path = std::move(path);
    // Values of the former home must not mix with those of the new one. If the new file does not
    // exist, the store is simply empty.
    m_values.clear();

    std::ifstream file(m_path);
    for (std::string line; std::getline(file, line);)
    {
        // Escape leaves no "=" inside a key, so the first one is the separator. Lines without one
        // are skipped.
        if (const size_t split = line.find('='); split != std::string::npos)
            m_values[Unescape(line.substr(0, split))] = Unescape(line.substr(split + 1));
    }
}

bool KeyValueStore::Save() const
{
    std::string content;
    for (const auto& [key, value] : m_values)
        content += Escape(key) + '=' + Escape(value) + '\n';
    if (ReplaceFile(m_path, content))
        return true;
    LogFormat(LogLevel::Error, "host", "cannot write %s: %s", m_path.c_str(), std::strerror(errno));
    return false;
}

KeyValueStore& UserDefaults()
{
    // Never destroyed, so code that runs while the process exits can still use it.
    static KeyValueStore* const store = new KeyValueStore("defaults.txt");
    return *store;
}

KeyValueStore& Keychain()
{
    static KeyValueStore* const store = new KeyValueStore("keychain.txt");
    return *store;
}

}  // namespace host
