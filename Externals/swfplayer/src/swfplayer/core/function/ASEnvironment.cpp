/*
 * Holds the values of running scripts and resolves names among them. A read searches the `with`
 * scopes from the inside out, then the locals, then the target, and last the special names and the
 * global object. A write looks for an existing variable in the scopes and locals, then goes to the
 * target, and makes a local only when there is no target. Paths bypass that search and address a
 * member of the object they name. Calls pass their arguments on the shared stack, so its height
 * and order matter to whoever calls.
 */
#include "swfplayer/core/function/ASEnvironment.h"

#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{
namespace
{

ASObject* ifCharacter(ASObject* object)
{
    return object && object->is(SWFType::Character) ? object : nullptr;
}

/// The innermost scope that has the member, or -1.
int findInScopes(WithStack withStack, const String& name, ASValue& value)
{
    // Scopes with a null object are skipped but keep their index, which callers use to address
    // `withStack` directly.
    for (int i = static_cast<int>(withStack.size()) - 1; i >= 0; --i)
        if (withStack[i].object && withStack[i].object->readMember(name, value))
            return i;
    return -1;
}

}  // namespace

ASEnvironment::ASEnvironment(Player* player, ASObject* target) : m_target(target), m_player(player) {}

ASEnvironment::~ASEnvironment() = default;

Player* ASEnvironment::getPlayer() const
{
    return m_player.get();
}

ASValue ASEnvironment::pop()
{
    if (stack.empty())
        return {};
    ASValue top = std::move(stack.back());
    stack.pop_back();
    return top;
}

// Pushing from the last to the first puts argument i at `topIndex() - i`, the layout `call_method`
// expects: (a, b, c) ends up as c, b, a with a on top. A push can move the stack's storage, which
// is why the arguments must not lie there.
void ASEnvironment::pushArguments(std::span<const ASValue> arguments)
{
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        push(*argument);
}

// Registers are counted back from the end, so the innermost call's are found first. With ten
// entries, register 0 is at index 9 and register 3 at index 6.
ASValue* ASEnvironment::findLocalRegister(int number)
{
    return localRegisters.contains(number) ? &localRegisters[localRegisters.size() - 1 - number] : nullptr;
}

ASObject* ASEnvironment::getTargetCharacter() const
{
    return ifCharacter(m_target.get());
}

void ASEnvironment::setTargetFromValue(const ASValue& value, ASObject* home)
{
    if (value.isString() && value.getString().empty())
        m_target = home;
    else if (ASObject* character = ifCharacter(findTarget(value)))
        m_target = character;
}

ASObject* ASEnvironment::findTarget(const ASValue& value) const
{
    return m_target ? m_target->resolveTarget(value) : nullptr;
}

bool ASEnvironment::getTargetMember(const String& name, ASValue& result) const
{
    return m_target && m_target->readMember(name, result);
}

bool ASEnvironment::setTargetMember(const String& name, const ASValue& value) const
{
    return m_target && m_target->writeMember(name, value);
}

// With the locals x, barrier, y, a search for x gives -1 when it stops at barriers and 0 when it
// goes past them. Going past them lets a function see the locals of its callers. Barriers
// themselves never match, not even an empty name.
int ASEnvironment::findLocal(const String& name, bool pastBarriers) const
{
    for (int i = locals.size() - 1; i >= 0; --i)
    {
        const bool isBarrier = locals[i].name.empty();
        if (isBarrier && !pastBarriers)
            break;
        if (!isBarrier && locals[i].name == name)
            return i;
    }
    return -1;
}

void ASEnvironment::declareLocal(const String& name)
{
    if (findLocal(name, false) < 0)
        addLocal(name, {});
}

void ASEnvironment::setLocal(const String& name, const ASValue& value)
{
    // Copied first, because `value` may lie in `locals`, whose storage can move when a local is
    // added.
    ASValue stored = value;
    if (const int index = findLocal(name, false); index >= 0)
        locals[index].value = std::move(stored);
    else
        addLocal(name, stored);
}

// A colon takes precedence over dots: `a.b:c` splits into `a.b` and `c`, as `a.b.c` does into
// `a.b` and `c`. A slash right before the colon is dropped, so `/a/:x` gives `/a` and `x`, but
// `/:x` keeps its lone slash as the target. The outputs are untouched when the result is false.
bool ASEnvironment::parsePath(const String& path, String& targetPath, String& variable)
{
    const std::string_view text = path.view();
    const size_t colon = text.rfind(':');
    const size_t separator = colon != text.npos ? colon : text.rfind('.');
    if (separator == text.npos)
        return false;
    const bool slashBeforeColon = separator == colon && colon >= 2 && text[colon - 1] == '/';
    targetPath = String(text.substr(0, separator - slashBeforeColon));
    variable = String(text.substr(separator + 1));
    return true;
}

