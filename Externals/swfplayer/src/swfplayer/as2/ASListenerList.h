#pragma once

#include "swfplayer/core/memory/WeakPtrList.h"
#include "swfplayer/core/object/ASObject.h"

#include <deque>
#include <vector>

namespace swfplayer
{

/// The `_listeners` of an object that AsBroadcaster has initialised. Scripts can read it like an array.
class ASListenerList final : public Typed<SWFType::ListenerList>
{
public:
    using Typed::Typed;

    /// Argument 0 names the method to call with the others. A broadcast that starts during another waits for its turn.
    void broadcast(const FunctionCall& fn);

    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool getMember(const String& name, ASValue& result) override;
    void enumerate(Array<ASValue>& names) override { listeners.listIndices(names); }

    WeakPtrList listeners;

private:
    struct Message
    {
        String methodName;
        std::vector<ASValue> arguments;
    };

    void queueMessage(const FunctionCall& fn);

    std::deque<Message> m_queue;  ///< the first is being delivered; no collection runs while there is any
};

ASObject* createAsBroadcasterObject(Player* player);
/// Gives its one argument `_listeners`, `addListener`, `removeListener` and `broadcastMessage`.
void asBroadcasterInitialize(const FunctionCall& fn);

}  // namespace swfplayer
