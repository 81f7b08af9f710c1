#pragma once

#include "App/Core/LazySingleton.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class AnimatorRegistry;

/// Something that moves a value on its own, once a frame. Every live animator sits in the registry, which the game
/// advances before the game state updates.
class IAnimator
{
public:
    IAnimator() = default;
    IAnimator(const IAnimator&) = delete;
    IAnimator& operator=(const IAnimator&) = delete;
    /// Queues the removal, so that a deleted animator is never updated.
    virtual ~IAnimator();

    virtual void Update(int32_t dtMs) = 0;
    virtual void Stop() = 0;

    static AnimatorRegistry& GetRegistry();
    /// Changes are queued and take effect at the start of the next UpdateAll().
    static void Register(AnimatorRegistry& registry, IAnimator* animator);
    static void Unregister(AnimatorRegistry& registry, IAnimator* animator);
    static void UpdateAll(AnimatorRegistry& registry, int32_t dtMs);
};

/// The live animators, and the changes queued while they were being updated. Game thread only; the game destroys it
/// at shut-down with DestroyInstance().
class AnimatorRegistry : public LazySingleton<AnimatorRegistry>
{
public:
    /// In the order queued: adding one that is in, or removing one that is not, changes nothing.
    void ApplyPending();

    std::set<IAnimator*> animators;                    ///< Not owned.
    std::vector<std::pair<IAnimator*, bool>> pending;  ///< True adds.
};
