#pragma once

#include "swfplayer/display/Character.h"

#include <initializer_list>
#include <vector>

namespace swfplayer
{

/// The host's reference to a display object, which it does not keep alive. Once the object is gone every operation
/// does nothing and gives undefined, false or the empty text.
class CharacterHandle
{
public:
    CharacterHandle(Character* character = nullptr) { set(character); }

    void set(Character* character);
    Character* getCharacter() const;
    bool isValid() const { return getCharacter() != nullptr; }
    bool operator==(const Character* character) const { return getCharacter() == character; }
    bool isNot(const Character* character) const { return getCharacter() != character; }
    bool isSameAs(const CharacterHandle& other) const { return getCharacter() == other.getCharacter(); }

    /// An object in the result must not outlive the movie.
    ASValue invokeMethod(const char* name, std::span<const ASValue> arguments = {}) const;
    ASValue invokeMethod(const char* name, std::initializer_list<ASValue> arguments) const;
    /// A variable, by name or path, as a script in that movie clip would read it. Fields of classes are not found.
    ASValue getMember(const char* name) const;
    /// A field or property of the object's ActionScript 3 class.
    ASValue getMemberByString(const String& name) const;

    const String& getName() const;
    /// Of a movie clip.
    std::vector<CharacterHandle> getChildren() const;
    bool isEnabled() const;
    void setVisible(bool visible) const;
    void setDisplayCallback(DisplayCallback callback, void* userData = nullptr) const;
    /// Plays a movie clip from that label; false when it has none.
    bool gotoLabeledFrame(const char* label) const;
    /// Both only affect a text field.
    void setText(const String& text) const;
    void refreshText() const;

    /// When set before `set`, the handle finds whatever takes its object's place in the tree.
    bool keepPath = false;

private:
    mutable WeakPtr<Character> m_character;
    WeakPtr<Player> m_player;  ///< only with a path
    String m_path;
};

}  // namespace swfplayer
