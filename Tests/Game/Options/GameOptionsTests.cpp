/*
 * Builds GameOptions from JSON text for a strong and a weak device and checks the chosen profile,
 * the config version and the values. Each Start() replaces the instance, and the static getters
 * then answer for the latest one. Two tests read the shipped fixture file, the others write small
 * files of their own to reach conditions, the order of application and the choice between the
 * saved and the shipped copy.
 */
#include "GameOptions/GameOptions.h"
#include "Support/TestFiles.h"
#include "host/Log.h"

#include <gtest/gtest.h>

namespace
{

const GO::DeviceRecord kDesktop = {"client", "maker", "iphone_5", "Fast Card 9000", 8, 3000, 16384, 640, 1136};
const GO::DeviceRecord kWeakSoftware = {"client", "maker", "ipad_2_mini", "llvmpipe (LLVM 15)", 1, 800, 512, 1024, 768};

// The profiles go in as raw JSON, so they must be valid by themselves. WithHeader(1, 7) gives
// version 7 with an empty set of profiles.
std::string WithHeader(int libraryVersion, int fileVersion, const std::string& profiles = "{}")
{
    return R"({"header": {"library_version": )" + std::to_string(libraryVersion) + R"(, "file_version": )" +
           std::to_string(fileVersion) + R"(}, "profiles": )" + profiles + "}";
}

class GameOptionsTest : public testing::Test
{
protected:
    GameOptions& Start(const std::string& shipped, const GO::DeviceRecord& device = kDesktop,
                       GO::ProfileTweak gpuTweak = GO::ProfileTweak::None)
    {
        options.emplace().init({"options", saved.Path(), [shipped](const std::string&) { return shipped; }}, device,
                               GO::ProfileTweak::None, gpuTweak);
        return *options;
    }

