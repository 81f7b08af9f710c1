// The device keyboard for the text that menus ask for, and the checks of an entered name or message.

#include "App/Game.h"
#include "App/Text/TextInput.h"
#include "App/Text/TextUtils.h"
#include "Data/ProfanityFilter.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuManager.h"

namespace
{

using namespace menu_callbacks;

/// What the text typed is for.
enum KeyboardKind : int
{
    // The movie passes these values as plain numbers, so they must not be renumbered on this side
    // alone.
    NoKeyboard = 0,
    PlayerName = 1,
    TeamName = 2,
    WallMessage = 3,
};

// Used both as the limit of the keyboard and in NameLength. In UTF-8 an accented letter takes two
// bytes or more, so such a name reaches the limit with fewer than 17 characters.
constexpr int kNameMaxLength = 17;  ///< bytes
constexpr int kNameMinLength = 3;
constexpr int kMessageMaxLength = 86;
constexpr int kNoLimit = -1;

void ShowKeyboard(const FunctionCall& fn)
{
    const int kind = IntArg(fn, 0);
    // The request is recorded even when there is no device keyboard to show.
    if (MenuManager* manager = MenuManager::Instance())
        manager->SetKeyboardRequestId(kind);
    if (!g_textInput)
        return;
    // A kind without a limit of its own sets none here and relies on HideKeyboard having lifted
    // the previous one.
    g_textInput->Show(TextArg(fn, 1));
    if (kind == PlayerName || kind == TeamName)
        g_textInput->SetMaxLength(kNameMaxLength);
    else if (kind == WallMessage)
        g_textInput->SetMaxLength(kMessageMaxLength);
}

void HideKeyboard(const FunctionCall&)
{
    if (MenuManager* manager = MenuManager::Instance())
        manager->SetKeyboardRequestId(NoKeyboard);
    if (!g_textInput)
        return;
    g_textInput->Hide();
    // Lifts the limit of this request; otherwise a later text of another kind could be cut at the
    // 17 bytes of a name.
    g_textInput->SetMaxLength(kNoLimit);
}

/// The word list is read afresh for each name. Without the game's files nothing is flagged.
void NameProfanity(const FunctionCall& fn)
{
    const std::string name = TextArg(fn, 0);
    ombrel::io::IFileSystem* files = g_game ? g_game->GetFileSystem() : nullptr;
    *fn.result = files && !ProfanityFilter(*files).FindBadWord(name).empty();
}

void NameLength(const FunctionCall& fn)
{
    // Both ends are allowed: 3 and 17 bytes pass, 2 and 18 do not.
    const size_t length = TextArg(fn, 0).size();
    *fn.result = length >= kNameMinLength && length <= kNameMaxLength;
}

void NameTrim(const FunctionCall& fn)
{
    std::string name = TextArg(fn, 0);
    *fn.result = TrimString(name).c_str();
}

// Tests only that there is some text. The upper limit for a message is set on the keyboard, in
// ShowKeyboard.
void MessageLength(const FunctionCall& fn)
{
    *fn.result = !TextArg(fn, 0).empty();
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBShowKeyboard", ShowKeyboard},
    {"CBHideKeyboard", HideKeyboard},
    {"CBProfanityFilter_NameProfanity", NameProfanity},
    {"CBProfanityFilter_NameLength", NameLength},
    {"CBProfanityFilter_NameTrim", NameTrim},
    {"CBProfanityFilter_MsgLength", MessageLength},
};

}  // namespace

void RegisterMenuKeyboardCallbacks()
{
    Register(kCallbacks);
}
