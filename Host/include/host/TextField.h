#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host
{

/// An invisible line of text. While it has the focus the keyboard types into it and presses none of the phone's keys,
/// except Escape, which takes the focus away and goes on as the phone's back key. For the run loop's thread.
class TextField
{
public:
    std::function<void()> onChanged;  ///< the player typed or deleted
    std::function<void()> onReturn;   ///< the player pressed Return
    std::function<void()> onCancel;   ///< the player pressed Escape; the field has lost the focus

    TextField() = default;
    ~TextField() { Blur(); }
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    /// The field that has the focus, or null.
    static TextField* Focused();

    void Focus();
    void Blur();
    bool HasFocus() const { return Focused() == this; }

    /// UTF-8.
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    /// What the keyboard does to the focused field.
    void Type(std::string_view utf8);
    void DeleteBackward();
    void Return();
    void Cancel();

private:
    std::string m_text;
};

}  // namespace host
