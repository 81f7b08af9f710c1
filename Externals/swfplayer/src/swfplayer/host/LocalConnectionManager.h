#pragma once

#include "swfplayer/core/object/ASObject.h"

#include <deque>
#include <vector>

namespace swfplayer
{

/// A call that one LocalConnection sends to those connected under a name.
struct LocalConnectionMessage
{
    String connectionName;  ///< letter case counts
    String methodName;
    std::vector<ASValue> arguments;
};

/// A root's LocalConnection objects, and the messages that wait for them.
class LocalConnectionManager
{
public:
    /// From now on the object hears what is sent to the name, and is kept alive.
    void connect(ASObject& connection, const String& name);

    /// Queues a copy for the next delivery. Arguments that belong to a player other than `receiver` are copied, since
    /// that one may go first.
    void postLocalConnectionMessage(Player& receiver, const LocalConnectionMessage& message);

    /// Calls the methods, including those of messages that they send, in an environment of the target.
    void deliver(ASObject& target);

    void markAllAlive() const;

private:
    struct Connection
    {
        Ptr<ASObject> object;
        String name;  ///< letter case counts
    };

    std::vector<Connection> m_connections;
    std::deque<LocalConnectionMessage> m_pending;
};

}  // namespace swfplayer
