/*
 * Gives scripts timers, a clock, a dictionary and lookups between classes and their names.
 * Intervals and timeouts share one template and differ only in the repeat count. Each start makes
 * a timer and answers its identity, by which clearTimer() later finds it among the root's timers.
 * The dictionary also relies on identities, to turn objects into text keys.
 */
#include "swfplayer/as3/UtilsPackage.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/builtins/ASTimer.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Time.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Root.h"

namespace swfplayer
{

namespace
{

String dictionaryKeyText(const ASValue& key)
{
    // The number 5 and the text "5" are the same key. An object with the identity 26 becomes
    // "0x1a", and null becomes "0x0".
    if (!key.isObject())
        return key.toString();
    return String::format("0x%x", key.isNull() ? 0u : key.toObject()->getIdentity());
}

/// Every object is a key of its own. Keys are kept as texts: they keep nothing alive, and for..in lists the texts.
class ASDictionary final : public ASObject
{
public:
    using ASObject::ASObject;

    bool getMemberByValue(const ASValue& key, ASValue& result) override
    {
        return readMember(dictionaryKeyText(key), result);
    }
    bool setMemberByValue(const ASValue& key, const ASValue& value) override
    {
        return writeMember(dictionaryKeyText(key), value);
    }
    bool deleteMemberByValue(const ASValue& key) override { return deleteMember(dictionaryKeyText(key)); }
};

/// Milliseconds since any movie first asked.
void getTimer(const FunctionCall& fn)
{
    // Set by the first call, which therefore answers about 0. All players in the process share it.
    static const uint64_t epoch = getTicksMs();
    *fn.result = static_cast<int32_t>(getTicksMs() - epoch);
}

/// Takes a function, a delay in milliseconds and the function's arguments, and answers an id.
template <int RepeatCount>
void startTimer(const FunctionCall& fn)
{
    constexpr int kFirstExtraArg = 2;
    ASFunction* function = fn.arg(0).toFunction();
    ASObject* boundObject = nullptr;
    // For a method that was taken from an object, this also finds the object, which the timer
    // needs for its calls.
    fn.arg(0).getMethod(function, boundObject);

    // Arguments from index 2 on are for the function: setTimeout(f, 100, "a") calls f with "a".
    auto* timer = new ASTimer(boundObject, function, fn.arg(1).toNumber(), fn, kFirstExtraArg);
    timer->setRepeatCount(RepeatCount);
    *fn.result = timer->getIdentity();
}

void clearTimer(const FunctionCall& fn)
{
    const Player* player = fn.getPlayer();
    if (!player || !player->getRoot())
        return;
    const auto id = static_cast<uint32_t>(fn.arg(0).toInt());
    // Both clear functions end up here, so either one stops an interval or a timeout. An unknown
    // id matches no timer.
    player->getRoot()->getTimers().forEach([id](ASObject& member) {
        if (auto* timer = objectCast<ASTimer>(&member); timer && timer->getIdentity() == id)
            timer->remove();
    });
}

void getDefinitionByName(const FunctionCall& fn)
{
    // "flash.display.Sprite" is looked up as "Sprite" in the package "flash.display".
    const auto [package, name] = splitQualifiedName(fn.arg(0).getString());
    Player* player = fn.getPlayer();
    *fn.result = player ? player->getClassManager().getClass(package, name, true) : nullptr;
}

void getQualifiedClassName(const FunctionCall& fn)
{
    // Null, plain values and objects without a class are all called "Object".
    const ASObject* object = fn.arg(0).toObject();
    *fn.result = object && object->getClass() ? object->getClass()->getFullName() : String("Object");
}

// A timer with the repeat count 0 goes on until it is removed.
constexpr int kForEver = 0;

constexpr NativeMethod kFunctions[] = {
    {"getTimer", getTimer},
    {"setInterval", startTimer<kForEver>},
    {"clearInterval", clearTimer},
    {"setTimeout", startTimer<1>},
    {"clearTimeout", clearTimer},
    {"getDefinitionByName", getDefinitionByName},
    {"getQualifiedClassName", getQualifiedClassName},
};

}  // namespace

void registerUtils(ASPackage& package)
{
    package.defineClass(ASTimer::getNativeClass());
    package.defineClass({.name = "Dictionary", .creator = createNative<ASDictionary>});
    package.defineFunctions(kFunctions);
}

}  // namespace swfplayer
