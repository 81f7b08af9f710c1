/*
 * Holds the priority banks and serialises all work on them with one mutex. Bank 0 is the default,
 * and a bank's index is its public id. To play, an emitter first leaves its bank chain and then
 * applies for a new place, and the answer either starts or refuses it. Banks are never removed,
 * and appending to a deque does not move its elements, so the parent pointers between banks stay
 * valid.
 */
#include "engine/PriorityBankManager.h"

#include "engine/Emitter.h"
#include "tny/Log.h"
#include "tny/System.h"

namespace tny
{
namespace
{

constexpr int kMaxPlaybacksOfNewBank = 32;
// Without kStop, leaving the banks does not fade the emitter out.
constexpr int kLeaveAllBanks = PriorityBank::kFromParent | PriorityBank::kSettle;

}  // namespace

PriorityBankManager::PriorityBankManager()
{
    m_banks.emplace_back(PriorityBankParams{.name = "default", .maxPlaybacks = kMaxPlaybacksOfNewBank}, nullptr);
}

// Call with m_mutex held. Null for an index out of range, such as -1.
PriorityBank* PriorityBankManager::Find(int index)
{
    return index >= 0 && index < std::ssize(m_banks) ? &m_banks[index] : nullptr;
}

int PriorityBankManager::AddPriorityBank(const PriorityBankParams& params)
{
    const ScopedLock lock(m_mutex);
    if (!params.name)
    {
        Log(kLogError, "Cannot add priority bank: priority banks must be named!\n");
        return -1;
    }
    // An unknown parent is logged, and the bank is still added, as a root of its own.
    PriorityBank* parent = Find(params.parent);
    if (!parent)
        Log(kLogError, "Cannot add bank %d as parent to bank %s\n", params.parent, params.name);

    PriorityBankParams limited = params;
    // Both -1 and 50 become 32, while 8 stays.
    if (limited.maxPlaybacks < 0 || limited.maxPlaybacks > kMaxPlaybacksOfNewBank)
        limited.maxPlaybacks = kMaxPlaybacksOfNewBank;
    m_banks.emplace_back(limited, parent);
    return static_cast<int>(m_banks.size()) - 1;
}

bool PriorityBankManager::SetPriorityBank(int index, const PriorityBankParams& params)
{
    const ScopedLock lock(m_mutex);
    PriorityBank* bank = Find(index);
    if (bank)
        bank->Reconfigure(params);
    else
        Log(kLogError, "%s : Priority bank %d not defined\n", __func__, index);
    return bank != nullptr;
}

int PriorityBankManager::GetPriorityBankIdFromName(const char* name)
{
    const ScopedLock lock(m_mutex);
    // A null name skips the loop and gives -1. Among equal names the lowest index wins.
    for (int index = 0; name && index < std::ssize(m_banks); ++index)
    {
        if (EqualsIgnoringCase(m_banks[index].GetName(), name))
            return index;
    }
    return -1;
}

void PriorityBankManager::PlayEmitter(Emitter& emitter, std::optional<float> fade, const Hearing& hearing)
{
    // The emitter starts under the same lock, or a purge in between would take its place away again.
    const ScopedLock lock(m_mutex);
    PriorityBank* bank = Find(emitter.GetBank());
    if (bank)
        bank->Remove(emitter, kLeaveAllBanks);
    if (bank && bank->Insert(emitter, nullptr, emitter.GetPriority(), hearing))
        emitter.Play(fade);
    else
        emitter.Refuse();
}

void PriorityBankManager::Remove(Emitter& emitter)
{
    const ScopedLock lock(m_mutex);
    if (PriorityBank* bank = Find(emitter.GetBank()))
        bank->Remove(emitter, kLeaveAllBanks);
}

void PriorityBankManager::Purge()
{
    const ScopedLock lock(m_mutex);
    for (PriorityBank& bank : m_banks)
        bank.Purge();
}

}  // namespace tny
