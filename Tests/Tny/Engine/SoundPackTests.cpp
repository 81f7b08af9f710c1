/*
 * Loads a sound pack description, registers its groups and priority banks, and checks the
 * parameters, labels and events it yields. One test carries the parameters on into the engine and
 * listens to the result. The damage tests rewrite one piece of the fixture's text into a temporary
 * file and load that through the same object, so they also show what a new load does to the old
 * content. Time for the events comes from a clock that the tests move by hand.
 */
#include "Support/TestFiles.h"
#include "Tny/Support/EngineRig.h"
#include "host/Log.h"
#include "tny/FileSystemInterface.h"
#include "tny/TnySoundPackXML.h"

#include <gmock/gmock.h>
#include <set>

namespace test
{
namespace
{

using testing::ElementsAre;

class SoundPack : public testing::Test, protected EngineRig
{
protected:
    // Registration works on what LoadXML has read, so it comes second; an assertion that fails
    // here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.LoadXML(Fixture("soundpack.xml")));
        ASSERT_TRUE(m_pack.RegisterGroups());
        ASSERT_TRUE(m_pack.RegisterPriorityBanks());
    }

    std::vector<int> Fire(const char* event, int times)
    {
        // An event that leaves the uid alone shows as -2, which sets it apart from one that
        // answers -1 for no sound this time.
        std::vector<int> uids(times, -2);
        for (int& uid : uids)
            m_pack.GetEventSoundUid(event, uid);
        return uids;
    }

    /// Loads the fixture's description with one piece of its text replaced.
    bool LoadWith(std::string_view from, std::string_view to)
    {
        std::string text = ReadFile(Fixture("soundpack.xml"));
        // Only the first occurrence is replaced, and the text must contain it: otherwise find
        // returns npos and replace throws.
        WriteFile(m_folder / "pack.xml", text.replace(text.find(from), from.size(), to));
        return m_pack.LoadXML(m_folder / "pack.xml");
    }

