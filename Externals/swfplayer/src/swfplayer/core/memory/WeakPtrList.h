#pragma once

#include "swfplayer/core/object/ASObject.h"

#include <span>

namespace swfplayer
{

/// Objects that want to hear from someone, without being kept alive by that. Members that died are forgotten.
class WeakPtrList
{
public:
    /// A member is listed once. It takes the last place that has become free.
    void add(ASObject* object);
    void remove(const ASObject* object);

    int count() const;
    /// Counts over the members that live; null when there is no such member.
    ASObject* getAt(int index) const;
    /// `getAt` of the number that the text starts with, or of 0.
    ASObject* getByName(const String& name) const;
    /// Appends the index of each member.
    void listIndices(Array<ASValue>& indices) const;

    /// Visits those that are members now, whatever the visits add or remove.
    template <class Visitor>
    void forEach(Visitor visit) const
    {
        Array<WeakPtr<ASObject>, kInlineCount> snapshot;
        snapshot.append(m_entries);
        for (const WeakPtr<ASObject>& entry : snapshot)
            if (const Ptr<ASObject> member = entry.get())
                visit(*member);
    }

    void notify(const EventId& event) const;
    /// Calls the method on each member that has it. The arguments must not lie on the environment's stack.
    void broadcast(const String& methodName, ASEnvironment& env, std::span<const ASValue> arguments) const;
    void advanceAll(float seconds) const;
    void markAllAlive() const;

private:
    static constexpr int kInlineCount = 64;

    Array<WeakPtr<ASObject>> m_entries;
};

}  // namespace swfplayer
