// The writers give each field a value that follows from its name, so a field that is read in the
// wrong place or in the wrong form shows under its own name here.

#include "Data/CBinaryStream.h"
#include "Data/Components/BuiltinComponents.h"
#include "Data/Components/SceneComponents.h"
#include "Data/KeyedList.h"
#include "Game/Data/GameDataTest.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Crew/MechanicsManager.h"

#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/stringize.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>

namespace
{

/// A field's place: the fixture's name and the names that lead to it, in lower case.
struct Path
{
    // Starts as the fixture's name and grows with each step: in the fixture "inline", m_fog and
    // then m_start give "inlinefogstart".
    std::string text;

    // Returns a longer copy and leaves this path alone, so all members of a record start from the
    // same text.
    Path operator/(std::string_view member) const
    {
        Path path = *this;
        // Skips the two characters of "m_", so each name passed in must begin with such a prefix.
        // m_bracketId adds "bracketid".
        for (const char character : member.substr(2))
            path.text += static_cast<char>(std::tolower(character));
        return path;
    }

    // The number is added without a separator, so the first element under "inlineevents" is
    // "inlineevents0". The writers must build their names in the same way.
    Path operator[](size_t index) const { return {text + std::to_string(index)}; }
    // The remainder keeps the hash below 1000003, so it fits an int whatever the width of the
    // hash.
    int Seed() const { return static_cast<int>(HashTypeName(text) % 1000003); }
    // Subtracting 500000 puts many values below zero, so a lost sign shows. Names that end in
    // "tier" take the remainder modulo 8 instead, which keeps them below 8.
    int Int() const { return text.ends_with("tier") ? Seed() % 8 : Seed() - 500000; }
};

// Chooses the comparison by the type of the value. Single values are compared with what the path
// yields, lists are checked element by element, and any other type goes to its CheckFields
// overload, which calls back here for each member. A new kind of field needs its own branch if
// none of these fits.
template <class T>
void Check(const T& value, const Path& path)
{
    // The traces of nested calls pile up, so a failure names the record's path as well as the
    // field's.
    SCOPED_TRACE(path.text);
    if constexpr (std::is_same_v<T, int>)
    {
        EXPECT_EQ(value, path.Int());
    }
    else if constexpr (std::is_same_v<T, bool> || std::is_enum_v<T>)
    {
        // Flags and enums hold only 0 or 1 in the fixtures, taken from the lowest bit of the seed.
        EXPECT_EQ(static_cast<int>(value), path.Seed() % 2);
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        // Exact comparison is sound here: a seed below 1000003 needs at most 20 bits and dividing
        // by 4 only moves the binary point, while a float holds 24 bits.
        EXPECT_EQ(value, path.Seed() / 4.0);
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        // The é lies outside ASCII, so it shows whether each way of storing strings keeps such
        // characters. This branch must stay before the one for lists, because a string has size()
        // too and would be taken apart into characters.
        EXPECT_EQ(value, path.text + "é");
    }
    else if constexpr (std::is_same_v<T, ByteColor>)
    {
        // The cast keeps the low 8 bits, so a seed of 1000 gives 232, 233, 234 and 235, and a seed
        // of 255 goes on with 0.
        const auto byte = [&](int i) { return static_cast<uint8_t>(path.Seed() + i); };
        EXPECT_EQ(value, (ByteColor{byte(0), byte(1), byte(2), byte(3)}));
    }
    else if constexpr (std::is_same_v<T, ombrel::core::vector3df>)
    {
        // As an array the coordinates take the list branch, so x, y and z are named by the indexes
        // 0, 1 and 2.
        Check(std::array{value.X, value.Y, value.Z}, path);
    }
    else if constexpr (requires { value.size(); })
    {
        // The loop would pass on an empty list without checking anything, and a single element
        // would not show that the reader moves on correctly to the next one.
        EXPECT_GE(value.size(), 2u);
        for (size_t i = 0; i < value.size(); ++i)
            Check(value[i], path[i]);
    }
    else
    {
        // The overloads for the records stand further down. They are still found because Path
        // belongs to this namespace, so argument-dependent lookup searches it when the template is
        // instantiated. A record made of several components matches the DataTemplate overload,
        // which checks each component under the same path.
        CheckFields(value, path);
    }
}

// The preprocessor loop expands this once per listed member; m_id becomes Check(record.m_id, path
// / "m_id"). The parameter r belongs to the loop and is not used.
#define CHECK_FIELD(r, record, member) Check(record.member, path / BOOST_PP_STRINGIZE(member));
// Defines the CheckFields overload for one record type. Only listed members are compared, so a
// member added to a record must be added to its list as well.
#define FIELDS(Record, ...)                                                                                            \
    void CheckFields(const Record& record, const Path& path)                                                           \
    {                                                                                                                  \
        BOOST_PP_SEQ_FOR_EACH(CHECK_FIELD, record, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))                              \
    }