    host::LogCapture m_log;
    tny::TnySoundPackXML m_pack;
    TempDir m_folder;
};

TEST_F(SoundPack, PlaysASoundFromItsArchiveAsDescribed)
{
    tny::FileSystemInterface::GetInstance()->AddArchive(Fixture("soundpack.cvk"), true, true, true);
    tny::DataSourceParams source;
    tny::EmitterParams emitter;
    ASSERT_TRUE(m_pack.GetDataSourceParams(m_pack.GetSoundUid("beep"), source));
    ASSERT_TRUE(m_pack.GetEmitterParams(source.uid, emitter));
    // Straight to the right of the listener, so the left channel has to stay silent.
    emitter.position = {8, 0, 0};

    const auto sound = Engine().LoadDataSource(source);
    const auto stolen = Play(sound, emitter);
    Play(sound, emitter);
    // Qualified because testing::Test has a Run of its own.
    const StereoSignal mix = EngineRig::Run(1.0);
    EXPECT_TRUE(Engine().IsDone(stolen));
    EXPECT_NEAR(ToneFrequency(mix.right), 1000, 0.5);
    EXPECT_NEAR(Peak(mix.right), 16384 * 0.5 * 0.5, 10);
    EXPECT_EQ(Peak(mix.left), 0);
}

TEST_F(SoundPack, SoundsOverrideWhatTheyInherit)
{
    tny::EmitterParams tune;
    ASSERT_TRUE(m_pack.GetEmitterParams(1, tune));
    EXPECT_FALSE(tune.is3D);
    EXPECT_FLOAT_EQ(tune.gain, 0.1f);
    EXPECT_EQ(tune.defaultFadeOut, 0.5f);
    EXPECT_FALSE(tune.stopOnResume || tune.randomPitchEnabled);
    // The empty parameter in the middle keeps its place.
    EXPECT_THAT(tune.customParams, ElementsAre("a", "", "b"));

    tny::DataSourceParams source;
    ASSERT_TRUE(m_pack.GetDataSourceParams(2, source));
    EXPECT_EQ(std::get<std::string>(source.streamParams), "other.mpc");
    EXPECT_EQ(source.decoderType, tny::DecoderType::Musepack);
    EXPECT_EQ(source.loadFlags, tny::kLoadAndDecode);
    // The fixture declares five sounds, so 5 is the first uid past the end.
    EXPECT_FALSE(m_pack.GetDataSourceParams(5, source));

    // References that lead nowhere are only logged; SetUp has already shown that loading and
    // registering succeed in spite of them.
    EXPECT_TRUE(m_log.Contains("Cannot find parent group [late] for bank [early]"));
    EXPECT_TRUE(m_log.Contains("Missing sound [unknown] from event [list]."));
}

TEST_F(SoundPack, TellsCollidingLabelsApart)
{
    // Plumless and buckeroo are a well-known pair of words with the same CRC-32, so a hash alone
    // would mix them up. Three labels here differ only in case, and yet TUNE has a uid of its own.
    const std::pair<const char*, int> uids[] = {{"BEEP", 0},     {"tune", 1}, {"Tune", 1}, {"plumless", 2},
                                                {"Buckeroo", 3}, {"TUNE", 4}, {"none", -1}};
    for (const auto& [label, uid] : uids)
        EXPECT_EQ(m_pack.GetSoundUid(label), uid) << label;
}

TEST_F(SoundPack, EventsChooseByTheirRules)
{
    EXPECT_THAT(Fire("list", 4), ElementsAre(0, 1, 2, 0));
    m_pack.ResetEvent("list");
    EXPECT_THAT(Fire("list", 1), ElementsAre(0));
    EXPECT_THAT(Fire("every_third", 5), ElementsAre(1, -1, -1, 1, -1));
    EXPECT_THAT(Fire("empty", 1), ElementsAre(-2));
    // A chance of 30 percent gives 3500 misses in 5000, with a standard deviation of about 32, so
    // the tolerance is wide enough for a random test.
    EXPECT_NEAR(std::ranges::count(Fire("sometimes", 5000), -1), 3500, 200);

    EXPECT_THAT(Fire("spaced", 2), ElementsAre(1, -1));
    Clock().AdvanceMilliseconds(2001);
    EXPECT_THAT(Fire("spaced", 2), ElementsAre(1, -1));

    const auto shuffled = Fire("shuffle", 30);
    // No sound may return within three draws, even where one round ends and the next begins; this
    // checks all 28 windows.
    for (auto window = shuffled.begin(); window + 3 <= shuffled.end(); ++window)
        EXPECT_EQ(std::set(window, window + 3).size(), 3u);
    tny::EventInfo info;
    ASSERT_TRUE(m_pack.ResetEvent("shuffle") && m_pack.GetEventInfo("shuffle", info));
    // Drawing and resetting do not use up the event's own list.
    EXPECT_EQ(info.sounds.size(), 3u);
}

TEST_F(SoundPack, SurvivesDamagedDescriptions)
{
    // A count that is too small is no error; the sounds beyond it are just not read.
    EXPECT_TRUE(LoadWith("sounds size=\"5\"", "sounds size=\"1\""));
    EXPECT_EQ(m_pack.GetSoundUid("tune"), -1);
    EXPECT_FALSE(LoadWith("sounds size=\"5\"", "sounds size=\"2000000000\""));
    EXPECT_FALSE(LoadWith("groups size=\"4\"", "groups size=\"0\""));
    EXPECT_FALSE(LoadWith("banks size=\"2\"", "banks"));
    EXPECT_FALSE(LoadWith("</events>", ""));
    // After a failed load nothing of an earlier one is left.
    EXPECT_EQ(m_pack.GetSoundUid("beep"), -1);
}

TEST_F(SoundPack, ReadsUtf8TextAndRefusesAnyOther)
{
    // Has to match the end of the fixture, line break included, for LoadWith to find it.
    constexpr std::string_view kEnd = "</soundpack>\n";
    // Characters of two, three and four bytes are accepted, even after the root element.
    EXPECT_TRUE(LoadWith(kEnd, "</soundpack>\n<!-- \u00e9 \u20ac \U0001F3C1 \u00ff -->\n"));
    // A sequence cut short by the end of the text took the XML parser past it, as a fuzzed file showed.
    const std::string_view damaged[] = {
        "</soundpack>\n\xE8\xE8",
        "</soundpack>\xF0>\n",
        "</soundpack>\n\xC0\xAF",
        "</soundpack>\n\xED\xA0\x80",
        "</soundpack>\n\xF4\x90\x80\x80",
        "</soundpack>\n\xE0\x80\x80",
        "</soundpack>\n\x80",
        std::string_view("</soundpack>\xC3\0\n", 15),
    };
    // The last entry states its length of 15 because it contains a zero byte, at which a plain
    // literal would end.
    for (const std::string_view end : damaged)
    {
        // Without this, the message of an earlier round would satisfy the checks.
        m_log.Clear();
        EXPECT_FALSE(LoadWith(kEnd, end)) << testing::PrintToString(end);
        EXPECT_TRUE(m_log.Contains("The sound pack is not UTF-8 text")) << testing::PrintToString(end);
        EXPECT_TRUE(m_log.Contains("pack.xml"));
    }
}

}  // namespace
}  // namespace test
