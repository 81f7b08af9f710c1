/*
 * Lets a menu poll for text typed into a hidden field. The field's callbacks and the touch notice
 * set flags and a countdown, and the polls read them: reading the accepted flag clears it, while
 * the changed flag lasts for a number of polls. Keyboard and field are made together on first use,
 * which show, hide and setText rely on when they use the field unchecked.
 */
#include "Platform/Keyboard.h"

#include "App/Core/Log.h"
#include "host/TextField.h"

#include <memory>

namespace
{

std::unique_ptr<Keyboard> g_keyboard;
/// The hidden field that the keyboard types into.
std::unique_ptr<host::TextField> g_field;

}  // namespace

Keyboard* Keyboard::Find()
{
    return g_keyboard.get();
}

Keyboard& Keyboard::Instance()
{
    if (!g_keyboard)
    {
        // Stored before the callbacks are attached, since they reach the keyboard through
        // g_keyboard.
        g_keyboard = std::make_unique<Keyboard>();
        g_field = std::make_unique<host::TextField>();
        g_field->onChanged = [] { g_keyboard->textFieldTextDidChange(); };
        g_field->onReturn = [] { g_keyboard->textFieldShouldReturn(); };
        // Escape puts the keyboard away with nothing accepted, and the screen's back closes what asked for it.
        g_field->onCancel = [] { g_keyboard->hide(); };
    }
    return *g_keyboard;
}

void Keyboard::Show()
{
    Instance().show();
}

void Keyboard::Hide()
{
    Instance().hide();
}

void Keyboard::SetText(const std::string& text)
{
    Instance().setText(text);
}

void Keyboard::GetText(std::string& out)
{
    out = Instance().getText();
}

bool Keyboard::IsActive()
{
    return Instance().isActive();
}

bool Keyboard::IsTextAccepted()
{
    return Instance().isTextAccepted();
}

bool Keyboard::IsChangingFrame()
{
    return Find() && Find()->isChangingFrame();
}

bool Keyboard::IsTextChanged()
{
    return Find() && Find()->isTextChanged();
}

void Keyboard::NotifyAnyTouch()
{
    if (Keyboard* keyboard = Find())
        keyboard->notifyAnyTouch();
}

void Keyboard::show()
{
    g_field->Focus();
    mActive = true;
    mTextAccepted = false;
    // Showing counts as a change, so the first polls afterwards report true even if nothing is
    // typed.
    setTextChanged();
}

void Keyboard::hide()
{
    g_field->Blur();
    mActive = false;
    mIsChangingFrame = false;
}

void Keyboard::setText(const std::string& text)
{
    g_field->SetText(text);
}

std::string Keyboard::getText() const
{
    return g_field ? g_field->GetText() : std::string();
}

bool Keyboard::isTextAccepted()
{
    const bool accepted = mTextAccepted;
    mTextAccepted = false;
    return accepted;
}

bool Keyboard::isTextChanged()
{
    // After a text change the counter is 3: three polls return true while it falls to 2, 1 and 0.
    // The third clears the flag after its value was saved, so the fourth returns false.
    const bool changed = mIsTextFieldTextChanged;
    if (--mCoolDownFrames <= 0)
        mIsTextFieldTextChanged = false;
    return changed;
}

void Keyboard::setTextChanged()
{
    mIsTextFieldTextChanged = true;
    mCoolDownFrames = kChangeWindow;
}

void Keyboard::notifyAnyTouch()
{
    mIsTextFieldTextChanged = true;
    // Replaces the count instead of adding to it. A text change two polls after a touch therefore
    // cuts the remaining 7 polls to 3.
    mCoolDownFrames = kTouchWindow;
}

void Keyboard::textFieldShouldReturn()
{
    hide();
    // Escape calls only hide, so this flag is what tells an accepted text from an abandoned one.
    mTextAccepted = true;
}

void Keyboard::keyboardWillChangeFrame()
{
    LogDebug("keyboardWillChangeFrame");
    mIsChangingFrame = true;
}

void Keyboard::keyboardDidChangeFrame()
{
    LogDebug("keyboardDidChangeFrame");
    mIsChangingFrame = false;
    setTextChanged();
}

void Keyboard::textFieldTextDidChange()
{
    LogDebug("keyboard: the text changed");
    setTextChanged();
}
