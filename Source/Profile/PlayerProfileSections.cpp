/*
 * Maps the player profile to the JSON save document and back. A JsonFields table pairs the keys of
 * a record with its members and serves both directions, so the two stay in step. WriteSections and
 * ReadSections start at the table of PlayerProfile; where a field is itself a listed record,
 * JsonCodec passes it to the pair of functions in kRecordFunctions, and these visit the record's
 * own table in turn. Two further codecs store the maps of cars and achievements as arrays. The key
 * strings are the save format, so changing one cuts the link to documents already saved.
 */
#include "Profile/PlayerProfile.h"

#include "Profile/Storage/JsonFields.h"

#include <tuple>
#include <type_traits>

namespace json = cvwebtools::json;

namespace
{

using P = PlayerProfile;

/// The writer and the reader of one record of the save document.
template <typename Record>
struct RecordFunctions
{
    // These are plain function pointers, so the members of PlayerProfile named in the rows have to
    // be static. Both are called without a null check, which means that a row must fill in both.
    void (*write)(const Record&, Json::Value&) = nullptr;
    void (*read)(Record&, const Json::Value&) = nullptr;
};

/// Each record of the save document goes through its own writer and reader, also where it is an element of a list or
/// a field of another record. Two records are read in place, with no reader of their own.
constexpr std::tuple kRecordFunctions{
    RecordFunctions<P::SettingsData>{&P::WriteSettingsSection, &P::ReadSettingsSection},
    RecordFunctions<P::CareerData>{&P::WriteCareerSection, &P::ReadCareerSection},
    RecordFunctions<P::DailyRace>{&P::WriteDailyRace, &P::ReadDailyRace},
    RecordFunctions<P::TimeLimitedEventData>{&P::WriteTimeLimitedEventData, &P::ReadTimeLimitedEventData},
    RecordFunctions<P::TimeLimitedEventGroup>{&P::WriteTimeLimitedEventGroup, &ReadFields<P::TimeLimitedEventGroup>},
    RecordFunctions<P::ChampionshipData>{&P::WriteChampionshipData, &ReadFields<P::ChampionshipData>},
    RecordFunctions<P::StatsData>{&P::WriteStatsSection, &P::ReadStatsSection},
    RecordFunctions<DailyStats>{&P::WriteDailyStats, &P::ReadDailyStats},
    RecordFunctions<P::CarsData>{&P::WriteCarsData, &P::ReadCarsData},
    RecordFunctions<P::ProfileTrackData>{&P::WriteTrackData, &P::ReadTrackData},
    RecordFunctions<P::ProfileRaceEventTypeData>{&P::WriteRaceTypeData, &P::ReadRaceTypeData},
    RecordFunctions<P::OnlineData>{&P::WriteOnlineDataSection, &P::ReadOnlineDataSection},
    RecordFunctions<P::RateData>{&P::WriteRateSection, &P::ReadRateSection},
    RecordFunctions<P::STrackAchievements>{&P::WriteTrackAchievements, &P::ReadTrackAchievements},
    RecordFunctions<P::SChampionshipAchievements>{&P::WriteChampionshipAchievements, &P::ReadChampionshipAchievements},
};

// Compares the type of each row with the one wanted and is true if any matches. Only types are
// looked at, so the answer is known at compile time.
template <typename Record, typename... Rows>
constexpr bool IsListed(const std::tuple<Rows...>&)
{
    return (std::is_same_v<Rows, RecordFunctions<Record>> || ...);
}

// Limits the codec below to listed records. A type without a row does not match it and has to be
// handled by some other JsonCodec.
template <typename Record>
concept HasRecordFunctions = IsListed<Record>(kRecordFunctions);

}  // namespace

