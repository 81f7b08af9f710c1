/*
 * Tests the profile's save file through writing, loading, damage, full disks, denied access, a
 * second running game and a killed writer. Most tests change the current profile, save or restart,
 * and then compare the file's bytes, the cash in it and the alerts the player would see. Python
 * tools read and edit the same file as an independent check of the format. Child processes stand
 * in wherever a lock, a user or a sudden end must belong to someone else. The last tests cover the
 * enciphered buffer, the content list and the section readers.
 */
#include "ProfileTest.h"

#include "Profile/Storage/DownloadedContentList.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "host/Alerts.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace
{

class SaveTest : public ProfileTest
{
protected:
    // Pending alerts are kept by the host, outside the fixture, so those from start-up or an
    // earlier test are cleared here and none are left for the next one.
    SaveTest() { TakeAlerts(); }
    ~SaveTest() override { TakeAlerts(); }

    // Reads the cash from the file of slot 0, not from the profile in memory, so it shows what was
    // really saved.
    static uint32_t SavedCash() { return ProfileSaveManager::ReadSaveSummary(0).cash; }

    /// The game's alerts since the last call, answered.
    static std::vector<std::string> TakeAlerts()
    {
        // The texts are copied before any alert is answered, since answering removes alerts from
        // the pending list.
        std::vector<std::string> messages;
        for (const host::Alert& alert : host::PendingAlerts())
            messages.push_back(alert.message);
        while (host::AnswerAlert(0))
        {
        }
        return messages;
    }

    /// Rewrites the save with Python, as another program would: `change` is Python that edits `save`.
    void RewriteSave(const std::string& change) const
    {
        // The file's path and the edit arrive as the two arguments. An edit that raises gives a
        // non-zero exit code and fails the test with Python's output.
        const test::ProcessResult result = test::RunPython(R"(
import sys
from Tools.formats import save_file
save = save_file.read(open(sys.argv[1], "rb").read())
exec(sys.argv[2])
open(sys.argv[1], "wb").write(save_file.write(save))
)",
                                                           {path, change});
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    // Set once, after the base class has chosen the home, so it keeps naming the first home even
    // when a test moves to another.
    const std::string path = ProfileSaveManager::GetSaveFilePath(0);
};

/// Another program that holds the home's lock as a running game does, until the object dies.
class OtherGame
{
public:
    // A separate process is needed because such locks belong to a process and never conflict
    // within one. The script creates the marker only after it has the lock, then waits on its
    // standard input.
    explicit OtherGame(const std::string& lockPath)
    {
        const std::string marker = lockPath + ".held";
        const std::string command = "python3 -c 'import fcntl, sys\n"
                                    "f = open(sys.argv[1], \"a\")\n"
                                    "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                    "open(sys.argv[2], \"w\").close()\n"
                                    "sys.stdin.read()' '" +
                                    lockPath + "' '" + marker + "'";
        m_process = popen(command.c_str(), "w");
        // Waits at most 1000 times 10 ms, about ten seconds, for the marker.
        for (int wait = 0; m_process && wait < 1000 && !std::filesystem::exists(marker); ++wait)
            usleep(10000);
        EXPECT_TRUE(std::filesystem::exists(marker)) << "the other game never took the lock";
    }
    ~OtherGame()
    {
        // Closing the pipe ends the script's read and with it the process, which gives up the
        // lock. pclose waits for that exit, so the lock is free once the destructor returns.
        if (m_process)
            pclose(m_process);
    }
    // A copy would close the same pipe a second time.
    OtherGame(const OtherGame&) = delete;
    OtherGame& operator=(const OtherGame&) = delete;

private:
    std::FILE* m_process = nullptr;
};

bool AnyMentions(const std::vector<std::string>& messages, std::string_view text)
{
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

TEST_F(SaveTest, PythonReadsWhatTheGameWrote)
{
    Profile().AddCash(150);
    Profile().SetName("Zo\xC3\xAB");
    // Second place in event 102 is what the script expects as best medal 2 and one silver. The
    // cash it expects is the starting 100 plus 150.
    Profile().RecordEventResult(102, RaceType::Standard, 2);
    Profile().UnlockTrackAchievement(9, PlayerProfile::TrackPodium, 0);
    // Standard JSON has no form for infinity, so this checks that such a value does not make the
    // save unreadable.
    Profile().stats.TopSpeed = INFINITY;
    ASSERT_TRUE(Saves().SaveCurrentProfile());

    const test::ProcessResult result = test::RunPython(R"(
import sys
from Tools.formats import save_file
save = save_file.read(open(sys.argv[1], "rb").read())
d = save.document
assert set(d) == set("""ver crc2 ts header career crew mechs stats cars tracks racetypes onlinedata rate name gamecenter
    profile pushnotify timers challenges onlinePurchaseRequests ccgifts invsend networks pointcut leaderboards
    missionPlayed achievs trackach champach""".split())
assert (save.version, d["ver"], d["ts"], d["name"]) == (102, 102, 1371751200, "Zo\u00eb")
assert (d["career"]["Cash"], d["career"]["Coins"], d["header"]["EngVol"]) == (250, 60000, 0.5)
assert d["header"]["1stLnch"] is True and d["crew"] == {"ActiveCrew": None} and d["mechs"]["Jobs"] == []
assert [car["i"] for car in d["cars"]] == [1, 2, 3, 4, 5, 42] and repr(d["cars"][0]["GrD"]) == repr([1] * 7)
assert d["trackach"] == [{"key": 9, "value": {"achs": [False, False, True]}}] and repr(d["achievs"]) == repr([0] * 31)
assert len(save.events) == 7 and save.events[2] == save_file.EventRecord(102, best_medal=2, silver_count=1)
)",
                                                       {path});
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(SaveTest, LoadsWhatPythonWroteAndCompletesItAgainstTheGameData)
{
    test::WriteFile(path, test::ReadFile(test::Fixture("foreign.sav")));
    EXPECT_EQ(ProfileSaveManager::ReadSaveTimestamp(0), 1234u);
    Restart();

    PlayerProfile& profile = Profile();
    EXPECT_EQ(profile.career.Cash, 250u);
    EXPECT_EQ(profile.career.XP, 0u);
    EXPECT_EQ(profile.settings.MasterVol, 0.0f);
    // The expected value is 44, which is 300 reduced to a single byte.
    EXPECT_EQ(profile.settings.DAESP, 300 % 256);
    EXPECT_EQ(DataBase::GetInstance().ReadInt(eDBLabel::ControlMethod), 3);
    EXPECT_EQ(profile.GetDailyRace(0).DRlaps, 4);
    EXPECT_EQ(profile.GetDailyRace(2).DRlaps, 0);
    EXPECT_EQ(profile.GetCarData(1)->Clr, 2);
    EXPECT_THAT(profile.GetCarData(1)->GrD, testing::ElementsAre(false, true, true, true, true, true, true));
    EXPECT_EQ(profile.GetOwnedCarCount(), 1);
    EXPECT_TRUE(profile.achievements[1]);
    EXPECT_EQ(profile.GetName(), "Zo\xC3\xAB");
    EXPECT_EQ(profile.GetEventBest(101), 6);
    EXPECT_TRUE(profile.IsEventUnlocked(101));
    EXPECT_EQ(profile.career.events.size(), 7u);

    TimersManager::StartJobTimer({1, 1, 1}, 60);
    Saves().SaveCurrentProfile();
    // The clock stands still, so two saves of the same state must match byte for byte. The running
    // job timer is part of that state and has to come through the restart unchanged.
    const std::string first = test::ReadFile(path);
    Restart();
    Saves().SaveCurrentProfile();
    EXPECT_TRUE(test::ReadFile(path) == first) << "a restart changed the save";
}

TEST_F(SaveTest, ADamagedFileIsSetAsideAndNeverOverwritten)
{
    Profile().AddCash(900);
    Saves().SaveCurrentProfile();
    const std::string good = test::ReadFile(path);

    // The file is emptied, cut to 10 bytes and cut short by 40. The loop below then flips one bit
    // at a time in the first bytes, in the middle and in the last byte.
    std::vector<std::string> damaged = {"", good.substr(0, 10), good.substr(0, good.size() - 40)};
    for (const size_t offset :
         {size_t{4}, size_t{8}, size_t{9}, size_t{11}, size_t{12}, good.size() / 2, good.size() - 1})
        damaged.emplace_back(good)[offset] ^= 1;
    damaged.emplace_back(good)[0] = 100;

    for (size_t i = 0; i < damaged.size(); ++i)
    {
        test::WriteFile(path, damaged[i]);
        Restart();
        // The files set aside earlier stay where they are, so the number grows with each round:
        // .bad1 for the first, .bad11 for the last of the eleven.
        const std::string aside = path + ".bad" + std::to_string(i + 1);
        ASSERT_TRUE(log.Contains("set aside as " + aside));
        EXPECT_TRUE(AnyMentions(TakeAlerts(), "kept as " + aside)) << "the player is told where the old save is";
        EXPECT_TRUE(test::ReadFile(aside) == damaged[i]) << i;
        EXPECT_EQ(SavedCash(), PlayerProfile::kStartingCash) << i;
    }
}

/// Runs `save` on a disk that takes no file beyond `bytes`, as a full one does.
template <class Save>
auto OnAFullDisk(rlim_t bytes, const Save& save)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again without special rights.
    const rlimit full{bytes, limit.rlim_max};
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves
    // the write to fail with an error, as on a full disk.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    const auto result = save();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);
    return result;
}

TEST_F(SaveTest, AFullDiskIsReportedAndLeavesTheOldSave)
{
    const std::string before = test::ReadFile(path);
    Profile().AddCash(1);
    // The limit of 100 bytes lets the writing begin and then stops it, so the old file survives
    // only if it is not written over in place.
    const bool saved = OnAFullDisk(100, [] { return Saves().SaveCurrentProfile(); });

    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.Contains("cannot be written"));
    EXPECT_TRUE(test::ReadFile(path) == before);
    EXPECT_TRUE(AnyMentions(TakeAlerts(), "could not be saved to " + path)) << "the player is told";

    // Once there is room again the next save point keeps the progress.
    Saves().ScheduleSave(kFrameMs);
    RunFrames(1);
    EXPECT_EQ(SavedCash(), PlayerProfile::kStartingCash + 1);
    EXPECT_TRUE(TakeAlerts().empty());
}

TEST_F(SaveTest, EveryFailedSaveIsTriedAgainButToldOnce)
{
    Profile().AddCash(5);
    // The second save runs only when the first has failed, so false means that both failed; the
    // single alert below therefore covers two failures.
    const bool saved = OnAFullDisk(0, [] { return Saves().SaveCurrentProfile() || Saves().SaveCurrentProfile(); });

    EXPECT_FALSE(saved);
    EXPECT_EQ(TakeAlerts().size(), 1u);
    EXPECT_TRUE(Saves().SaveCurrentProfile());
    EXPECT_EQ(SavedCash(), PlayerProfile::kStartingCash + 5);
}

TEST_F(SaveTest, ASaveThatCannotBeOpenedIsNeitherSetAsideNorWrittenOver)
{
    Profile().AddCash(900);
    ASSERT_TRUE(Saves().SaveCurrentProfile());
    const std::string good = test::ReadFile(path);

    // The game starts in a process that may not read the save: root feels no permissions, so it runs as nobody.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0)
    {
        constexpr uid_t kNobody = 65534;
        // All three user ids are changed, so the child cannot regain root's rights. When the tests
        // do not run as root, taking away the permissions is enough by itself.
        if (geteuid() == 0 && setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(10);
        Restart();
        // Taken before the save attempt below, so that what it finds comes from the start alone.
        const bool toldWhy = log.Contains(path + ": cannot be read: Permission denied") &&
                             AnyMentions(TakeAlerts(), path + " cannot be read (Permission denied)");
        // _exit skips destructors, so the child does not remove the temporary home that the parent
        // still uses. Its code is 0 only if the save was refused and the player was told why.
        _exit(Saves().SaveCurrentProfile() ? 11 : toldWhy ? 0 : 12);
    }
    int status = -1;
    waitpid(game, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no other user, 11: written, 12: not told why";
    // The parent needs the permissions back before it can compare the bytes.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(test::ReadFile(path) == good);
    EXPECT_FALSE(std::filesystem::exists(path + ".bad1"));
    Restart();
    EXPECT_EQ(Profile().career.Cash, PlayerProfile::kStartingCash + 900) << "the permissions put right bring it back";

    // Something in the save's place that is not a file at all is left there too.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    Restart();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".bad1"));
    EXPECT_TRUE(AnyMentions(TakeAlerts(), "it is not a plain file"));
}

TEST_F(SaveTest, ASecondGameOnTheSameHomeWritesNothing)
{
    Profile().AddCash(40);
    ASSERT_TRUE(Saves().SaveCurrentProfile());
    const std::string before = test::ReadFile(path);

    // This process holds its own home; the other game holds a second one, where this one then starts.
    const test::TempDir otherHome;
    host::SetHomeDirectory(otherHome.Path());
    const std::string otherPath = ProfileSaveManager::GetSaveFilePath(0);
    // No game has started in this home yet, so the folder for the save has to be made first.
    std::filesystem::create_directories(std::filesystem::path(otherPath).parent_path());
    test::WriteFile(otherPath, before);
    {
        // Holds the second home's lock until the end of this block, so the restart below finds it
        // taken: the save can be read, giving 140 cash, but not written.
        const OtherGame other(GetDocumentFilePath("game.lock"));
        Restart();
        EXPECT_EQ(Profile().career.Cash, PlayerProfile::kStartingCash + 40);
        Profile().AddCash(1);
        EXPECT_FALSE(Saves().SaveCurrentProfile());
        EXPECT_TRUE(AnyMentions(TakeAlerts(), "in use by another game"));
        EXPECT_TRUE(test::ReadFile(otherPath) == before);
    }
    // There is no restart in between, so the lock is tried again when saving. The extra 1 cash was
    // kept in memory and makes 141.
    EXPECT_TRUE(Saves().SaveCurrentProfile()) << "the home is free once the other game has gone";
    EXPECT_EQ(SavedCash(), PlayerProfile::kStartingCash + 41);
}

TEST_F(SaveTest, ASaveThatReadsButNotWholeIsCopiedBeforeItIsWrittenOver)
{
    Profile().AddCash(70);
    ASSERT_TRUE(Saves().SaveCurrentProfile());

    // One change raises the version above the 102 that the game writes, one puts text where a
    // number belongs, and one puts an object where a list belongs. In each case the cash can still
    // be read.
    for (const std::string change : {"save.version = 103", R"(save.document["stats"]["TotalStars"] = "many")",
                                     R"(save.document["cars"] = {"1": True})"})
    {
        RewriteSave(change);
        // Taken before the restart, because the copy must match the file as the other program left
        // it.
        const std::string foreign = test::ReadFile(path);
        Restart();
        EXPECT_EQ(Profile().career.Cash, PlayerProfile::kStartingCash + 70) << change;
        ASSERT_TRUE(std::filesystem::exists(path + ".bad1")) << change;
        EXPECT_TRUE(test::ReadFile(path + ".bad1") == foreign) << change;
        EXPECT_EQ(TakeAlerts().size(), 1u) << change;
        // With the copy gone, the next round gets the number 1 again. The save after it replaces
        // the changed file with one the game wrote itself, from which the next change starts.
        std::filesystem::remove(path + ".bad1");
        ASSERT_TRUE(Saves().SaveCurrentProfile());
    }

    Restart();
    EXPECT_FALSE(std::filesystem::exists(path + ".bad1")) << "a clean save is not copied";
    EXPECT_TRUE(TakeAlerts().empty());
}

TEST_F(SaveTest, AWriterThatIsKilledLeavesAWholeProfile)
{
    // The file size limit stops the writer after an exact number of bytes; the delay stops it wherever it happens to
    // be.
    const rlim_t size = std::filesystem::file_size(path);
    for (rlim_t round = 0; round < 40; ++round)
    {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
        {
            // Even rounds stop after a growing share of the file: none of it in round 0, half in
            // round 20, 95 percent in round 38. Odd rounds have no limit and end by the kill
            // alone.
            const rlimit limit{round % 2 ? RLIM_INFINITY : size * round / 40, RLIM_INFINITY};
            // Leaves at once at the byte that exceeds the limit, with no chance to finish or tidy
            // up the file.
            std::signal(SIGXFSZ, [](int) { _exit(0); });
            setrlimit(RLIMIT_FSIZE, &limit);
            for (Profile().career.Cash = 777;;)
                Saves().SaveCurrentProfile();
        }
        // The delay grows from 5 ms to about 19.4 ms over the rounds, so the kill falls at
        // different points of the endless saving.
        usleep(static_cast<useconds_t>(5000 + round * 370));
        kill(writer, SIGKILL);
        // Waits until the writer is really gone, so nothing changes the file while it is read.
        waitpid(writer, nullptr, 0);
        // Either the old cash or the new is right, since the writer may stop before its first
        // complete save; a damaged or mixed file would give something else.
        EXPECT_THAT(SavedCash(), testing::AnyOf(PlayerProfile::kStartingCash, 777u)) << round;
    }
}

TEST_F(SaveTest, MissingGameDataDropsNothing)
{
    Profile().GetCarData(1)->St = true;
    Profile().SetEventBest(100, 3);
    Saves().SaveCurrentProfile();
    run.reset();

    // The owners exist but no data has been loaded into them, so the car and event in the save
    // have no counterparts. They must be kept all the same, or the next save would lose them.
    const GameDataOwners nothingLoaded;
    Saves().SelectSlot(0);
    EXPECT_EQ(Profile().GetOwnedCarCount(), 1);
    EXPECT_EQ(Profile().GetEventBest(100), 3);
}

TEST_F(SaveTest, DelayedSavesUnloadedSlotsAndNewGames)
{
    Profile().AddCash(1);
    // Two frames make 200 ms, short of the 250, so the file still has 100 cash; the third reaches
    // 300 ms and writes 101.
    Saves().ScheduleSave(250);
    RunFrames(2);
    EXPECT_EQ(SavedCash(), 100u);
    RunFrames(1);
    EXPECT_EQ(SavedCash(), 101u);

    // Slot 1 was never loaded. What is added to it is gone at the next call, and saving it is
    // refused, which leaves no file and a timestamp of 0.
    Saves().GetProfile(1).AddCash(5);
    EXPECT_EQ(Saves().GetProfile(1).career.Cash, 100u);
    EXPECT_FALSE(Saves().Save(Saves().GetProfile(1), 1, true));
    EXPECT_EQ(ProfileSaveManager::ReadSaveTimestamp(1), 0u);

    Profile().SetEventBest(100, 3);
    Profile().ccgifts["seen"] = 1;
    run->data.GetMechanicsManager().AddMechanic(80, true);
    // A reset clears the cash, the event results and the mechanics but keeps the gifts already
    // seen, and the restart shows that this is what was saved.
    Saves().ResetCurrentProfile();
    Restart();
    EXPECT_EQ(Profile().career.Cash, 100u);
    EXPECT_EQ(Profile().GetEventBest(100), 0);
    EXPECT_EQ(Profile().ccgifts["seen"], 1);
    EXPECT_TRUE(run->data.GetMechanicsManager().GetMechanics().empty());
}

TEST_F(SaveTest, TheSaveBufferEnciphersWholeWordsOnly)
{
    // Payload sizes, and how many of their last bytes stay plain.
    for (const auto& [size, plain] : {std::pair<size_t, size_t>{7, 7}, {8, 0}, {1001, 1}, {70003, 3}})
    {
        // The first 12 bytes stand before the payload, which is enciphered in words of 8 bytes. A
        // rest of size modulo 8 stays plain: 1 byte of 1001, 3 of 70003, and all 7 when there is
        // no whole word.
        const std::string bytes(12 + size, 'x');
        IOManager::Handle file = IOManager::Open(path, "wb", true);
        IOManager::Write(bytes.data(), 1, bytes.size(), file);
        ASSERT_TRUE(IOManager::Close(file));
        const std::string raw = test::ReadFile(path);
        // Counts the run of x at the end of the file. With 7 payload bytes nothing is enciphered,
        // so the run also takes in bytes 8 to 11 and is 11 long; the checksum in bytes 4 to 7 ends
        // it.
        EXPECT_EQ(raw.size() - 1 - raw.find_last_not_of('x'), plain == size ? size + 4 : plain) << size;

        // One byte more than was written, so a read that returned too much would show in the size.
        std::string back(bytes.size() + 1, '\0');
        file = IOManager::Open(path, "rb", true);
        back.resize(IOManager::Read(back.data(), 1, back.size(), file));
        const uint32_t checksum = IOManager::GetSaveChecksum(file);
        EXPECT_EQ(std::memcmp(&checksum, &raw[4], sizeof(checksum)), 0) << size;
        // Compared from byte 8 on, because the checksum has replaced some of the bytes before it.
        EXPECT_TRUE(back.substr(8) == bytes.substr(8)) << size;
    }
}

TEST_F(SaveTest, TheContentListIsSortedAndStopsAtDamage)
{
    using namespace std::string_literals;
    // A record is a four-byte length, highest byte first, followed by the name filled up with
    // zeros; the length counts the filling, so it is 4 for one letter. The s suffix keeps the zero
    // bytes, where a plain literal would end at the first.
    const std::string a = "\0\0\0\4a\0\0\0"s;
    const std::string b = "\0\0\0\4b\0\0\0"s;
    const std::string listPath = GetDocumentFilePath("dlc.sav");
    // The count claims far more records than follow, b appears twice, and the last length has no
    // data behind it. Reading stops there, keeps each name once, and rewrites the file with a
    // count of 2.
    test::WriteFile(listPath, "\0\0\0\1\x7F\0\0\0"s + b + a + b + "\x7F\0\0\0"s);
    EXPECT_THAT(DownloadedContentList().GetNames(), testing::ElementsAre("a", "b"));
    EXPECT_EQ(test::ReadFile(listPath), "\0\0\0\1\0\0\0\2"s + a + b);
}

/// What each section reader keeps of the record it reads into.
TEST(ProfileSections, ReadersKeepOrClearWhatTheSavedValueLacks)
{
    const auto parse = [](const char* text) {
        Json::Value value;
        EXPECT_TRUE(cvwebtools::json::Parse(text, value)) << text;
        return value;
    };

    PlayerProfile::TimeLimitedEventData event;
    event.TLgroups[5].TLcoins = true;
    // Three groups are saved. An empty one among them clears its flags, while group 5, beyond the
    // saved ones, keeps what it had.
    PlayerProfile::ReadTimeLimitedEventData(event, parse(R"({"TLid": 7, "TLgroups": [{}, {}, {"TLaward": true}]})"));
    EXPECT_EQ(event.TLid, 7u);
    EXPECT_FALSE(event.TLgroups[0].TLtime);
    EXPECT_TRUE(event.TLgroups[2].TLaward);
    EXPECT_TRUE(event.TLgroups[5].TLcoins) << "groups beyond the saved ones keep their values";

    PlayerProfile::OnlineData online;
    online.TutInter.fill(true);
    // Here the rule is the opposite: entries beyond the saved one are cleared, although all of
    // them were true before.
    PlayerProfile::ReadOnlineDataSection(online, parse(R"({"TutInter": [true]})"));
    EXPECT_THAT(online.TutInter,
                testing::ElementsAre(true, false, false, false, false, false, false, false, false, false));

    PlayerProfile::RateData rate;
    // The value needs more than 32 bits; its low 32 bits are 5, and that is what comes back after
    // writing and reading.
    rate.RateTimer = 0x100000005;
    Json::Value saved(Json::objectValue);
    PlayerProfile::WriteRateSection(rate, saved);
    saved.removeMember("MajorVer");
    PlayerProfile::ReadRateSection(rate, saved);
    EXPECT_EQ(rate.RateTimer, 5);
    EXPECT_EQ(rate.MajorVer, 0);

    PlayerProfile profile;
    profile.trackAchievements[9].achs = {true, false, false};
    profile.trackAchievements[10].achs = {true, true, true};
    // The saved list names key 9 alone and gives two of its three flags. The old flags of key 9
    // are replaced and the missing third is false, while key 10 is left untouched.
    profile.ReadSections(parse(R"({"trackach": [{"key": 9, "value": {"achs": [false, true]}}]})"));
    EXPECT_THAT(profile.trackAchievements[9].achs, testing::ElementsAre(false, true, false));
    EXPECT_THAT(profile.trackAchievements[10].achs, testing::ElementsAre(true, true, true));
}

}  // namespace
