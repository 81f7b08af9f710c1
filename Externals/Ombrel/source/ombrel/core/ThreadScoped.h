#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>

namespace ombrel::core
{

/// A value that every thread shares, unless a scope on the calling thread has put one of its own in its place.
///
/// This is how a load makes choices for itself: what a worker chooses for the car it loads does not reach the textures
/// that the drawing thread loads meanwhile, and a scope cannot restore a value that another thread's scope set.
/// Scopes on one thread nest, and each ends on the thread that opened it.
template <class T>
class CThreadScoped
{
public:
    /// Made by scope().
    class CScope
    {
    public:
        ~CScope()
        {
            assert(t_innermost == this && "a scope ends on its own thread, after those opened in it");
            t_innermost = m_outer;
        }

        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        friend CThreadScoped;

        CScope(const CThreadScoped& owner, T value) : m_owner(&owner), m_value(value), m_outer(t_innermost)
        {
            t_innermost = this;
        }

        const CThreadScoped* m_owner;
        T m_value;
        const CScope* m_outer;  ///< The scope that was innermost on this thread before, of any value of type T.
    };

    constexpr explicit CThreadScoped(T shared) : m_shared(shared) {}
    CThreadScoped(const CThreadScoped&) = delete;
    CThreadScoped& operator=(const CThreadScoped&) = delete;

    /// Gives the calling thread its own value until the scope ends.
    [[nodiscard]] CScope scope(T value) { return CScope(*this, value); }

    /// The value of the calling thread's innermost scope over this one, else the shared value.
    T get() const
    {
        for (const CScope* scope = t_innermost; scope; scope = scope->m_outer)
            if (scope->m_owner == this)
                return scope->m_value;
        return getShared();
    }

    T getShared() const { return m_shared.load(std::memory_order_relaxed); }
    /// Threads that have a scope over this value see the change once their scopes end.
    void setShared(T value) { m_shared.store(value, std::memory_order_relaxed); }

private:
    static inline thread_local constinit const CScope* t_innermost = nullptr;

    std::atomic<T> m_shared;
};

/// A word of option bits that every thread shares, of which a scope may switch some for the calling thread alone.
/// The same rules as for CThreadScoped hold.
class CThreadScopedOptions
{
    /// Which bits a thread has switched, and to what. Aligned as one 64-bit word, which every compiler then loads and
    /// stores atomically without a lock; clang would otherwise call the atomic library, which nothing links.
    struct alignas(uint64_t) SOverride
    {
        uint32_t mask = 0;
        uint32_t bits = 0;  ///< within mask

        SOverride with(uint32_t switched, bool enable) const
        {
            return {mask | switched, (bits & ~switched) | (enable ? switched : 0)};
        }
        uint32_t applyTo(uint32_t word) const { return (word & ~mask) | bits; }
    };

public:
    /// Made by scope().
    class CScope
    {
    private:
        friend CThreadScopedOptions;

        CScope(CThreadScoped<SOverride>& overrides, uint32_t mask, bool enable)
            : m_scope(overrides.scope(overrides.get().with(mask, enable)))
        {
        }

        CThreadScoped<SOverride>::CScope m_scope;
    };

    constexpr explicit CThreadScopedOptions(uint32_t shared) : m_shared(shared) {}

    /// Switches the bits of the mask for the calling thread until the scope ends.
    [[nodiscard]] CScope scope(uint32_t mask, bool enable) { return CScope(m_overrides, mask, enable); }

    /// The shared word, with the bits that the calling thread's scopes switched as they set them.
    uint32_t get() const { return m_overrides.get().applyTo(getShared()); }

    uint32_t getShared() const { return m_shared.load(std::memory_order_relaxed); }
    /// Switches bits of the shared word and returns the new shared word.
    uint32_t setShared(uint32_t mask, bool enable)
    {
        if (enable)
            return m_shared.fetch_or(mask, std::memory_order_relaxed) | mask;
        return m_shared.fetch_and(~mask, std::memory_order_relaxed) & ~mask;
    }

private:
    std::atomic<uint32_t> m_shared;
    CThreadScoped<SOverride> m_overrides{SOverride{}};
};

}  // namespace ombrel::core
