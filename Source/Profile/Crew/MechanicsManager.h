#pragma once

#include "Profile/Crew/MechanicJobId.h"

#include <json/forwards.h>

#include <cstdint>
#include <string>
#include <vector>

class CBinaryStream;
struct CTemplateMechanic;
template <typename>
struct JsonFields;

/// A hired mechanic. The fields are named after their save keys.
struct Mechanic
{
    static constexpr int32_t kNoJob = -1;
    static constexpr int32_t kUpgradeJob = 1;

    void StartJob(const MechanicJobId& job);
    void ResetJob();
    bool IsWorkingOn(const MechanicJobId& job) const { return job == MechanicJobId{mCar, mUpgType, mUpgStage}; }

    int32_t mJobType = kNoJob;
    bool mIdle = true;
    int32_t mCar = -1;
    int32_t mUpgType = -1;
    int32_t mUpgStage = 0;
    int32_t mId = -1;       ///< Of the mechanic's template
    bool mSocial = false;   ///< A friend
    float mTimeMod = 0.0f;  ///< Carried through the save file
};

struct MechanicJob
{
    /// In seconds.
    int32_t GetTimeLeft() const;

    std::vector<int32_t> mechanics;
    MechanicJobId id;
};

/// The mechanics on offer, those hired, and the upgrade jobs that they work on in real time. The clock is the
/// `TimersManager`'s. Look-ups that find nothing return null or -1.
class MechanicsManager
{
public:
    MechanicsManager();
    ~MechanicsManager();

    void LoadMechanicTemplate(CBinaryStream& stream);
    const std::vector<CTemplateMechanic>& GetMechanicTemplates() const { return m_templates; }
    /// A blank template for an unknown id.
    const CTemplateMechanic& GetMechanicTemplate(int32_t id) const;

    void AddMechanic(int32_t id, bool social);
    bool HasMechanic(int32_t id) const { return FindMechanic(id) != nullptr; }
    const Mechanic* FindMechanic(int32_t id) const;
    const std::vector<Mechanic>& GetMechanics() const { return m_mechanics; }
    int32_t GetIdleMechanicsCount() const;
    /// In seconds.
    int32_t GetHiredFriendCooldown() const;

    /// In seconds.
    int32_t GetNeededTimeToUpgrade(const std::vector<int32_t>& mechanicIds, int32_t type, int32_t stage,
                                   int32_t tier) const;
    /// Starts a job on the player's current car. The mechanics must be idle.
    void StartUpgradeJob(const std::vector<int32_t>& mechanicIds, int32_t type, int32_t stage, int32_t baseSeconds,
                         int32_t secondsToSubtract);
    /// Installs the stage, frees the mechanics and saves. `instant` means that the player paid to skip the wait, so no
    /// message follows. The job stays listed until the next update.
    void FinishJob(int32_t jobIndex, bool instant);
    void FinishJobsOfCar(int32_t carId, bool instant);
    /// Finishes the jobs whose time is up.
    void Update();
    /// Dismisses everybody and drops every job.
    void Reset();

    const std::vector<MechanicJob>& GetJobs() const { return m_jobs; }
    const MechanicJob* FindJobOfMechanic(int32_t mechanicId) const;
    int32_t FindJobIndex(const MechanicJobId& id) const;
    int32_t GetJobsCountForCar(int32_t carId) const;
    /// In seconds; 0 for null and for a mechanic without a job.
    int32_t GetMechanicTimeLeft(const Mechanic* mechanic) const;
    const Mechanic* FindMechanicByJob(int32_t type, int32_t stage, int32_t carId) const;
    std::vector<const Mechanic*> GetMechanicsOnCar(int32_t carId) const;
    const Mechanic* GetLongestJobMechanicOnCar(int32_t carId) const;
    /// Idle friends do not count.
    const Mechanic* GetMechanicWithLeastTimeLeft() const;

    /// Racemods and repairs need no mechanic's time: they are always possible and never start a job.
    static bool CanStartRacemodJob() { return true; }
    static bool StartRacemodJob() { return false; }
    static bool AssignMechanicToRepair(int32_t /*carId*/) { return false; }

    void Save(Json::Value& section) const;
    void Load(const Json::Value& section);

private:
    template <typename>
    friend struct JsonFields;

    int32_t ShortenByMechanics(double seconds, const std::vector<int32_t>& mechanicIds) const;
    bool ReleaseMechanics(const MechanicJob& job);
    void RemovePendingJobs();

    std::vector<CTemplateMechanic> m_templates;
    std::vector<Mechanic> m_mechanics;
    std::vector<MechanicJob> m_jobs;
    std::vector<MechanicJobId> m_pendingJobKeys;  ///< Finished, and removed by the next update
    int32_t m_hiredCount = 0;                     ///< Friends among the mechanics
    std::string m_credential;                     ///< Of the friend hired as a mechanic
};
