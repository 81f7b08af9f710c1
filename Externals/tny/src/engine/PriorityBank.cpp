/*
 * Decides which emitters may play when places are limited. An emitter enters at one bank and is
 * then offered to each parent in turn, and every entry remembers the child bank it came through. A
 * full bank may give up a victim according to its steal behaviour. Removal follows the same links
 * up and down, as its flags say. The code takes no lock on the banks, so callers must serialise
 * access.
 */
#include "engine/PriorityBank.h"

#include "engine/Emitter.h"
#include "tny/Log.h"

#include <algorithm>
#include <cmath>

namespace tny
{
namespace
{

/// Unlike the mixer's distance gain this is neither rounded nor limited, so that it tells far sounds apart.
float Attenuation(Emitter& emitter, const Hearing& hearing)
{
    const SpatialSource source = emitter.GetSpatial();
    const float reference = source.properties.referenceDistance;
    const float range = source.properties.maxDistance - reference;
    const float rolloff = source.properties.rolloffFactor;
    const float length = source.OffsetFrom(hearing.listener).Length();
    if (length < reference)
        return 1.0f;

    const float distance = std::min(length, source.properties.maxDistance);
    switch (hearing.distanceModel)
    {
    case DistanceModel::Inverse:
        // With reference 1, rolloff 1 and distance 4 this is 1 / (1 + 3) = 0.25.
        return reference == 0.0f ? 1.0f : reference / (reference + rolloff * (distance - reference));
    // May fall below 0: with rolloff 2 it reaches -1 at the maximum distance, which still ranks
    // such sounds.
    case DistanceModel::Linear: return range > 0.0f ? 1.0f - rolloff * (distance - reference) / range : 1.0f;
    case DistanceModel::Exponent:
        return reference > 0.0f && rolloff >= 0.0f ? std::pow(distance / reference, -rolloff) : 1.0f;
    case DistanceModel::None: break;
    }
    return 1.0f;
}

}  // namespace

PriorityBank::PriorityBank(const PriorityBankParams& params, PriorityBank* parent)
    : m_name(params.name), m_parent(parent)
{
    Reconfigure(params);
}

void PriorityBank::Reconfigure(const PriorityBankParams& params)
{
    m_limits = params;
    // The copied pointer belongs to the caller and may not outlive the call, so it is turned to
    // the bank's own string.
    m_limits.name = m_name.c_str();
}

bool PriorityBank::Insert(Emitter& emitter, PriorityBank* child, int priority, const Hearing& hearing)
{
    if (priority < m_limits.minPriority)
        return false;
    // A negative limit means none. A limit of 0 admits nobody, as an empty bank has no victim.
    if (m_limits.maxPlaybacks >= 0 && std::ssize(m_entries) >= m_limits.maxPlaybacks)
    {
        Emitter* victim = ChooseVictim(emitter, priority, hearing);
        if (!victim)
            return false;
        Remove(*victim, kStop | kFromParent | kSettle);
    }
    const int priorityInParent = m_limits.overrideParentPriority ? m_limits.parentPriority : priority;
    // The parent may steal an emitter that came through this bank, which erases it from m_entries
    // here. Hold no iterator or reference into the list across this call.
    if (m_parent && !m_parent->Insert(emitter, this, priorityInParent, hearing))
        return false;
    m_entries.push_back({&emitter, child, priority});
    return true;
}

Emitter* PriorityBank::ChooseVictim(Emitter& emitter, int priority, const Hearing& hearing) const
{
    if (m_entries.empty())
        return nullptr;
    // Among equal priorities this finds the oldest entry.
    const Entry& lowest = *std::ranges::min_element(m_entries, {}, &Entry::priority);
    switch (m_limits.stealBehaviour)
    {
    case StealBehaviour::Oldest: return m_entries.front().emitter;
    case StealBehaviour::LowerPriority: return lowest.priority < priority ? lowest.emitter : nullptr;
    case StealBehaviour::LowerOrEqualPriority: return lowest.priority <= priority ? lowest.emitter : nullptr;
    case StealBehaviour::Quietest: return FindQuietest(emitter, hearing);
    case StealBehaviour::Never: break;
    }
    return nullptr;
}

Emitter* PriorityBank::FindQuietest(Emitter& emitter, const Hearing& hearing) const
{
    Emitter* quietest = nullptr;
    // Starting from the newcomer's own value makes the result null when it is the quietest. At 0.5
    // against 0.6, 0.3 and 0.4, the 0.3 goes.
    float lowest = Attenuation(emitter, hearing);
    for (const Entry& entry : m_entries)
    {
        // Only a child bank gives up an emitter for one that is just as loud.
        const float attenuation = Attenuation(*entry.emitter, hearing);
        if (attenuation < lowest || (m_parent && attenuation == lowest))
        {
            quietest = entry.emitter;
            lowest = attenuation;
        }
    }
    return quietest;
}

bool PriorityBank::Remove(Emitter& emitter, int flags)
{
    const auto entry = std::ranges::find(m_entries, &emitter, &Entry::emitter);
    if (entry == m_entries.end())
        return false;
    Log(kLogTrace, "Removing Emitter %lld from priority bank %s. %s\n", emitter.LogId(), m_name.c_str(),
        emitter.GetDebugText());
    // Saved first, since erasing invalidates the iterator.
    PriorityBank* child = entry->child;
    m_entries.erase(entry);

    if ((flags & kFromParent) && m_parent)
        m_parent->Remove(emitter, kFromParent);
    // Going up passes only kFromParent and going down clears it, so the two walks never turn back.
    // Stop is reached only in the lowest bank, where there is no child.
    if ((flags & kSettle) && child)
        child->Remove(emitter, flags & ~kFromParent);
    else if ((flags & kSettle) && (flags & kStop))
        emitter.Stop(kDefaultFadeSeconds);
    return true;
}

void PriorityBank::Purge()
{
    // Runs backwards because Remove erases the current entry. Entries with a child are left to
    // that child's own purge, which clears the banks above too.
    for (size_t i = m_entries.size(); i-- > 0;)
    {
        if (const Entry entry = m_entries[i]; !entry.child && !entry.emitter->NeedsBankSlot())
            Remove(*entry.emitter, kFromParent | kSettle);
    }
}

}  // namespace tny
