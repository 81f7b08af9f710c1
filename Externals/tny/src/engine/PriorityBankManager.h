#pragma once

#include "engine/PriorityBank.h"
#include "tny/Mutex.h"

#include <deque>
#include <optional>

namespace tny
{

/// All priority banks, under one mutex that is taken before any emitter's.
class PriorityBankManager
{
public:
    PriorityBankManager();

    int AddPriorityBank(const PriorityBankParams& params);
    bool SetPriorityBank(int index, const PriorityBankParams& params);
    int GetPriorityBankIdFromName(const char* name);

    /// Starts the emitter if its bank admits it, and stops it otherwise.
    void PlayEmitter(Emitter& emitter, std::optional<float> fade, const Hearing& hearing);
    /// Frees the emitter's place, if it has one.
    void Remove(Emitter& emitter);
    void Purge();

private:
    PriorityBank* Find(int index);

    Mutex m_mutex;
    std::deque<PriorityBank> m_banks;
};

}  // namespace tny
