#pragma once

#include "swfplayer/core/ASObject.h"

#include <deque>
#include <span>
#include <vector>

namespace swfplayer
{

/// A root's LocalConnection objects, and the messages that wait for them.
class LocalConnectionManager
{
public:
    /// From now on the object hears what is sent to the name, and is kept alive.
    void connect(ASObject& connection, const String& name);

    /// Arguments that belong to a player other than `receiver` are copied, since that one may go first.
    void send(Player& receiver, const String& connectionName, const String& methodName,
              std::span<const ASValue> arguments);

    /// Calls the methods, including those of messages that they send, in an environment of the target.
    void deliver(ASObject& target);

    void markAllAlive() const;

private:
    struct Connection
    {
        Ptr<ASObject> object;
        String name;  ///< letter case counts
    };

    struct Message
    {
        String connectionName;
        String methodName;
        std::vector<ASValue> arguments;
    };

    std::vector<Connection> m_connections;
    std::deque<Message> m_pending;
};

}  // namespace swfplayer
