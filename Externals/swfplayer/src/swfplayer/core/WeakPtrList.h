#pragma once

#include "swfplayer/core/ASObject.h"

namespace swfplayer
{

/// Objects that want to hear from someone, without being kept alive by that. Members that died are forgotten.
class WeakPtrList
{
public:
    /// A member is listed once. It takes the last place that has become free.
    void add(ASObject* object);
    void remove(const ASObject* object);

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

    void advanceAll(float seconds) const;
    void markAllAlive() const;

private:
    static constexpr int kInlineCount = 64;

    Array<WeakPtr<ASObject>> m_entries;
};

}  // namespace swfplayer
