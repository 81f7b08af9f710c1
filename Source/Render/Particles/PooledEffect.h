#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CZoltEffect;

/// Ready-made instances of an effect that fires often, so that no burst has to build its emitters.
/// They are made hidden, under the scene's root; showing, placing and hiding them is the borrower's business.
class PooledEffect
{
public:
    /// Keeps the effect alive even after its pool has gone.
    using Handle = std::shared_ptr<CZoltEffect>;
    using Registry = std::map<std::string, PooledEffect, std::less<>>;

    /// The game's pools. They hold buffers of the video driver, so they must be cleared before that goes.
    static Registry& GetRegistry();
    /// A name that has a pool already keeps it as it is.
    static void CreatePool(Registry& registry, const std::string& effectName, int initialCount, int capacity);
    /// Null when there is no such pool, or all that it may make are lent.
    static Handle Acquire(Registry& registry, std::string_view effectName);
    static void Release(Registry& registry, const Handle& effect);
    static void ClearRegistry(Registry& registry) { registry.clear(); }

    PooledEffect(std::string effectName, int initialCount, int capacity);

private:
    struct Instance
    {
        Handle effect;  ///< Its id is its place in the pool.
        bool isFree = true;
    };

    void AddInstance();
    Handle Take();
    void GiveBack(const Handle& effect);

    std::vector<Instance> m_instances;
    size_t m_nextFree = 0;  ///< The first free instance, or their count.
    int m_capacity = 0;
    std::string m_effectName;
};