// For types with a single value the path is passed on unchanged, so the value goes by the name of
// the list that holds it: an element of m_events is "events0" and not "events0eventid".
#define SOLE_FIELD(Record, member)                                                                                     \
    void CheckFields(const Record& record, const Path& path)                                                           \
    {                                                                                                                  \
        Check(record.member, path);                                                                                    \
    }

// The order of members in these lists does not matter, since each expected value follows from the
// name alone. For the same reason two records at the same path expect equal values in fields of
// the same name.
SOLE_FIELD(CContainerPlacementCoinRewards, m_value)
SOLE_FIELD(CContainerPlacementXPRewards, m_value)
FIELDS(CComponentRaceEvent, m_cupName, m_position, m_id, m_bracketId, m_nameTextId, m_raceName, m_trackId, m_laps,
       m_opponents, m_eventType, m_coinRewards, m_xpRewards, m_flag1, m_flag2, m_startPosition, m_targetTime1,
       m_targetTime2, m_targetTime3, m_raceValue, m_opponentLevel, m_opponentFactorFirst, m_opponentFactorLast,
       m_catchUpScale, m_catchUpLimit, m_aiSpeedFactor, m_catchUpPosition)
FIELDS(CComponentRaceTutorial, m_value)
FIELDS(CContainerRewardedCashOnProgress, m_progressPercent, m_cash, m_coins)
SOLE_FIELD(CContainerEvent, m_eventId)
SOLE_FIELD(CContainerEvent_, m_eventId)
FIELDS(CComponentChampionship, m_id, m_name, m_logo, m_nameTextId, m_isCup, m_value1, m_value2, m_value3, m_value4,
       m_value5, m_value6, m_carId, m_order, m_value7, m_progressRewards, m_events, m_bracketUnlockMinPrice,
       m_bracketUnlockPrice, m_value8)
SOLE_FIELD(CContainerCarIDFilters, m_carId)
FIELDS(CComponentBracket, m_requiredStars, m_id, m_nameTextId, m_carIds, m_tier, m_logo, m_itemId)
FIELDS(CComponentTierInfo, m_id, m_value1, m_upgradePriceFactor, m_upgradeTimeFactor, m_priceFactor2, m_repairValue,
       m_statsFactor)
FIELDS(CComponentExperience, m_id, m_level, m_xp, m_reward, m_minutes)
FIELDS(CContainerEventGroups, m_titleTextId, m_bonus, m_events)
FIELDS(CComponentTimeLimitedEvent, m_id, m_carId, m_carDiscount, m_cashPrizeStars, m_cashPrize, m_coinPrizeStars,
       m_coinPrize, m_value2, m_prizeCar, m_groups, m_itemId)
FIELDS(CComponentRaceReward, m_id, m_slot, m_textId, m_coins, m_xp)
FIELDS(CComponentAchievement, m_shopObjectId, m_id, m_titleTextId, m_textTextId, m_iconLabel, m_cashReward, m_label)
FIELDS(CComponentDailyRaceComponent, m_id, m_value1, m_name, m_value2, m_value3, m_value4, m_value5, m_value6, m_value7)
FIELDS(CComponentCost, m_price0, m_price1, m_priceFloat, m_priceType, m_priceName)
FIELDS(CComponentBaseID, m_id)
FIELDS(CComponentConversion, m_value, m_kind, m_a, m_b, m_c)
FIELDS(CComponentMiscItem, m_id, m_key, m_value1)
FIELDS(CComponentHidenItem, m_id, m_key, m_minPrice, m_maxPrice)
FIELDS(CComponentCrewInfo, m_id, m_titleTextId, m_infoCashCoinsTextId, m_infoHireTextId, m_infoFinalTextId, m_value1,
       m_value2, m_value3, m_value4, m_crewType, m_boostId, m_background, m_flag, m_groupType, m_string1)
