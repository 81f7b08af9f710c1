#pragma once

#include "swfplayer/core/memory/Hash.h"
#include "swfplayer/core/strings/String.h"

namespace swfplayer
{

/// A table keyed by names. By default a key is a pointer to a permanent string; with `Key = String` the table keeps
/// copies. The operations that end in `NoCase` ignore letter case, and one table uses one kind throughout.
template <class Value, class Key = const String*>
class StringHash : public Hash<Key, Value>
{
public:
    int find(const String& name) const
    {
        return this->findIndex(name.hash(), [&](const Key& key) { return textOf(key) == name; });
    }

    int findNoCase(const String& name) const
    {
        return this->findIndex(name.hash(), [&](const Key& key) { return textOf(key).equalsNoCase(name); });
    }

    Value* get(const String& name) { return this->valueAt(find(name)); }
    const Value* get(const String& name) const { return this->valueAt(find(name)); }
    Value* getNoCase(const String& name) { return this->valueAt(findNoCase(name)); }
    const Value* getNoCase(const String& name) const { return this->valueAt(findNoCase(name)); }

    /// Adds without looking for the name.
    Value& add(const String& name, Value value) { return this->insert(name.hash(), keyOf(name), std::move(value)); }

    Value& set(const String& name, Value value) { return store(get(name), name, std::move(value)); }
    Value& setNoCase(const String& name, Value value) { return store(getNoCase(name), name, std::move(value)); }

private:
    static const String& textOf(const String& key) { return key; }
    static const String& textOf(const String* key) { return *key; }

    static Key keyOf(const String& name)
    {
        if constexpr (std::is_pointer_v<Key>)
        {
            assert(name.isPermanent());
            return &name;
        }
        else
        {
            return name;
        }
    }

    Value& store(Value* present, const String& name, Value value)
    {
        return present ? *present = std::move(value) : add(name, std::move(value));
    }
};

}  // namespace swfplayer