// Connects a listed record to the generic JSON code. A record inside a list or another record
// arrives here as well, so special handling in its reader, such as that of ReadOnlineDataSection,
// applies wherever the record is nested.
template <HasRecordFunctions Record>
struct JsonCodec<Record>
{
    // Looking up a tuple element by type compiles only if that type occurs exactly once, so a
    // second row for the same record stops the build.
    static constexpr RecordFunctions<Record> kFunctions = std::get<RecordFunctions<Record>>(kRecordFunctions);

    static Json::Value Write(const Record& record)
    {
        // Starting with an object value means that the result is an empty object, not null, even
        // if the writer adds nothing.
        Json::Value object(Json::objectValue);
        kFunctions.write(record, object);
        return object;
    }

    static void Read(Record& record, const Json::Value& object) { kFunctions.read(record, object); }
};

// The settings, which the profile stores under the key "header". Members can be renamed freely as
// long as the strings stay the same.
template <>
struct JsonFields<PlayerProfile::SettingsData>
{
    // Called with a const record for writing and a mutable one for reading, which is why its type
    // is left open. The visitor gets each key with a reference to its member.
    static void Visit(auto& settings, auto field)
    {
        field("CamMode", settings.CamMode);
        field("Lang", settings.Lang);
        field("GFXProf", settings.GFXProf);
        field("Units", settings.Units);
        field("MasterVol", settings.MasterVol);
        field("MusicVol", settings.MusicVol);
        field("EngVol", settings.EngVol);
        field("SFXVol", settings.SFXVol);
        field("VOEnable", settings.VOEnable);
        field("PListId", settings.PListId);
        field("DspMap", settings.DspMap);
        field("DspNavLine", settings.DspNavLine);
        field("CameraTilt", settings.CameraTilt);
        field("DspDaily", settings.DspDaily);
        field("DspCrew", settings.DspCrew);
        field("DspMechs", settings.DspMechs);
        field("AutoShareFb", settings.AutoShareFb);
        field("CtrlSteer", settings.CtrlSteer);
        field("CtrlThrtl", settings.CtrlThrtl);
        field("CtrlSensy", settings.CtrlSensy);
        // A C++ name cannot begin with a digit, so here the member is named differently from its
        // key.
        field("1stLnch", settings.FirstLaunch);
        field("TutPwnd", settings.TutPwnd);
        field("raceTuts", settings.raceTuts);
        field("menuTuts", settings.menuTuts);
        field("DASetting", settings.DASetting);
        field("DABestLine", settings.DABestLine);
        field("DATrac", settings.DATrac);
        field("DABreaks", settings.DABreaks);
        field("DAESP", settings.DAESP);
        field("DASteer", settings.DASteer);
    }
};

// Describes one element of the career's DailyRaces list, the list that GetDailyRace picks from by
// position.
template <>
struct JsonFields<PlayerProfile::DailyRace>
{
    static void Visit(auto& race, auto field)
    {
        field("DRId", race.DRId);
        field("DRlaps", race.DRlaps);
        field("DRrace", race.DRrace);
        field("DRopp", race.DRopp);
        field("DRcar", race.DRcar);
        field("DR1st", race.DR1st);
        field("DR2nd", race.DR2nd);
        field("DR3rd", race.DR3rd);
        field("DR1Type", race.DR1Type);
        field("DR2Type", race.DR2Type);
        field("DR3Type", race.DR3Type);
    }
};

// Describes one element of TLgroups in a time-limited event. Its row in kRecordFunctions uses
// ReadFields directly, so reading has no function of its own in which to add special steps.
template <>
struct JsonFields<PlayerProfile::TimeLimitedEventGroup>
{
    static void Visit(auto& group, auto field)
    {
        field("TLmiss", group.TLmiss);
        field("TLtime", group.TLtime);
        field("TLcoins", group.TLcoins);
        field("TLaward", group.TLaward);
    }
};