FIELDS(CComponentBoostInfo, m_id, m_strength, m_affectsOpponents, m_value1, m_percent, m_priceFactor, m_nextBoostId,
       m_topSpeedBonus, m_accelerationBonus, m_brakingBonus, m_bonus4, m_bonus5, m_corneringBonus, m_bonus7, m_bonus8,
       m_gridBonus, m_bonus10, m_coinBonusPercent, m_xpBonusPercent, m_starMultiplier, m_value2)
FIELDS(CComponentMechanicInfo, m_id, m_nameTextId, m_skill, m_float1, m_value1, m_picture, m_string1, m_value2,
       m_value3, m_value4)
FIELDS(CComponentOpenGraphData, m_objectId, m_value, m_urlPath, m_title, m_description)
FIELDS(CComponentOpenGraphObjectData, m_id, m_objectName, m_string1, m_string2, m_string3, m_string4, m_mode, m_flag)
SOLE_FIELD(CContainerTeamColor, m_color)
FIELDS(CComponentTeamColors, m_colors)
FIELDS(CComponentTeamIcons, m_value, m_iconName)
FIELDS(CComponentCarInfo, m_id, m_sortKey, m_modelTextId, m_brandId, m_brandTextId, m_modelName, m_altModelName, m_year,
       m_value1, m_string1, m_string2, m_value2, m_brakes, m_acceleration, m_handling, m_topSpeed, m_brakesMax,
       m_accelerationMax, m_handlingMax, m_topSpeedMax, m_hp, m_maxHp, m_visualTopSpeed, m_visualAccTo100,
       m_visualBrakingDistance, m_visualCornering, m_value3, m_tier, m_drivetrain, m_basePower, m_float1, m_float2,
       m_float3, m_refCarId, m_weight, m_nitroFlameScale, m_itemId)
FIELDS(CContainerColor, m_body, m_color2, m_color3)
FIELDS(CComponentCarColors, m_colors)
FIELDS(CComponentUpgradeComponent, m_id, m_upgradeType, m_tier, m_stage, m_baseTime, m_float1, m_value1, m_value2,
       m_value3, m_value4, m_value5, m_value6, m_value7, m_value8, m_value9, m_powerPercent, m_value10, m_value11,
       m_value12, m_nameTextId, m_value13, m_float2, m_value14)
FIELDS(WeatherLook, m_reflectionFactor, m_diffuseFactor, m_specularFactor, m_skyFactor, m_lensFlareDimming)
FIELDS(FogRange, m_percent, m_start, m_end)
FIELDS(FogVolume, m_start, m_medium, m_end)
FIELDS(TrackLook, m_fog, m_fogColor, m_shadowColor, m_weather)
FIELDS(TrackPrecipitation, m_enabled, m_kind, m_windStrength, m_windAngle, m_fallSpeed, m_streakHalfWidth,
       m_dropLifeMin, m_dropLifeMax, m_spawnMinX, m_spawnMaxX, m_spawnMinY, m_spawnMaxY, m_spawnMinZ, m_spawnMaxZ,
       m_dropCount, m_splashCount, m_splashHeight)
FIELDS(CComponentTrackInfo, m_id, m_key, m_nameTextId, m_sortKey, m_value3, m_value4, m_value5, m_isNight, m_look,
       m_lensFlareIntensity, m_lensFlareSize, m_value11, m_variantLook, m_color5, m_color6, m_color7, m_color8,
       m_value15, m_value16, m_value17, m_value18, m_hasStartLine, m_value20, m_farDistance, m_depthSplitPercent,
       m_value23, m_precipitation, m_value41, m_defaultOpponents, m_hasLensFlare, m_fogVolume, m_value47, m_music,
       m_introVoiceOver, m_logo, m_achievementSuffix)
FIELDS(CComponentMenuInfo, m_id, m_name, m_sortKey, m_value2, m_color1, m_fog, m_fogColor, m_fogVolume, m_shadowColor,
       m_weather, m_lensFlareIntensity, m_lensFlareSize, m_value10, m_skyReflectionColor, m_value11, m_value12)
FIELDS(CComponentBase, m_enabled, m_id, m_position, m_rotation, m_scale, m_visible)
FIELDS(CComponentMesh, m_fileName, m_flag)
FIELDS(CComponentCarMesh, m_carName, m_value)
FIELDS(CComponentEffect, m_effectName, m_flag)
FIELDS(CComponentScript, m_scriptName)
FIELDS(CContainerFilterNode, m_nodeName, m_weight)
FIELDS(CContainerFilter, m_nodes)
FIELDS(CComponentSkeletalAnimation, m_string1, m_string2, m_float, m_flag1, m_flag2, m_flag3, m_flag4, m_string3,
       m_filters, m_flag5)
