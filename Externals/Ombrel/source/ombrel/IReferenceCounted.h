#pragma once

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <utility>

namespace ombrel
{

/// Base of shared engine objects. An object is born with count 0, is held through `boost::intrusive_ptr`, and is
/// deleted by whichever thread drops the last reference.
class IReferenceCounted
{
public:
    IReferenceCounted() = default;
    /// A copy is a new object that nobody owns yet.
    IReferenceCounted(const IReferenceCounted&) noexcept {}
    IReferenceCounted& operator=(const IReferenceCounted&) noexcept { return *this; }
    virtual ~IReferenceCounted() = default;

    void addReference() const noexcept { m_referenceCount.fetch_add(1); }

    void dropReference() const
    {
        if (m_referenceCount.fetch_sub(1) == 1)
            destroy();
    }

    int32_t getReferenceCount() const noexcept { return m_referenceCount.load(); }

protected:
    /// Runs once, before the destructor, while the whole object still exists.
    virtual void onLastReference() {}

    /// For classes whose release rule needs a compare-and-swap on the count.
    std::atomic<int32_t>& getReferenceCounter() const noexcept { return m_referenceCount; }

private:
    void destroy() const;

    mutable std::atomic<int32_t> m_referenceCount{0};
};

inline void intrusive_ptr_add_ref(const IReferenceCounted* object) noexcept
{
    object->addReference();
}

inline void intrusive_ptr_release(const IReferenceCounted* object)
{
    object->dropReference();
}

/// Creates a counted object and hands out its first reference.
template <class T, class... Args>
boost::intrusive_ptr<T> makeCounted(Args&&... args)
{
    return boost::intrusive_ptr<T>(new T(std::forward<Args>(args)...));
}

/// Life-cycle hooks of scene nodes, scene managers and animators: the place for a breakpoint or a leak tracker.
template <class T>
T* onObjectConstructed(T* object)
{
    return object;
}

template <class T>
T* onObjectDestroyed(T* object)
{
    return object;
}

}  // namespace ombrel