// One time-limited event together with its groups, which are nested as records of their own. TLid
// is the id by which FindTimeLimitedEventData looks the event up.
template <>
struct JsonFields<PlayerProfile::TimeLimitedEventData>
{
    static void Visit(auto& event, auto field)
    {
        field("TLid", event.TLid);
        field("TLstart", event.TLstart);
        field("TLend", event.TLend);
        field("TLstatus", event.TLstatus);
        // The number is saved as a value of its own beside the list; this table does not derive
        // one from the other.
        field("TLnumEvG", event.TLnumEvG);
        field("TLgroups", event.TLgroups);
    }
};

template <>
struct JsonFields<PlayerProfile::ChampionshipData>
{
    static void Visit(auto& championship, auto field)
    {
        field("ChId", championship.ChId);
        // The percentage is saved as last computed. Reading restores that number, and only
        // ChampionshipData::Update works it out again.
        field("ChPr", championship.ChPr);
        field("ChLast", championship.ChLast);
    }
};

// Balances, level, garage and the nested lists of the career. The list career.events has no entry
// here, so this table neither saves nor restores it.
template <>
struct JsonFields<PlayerProfile::CareerData>
{
    static void Visit(auto& career, auto field)
    {
        field("Cash", career.Cash);
        field("XP", career.XP);
        field("Lvl", career.Lvl);
        field("Coins", career.Coins);
        field("Car", career.Car);
        field("CarIdx", career.CarIdx);
        field("TierCars", career.TierCars);
        field("DailyRaces", career.DailyRaces);
        field("GarageSlots", career.GarageSlots);
        // Reading fills the list but not m_tleIndex. Until RebuildTimeLimitedEventIndex has run,
        // lookups by id may have to search the list.
        field("TLEvents", career.TLEvents);
        field("Champs", career.Champs);
    }
};

// The counters of a single day. DayId is saved with them so that RollOver can tell after loading
// whether they still belong to the current day: counters saved on day 100 and loaded on day 101
// are reset at the next roll-over.
template <>
struct JsonFields<DailyStats>
{
    static void Visit(auto& day, auto field)
    {
        field("DayId", day.DayId);
        field("Played", day.Played);
        field("CoinsGet", day.CoinsGet);
        field("CoinsIAP", day.CoinsIAP);
        field("CoinsSpent", day.CoinsSpent);
        field("CashGet", day.CashGet);
        field("CashIAP", day.CashIAP);
        field("CashSpent", day.CashSpent);
        field("SuccChall", day.SuccChall);
        field("SuccCamp", day.SuccCamp);
        field("Camp", day.Camp);
        field("Chall", day.Chall);
        field("Restarts", day.Restarts);
    }
};

// Lifetime totals, with the counters of the current day nested inside. The currency totals among
// them are raised by AddCurrency, AddCoins, AddCash and Spend.
template <>
struct JsonFields<PlayerProfile::StatsData>
{
    static void Visit(auto& stats, auto field)
    {
        field("CashEver", stats.CashEver);
        field("Races", stats.Races);
        field("Laps", stats.Laps);
        field("Distance", stats.Distance);
        field("Time", stats.Time);
        field("AvgSpeed", stats.AvgSpeed);
        field("TopSpeed", stats.TopSpeed);
        field("WonChall", stats.WonChall);
        field("WonRev", stats.WonRev);
        field("Boosts", stats.Boosts);
        field("Driftz", stats.Driftz);
        field("TotalStars", stats.TotalStars);
        field("TotalCarsOwned", stats.TotalCarsOwned);
        field("TotalRacesCompleted", stats.TotalRacesCompleted);
        field("WonModes", stats.WonModes);
        field("WonDaily", stats.WonDaily);
        field("Schemes", stats.Schemes);
        field("UsedNet", stats.UsedNet);
        field("Crashed", stats.Crashed);
        field("CashEarned", stats.CashEarned);
        field("CoinsEarned", stats.CoinsEarned);
        field("DeviceInfoSent", stats.DeviceInfoSent);
        field("MechPrompts", stats.MechPrompts);
        field("TrCashE", stats.TrCashE);
        field("TrCoinsE", stats.TrCoinsE);
        field("TrCashS", stats.TrCashS);
        field("TrCoinsS", stats.TrCoinsS);
        // A record within a record: it becomes an object of its own under this key, through the
        // DailyStats row of kRecordFunctions.
        field("DailyStats", stats.DailyStats);
    }
};