    host::LogCapture log;
    test::TempDir saved;
    std::optional<GameOptions> options;
};

TEST_F(GameOptionsTest, TheShippedFileSuitsEachDevice)
{
    const std::string shipped = test::ReadFile(test::Fixture("GameOptions.json"));

    EXPECT_EQ(Start(shipped).GetSelectedProfile("GPU"), "hardware");
    // The fallbacks here differ from the expected values, so a missing option cannot pass for a
    // correct one.
    EXPECT_TRUE(GameOptions::GetBoolValue("use_motion_blur", false));
    EXPECT_EQ(GameOptions::GetIntValue("max_number_engine_sfx", 0), 4);
    EXPECT_EQ(GameOptions::GetIntValue("max_unique_cars", 0), -1);

    EXPECT_EQ(Start(shipped, kWeakSoftware).GetSelectedProfile("GPU"), "software");
    EXPECT_FALSE(GameOptions::GetBoolValue("use_motion_blur", true));
    EXPECT_EQ(GameOptions::GetIntValue("max_number_engine_sfx", 0), 2);
    EXPECT_EQ(GameOptions::GetIntValue("max_unique_cars", 0), 4);
    EXPECT_FALSE(log.Contains("not found"));

    // A tweak moves the weak device one profile away from "software": up to "hardware" or down to
    // "minimal".
    EXPECT_EQ(Start(shipped, kWeakSoftware, GO::ProfileTweak::Higher).GetSelectedProfile("GPU"), "hardware");
    EXPECT_EQ(Start(shipped, kWeakSoftware, GO::ProfileTweak::Lower).GetSelectedProfile("GPU"), "minimal");
}

TEST_F(GameOptionsTest, EachProfileKeepsTheCarsLevelsOfDetailInOrderOfDistance)
{
    // A level whose distance lies before the one of a nearer level is never drawn.
    const std::string shipped = test::ReadFile(test::Fixture("GameOptions.json"));
    const char* const nearestFirst[] = {"car_detail_lod_distance", "car_lod_mid_distance", "car_lod_low_distance",
                                        "car_lod_box_distance", "car_lod_none_distance"};
    for (const GO::ProfileTweak tweak : {GO::ProfileTweak::Higher, GO::ProfileTweak::None, GO::ProfileTweak::Lower})
    {
        const std::string profile = Start(shipped, kWeakSoftware, tweak).GetSelectedProfile("GPU");
        for (size_t i = 1; i < std::size(nearestFirst); ++i)
            EXPECT_LE(GameOptions::GetFloatValue(nearestFirst[i - 1], -1.0f),
                      GameOptions::GetFloatValue(nearestFirst[i], -2.0f))
                << profile << ": " << nearestFirst[i - 1] << " and " << nearestFirst[i];
    }
}

TEST_F(GameOptionsTest, EvaluatesConditions)
{
    const GO::CDeviceProperties& device = Start("", kWeakSoftware).GetDeviceProperties();
    // "$$" looks for a part of the text, so "ipad_2" is found in "ipad_2_mini", and "!$" is its
    // opposite. A number is not searched as text: "CORES!$1" holds although CORES is 1. The "MB"
    // after 512 does no harm.
    for (const char* holds : {"CORES>=1", "CORES!=2", "MEM_T<=512MB", "W>1000", "H<769", "MODEL$$ipad_2",
                              "MODEL>ipad_2", "CORES!$1", "gpu!$x", "MANUF=maker"})
        EXPECT_TRUE(device.EvaluateCondition(holds)) << holds;
    // "=" needs the whole text, a condition without an operator fails, and the spaces in "MEM_T >=
    // 1" are not skipped. Names are case-sensitive: "gpu" is unknown, so "gpu!=x" fails while
    // "gpu!$x" above holds.
    for (const char* fails :
         {"", "CORES", "CORES>1", "CORES$$1", "MODEL=ipad_2", "MEM_T >= 1", "gpu!=x", "GPU!$llvmpipe", "GPU$$<z"})
        EXPECT_FALSE(device.EvaluateCondition(fails)) << fails;
}

TEST_F(GameOptionsTest, SelectsByNestedConditionsAndAppliesTypesInOrder)
{
    // The outermost list needs one entry to hold, the middle one all of them, the innermost one
    // again. So "all" fails on CORES>99 with 8 cores, and "any" passes through H=640, H being the
    // smaller of the two screen numbers. Entries of the wrong shape are passed over, and the first
    // match wins before "last".
    Start(WithHeader(1, 7, R"({
        "MEM": {"defaults": {"g": [["shared", 3]]}},
        "CC": {"selection": [7, {}, {"all": [[["CORES>2"], ["CORES>99"]]]}, {"plain": 1}, {"any": [[["W<0"]], [["H<0", "H=640"]]]}, {"last": []}],
               "defaults": {"b": [["order", 2], ["shared", 1], ["ratio", 1], 5, ["huge", 3000000000]], "a": {"deep": [["order", 1], ["on", false]]}},
               "overrides": {"any": {"on": true, "shared": 2, "stray": 1}}},
        "odd": 5})"));

    EXPECT_EQ(options->GetSelectedProfile("CC"), "any");
    EXPECT_EQ(options->GetConfigVersion(), 7);
    EXPECT_TRUE(GameOptions::GetBoolValue("on", false));
    // Group "a" is applied before "b" although it is written later, so the 2 of "b" replaces the
    // 1.
    EXPECT_EQ(GameOptions::GetIntValue("order", 0), 2);
    // CC sets 1 and overrides it with 2, then MEM, applied after CC, sets 3.
    EXPECT_EQ(GameOptions::GetIntValue("shared", 0), 3);
    EXPECT_EQ(GameOptions::GetFloatValue("ratio", 0.0f), 1.0f);
    // 3000000000 is above the largest 32-bit int, 2147483647, so the fallback is returned.
    EXPECT_EQ(GameOptions::GetIntValue("huge", -1), -1);
    EXPECT_EQ(GameOptions::GetIntValue("stray", -1), -1);
    EXPECT_TRUE(log.Contains("Warning: Override value 'stray' from 'CC' was not found!!"));
}

TEST_F(GameOptionsTest, PrefersAUsableSavedCopyAndRemovesACorruptOne)
{
    const auto copy = saved / "GameOptions_saved.json";
    const auto etag = saved / "GameOptionsEtag.t";
    test::WriteFile(etag, "etag");

    test::WriteFile(copy, WithHeader(1, 9));
    EXPECT_EQ(Start(WithHeader(1, 7)).GetConfigVersion(), 9);

    // A copy with library version 2 is passed over but stays on disk together with its ETag.
    test::WriteFile(copy, WithHeader(2, 9));
    EXPECT_EQ(Start(WithHeader(1, 7)).GetConfigVersion(), 7);
    EXPECT_TRUE(exists(copy) && exists(etag));

    test::WriteFile(copy, "{broken");
    EXPECT_EQ(Start(WithHeader(1, 7)).GetConfigVersion(), 7);
    // The ETag has to go with the corrupt copy: as long as it matched, the file would not be
    // downloaded again.
    EXPECT_FALSE(exists(copy) || exists(etag));

    // With neither file usable the version is -1 and the getters return their fallbacks.
    EXPECT_EQ(Start(WithHeader(2, 7)).GetConfigVersion(), -1);
    EXPECT_EQ(GameOptions::GetIntValue("fps_limit", 30), 30);
}

}  // namespace
