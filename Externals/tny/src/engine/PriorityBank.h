#pragma once

#include "tny/Params.h"

#include <string>
#include <vector>

namespace tny
{

class Emitter;

/// What deciding on the quietest emitter needs. It is copied out beforehand, as banks never take the engine mutex.
struct Hearing
{
    Listener listener;
    DistanceModel distanceModel = DistanceModel::Inverse;
};

/// Limits how many emitters play at once. Those of a child bank count against its parent too.
class PriorityBank
{
public:
    enum RemoveFlags
    {
        kStop = 1 << 0,        ///< with `kSettle`: fade the emitter out
        kFromParent = 1 << 1,  ///< remove it from the banks above too
        kSettle = 1 << 2,      ///< remove it from the banks below too
    };

    PriorityBank(const PriorityBankParams& params, PriorityBank* parent);

    const std::string& GetName() const { return m_name; }
    /// Leaves the name and the parent as they are.
    void Reconfigure(const PriorityBankParams& params);

    /// Says whether the emitter was admitted, perhaps by stopping another. `child` is the bank it comes through.
    bool Insert(Emitter& emitter, PriorityBank* child, int priority, const Hearing& hearing);
    /// Says whether the emitter was here.
    bool Remove(Emitter& emitter, int flags);
    /// Frees the places of the emitters that have finished.
    void Purge();

private:
    struct Entry
    {
        Emitter* emitter = nullptr;
        PriorityBank* child = nullptr;
        int priority = 0;
    };

    Emitter* ChooseVictim(Emitter& emitter, int priority, const Hearing& hearing) const;
    Emitter* FindQuietest(Emitter& emitter, const Hearing& hearing) const;

    std::string m_name;
    PriorityBank* m_parent;
    PriorityBankParams m_limits;
    std::vector<Entry> m_entries;  ///< oldest first
};

}  // namespace tny
