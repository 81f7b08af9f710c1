/*
 * Loads the game data in one pass. Create opens the file, Load walks its records, and LoadRecord
 * picks a reader by type number: some records go to the lists and maps here, the others to the
 * managers that own them. Some readers also pass prices to the PriceManager as they go. The links
 * between championships and their events are made only after the pass. A failure ends the pass,
 * but what was read before it stays loaded.
 */
#include "Data/GameDataManager.h"

#include "App/Core/Log.h"
#include "Data/CarManager.h"
#include "Data/DataFile.h"
#include "Data/HidenItemsManager.h"
#include "Data/KeyedList.h"
#include "Data/MenuSceneList.h"
#include "Data/MiscItemsManager.h"
#include "Data/TrackList.h"
#include "Online/CSocialManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"

namespace
{

constexpr char kFileName[] = "gamedata.lvc";

// The numbers are those stored before each record in the file, so they must not be renumbered.
enum class RecordType : int
{
    RaceEvent = 9,
    Championship = 10,
    Track = 22,
    Car = 9000,
    TeamLogoColors = 10002,
    Upgrade = 11000,
    Level = 11002,
    MiscItem = 11003,
    OpenGraphObject = 13000,
    CrewItem = 22000,
    Boost = 22001,
    Tier = 22002,
    GarageSlot = 22004,
    DailyRace = 22005,
    Mechanic = 22006,
    MenuScene = 140000,
    Achievement = 150001,
    Bracket = 150003,
    RaceTutorial = 150004,
    RaceReward = 150005,
    TimeLimitedEvent = 150006,
    Conversion = 160000,
    TeamLogo = 160001,
    HidenItem = 160002,
};

/// A track that a device is too weak for, and the one raced in its place.
struct TrackSubstitute
{
    int deviceModel;
    int trackId;
    int substituteId;
};

constexpr int kIPhone4 = 3;
constexpr int kIPod4G = 10;
// Each row applies to one device model. The default model of -1 matches no row, so every event
// then keeps its own track.
constexpr TrackSubstitute kTrackSubstitutes[] = {
    {kIPhone4, 7714, 12015},
    {kIPod4G, 7714, 12015},
    {kIPod4G, 12009, 12002},
};

template <class Record>
void LoadInto(std::vector<Record>& list, CBinaryStream& stream)
{
    AppendReplacing(list, ReadRecord<Record>(stream), &Record::m_id);
}

}  // namespace

GameDataManager::GameDataManager()
    : m_crewManager(std::make_unique<CrewManager>()), m_mechanicsManager(std::make_unique<MechanicsManager>())
{
}

// Defined here because the header only declares CrewManager and MechanicsManager, and a unique_ptr
// needs the complete type to delete its object.
GameDataManager::~GameDataManager() = default;

bool GameDataManager::Create(ombrel::io::IFileSystem& fileSystem, const std::string& basePath, int deviceModel)
{
    // Must be set before Load, since LoadRaceEvent compares it with the track substitutes.
    m_deviceModel = deviceModel;
    CarManager::GetInstance().SetDataSource(fileSystem, basePath);

    auto stream = OpenDataFile(fileSystem, kFileName, DataFileMagic::Records);
    const bool loaded = stream && Load(*stream);
    // Waits for the end of the file because the reader accepts record types in any order, so a
    // championship may come before its brackets or events. It also runs when loading has failed.
    LinkChampionships();
    PriceManager::GetInstance().SetCatalogueReady(true);
    return loaded;
}

void GameDataManager::UpdateMechanics()
{
    m_mechanicsManager->Update();
}

bool GameDataManager::HasMechanicsFor(int carId) const
{
    return !m_mechanicsManager->GetMechanicsOnCar(carId).empty();
}

int GameDataManager::GetMechanicsProgressSum(int carId) const
{
    int seconds = 0;
    // Goes through jobs rather than mechanics, which keeps a shared job from being added twice.
    // With 120 and 60 seconds left on this car and 300 on another, the sum is 180.
    for (const MechanicJob& job : m_mechanicsManager->GetJobs())
        seconds += job.id.car == carId ? job.GetTimeLeft() : 0;
    return seconds;
}

bool GameDataManager::Load(CBinaryStream& stream)
{
    size_t offset = stream.GetPosition();
    // A negative count turns into a huge unsigned one; the loop then ends when the stream fails,
    // not by the count. A count of 0 loads nothing and succeeds.
    const auto count = static_cast<uint32_t>(stream.ReadInt());
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i)
    {
        // Kept outside the loop so that the message after it can name the record where the stream
        // ran out. Until the first record it is the position of the count.
        offset = stream.GetPosition();
        const int type = stream.ReadInt();
        // Records carry no length, so there is no skipping one.
        if (!stream.HasFailed() && !LoadRecord(type, stream))
        {
            LogError("%s: the record at offset %zu has the unknown type %d", kFileName, offset, type);
            return false;
        }
    }
    if (stream.HasFailed())
        LogError("%s: the record at offset %zu is cut short", kFileName, offset);
    return !stream.HasFailed();
}

