/*
 * Advances the registered animators and keeps their set unchanged during the loop. Registering and
 * unregistering only append to a list that UpdateAll applies beforehand, so an animator can stop
 * itself inside its own Update.
 */
#include "Render/Animation/IAnimator.h"

IAnimator::~IAnimator()
{
    // An animator may outlive the registry at shut-down and then has nothing to leave.
    if (AnimatorRegistry::HasInstance())
        Unregister(GetRegistry(), this);
}

AnimatorRegistry& IAnimator::GetRegistry()
{
    return AnimatorRegistry::GetInstance();
}

void IAnimator::Register(AnimatorRegistry& registry, IAnimator* animator)
{
    registry.pending.emplace_back(animator, true);
}

void IAnimator::Unregister(AnimatorRegistry& registry, IAnimator* animator)
{
    registry.pending.emplace_back(animator, false);
}

void IAnimator::UpdateAll(AnimatorRegistry& registry, int32_t dtMs)
{
    registry.ApplyPending();
    for (IAnimator* animator : registry.animators)
        animator->Update(dtMs);
}

void AnimatorRegistry::ApplyPending()
{
    // A new animator can get the address of one just deleted; replaying the removal before the
    // addition keeps the new one in the set.
    for (const auto& [animator, add] : pending)
    {
        if (add)
            animators.insert(animator);
        else
            animators.erase(animator);
    }
    pending.clear();
}
