/*
 * Connects the menus to the platform keyboard and pauses the current scene while text is entered.
 * The latest instance registers itself as the global one. Show() and Hide() work as a pair through
 * a flag that remembers whether this object did the pausing.
 */
#include "App/Text/TextInput.h"

#include "App/Game.h"
#include "Platform/Keyboard.h"
#include "Scenes/BaseScene.h"

TextInput* g_textInput = nullptr;

TextInput::TextInput()
{
    g_textInput = this;
}

TextInput::~TextInput()
{
    // A newer instance may have registered since; its pointer must stay.
    if (g_textInput == this)
        g_textInput = nullptr;
}

void TextInput::Show(const std::string& text)
{
    m_text = text;
    Keyboard::Show();
    Keyboard::SetText(text);
    BaseScene* scene = g_game ? g_game->GetCurrentScene() : nullptr;
    // A scene that is already paused is left alone and the flag stays unset, so Hide() does not
    // resume what someone else paused.
    if (scene && !scene->IsPaused())
    {
        scene->SetPaused(true);
        m_scenePaused = true;
    }
}

void TextInput::Hide()
{
    Keyboard::Hide();
    if (m_scenePaused)
    {
        m_scenePaused = false;
        if (BaseScene* scene = g_game ? g_game->GetCurrentScene() : nullptr)
            scene->SetPaused(false);
    }
}

std::string TextInput::GetText()
{
    Keyboard::GetText(m_text);
    if (m_maxLength != -1 && m_maxLength < static_cast<int>(m_text.size()))
    {
        // Cut on a character boundary, so that the field never holds half a character.
        size_t cut = static_cast<size_t>(std::max(m_maxLength, 0));
        // Bytes of the form 10xxxxxx continue a UTF-8 character. With a limit of 3, "ab" and a
        // two-byte letter take 4 bytes; byte 3 is a continuation, so the cut moves back to 2 and
        // leaves "ab".
        while (cut > 0 && (static_cast<unsigned char>(m_text[cut]) & 0xC0) == 0x80)
            --cut;
        m_text.resize(cut);
    }
    Keyboard::SetText(m_text);
    return m_text;
}

bool TextInput::IsActive() const
{
    return Keyboard::IsActive();
}

bool TextInput::IsTextAccepted() const
{
    return Keyboard::IsTextAccepted();
}

void TextInput::NotifyAnyTouch() const
{
    Keyboard::NotifyAnyTouch();
}

bool TextInput::IsBusy() const
{
    if (Keyboard::IsChangingFrame())
        return true;
    return Keyboard::IsActive() && !Keyboard::IsTextChanged();
}
