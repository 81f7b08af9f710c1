#pragma once

#include <string>

/// The system keyboard, driven through a hidden text field: only the keyboard shows, and the menu draws the text.
/// The static wrappers create the one instance on first use, except those that say otherwise.
class Keyboard
{
public:
    static constexpr int kChangeWindow = 3;  ///< polls that count as changing after a change of text or frame
    static constexpr int kTouchWindow = 9;   ///< polls after a touch

    static void Show();
    static void Hide();
    static void SetText(const std::string& text);
    static void GetText(std::string& out);
    static bool IsActive();
    /// Cleared by the read.
    static bool IsTextAccepted();
    // These three do not create the instance.
    static bool IsChangingFrame();
    static bool IsTextChanged();
    static void NotifyAnyTouch();

    void show();
    void hide();
    void setText(const std::string& text);
    std::string getText() const;
    bool isActive() const { return mActive; }
    bool isTextAccepted();
    bool isChangingFrame() const { return mIsChangingFrame; }
    /// The flag before this call; each call counts the window down and clears the flag at its end.
    bool isTextChanged();
    void setTextChanged();
    void notifyAnyTouch();
    /// The return key, or the end of editing.
    void textFieldShouldReturn();
    void keyboardWillChangeFrame();
    void keyboardDidChangeFrame();
    void textFieldTextDidChange();

private:
    /// Null when no instance exists.
    static Keyboard* Find();
    static Keyboard& Instance();

    bool mActive = false;
    bool mTextAccepted = false;
    bool mIsChangingFrame = false;
    bool mIsTextFieldTextChanged = false;
    int mCoolDownFrames = 0;
};