// One car of the player. The map codec for cars further down stores these records without their
// map keys, so the record has to carry its own id.
template <>
struct JsonFields<PlayerProfile::CarsData>
{
    static void Visit(auto& car, auto field)
    {
        field("Clr", car.Clr);
        field("Cr", car.Cr);
        field("St", car.St);
        field("Dmg", car.Dmg);
        field("Rcs", car.Rcs);
        field("Unl", car.Unl);
        field("Upg", car.Upg);
        field("Eq", car.Eq);
        field("Bo", car.Bo);
        field("Mss", car.Mss);
        field("Fr", car.Fr);
        field("Re", car.Re);
        field("Br", car.Br);
        field("GrD", AsNumbers(car.GrD));
        field("GrR", car.GrR);
        field("RPM", car.RPM);
        // This is the id under which the car goes back into the map on reading. Without it the
        // cars would all end up under the same key.
        field("i", car.i);
        field("Nm", car.Nm);
        field("Ds", car.Ds);
    }
};

// One element for each track that CountTrackPlayed has met, with the number of times it was
// played.
template <>
struct JsonFields<PlayerProfile::ProfileTrackData>
{
    static void Visit(auto& track, auto field)
    {
        field("TrId", track.TrId);
        field("TrackPl", track.TrackPl);
    }
};

// The same kind of counter for race types. GetMostPlayedRaceType compares RaceCnt and gives back
// RaceType.
template <>
struct JsonFields<PlayerProfile::ProfileRaceEventTypeData>
{
    static void Visit(auto& type, auto field)
    {
        field("RaceType", type.RaceType);
        field("RaceCnt", type.RaceCnt);
    }
};

// The online section. Its reader at the end is written by hand because TutInter needs a reset
// before the fields are read.
template <>
struct JsonFields<PlayerProfile::OnlineData>
{
    static void Visit(auto& online, auto field)
    {
        field("HasLgged", online.HasLgged);
        field("IsClan", online.IsClan);
        field("ClanMembers", online.ClanMembers);
        field("LastLogin", online.LastLogin);
        field("ODTime", online.ODTime);
        field("TimeDiff", online.TimeDiff);
        field("SessTime", online.SessTime);
        field("SessCnt", online.SessCnt);
        field("SaveSent", online.SaveSent);
        field("PchsCnt", online.PchsCnt);
        field("ClanEdit", online.ClanEdit);
        field("IsFirst", online.IsFirst);
        field("TrSch", online.TrSch);
        field("ChngSens", online.ChngSens);
        field("CurSch", online.CurSch);
        field("SpentSch", online.SpentSch);
        field("MaxSch", online.MaxSch);
        field("TutInter", online.TutInter);
        // Not among the section's keys that the format lists: it follows them.
        field("GCLinkTime", online.GCLinkTime);
    }
};

// State of the rating prompt. Three keys begin with a digit, so their members spell the number
// out: "5Done" is FiveDone.
template <>
struct JsonFields<PlayerProfile::RateData>
{
    static void Visit(auto& rate, auto field)
    {
        field("Never", rate.Never);
        field("5Done", rate.FiveDone);
        field("5Passed", rate.FivePassed);
        field("1Passed", rate.OnePassed);
        field("RateRace", rate.RateRace);
        field("TimeInit", rate.TimeInit);
        field("BtnClicks", rate.BtnClicks);
        field("MajorVer", rate.MajorVer);
        field("MinorVer", rate.MinorVer);
        field("RateTimer", rate.RateTimer);
        field("SaveTimer", rate.SaveTimer);
    }
};

