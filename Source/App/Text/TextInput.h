#pragma once

#include <string>

/// The game's side of text entry: the menus show and hide the keyboard through it and read the text with a limit.
class TextInput
{
public:
    /// Registers itself in `g_textInput`.
    TextInput();
    virtual ~TextInput();

    /// Pauses the scene unless someone else has.
    void Show(const std::string& text);
    void Hide();
    /// The text, cut to the maximum length in bytes and written back to the field.
    std::string GetText();
    /// -1 for no limit.
    void SetMaxLength(int length) { m_maxLength = length; }
    bool IsActive() const;
    bool IsTextAccepted() const;
    void NotifyAnyTouch() const;
    /// The keyboard animates, or is up and idle: the game then skips its own update and drawing.
    bool IsBusy() const;

private:
    std::string m_text;
    bool m_scenePaused = false;
    int m_maxLength = -1;
};

extern TextInput* g_textInput;
