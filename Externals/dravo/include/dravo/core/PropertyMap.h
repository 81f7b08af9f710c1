#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace dravo
{

/// Typed facts about the device, the build, the locale and the session. Safe on any thread.
class PropertyMap
{
public:
    /// Of an entry's flags only this bit has an effect: the entry is saved.
    static constexpr unsigned kPersistent = 1;

    enum class Type
    {
        Any = 0,
        Int32 = 1,
        Int64 = 2,
        Float = 3,
        Bool = 4,
        String = 5,
        Invalid = 6,
    };

    enum class Status
    {
        Found = 0,
        WrongType = 1,
        Missing = 2,
    };

    /// The alternatives are in the order of `Type`.
    using Data = std::variant<std::monostate, int32_t, int64_t, float, bool, std::string>;

    struct Value
    {
        unsigned flags = 0;
        Data data;

        Type GetType() const { return data.index() == 0 ? Type::Invalid : static_cast<Type>(data.index()); }
    };

    struct Result
    {
        Status status = Status::Missing;
        Value value;
    };

    /// The root object's.
    static PropertyMap& GetInstance();

    /// Starts with the facts about the hardware and the build's components.
    PropertyMap();

    /// An entry keeps the flags of its first setting.
    void SetProperty(std::string_view key, Data data, unsigned flags = 0);
    /// A null text changes nothing.
    void SetProperty(std::string_view key, const char* text, unsigned flags = 0);

    Result GetProperty(std::string_view key, Type expected = Type::Any) const;

    /// `fallback` when the key is missing or holds another type.
    template <class T>
    T Get(std::string_view key, T fallback = {}) const
    {
        const Result result = GetProperty(key);
        const T* value = std::get_if<T>(&result.value.data);
        return value ? *value : fallback;
    }

    std::string GetString(std::string_view key) const { return Get<std::string>(key); }

    void SetSaveEnabled(bool enabled) { m_saveEnabled = enabled; }
    /// If enabled, writes the persistent entries to "properties.bin" in the documents.
    void Save() const;

private:
    mutable std::recursive_mutex m_mutex;
    std::map<std::string, Value, std::less<>> m_entries;
    bool m_verbose = false;
    bool m_saveEnabled = false;
};

}  // namespace dravo
