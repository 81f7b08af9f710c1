#include "swfplayer/as2/ASKey.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/KeyCode.h"
#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

namespace
{

constexpr int kReservedMembers = 32;

constexpr std::pair<const char*, KeyCode> kConstants[] = {
    {"BACKSPACE", KeyBackspace}, {"CAPSLOCK", KeyCapsLock}, {"CONTROL", KeyControl},
    {"DELETEKEY", KeyDelete},    {"DOWN", KeyDown},         {"END", KeyEnd},
    {"ENTER", KeyEnter},         {"ESCAPE", KeyEscape},     {"HOME", KeyHome},
    {"INSERT", KeyInsert},       {"LEFT", KeyLeft},         {"PGDN", KeyPageDown},
    {"PGUP", KeyPageUp},         {"RIGHT", KeyRight},       {"SHIFT", KeyShift},
    {"SPACE", KeySpace},         {"TAB", KeyTab},           {"UP", KeyUp}};

void addListener(const FunctionCall& fn)
{
    if (fn.nargs < 1)
        logError("key_add_listener needs one argument (the listener object)\n");
    else if (!fn.arg(0).toObject())
        logError("key_add_listener passed a NULL object; ignored\n");
    else if (auto* key = fn.thisAs<ASKey>())
        key->listeners.add(fn.arg(0).toObject());
}

void removeListener(const FunctionCall& fn)
{
    if (fn.nargs < 1)
        logError("key_remove_listener needs one argument (the listener object)\n");
    else if (auto* key = fn.thisAs<ASKey>())
        key->listeners.remove(fn.arg(0).toObject());
}

void getAscii(const FunctionCall& fn)
{
    if (const auto* key = fn.thisAs<ASKey>(); key && key->lastKeyCode > 0)
        *fn.result = String(std::string(1, static_cast<char>(key->lastKeyCode)));
}

void getCode(const FunctionCall& fn)
{
    if (const auto* key = fn.thisAs<ASKey>())
        *fn.result = key->lastKeyCode;
}

void isDown(const FunctionCall& fn)
{
    const int code = fn.arg(0).toInt();
    if (fn.nargs < 1)
        logError("key_is_down needs one argument (the key code)\n");
    else if (const auto* key = fn.thisAs<ASKey>())
        *fn.result = code >= 0 && code < ASKey::kKeyCount && key->keysDown.test(code);
}

void isToggled(const FunctionCall& fn)
{
    if (fn.thisAs<ASKey>())
        *fn.result = false;
}

constexpr NativeMethod kMethods[] = {{"addListener", addListener}, {"getAscii", getAscii},
                                     {"getCode", getCode},         {"isDown", isDown},
                                     {"isToggled", isToggled},     {"removeListener", removeListener}};

}  // namespace

ASObject* createKeyObject(Player* player)
{
    auto* key = new ASKey(player);
    key->getMembers().reserve(kReservedMembers);
    for (const auto& [name, code] : kConstants)
        key->writeMember(name, static_cast<int>(code));
    addNativeMethods(*key, kMethods);
    return key;
}

}  // namespace swfplayer
