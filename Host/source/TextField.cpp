/*
 * Keeps the one focused text field in a file-wide pointer and switches SDL text input with it;
 * edits change the UTF-8 text first and then call onChanged.
 */
#include "host/TextField.h"

#include <SDL.h>

namespace host
{
namespace
{

TextField* g_focused = nullptr;

bool IsUtf8Continuation(char byte)
{
    return (byte & 0xc0) == 0x80;
}

}  // namespace

TextField* TextField::Focused()
{
    return g_focused;
}

void TextField::Focus()
{
    g_focused = this;
    SDL_StartTextInput();
}

void TextField::Blur()
{
    if (!HasFocus())
        return;
    g_focused = nullptr;
    SDL_StopTextInput();
}

void TextField::Type(std::string_view utf8)
{
    m_text += utf8;
    if (onChanged)
        onChanged();
}

void TextField::DeleteBackward()
{
    if (m_text.empty())
        return;
    // Drops continuation bytes back to the lead byte, which the last pop_back takes: C3 A9 loses
    // A9 here, then C3.
    while (m_text.size() > 1 && IsUtf8Continuation(m_text.back()))
        m_text.pop_back();
    m_text.pop_back();
    if (onChanged)
        onChanged();
}

void TextField::Return()
{
    if (onReturn)
        onReturn();
}

void TextField::Cancel()
{
    Blur();
    if (onCancel)
        onCancel();
}

}  // namespace host