// The value half of an entry in the map of track achievements. The list sits in an object under
// "achs" and is not stored as a bare array.
template <>
struct JsonFields<PlayerProfile::STrackAchievements>
{
    static void Visit(auto& track, auto field) { field("achs", track.achs); }
};

template <>
struct JsonFields<PlayerProfile::SChampionshipAchievements>
{
    static void Visit(auto& championship, auto field) { field("achs", championship.achs); }
};

/// An array in order of id. Reading replaces the whole map.
template <>
struct JsonCodec<std::map<int32_t, PlayerProfile::CarsData>>
{
    static Json::Value Write(const std::map<int32_t, PlayerProfile::CarsData>& cars)
    {
        Json::Value array(Json::arrayValue);
        // The map key is left out of the array, since Read takes it from the car itself. A car
        // must therefore be stored under its own i, or it would come back under another key.
        for (const auto& [id, car] : cars)
            array.append(WriteJson(car));
        return array;
    }

    static void Read(std::map<int32_t, PlayerProfile::CarsData>& cars, const Json::Value& array)
    {
        JsonTypeMismatches::Check(array.isArray(), array);
        cars.clear();
        for (const Json::Value& element : json::Elements(array))
        {
            // A new car for every element, so that a key missing from one element cannot take over
            // the value of the car before it.
            PlayerProfile::CarsData car;
            ReadJson(car, element);
            // The id is known only once the element has been read, so the car is stored last. If
            // two elements have the same i, the later one wins: ids 4, 7, 4 leave two cars, with 4
            // holding the third element.
            cars[static_cast<int32_t>(car.i)] = car;
        }
    }
};

/// The achievement maps: an array of keys and values. Reading leaves the entries that it does not mention.
template <typename Record>
struct JsonCodec<std::map<int32_t, Record>>
{
    static constexpr const char* kKey = "key";
    static constexpr const char* kValue = "value";

    // These records do not contain their id, so it is written beside them: an entry with id 3
    // becomes an object with "key" 3 and the record under "value". The map of cars does not come
    // here, because its own full specialization is preferred.
    static Json::Value Write(const std::map<int32_t, Record>& records)
    {
        Json::Value array(Json::arrayValue);
        for (const auto& [id, record] : records)
        {
            // The reference points into the array and is filled before the next append. The null
            // value turns into an object at the first key assigned to it.
            Json::Value& element = array.append(Json::Value());
            element[kKey] = id;
            element[kValue] = WriteJson(record);
        }
        return array;
    }

    static void Read(std::map<int32_t, Record>& records, const Json::Value& array)
    {
        JsonTypeMismatches::Check(array.isArray(), array);
        // The assignment creates the entry, or resets an existing one, and yields the reference
        // that ReadJson then fills. With ids 1 and 2 in memory and only 2 in the array, 1 stays as
        // it was and 2 is rebuilt from defaults, without mixing old and new values.
        for (const Json::Value& element : json::Elements(array))
            ReadJson(records[json::AsInt(json::Member(element, kKey))] = Record(), json::Member(element, kValue));
    }
};

// The top level of the document and the root of the whole mapping. A member of the profile that
// has no line here is not saved by WriteSections.
template <>
struct JsonFields<PlayerProfile>
{
    static void Visit(auto& player, auto field)
    {
        field("ver", player.version);
        field("header", player.settings);
        // The sections named by a constant take their key from PlayerProfile, so code that needs
        // just one of them can use the same constant.
        field(PlayerProfile::kCareerSectionKey, player.career);
        field(PlayerProfile::kStatsSectionKey, player.stats);
        field("cars", player.cars);
        field("tracks", player.tracks);
        field("racetypes", player.raceTypes);
        field(PlayerProfile::kOnlineSectionKey, player.online);
        field("rate", player.rate);
        field("name", player.name);
        field("gamecenter", player.gameCenter);
        field("profile", player.profile);
        field("timers", player.timers);
        field("ccgifts", player.ccgifts);
        field("invsend", player.invsend);
        field("networks", player.networks);
        field("pointcut", player.pointcut);
        field("leaderboards", player.leaderboards);
        field("missionPlayed", player.missionPlayed);
        field("achievs", AsNumbers(player.achievements));
        // This map and the next use the key and value form, so entries that the document lacks
        // survive a read, whereas reading "cars" replaces everything.
        field("trackach", player.trackAchievements);
        field("champach", player.championshipAchievements);
    }
};

