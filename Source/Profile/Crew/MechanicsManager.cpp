/*
 * Runs upgrade jobs from the hiring of mechanics to the installed part. StartUpgradeJob records
 * the job, occupies its mechanics and starts a timer; Update polls the timers and hands jobs that
 * are done to FinishJob. Job, timer and mechanics are tied together by the same key of car, type
 * and stage, not by pointers. A finished job stays in m_jobs until RemovePendingJobs takes it out
 * at the start of the next Update, so indexes stay valid while jobs are being finished.
 */
#include "Profile/Crew/MechanicsManager.h"

#include "Data/GameDataManager.h"
#include "Data/KeyedList.h"
#include "Online/CSocialManager.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Saturate.h"
#include "Profile/Storage/JsonFields.h"

// The strings are the keys in the saved profile. Renaming one cuts existing saves off from that
// value, while renaming the C++ field is harmless.
template <>
struct JsonFields<Mechanic>
{
    static void Visit(auto& mechanic, auto field)
    {
        field("mJobType", mechanic.mJobType);
        field("mIdle", mechanic.mIdle);
        field("mCar", mechanic.mCar);
        field("mUpgType", mechanic.mUpgType);
        field("mUpgStage", mechanic.mUpgStage);
        field("mId", mechanic.mId);
        field("mSocial", mechanic.mSocial);
        field("mTimeMod", mechanic.mTimeMod);
    }
};

template <>
struct JsonFields<MechanicJobId>
{
    static void Visit(auto& id, auto field)
    {
        field("mjCar", id.car);
        field("mjType", id.type);
        field("mjLvl", id.level);
    }
};

template <>
struct JsonCodec<MechanicJob>
{
    static constexpr const char* kIdKey = "mjId";
    static constexpr const char* kMechanicsKey = "mjMechs";

    static Json::Value Write(const MechanicJob& job)
    {
        Json::Value object;
        object[kIdKey] = WriteJson(job.id);
        // A job may have no mechanics; its list is then written as null.
        object[kMechanicsKey] = job.mechanics.empty() ? Json::Value() : WriteJson(job.mechanics);
        return object;
    }

    static void Read(MechanicJob& job, const Json::Value& object)
    {
        ReadJson(job.id, cvwebtools::json::Member(object, kIdKey));
        ReadJson(job.mechanics, cvwebtools::json::Member(object, kMechanicsKey));
    }
};

// m_pendingJobKeys is not among the saved fields. A job saved between its finish and its removal
// therefore comes back as an ordinary job and is finished again, which InstallStage allows for.
template <>
struct JsonFields<MechanicsManager>
{
    static void Visit(auto& manager, auto field)
    {
        field("Cred", manager.m_credential);
        field("HiredCount", manager.m_hiredCount);
        field("MechList", manager.m_mechanics);
        field("Jobs", manager.m_jobs);
    }
};

namespace
{

/// A finished job can be finished again, for instance after a restart, and must not then take back a later stage.
void InstallStage(const MechanicJobId& job, bool hadMechanics)
{
    PlayerProfile::CarsData* car = GetCurrentProfile().GetCarData(job.car);
    // The type indexes the car's upgrade array, and a negative level would turn into a huge stage
    // in the cast below.
    if (!car || job.type < 0 || job.type >= kUpgradePartCount || job.level < 0)
        return;
    // If mechanics were still on the job, this is its first finish and the stage is set as it is.
    // Otherwise it must be higher: with stage 3 fitted, a repeated job for stage 2 changes
    // nothing.
    if (const auto stage = static_cast<uint32_t>(job.level); hadMechanics || stage > car->Upg[job.type])
        car->SetUpgradeStage(job.type, stage);
}

}  // namespace

void Mechanic::StartJob(const MechanicJobId& job)
{
    mJobType = kUpgradeJob;
    mIdle = false;
    mCar = job.car;
    mUpgType = job.type;
    mUpgStage = job.level;
}

// Only the identity and the time modifier survive; the remaining fields return to their defaults,
// which clears the link to the job.
void Mechanic::ResetJob()
{
    *this = {.mId = mId, .mSocial = mSocial, .mTimeMod = mTimeMod};
}

int32_t MechanicJob::GetTimeLeft() const
{
    return TimersManager::GetJobTimeLeft(id);
}

MechanicsManager::MechanicsManager() = default;
MechanicsManager::~MechanicsManager() = default;

void MechanicsManager::LoadMechanicTemplate(CBinaryStream& stream)
{
    const CTemplateMechanic& mechanic = m_templates.emplace_back(ReadRecord<CTemplateMechanic>(stream));
    PriceManager& prices = PriceManager::GetInstance();
    prices.SetPrice(mechanic.m_id, mechanic.m_value3, mechanic.m_value2);
    prices.RegisterItem(mechanic.m_string1, mechanic.m_id, eItemKind::Mechanic);
}

