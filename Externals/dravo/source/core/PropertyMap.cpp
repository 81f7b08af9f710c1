/*
 * Keeps typed values under string keys, guarded by one mutex, and saves the persistent ones as
 * lines of text. SetProperty creates or overwrites an entry and then saves if the entry is
 * persistent; GetProperty reports whether the key exists and has the expected type.
 */
#include "dravo/core/PropertyMap.h"

#include "dravo/core/Console.h"
#include "dravo/core/Globals.h"
#include "dravo/file/FileStream.h"
#include "iphone/StartupProperties.h"

#include <sstream>

namespace dravo
{
namespace
{

// Indexed by the number of the type, so the order must follow the enumeration.
constexpr const char* kTypeNames[] = {"any", "int32", "int64", "float", "bool", "string", "invalid"};

template <class T>
constexpr bool kHoldsValue = !std::is_same_v<T, std::monostate>;

std::string ToText(const PropertyMap::Data& data, std::ios::fmtflags format = {})
{
    std::ostringstream text;
    text.setf(format);
    std::visit(
        [&]<class T>(const T& value) {
            // An empty value has no output operator and gives empty text.
            if constexpr (kHoldsValue<T>)
                text << value;
        },
        data);
    return text.str();
}

}  // namespace

PropertyMap& PropertyMap::GetInstance()
{
    return GetGlobals()->GetPropertyMap();
}

PropertyMap::PropertyMap()
{
    // Passes the object itself, since GetInstance would ask for globals that may still be under
    // construction.
    RecordHardware(*this);
    RecordBuildComponents(*this);
}

void PropertyMap::SetProperty(std::string_view key, Data data, unsigned flags)
{
    // Still held when Save locks it again, so the mutex must be recursive.
    const std::scoped_lock lock(m_mutex);
    auto entry = m_entries.find(key);
    if (entry == m_entries.end())
        entry = m_entries.emplace(key, Value{flags, {}}).first;
    entry->second.data = std::move(data);

    if (m_verbose)
    {
        const std::string text = ToText(entry->second.data, std::ios::boolalpha | std::ios::fixed);
        Console::Println("SetProperty %s -> %s", entry->first.c_str(), text.c_str());
    }
    if (entry->second.flags & kPersistent)
        Save();
}

void PropertyMap::SetProperty(std::string_view key, const char* text, unsigned flags)
{
    if (text)
        SetProperty(key, Data(std::string(text)), flags);
}

PropertyMap::Result PropertyMap::GetProperty(std::string_view key, Type expected) const
{
    const std::scoped_lock lock(m_mutex);
    const auto entry = m_entries.find(key);
    if (entry == m_entries.end())
        return {};
    const bool matches = expected == Type::Any || expected == entry->second.GetType();
    // A value of another type is handed over too, and only the status tells.
    return {matches ? Status::Found : Status::WrongType, entry->second};
}

void PropertyMap::Save() const
{
    const std::scoped_lock lock(m_mutex);
    if (!m_saveEnabled)
        return;

    std::string text;
    for (const auto& [key, value] : m_entries)
    {
        if (value.flags & kPersistent)
        {
            // The persistent bit is implied and left out: a session.idle of 25000 with that flag
            // alone becomes "session.idle int64 0 25000".
            text += key + ' ' + kTypeNames[static_cast<int>(value.GetType())] + ' ' +
                    std::to_string(value.flags & ~kPersistent) + ' ' + ToText(value.data) + '\n';
        }
    }
    FileStream file("properties.bin", Location::Documents | FileFlags::Overwrite);
    file.Write(text.data(), static_cast<int>(text.size()));
}

}  // namespace dravo