FIELDS(CComponentFunctionalAnimation, m_from, m_to, m_animationType, m_interpolation, m_duration)
FIELDS(CComponentParamFloat, m_value)
FIELDS(CameraZoneData, m_cameraId, m_value1, m_flag1, m_flag2, m_value2, m_float)
FIELDS(CContainerTierFilters, m_key, m_exclude, m_speedFactor, m_targetSpeed, m_zoneValue)
FIELDS(CComponentSpeedZoneInfo, m_float1, m_float2, m_value1, m_flag1, m_flag2, m_variant, m_value2, m_tierFilters,
       m_carFilters)
FIELDS(BoxFace, m_value, m_color)
FIELDS(CComponentBuiltinBox, m_size, m_faces)
FIELDS(CComponentBuiltinCollisionBox, m_size, m_value1, m_value2, m_value3, m_value4, m_value5, m_value6, m_value7)

template <class... Components>
void CheckFields(const DataTemplate<Components...>& record, const Path& path)
{
    (CheckFields(static_cast<const Components&>(record), path), ...);
}

// Compares the component under each listed type that it can be cast to. One that matches no type
// is passed over without a check, so a new component type must be added to the caller's list.
template <class... Components>
void CheckIfOneOf(const CComponent& component, const Path& path)
{
    // The parameter is a pointer so that a failed dynamic_cast arrives as null and is skipped. The
    // fold below calls this once for each type.
    const auto check = [&](const auto* typed) {
        if (typed)
            Check(*typed, path);
    };
    (check(dynamic_cast<const Components*>(&component)), ...);
}

/// The parameter is where the file keeps its strings.
class RecordFields : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { fileSystem.AddFixtures(GetParam()); }

    test::MemoryFileSystem fileSystem;
    // The same parameter picks the files and begins every path, so the expected values differ
    // between the fixtures and a file from another one would not match.
    const Path path{GetParam()};
};

TEST_P(RecordFields, EveryRecordTypeReachesItsOwnerFieldForField)
{
    // Local to the test, so the records are loaded into managers that no other test has filled.
    GameDataOwners owners;
    const GameDataManager& data = owners.data;
    ASSERT_TRUE(owners.data.Create(fileSystem));

    // The m_id of each top-level record has the same path, so this single value finds records of
    // every type that is looked up by id.
    const int id = (path / "m_id").Int();
    const int key = (path / "m_key").Int();
    // Each record starts from the bare fixture name, whichever manager it comes from.
    const auto check = [&](const auto&... records) { (Check(records, path), ...); };
    // An unknown id gives an empty record and not an error, so a record that was lost or filed
    // under a wrong id shows as a series of wrong fields.
    check(data.GetRaceEvent(id), data.GetChampionship(id), data.GetBracket(id), data.GetRaceTutorial());
    // at() throws on an empty list, so a record type that never arrived fails the test and is not
    // read out of bounds.
    check(data.GetUpgradeById(id), data.GetLevel(1), data.GetTier(id), data.GetGarageSlots().at(0),
          data.GetDailyRaces().at(0));
    check(GetTrackList().at(0), GetMenuSceneList().at(0), owners.cars.GetCar(id));
    check(MiscItemsManager::GetInstance().GetItem(MiscItem{key}),
          HidenItemsManager::GetInstance().GetItem(HidenItem{key}));
    check(OrEmpty(data.GetCrewManager().GetCrewItem(id)), OrEmpty(data.GetCrewManager().FindBoost(id)),
          data.GetMechanicsManager().GetMechanicTemplate(id));
    // Race rewards are found by slot, whose value follows from its name just as the id does.
    check(AchievementsManager::GetInstance().FindAchievementTemplate(id),
          AchievementsManager::GetInstance().FindRaceReward((path / "m_slot").Int()));
    check(OrEmpty(owners.timeLimitedEvents.FindEvent(id)));
    check(owners.social.getOpenGraphObjects().at(0), owners.social.getTeamLogos().at(0),
          owners.social.getTeamLogoColors());
    check(owners.prices.GetConversions().at(0));
}

