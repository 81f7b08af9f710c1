#pragma once

#include "dravo/input/InputDevice.h"

#include <string>

namespace dravo
{

/// Keys are buttons, by slot; `host::PhoneKey` names the slots that a desktop can press.
class Keyboard final : public InputDevice
{
public:
    static constexpr int kKeyCount = 103;

    explicit Keyboard(InputManager& manager) : InputDevice(manager, {.buttons = kKeyCount}) {}

    std::string_view GetType() const override { return "Keyboard"; }
    bool OnEvent(InputEvent& event) override;

    /// The slot's character, or 0.
    static int GetKeyCode(int keyIndex);
    void PostKey(int keyIndex, bool pressed, int character = 0);

    /// Starts a new text with this id.
    void ResetText(int textId, std::wstring text = {});

private:
    int32_t GetModifiers() const;

    int m_textId = 0;
    std::wstring m_typedText;
};

}  // namespace dravo
