/*
 * Treats keys as buttons numbered by slot, and derives characters and modifier bits from the
 * slots. PostKey sends an event with no modifiers set; OnEvent fills them in from the button
 * states when the event is handled.
 */
#include "dravo/input/Keyboard.h"

namespace dravo
{
namespace
{

/// Runs of slots that have characters.
constexpr std::pair<int, std::string_view> kKeyCodes[] = {
    {0, "0123456789abcdefghijklmnopqrstuvwxyz"},
    {56, "0123456789+-/*"},
    {71, "."},
    {73, " +-./#="},
};

/// Each modifier has two keys, in neighbouring slots.
constexpr std::pair<int, int32_t> kModifierKeys[] = {
    {93, KeyEvent::kShift},
    {95, KeyEvent::kControl},
    {99, KeyEvent::kAlt},
};

}  // namespace

bool Keyboard::OnEvent(InputEvent& event)
{
    if (event.type == IET_KEY_PRESSED || event.type == IET_KEY_RELEASED)
    {
        auto& key = event.As<KeyEvent>();
        // The button is set before the modifiers are read, so pressing a shift key already carries
        // kShift, and releasing it drops the bit unless its twin is still down.
        SetButton(key.keyIndex, event.type == IET_KEY_PRESSED);
        key.modifiers = GetModifiers();
    }
    return true;
}

int Keyboard::GetKeyCode(int keyIndex)
{
    for (const auto& [first, characters] : kKeyCodes)
    {
        // Slot 10 gives 'a' and slot 56 gives '0'. Slot 70 lies between two runs and gives 0.
        if (keyIndex >= first && keyIndex - first < std::ssize(characters))
            return characters[keyIndex - first];
    }
    return 0;
}

void Keyboard::PostKey(int keyIndex, bool pressed, int character)
{
    KeyEvent event{{}, GetKeyCode(keyIndex), keyIndex, 0, character};
    Post(pressed ? IET_KEY_PRESSED : IET_KEY_RELEASED, event);
}

void Keyboard::ResetText(int textId, std::wstring text)
{
    m_textId = textId;
    m_typedText = std::move(text);
}

int32_t Keyboard::GetModifiers() const
{
    int32_t modifiers = 0;
    for (const auto& [slot, bit] : kModifierKeys)
    {
        if (GetButton(slot).IsDown() || GetButton(slot + 1).IsDown())
            modifiers |= bit;
    }
    return modifiers;
}

}  // namespace dravo