const CTemplateMechanic& MechanicsManager::GetMechanicTemplate(int32_t id) const
{
    return OrEmpty(FindBy(m_templates, &CTemplateMechanic::m_id, id));
}

// Adding may move the vector's elements, so pointers from FindMechanic or GetMechanicsOnCar must
// not be kept across this call. Only friends raise the hired count.
void MechanicsManager::AddMechanic(int32_t id, bool social)
{
    m_mechanics.push_back({.mId = id, .mSocial = social});
    if (social)
        ++m_hiredCount;
}

const Mechanic* MechanicsManager::FindMechanic(int32_t id) const
{
    return FindBy(m_mechanics, &Mechanic::mId, id);
}

int32_t MechanicsManager::GetIdleMechanicsCount() const
{
    return static_cast<int32_t>(std::ranges::count(m_mechanics, true, &Mechanic::mIdle));
}

int32_t MechanicsManager::GetHiredFriendCooldown() const
{
    const CSocialManager* social = CSocialManager::FindInstance();
    // -1 stands for no social manager, in which case there is nobody to ask.
    return social ? social->getCrewPlayerCooldown(social->findCrewPlayer(m_credential), false) : -1;
}

int32_t MechanicsManager::ShortenByMechanics(double seconds, const std::vector<int32_t>& mechanicIds) const
{
    double factor = 1.0;
    // Each mechanic shortens what the others leave. Two with 0.25 give 0.75 * 0.75 = 0.5625, so
    // 3600 seconds become 2025 and not 1800.
    for (const int32_t id : mechanicIds)
        factor *= 1.0f - GetMechanicTemplate(id).m_float1;
    return TruncateToInt(seconds * factor);
}

int32_t MechanicsManager::GetNeededTimeToUpgrade(const std::vector<int32_t>& mechanicIds, int32_t type, int32_t stage,
                                                 int32_t tier) const
{
    const GameDataManager& gameData = GameDataManager::GetInstance();
    const auto baseSeconds = static_cast<float>(gameData.GetUpgrade(static_cast<UpgradeType>(type), stage).m_baseTime);
    // The result already contains the reduction by the mechanics. StartUpgradeJob applies that
    // reduction itself and expects a time without it.
    return std::max(ShortenByMechanics(baseSeconds * gameData.GetTierFloat2(tier), mechanicIds), 0);
}

void MechanicsManager::StartUpgradeJob(const std::vector<int32_t>& mechanicIds, int32_t type, int32_t stage,
                                       int32_t baseSeconds, int32_t secondsToSubtract)
{
    // The job always belongs to the car that is current in the profile at this moment.
    const MechanicJobId key{GetCurrentProfile().GetCurrentCarId(), type, stage};
    m_jobs.push_back({mechanicIds, key});
    for (const int32_t id : mechanicIds)
    {
        // An id that is not among the mechanics is skipped here, but it stays in the job and still
        // counts for the time.
        if (Mechanic* mechanic = FindBy(m_mechanics, &Mechanic::mId, id))
            mechanic->StartJob(key);
    }
    // The subtraction is done in 64 bits so that it cannot overflow. If 750 seconds remain and 900
    // are to be subtracted, the timer starts at 0 and not below.
    const int64_t seconds = int64_t{ShortenByMechanics(baseSeconds, mechanicIds)} - secondsToSubtract;
    TimersManager::StartJobTimer(key, std::max(ClampToInt(seconds), 0));
}

/// Returns whether anybody was still working on the job.
bool MechanicsManager::ReleaseMechanics(const MechanicJob& job)
{
    bool released = false;
    for (const int32_t id : job.mechanics)
    {
        // A mechanic who has since moved to another job must not be reset. This check also makes a
        // second finish of the same job return false.
        if (Mechanic* mechanic = FindBy(m_mechanics, &Mechanic::mId, id); mechanic && mechanic->IsWorkingOn(job.id))
        {
            mechanic->ResetJob();
            released = true;
        }
    }
    return released;
}

void MechanicsManager::FinishJob(int32_t jobIndex, bool instant)
{
    // The cast turns a negative index into a very large one, so this one test covers both ends.
    if (static_cast<size_t>(jobIndex) >= m_jobs.size())
        return;

    const MechanicJobId key = m_jobs[jobIndex].id;
    // The job is only noted for removal, because FinishJobsOfCar and Update call this while they
    // loop over m_jobs by index. Erasing here would make them skip the next job.
    m_pendingJobKeys.push_back(key);
    // The mechanics are released first, as the answer decides how the stage is installed.
    InstallStage(key, ReleaseMechanics(m_jobs[jobIndex]));
    TimersManager::GetInstance().CompleteJob(key, instant);
    // Saved after the stage, the mechanics and the timer have changed, so that the profile holds
    // them together.
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    ProfileMenuHooks::Get().RefreshUpgradeButtons();
}

