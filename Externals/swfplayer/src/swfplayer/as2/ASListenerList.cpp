/*
 * Lets a script object call a method on a weak list of listeners. Initialising the object stores a
 * new list in its `_listeners` member and gives it three native functions. Each of these finds the
 * list again through `this`, so it does nothing on an object without one. Messages pass through a
 * queue, which lets one broadcast finish before the next begins.
 */
#include "swfplayer/as2/ASListenerList.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/player/Natives.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{

namespace
{

constexpr const char* kListenersMember = "_listeners";

Ptr<ASListenerList> findListeners(const FunctionCall& fn)
{
    return fn.thisObject ? fn.thisObject->readMember(kListenersMember).to<ASListenerList>() : nullptr;
}

void addListener(const FunctionCall& fn)
{
    if (const Ptr<ASListenerList> list = findListeners(fn))
        list->listeners.add(fn.arg(0).toObject());
}

void removeListener(const FunctionCall& fn)
{
    if (const Ptr<ASListenerList> list = findListeners(fn))
        list->listeners.remove(fn.arg(0).toObject());
}

void broadcastMessage(const FunctionCall& fn)
{
    if (const Ptr<ASListenerList> list = findListeners(fn))
        list->broadcast(fn);
}

constexpr NativeMethod kMethods[] = {
    {"addListener", addListener}, {"removeListener", removeListener}, {"broadcastMessage", broadcastMessage}};

}  // namespace

void ASListenerList::broadcast(const FunctionCall& fn)
{
    if (!fn.getPlayer() || !fn.getPlayer()->getScriptRoot())
        return;
    queueMessage(fn);
    // More than one message means that a call further up the stack is already delivering. If a
    // listener of A broadcasts B, B stays second here and the outer loop sends it after A.
    if (m_queue.size() > 1)
        return;
    // The front message is removed only after its delivery, because its presence is what makes a
    // nested broadcast return early.
    for (; !m_queue.empty() && !ScriptGuard::isStopped(); m_queue.pop_front())
        listeners.broadcast(m_queue.front().methodName, *fn.env, m_queue.front().arguments);
    // A stopped script leaves messages behind. Were they kept, the next broadcast would find the
    // queue occupied and return without delivering.
    m_queue.clear();
}

void ASListenerList::queueMessage(const FunctionCall& fn)
{
    Message message = {fn.arg(0).getString(), {}};
    for (int i = 1; i < fn.nargs; ++i)
        message.arguments.push_back(fn.arg(i));
    m_queue.push_back(std::move(message));
}

bool ASListenerList::getStandardMember(StandardMember id, ASValue& result)
{
    if (id == StandardMember::Length)
        result = listeners.count();
    return id == StandardMember::Length;
}

bool ASListenerList::getMember(const String& name, ASValue& result)
{
    result = listeners.getByName(name);
    return true;
}

ASObject* createAsBroadcasterObject(Player* player)
{
    auto* broadcaster = new ASObject(player);
    broadcaster->setMemberByName("initialize", ASValue(asBroadcasterInitialize));
    return broadcaster;
}

void asBroadcasterInitialize(const FunctionCall& fn)
{
    const Ptr<ASObject> target = fn.arg(0).toObject();
    if (!target || fn.nargs != 1)
        return;
    // Initialising an object again replaces its list, so it starts without the earlier listeners.
    target->writeMember(kListenersMember, new ASListenerList(fn.getPlayer()));
    for (const NativeMethod& method : kMethods)
        target->writeMember(method.name, makeNativeValue(method));
}

}  // namespace swfplayer
