/*
 * Queues calls between LocalConnection objects and runs them later. Posting puts a copy of the
 * message into a queue and rebuilds arguments that belong to another player as plain data in the
 * receiver. Delivery works from the front of the queue and calls the named method on the
 * connections whose name matches at that moment, so a message has no effect if nobody listens by
 * then. Marking keeps the connections and the queued arguments reachable for the collector.
 */
#include "swfplayer/host/LocalConnectionManager.h"

#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/ASEnvironment.h"
#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/function/ScriptGuard.h"

#include <algorithm>
#include <unordered_map>

namespace swfplayer
{

namespace
{

/// Brings values into a player. Of another player's objects only the data comes along.
class ValueImporter
{
public:
    explicit ValueImporter(Player& player) : m_player(player) {}

    ASValue import(const ASValue& value)
    {
        if (value.isString())
            return value.toCString();
        if (value.isBool() || value.isNumber() || value.isNull())
            return value;
        ASObject* object = value.toObject();
        if (object && object->getPlayer() == &m_player)
            return object;
        // Functions and characters of another player have no plain data to copy, so they arrive as
        // a default value.
        return object && !value.isFunction() && !object->is(SWFType::Character) ? copy(*object) : ASValue();
    }

private:
    ASValue copy(ASObject& original)
    {
        // An object met twice yields the same copy, so shared references stay shared and cycles
        // end.
        if (const auto known = m_copies.find(&original); known != m_copies.end())
            return known->second;
        const ScriptGuard guard;
        if (!guard)
            return {};

        const auto* elements = objectCast<ASArray>(&original);
        ASArray* array = elements ? createArrayObject(&m_player) : nullptr;
        // Must be in the map before its contents are imported: an object that refers to itself
        // would otherwise recurse without end.
        ASObject* duplicate = m_copies[&original] = array ? array : new ASObject(&m_player);
        for (int i = 0; array && i < elements->size(); ++i)
            array->push(import(elements->getElements()[i]));
        for (const auto& member : original.getMembers())
            if (!(member.value.getFlags() & ASValue::kDontEnumerate))
                duplicate->writeMember(String(*member.key), import(member.value));
        return duplicate;
    }

    Player& m_player;
    std::unordered_map<const ASObject*, ASObject*> m_copies;
};

}  // namespace

void LocalConnectionManager::connect(ASObject& connection, const String& name)
{
    // An object listens under one name at a time; connecting again replaces its earlier entry.
    std::erase_if(m_connections, [&](const Connection& listed) { return listed.object == &connection; });
    m_connections.push_back({&connection, name});
}

void LocalConnectionManager::postLocalConnectionMessage(Player& receiver, const LocalConnectionMessage& message)
{
    LocalConnectionMessage& queued =
        m_pending.emplace_back(LocalConnectionMessage{message.connectionName, message.methodName, {}});
    // One importer serves the whole message, so two arguments that name the same object still do
    // so after the copy.
    ValueImporter importer(receiver);
    for (const ASValue& argument : message.arguments)
        queued.arguments.push_back(importer.import(argument));
}

void LocalConnectionManager::deliver(ASObject& target)
{
    // One guard for all, so that handlers which answer each other for ever are stopped.
    for (const ScriptGuard guard; guard && !m_pending.empty(); m_pending.pop_front())
    {
        // The reference survives handlers that post, since appending to a deque moves no element,
        // and the message is popped only after its last connection.
        const LocalConnectionMessage& message = m_pending.front();
        // By index, since a handler may connect.
        for (size_t i = 0; i < m_connections.size(); ++i)
        {
            if (m_connections[i].name != message.connectionName)
                continue;
            // Held by a pointer of its own, because a handler that connects may change the list
            // during the call.
            const Ptr<ASObject> connection = m_connections[i].object;
            const ASValue method = connection->readMember(message.methodName);
            if (!method.isFunction())
                continue;
            ASEnvironment env(target.getPlayer(), &target);
            env.pushArguments(message.arguments);
            call_method(method, &env, connection.get(), env.stack.size(), env.topIndex(), "localConnection");
        }
    }
    // Whatever is left when the guard gives up is dropped rather than kept for the next delivery.
    m_pending.clear();
}

void LocalConnectionManager::markAllAlive() const
{
    for (const Connection& connection : m_connections)
        connection.object->thisAlive();
    for (const LocalConnectionMessage& message : m_pending)
        std::ranges::for_each(message.arguments, &ASValue::thisAlive);
}

}  // namespace swfplayer