ASValue ASEnvironment::getVariable(const String& path, WithStack withStack, int* scopeIndex) const
{
    String targetPath;
    String variable;
    if (!parsePath(path, targetPath, variable))
        return getVariableRaw(path, withStack, scopeIndex);

    // The path is followed from the target first and from the global object second. Neither scopes
    // nor locals are consulted for it, and `scopeIndex` is not written.
    ASObject* owner = m_target ? m_target->findTarget(targetPath.c_str()) : nullptr;
    if (const Player* player = getPlayer(); !owner && player)
        owner = player->getGlobal()->findTarget(targetPath.c_str());
    return owner ? owner->readMember(variable) : ASValue();
}

ASValue ASEnvironment::getVariableRaw(const String& name, WithStack withStack, int* scopeIndex) const
{
    ASValue value;
    if (const int scope = findInScopes(withStack, name, value); scope >= 0)
    {
        // Written only in this case, so a caller that needs to tell the cases apart must set it
        // beforehand.
        if (scopeIndex)
            *scopeIndex = scope;
    }
    else if (const int local = findLocal(name, true); local >= 0)
        return locals[local].value;
    else if (!getTargetMember(name, value))
        return getSpecialOrGlobal(name);
    // The copy reads a property through its getter.
    return ASValue(std::as_const(value));
}

// Comes last in the search, so a scope member, local or target member of the same name hides the
// special meaning.
ASValue ASEnvironment::getSpecialOrGlobal(const String& name) const
{
    const Player* player = getPlayer();
    if (!player)
        return {};
    switch (getStandardMemberId(name))
    {
    case StandardMember::This: return getTargetCharacter();
    case StandardMember::Root:
    case StandardMember::Level0: return player->getRootObject();
    case StandardMember::Global: return player->getGlobal();
    case StandardMember::Stage: return player->getStage();
    default: return player->getGlobal()->readMember(name);
    }
}

// A path is written only when it leads to a display object. Unlike in `getVariable`, the global
// object is not tried, and otherwise the value is dropped.
void ASEnvironment::setVariable(const String& path, const ASValue& value, WithStack withStack)
{
    String targetPath;
    String variable;
    if (!parsePath(path, targetPath, variable))
        setVariableRaw(path, value, withStack);
    else if (ASObject* character = ifCharacter(findTarget(targetPath)))
        character->writeMember(variable, value);
}

void ASEnvironment::setVariableRaw(const String& name, const ASValue& value, WithStack withStack)
{
    // The copy stays valid even if `value` lies in storage that the write moves. `present` only
    // serves the search.
    ASValue stored = value;
    ASValue present;
    if (const int scope = findInScopes(withStack, name, present); scope >= 0)
        withStack[scope].object->writeMember(name, stored);
    else if (const int local = findLocal(name, true); local >= 0)
        locals[local].value = std::move(stored);
    else if (m_target)
        m_target->writeMember(name, stored);
    else
        addLocal(name, stored);
}

ASValue ASEnvironment::callMethod(ASObject& object, const String& name, std::span<const ASValue> arguments)
{
    // Recorded before the arguments go on, so that truncating removes them along with anything the
    // call left above. With three values on the stack and two arguments, the call sees argument 0
    // at index 4, and the height returns to three.
    const int stackSize = stack.size();
    pushArguments(arguments);

    ASValue method;
    if (const Player* player = getPlayer(); player && player->isAs3())
        object.getSlotValue(object.findSlot(name), name, method);
    else
        method = getVariable(name);

    ASValue result = call_method(method, this, &object, static_cast<int>(arguments.size()), topIndex(), name.c_str());
    stack.truncate(stackSize);
    return result;
}

// Marking and clearing share this walk, so they cover the same values. A new member that holds
// script values has to be added here, or the collector won't learn of them. The target is handled
// by the two callers, and the player is only held weakly.
template <class Visitor>
void ASEnvironment::forEachValue(Visitor visit)
{
    for (FrameSlot& local : locals)
        visit(local.value);
    std::for_each(stack.begin(), stack.end(), visit);
    std::for_each(globalRegisters.begin(), globalRegisters.end(), visit);
    std::for_each(localRegisters.begin(), localRegisters.end(), visit);
    visit(pendingException);
}

void ASEnvironment::thisAlive()
{
    markAlive(m_target.get());
    forEachValue([](const ASValue& value) { value.thisAlive(); });
}

void ASEnvironment::clearRefs(int collectionId)
{
    clearIfUnreached(m_target, collectionId);
    forEachValue([collectionId](ASValue& value) { value.clearRefs(collectionId); });
}

}  // namespace swfplayer