TEST_P(RecordFields, ObjectComponentsLoadByHashAndSurviveCloning)
{
    // A reference is enough because the file stays unchanged here. The stream works on these
    // bytes, so they must outlive it.
    const std::string& bytes = fileSystem.files.at("components.bin");
    CBinaryStream stream(bytes.data(), bytes.size());
    stream.BeginRead();

    int count = 0;
    // Each component follows the four-byte hash of its type. The hash is read as an argument, so
    // the stream already stands at the component's data when the function starts. A hash that
    // names no type gives null and ends the loop.
    while (const auto component = CreateDataComponent(stream.ReadInt(), stream))
    {
        // The clone is compared and not the original, so one check covers both loading and
        // copying. The temporary clone lives until the whole call is done.
        CheckIfOneOf<CComponentBase, CComponentMesh, CComponentCarMesh, CComponentEffect, CComponentScript,
                     CComponentSkeletalAnimation, CComponentFunctionalAnimation, CComponentParamFloat, CameraZoneData,
                     CComponentSpeedZoneInfo, CComponentBuiltinBox, CComponentBuiltinCollisionBox>(*component->Clone(),
                                                                                                   path);
        ++count;
    }
    // An unknown hash in the middle would end the loop early without a wrong field, and only this
    // count would show it.
    EXPECT_EQ(count, 29);
    // Reading past the end would set the failure flag, so the file has to close with four bytes
    // that name no component.
    EXPECT_FALSE(stream.HasFailed());
}

TEST_P(RecordFields, AFileCutAnywhereIsRefusedWithItsNameAndAnOffset)
{
    // A copy, since the loop overwrites the entry it was taken from.
    const std::string whole = fileSystem.files.at("gamedata.lvc");
    // Tries each length from 0 to 32 to cover the file header and the start of the first record,
    // then goes on in steps of 23: 55, 78 and so on. The full length is never tried, since it
    // would load.
    for (size_t size = 0; size < whole.size(); size += size < 32 ? 1 : 23)
    {
        fileSystem.files["gamedata.lvc"] = whole.substr(0, size);
        // Captured anew in each round, so every cut has to produce its own message.
        host::LogCapture log;
        // Fresh managers for each length, so nothing read from a longer or shorter cut is carried
        // over.
        ASSERT_FALSE(GameDataOwners().data.Create(fileSystem)) << size;
        ASSERT_TRUE(log.Contains("gamedata.lvc: ") && log.Contains("offset")) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Strings, RecordFields, testing::Values("inline", "narrow", "wide"));

TEST(GameDataFile, SaysWhatIsWrongAndWhere)
{
    using namespace std::string_literals;
    // A type number of four bytes, 0x2AFA or 11002, and 20 zero bytes for its fields make a record
    // of 24 bytes.
    const std::string level = "\0\0\x2A\xFA"s + std::string(20, '\0');
    // The header takes 8 bytes: two letters, the version and the record count, high byte first. A
    // second record after one level therefore starts at 8 + 24 = 32. There 0x55F3 is reported as
    // 22003, and a level without its last byte as cut short. In the last case a record at offset 8
    // holds the number 2147483647 with nothing behind it, and is refused in the same way.
    const std::pair<std::string, const char*> cases[] = {
        {"NV\0\2\0\0\0\0"s, "wrong magic or version at offset 0"},
        {"NV\0\3\0\0\0\2"s + level + "\0\0\x55\xF3"s, "the record at offset 32 has the unknown type 22003"},
        {"NV\0\3\0\0\0\2"s + level + level.substr(0, 23), "the record at offset 32 is cut short"},
        {"NV\0\3\0\0\0\1\0\0\x27\x12\x7F\xFF\xFF\xFF"s, "the record at offset 8 is cut short"},
    };
    test::MemoryFileSystem fileSystem;
    // One capture serves all cases, which works because each expected message differs from the
    // others in its offset or its wording.
    host::LogCapture log;
    // No file has been added yet, so this has to come before the loop that stores the damaged
    // ones.
    EXPECT_FALSE(GameDataOwners().data.Create(fileSystem));
    EXPECT_TRUE(log.Contains("gamedata.lvc: the file cannot be read"));
    for (const auto& [bytes, message] : cases)
    {
        fileSystem.files["gamedata.lvc"] = bytes;
        EXPECT_FALSE(GameDataOwners().data.Create(fileSystem));
        EXPECT_TRUE(log.Contains("gamedata.lvc: "s + message)) << log.Text();
    }
}

}  // namespace
