#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/object/ASValue.h"

#include <string>

/// A new object of a movie's player, filled member by member in the order that the movie's script lists them. The
/// movie's values own the object once it is handed over; this only fills it.
class ScriptObject
{
public:
    explicit ScriptObject(swfplayer::Player& player) : m_object(new swfplayer::ASObject(&player)) {}

    ScriptObject& Set(const char* name, const swfplayer::ASValue& value)
    {
        m_object->writeMember(swfplayer::String(name), value);
        return *this;
    }
    /// Every integer is a script number.
    ScriptObject& Set(const char* name, int value) { return Set(name, swfplayer::ASValue(static_cast<double>(value))); }
    ScriptObject& Set(const char* name, bool value) { return Set(name, swfplayer::ASValue(value)); }
    ScriptObject& Set(const char* name, const std::string& text)
    {
        return Set(name, swfplayer::ASValue(swfplayer::String(text)));
    }
    ScriptObject& Set(const char* name, const char* text) { return Set(name, std::string(text)); }
    /// An object or array, which the member then holds.
    ScriptObject& Set(const char* name, swfplayer::ASObject* object) { return Set(name, swfplayer::ASValue(object)); }

    swfplayer::ASObject* Get() const { return m_object; }

private:
    swfplayer::ASObject* m_object;
};