// Each reader must consume its record exactly, as the next type number is read from wherever it
// stops.
bool GameDataManager::LoadRecord(int type, CBinaryStream& stream)
{
    // clang-format off
    switch (static_cast<RecordType>(type))
    {
    case RecordType::RaceEvent:        LoadRaceEvent(stream); break;
    case RecordType::Championship:     LoadChampionship(stream); break;
    case RecordType::Bracket:          LoadBracket(stream); break;
    // There is a single tutorial, so a second record of this type would be read into the same
    // object.
    case RecordType::RaceTutorial:     m_raceTutorial.Load(stream); break;
    case RecordType::Upgrade:          LoadUpgrade(stream); break;
    case RecordType::GarageSlot:       LoadGarageSlot(stream); break;
    case RecordType::Level:            LoadInto(m_levels, stream); break;
    case RecordType::Tier:             LoadInto(m_tiers, stream); break;
    case RecordType::DailyRace:        LoadInto(m_dailyRaces, stream); break;
    case RecordType::Track:            LoadTrackRecord(stream); break;
    case RecordType::MenuScene:        LoadMenuSceneRecord(stream); break;
    case RecordType::Car:              CarManager::GetInstance().Load(stream); break;
    case RecordType::MiscItem:         MiscItemsManager::GetInstance().Load(stream); break;
    case RecordType::HidenItem:        HidenItemsManager::GetInstance().Load(stream); break;
    case RecordType::CrewItem:         m_crewManager->LoadCrewItem(stream); break;
    case RecordType::Boost:            m_crewManager->LoadBoost(stream); break;
    case RecordType::Mechanic:         m_mechanicsManager->LoadMechanicTemplate(stream); break;
    case RecordType::Achievement:      AchievementsManager::GetInstance().LoadAchievement(stream); break;
    case RecordType::RaceReward:       AchievementsManager::GetInstance().LoadRaceReward(stream); break;
    case RecordType::TimeLimitedEvent: TimeLimitedEventManager::GetInstance().AddEventTemplate(stream); break;
    case RecordType::Conversion:       PriceManager::GetInstance().LoadConversion(stream); break;
    case RecordType::OpenGraphObject:  CSocialManager::GetInstance().loadOpenGraphObject(stream); break;
    case RecordType::TeamLogo:         CSocialManager::GetInstance().loadTeamLogo(stream); break;
    case RecordType::TeamLogoColors:   CSocialManager::GetInstance().loadTeamLogoColors(stream); break;
    // RecordType has int as its fixed underlying type, so casting an unlisted number is well
    // defined and ends up here. None of the record's body has been read by then.
    default:                           return false;
    }
    // clang-format on
    return true;
}

void GameDataManager::LoadRaceEvent(CBinaryStream& stream)
{
    auto event = ReadRecord<CTemplateRaceEvent>(stream);
    // Runs on after a match, so later rows see the replaced id. On model 10, track 7714 becomes
    // 12015 in the second row, and the third row, which looks for 12009, leaves it alone.
    for (const TrackSubstitute& substitute : kTrackSubstitutes)
    {
        if (substitute.deviceModel == m_deviceModel && substitute.trackId == event.m_trackId)
            event.m_trackId = substitute.substituteId;
    }
    const int id = event.m_id;
    // A later event with the same id overwrites the earlier one.
    m_raceEvents[id] = std::move(event);
}

void GameDataManager::LoadChampionship(CBinaryStream& stream)
{
    LoadInto(m_championships, stream);
    // Relies on LoadInto leaving the record just read at the end of the list, also when it
    // replaces one with the same id. The upgrade and garage slot readers depend on this too.
    const CTemplateChampionship& championship = m_championships.back();
    PriceManager::GetInstance().SetPrice(championship.m_id, ePriceType::Cash, championship.m_price1);
}

void GameDataManager::LoadBracket(CBinaryStream& stream)
{
    auto bracket = ReadRecord<CTemplateRaceBracket>(stream);
    const int id = bracket.m_id;
    m_brackets[id] = std::move(bracket);
}

void GameDataManager::LoadUpgrade(CBinaryStream& stream)
{
    LoadInto(m_upgrades, stream);
    const CTemplateUpgrade& upgrade = m_upgrades.back();
    PriceManager& prices = PriceManager::GetInstance();
    // Only a percentage price is stored from the record. An upgrade of another price type is just
    // registered below under its price name.
    if (upgrade.m_priceType == ePriceType::Percent)
        prices.SetUpgradePrice(upgrade.m_id, ePriceType::Percent, upgrade.m_priceFloat);
    prices.RegisterItem(upgrade.m_priceName, upgrade.m_id, eItemKind::Upgrade);
}

void GameDataManager::LoadGarageSlot(CBinaryStream& stream)
{
    LoadInto(m_garageSlots, stream);
    const CTemplateGarageSlot& slot = m_garageSlots.back();
    // The slot's price is filed as coins under the slot id, whereas a championship's is filed as
    // cash.
    PriceManager::GetInstance().SetPrice(slot.m_id, ePriceType::Coins, slot.m_price0);
}
