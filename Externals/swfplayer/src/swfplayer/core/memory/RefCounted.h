#pragma once

#include "swfplayer/core/memory/Heap.h"

#include <boost/smart_ptr/intrusive_ptr.hpp>

namespace swfplayer
{

/// A counted reference to a player object.
template <class T>
using Ptr = boost::intrusive_ptr<T>;

/// Outlives its object for as long as weak pointers need to learn that it died.
struct WeakProxy : HeapObject
{
    int count = 0;
    bool alive = true;

    friend void intrusive_ptr_add_ref(WeakProxy* proxy) { ++proxy->count; }
    friend void intrusive_ptr_release(WeakProxy* proxy);
};

/// Base of the player's shared objects. The count starts at 0 and belongs to the player's thread.
class RefCounted : public HeapObject
{
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void addRef() const { ++m_refCount; }

    void dropRef() const
    {
        if (--m_refCount == 0)
            destroy();
    }

    int getRefCount() const { return m_refCount; }
    WeakProxy* getWeakProxy() const;

    friend void intrusive_ptr_add_ref(const RefCounted* object) { object->addRef(); }
    friend void intrusive_ptr_release(const RefCounted* object) { object->dropRef(); }

private:
    void destroy() const;

    mutable Ptr<WeakProxy> m_weakProxy;
    mutable int m_refCount = 0;
};

/// A reference that reads as null once its object is gone.
template <class T>
class WeakPtr
{
public:
    WeakPtr() = default;
    WeakPtr(T* object) { set(object); }

    void set(T* object)
    {
        m_proxy = object ? object->getWeakProxy() : nullptr;
        m_target = object;
    }

    T* get() const
    {
        if (m_proxy && !m_proxy->alive)
            m_proxy.reset();
        return m_proxy ? m_target : nullptr;
    }

    void reset() { m_proxy.reset(); }

private:
    mutable Ptr<WeakProxy> m_proxy;
    T* m_target = nullptr;
};

}  // namespace swfplayer