void MechanicsManager::FinishJobsOfCar(int32_t carId, bool instant)
{
    for (size_t i = 0; i < m_jobs.size(); ++i)
    {
        if (m_jobs[i].id.car == carId)
            FinishJob(static_cast<int32_t>(i), instant);
    }
}

void MechanicsManager::RemovePendingJobs()
{
    for (const MechanicJobId& key : m_pendingJobKeys)
    {
        // Each removal shifts the jobs behind it, so the index is looked up afresh for every key.
        // A key noted twice is no longer found the second time and is passed over.
        if (const int32_t index = FindJobIndex(key); index >= 0)
            m_jobs.erase(m_jobs.begin() + index);
    }
    m_pendingJobKeys.clear();
}

void MechanicsManager::Update()
{
    // Must come before the loop, or jobs finished in the last pass could be finished once more.
    RemovePendingJobs();
    for (size_t i = 0; i < m_jobs.size(); ++i)
    {
        if (TimersManager::IsJobDone(m_jobs[i].id))
            FinishJob(static_cast<int32_t>(i), false);
    }
}

void MechanicsManager::Reset()
{
    // The templates stay, since they are catalogue data and not progress of the player.
    m_mechanics.clear();
    m_jobs.clear();
    m_pendingJobKeys.clear();
    m_hiredCount = 0;
    m_credential.clear();
}

const MechanicJob* MechanicsManager::FindJobOfMechanic(int32_t mechanicId) const
{
    return FindBy(
        m_jobs, [&](const MechanicJob& job) { return std::ranges::count(job.mechanics, mechanicId) > 0; }, true);
}

int32_t MechanicsManager::FindJobIndex(const MechanicJobId& id) const
{
    return IndexBy(m_jobs, &MechanicJob::id, id);
}

int32_t MechanicsManager::GetJobsCountForCar(int32_t carId) const
{
    // Finished jobs that still wait for removal are counted too.
    return static_cast<int32_t>(std::ranges::count(m_jobs, carId, [](const MechanicJob& job) { return job.id.car; }));
}

int32_t MechanicsManager::GetMechanicTimeLeft(const Mechanic* mechanic) const
{
    const MechanicJob* job = mechanic ? FindJobOfMechanic(mechanic->mId) : nullptr;
    // Null and mechanics without a job both give 0.
    return job ? job->GetTimeLeft() : 0;
}

const Mechanic* MechanicsManager::FindMechanicByJob(int32_t type, int32_t stage, int32_t carId) const
{
    return FindBy(
        m_mechanics,
        [&](const Mechanic& mechanic) {
            // The key is ordered car, type, level, unlike the parameters of this method. All three
            // are int32_t, so the compiler would not notice a swap.
            return mechanic.IsWorkingOn({carId, type, stage});
        },
        true);
}

std::vector<const Mechanic*> MechanicsManager::GetMechanicsOnCar(int32_t carId) const
{
    std::vector<const Mechanic*> found;
    for (const Mechanic& mechanic : m_mechanics)
    {
        if (mechanic.mCar == carId)
            found.push_back(&mechanic);
    }
    return found;
}

const Mechanic* MechanicsManager::GetLongestJobMechanicOnCar(int32_t carId) const
{
    const std::vector<const Mechanic*> onCar = GetMechanicsOnCar(carId);
    const auto longest =
        std::ranges::max_element(onCar, {}, [this](const Mechanic* mechanic) { return GetMechanicTimeLeft(mechanic); });
    // An empty list gives end, which must not be dereferenced. Among equal times the first
    // mechanic wins.
    return longest == onCar.end() ? nullptr : *longest;
}

const Mechanic* MechanicsManager::GetMechanicWithLeastTimeLeft() const
{
    const Mechanic* soonest = nullptr;
    for (const Mechanic& mechanic : m_mechanics)
    {
        // Idle friends are left out, because their 0 seconds would beat anybody at work. An idle
        // mechanic who is not a friend does take part and wins with 0 over one with 300 seconds
        // left.
        const bool isIdleFriend = mechanic.mSocial && mechanic.mIdle;
        if (!isIdleFriend && (!soonest || GetMechanicTimeLeft(&mechanic) < GetMechanicTimeLeft(soonest)))
            soonest = &mechanic;
    }
    return soonest;
}

void MechanicsManager::Save(Json::Value& section) const
{
    // Covers the fields listed in JsonFields<MechanicsManager>; the time left on a job is not
    // among them, as it is asked of TimersManager.
    section = WriteJson(*this);
}

void MechanicsManager::Load(const Json::Value& section)
{
    ReadJson(*this, section);
}