void PlayerProfile::WriteSections(Json::Value& document) const
{
    WriteFields(*this, document);
}

// Fills the fields only. The index maps of events and time-limited events are not rebuilt here;
// that takes a call to their Rebuild methods.
void PlayerProfile::ReadSections(const Json::Value& document)
{
    ReadFields(*this, document);
}

// Every section and record is written and read through its one field table; each of these names the table of one
// record type.
#define SECTION_WRITER(Writer, Record)                                                                                 \
    void PlayerProfile::Writer(const Record& record, Json::Value& value)                                               \
    {                                                                                                                  \
        WriteFields(record, value);                                                                                    \
    }
// Defines a reader that does nothing beyond visiting the table. A record that needs more, such as
// OnlineData, gets a handwritten function in place of this macro.
#define SECTION_READER(Reader, Record)                                                                                 \
    void PlayerProfile::Reader(Record& record, const Json::Value& value)                                               \
    {                                                                                                                  \
        ReadFields(record, value);                                                                                     \
    }

// Each name here must match a declaration in PlayerProfile, and kRecordFunctions refers to these
// functions by address. Adding a record takes its field table, a row there and its lines here.
SECTION_WRITER(WriteSettingsSection, SettingsData)
SECTION_READER(ReadSettingsSection, SettingsData)
SECTION_WRITER(WriteCareerSection, CareerData)
SECTION_READER(ReadCareerSection, CareerData)
SECTION_WRITER(WriteDailyRace, DailyRace)
SECTION_READER(ReadDailyRace, DailyRace)
SECTION_WRITER(WriteTimeLimitedEventData, TimeLimitedEventData)
SECTION_READER(ReadTimeLimitedEventData, TimeLimitedEventData)
SECTION_WRITER(WriteTimeLimitedEventGroup, TimeLimitedEventGroup)
SECTION_WRITER(WriteChampionshipData, ChampionshipData)
SECTION_WRITER(WriteStatsSection, StatsData)
SECTION_READER(ReadStatsSection, StatsData)
SECTION_WRITER(WriteDailyStats, ::DailyStats)
SECTION_READER(ReadDailyStats, ::DailyStats)
SECTION_WRITER(WriteCarsData, CarsData)
SECTION_READER(ReadCarsData, CarsData)
SECTION_WRITER(WriteTrackData, ProfileTrackData)
SECTION_READER(ReadTrackData, ProfileTrackData)
SECTION_WRITER(WriteRaceTypeData, ProfileRaceEventTypeData)
SECTION_READER(ReadRaceTypeData, ProfileRaceEventTypeData)
SECTION_WRITER(WriteOnlineDataSection, OnlineData)
SECTION_WRITER(WriteRateSection, RateData)
SECTION_READER(ReadRateSection, RateData)
SECTION_WRITER(WriteTrackAchievements, STrackAchievements)
SECTION_READER(ReadTrackAchievements, STrackAchievements)
SECTION_WRITER(WriteChampionshipAchievements, SChampionshipAchievements)
SECTION_READER(ReadChampionshipAchievements, SChampionshipAchievements)

#undef SECTION_WRITER
#undef SECTION_READER

void PlayerProfile::ReadOnlineDataSection(OnlineData& online, const Json::Value& section)
{
    // Unlike the other arrays, this one does not keep what a shorter saved one leaves out.
    online.TutInter.fill(false);
    // The reset has to come first; in the other order it would wipe the flags just read. If the
    // saved list holds two flags, those two are restored and the rest stay false.
    ReadFields(online, section);
}
