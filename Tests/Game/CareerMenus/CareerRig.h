#pragma once

#include "App/Device/LocalNotificationManager.h"
#include "App/Text/StringManager.h"
#include "Data/Archives/CCustomFileSystem.h"
#include "Data/DataBase.h"
#include "Game/Support/GameDataOwners.h"
#include "Menus/Callbacks/MenuValues.h"
#include "Menus/MenuCallbacks.h"
#include "Online/CChallengeManager.h"
#include "Online/COnlineManager.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/ProfileHooks.h"
#include "Sound/SoundManager.h"
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/ScriptTest.h"
#include "host/Clock.h"
#include "host/Directories.h"
#include "host/Log.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <boost/intrusive_ptr.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace career_test
{

/// The currency bar as the profile sees it: it counts its refreshes and the pop-ups that it is asked to show.
struct FakeBar : ProfileMenuHooks
{
    void SetFreemiumBarData() override { ++refreshes; }
    void ShowPopUpNEC(int32_t coins, int32_t cash) override { shortfalls.push_back({coins, cash}); }

    int refreshes = 0;
    std::vector<std::pair<int32_t, int32_t>> shortfalls;  ///< Missing coins, and their value in cash
};

/// One run of the game over the generated data, with no network, from start-up to exit.
struct CareerRun : GameDataOwners
{
    CareerRun()
    {
        const std::filesystem::path start = std::filesystem::current_path();
        std::filesystem::current_path(test::DataRoot());
        for (const char* archive : {"data/other.cvk", "data/cars.cvk"})
            EXPECT_TRUE(files->addArchive(archive)) << archive;
        EXPECT_TRUE(files->addUnzipArchive("data/strings/", true, true));
        StringManager::Create(*files);
        EXPECT_TRUE(g_stringManager->SetLanguageAndLoadAll(Language::English));
        EXPECT_TRUE(data.Create(*files));
        cars.Finalize();
        std::filesystem::current_path(start);
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        COnlineManager::GetInstance().initOnlineServices();
    }

    ~CareerRun()
    {
        StringManager::Destroy();
        DataBase::DestroyInstance();
        COnlineManager::DestroyInstance();
        CChallengeManager::DestroyInstance();
    }

    boost::intrusive_ptr<CCustomFileSystem> files{new CCustomFileSystem};
    TimersManager timers;
    LocalNotificationManager notifications;
};

/// A new player over the generated career, whose movies' calls the tests make through the callbacks' table.
class CareerCallbacks : public swfplayer::ScriptTest
{
protected:
    CareerCallbacks()
    {
        host::SetHomeDirectory(home.Path());
        GetMenuValues() = {};
        ProfileMenuHooks::Install(&bar);
        Restart();
        RegisterMenuCallbacks();
    }

    ~CareerCallbacks() override
    {
        run.reset();
        ProfileMenuHooks::Install(nullptr);
        SoundManager::DestroyInstance();
    }

    /// Only what has been saved survives.
    void Restart()
    {
        run.reset();
        run.emplace();
    }

    /// Calls the callback of that name as a movie's script does.
    swfplayer::ASValue Call(const char* name, const std::vector<swfplayer::ASValue>& arguments = {})
    {
        swfplayer::ASValue function;
        EXPECT_TRUE(swfplayer::getBuiltinMember(swfplayer::BuiltinTable::Object, name, &function)) << name;
        return swfplayer::callFunction(player.get(), function, swfplayer::ASValue(), arguments, name);
    }

    /// A member of an object answer; undefined for anything else.
    static swfplayer::ASValue Member(const swfplayer::ASValue& object, const char* name)
    {
        swfplayer::ASValue value;
        if (swfplayer::ASObject* found = object.toObject())
            found->getMember(name, value);
        return value;
    }

    swfplayer::ASObject* NewObject() { return new swfplayer::ASObject(player.get()); }

    swfplayer::ASArray* NewArray(std::initializer_list<swfplayer::ASValue> elements)
    {
        auto* array = new swfplayer::ASArray(player.get());
        for (const swfplayer::ASValue& element : elements)
            array->push(element);
        return array;
    }

    static PlayerProfile& Profile() { return GetCurrentProfile(); }
    static int Coins() { return static_cast<int>(Profile().career.Coins.Get()); }
    static int Cash() { return static_cast<int>(Profile().career.Cash.Get()); }
    MechanicsManager& Mechanics() { return run->data.GetMechanicsManager(); }

    host::LogCapture log;
    host::ManualClock clock{1371751200};  ///< 2013-06-20 18:00:00 UTC
    test::TempDir home;
    FakeBar bar;
    std::optional<CareerRun> run;
};

}  // namespace career_test
