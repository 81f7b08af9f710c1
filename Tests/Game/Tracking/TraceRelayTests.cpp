// The online client's traces that the tracking library copies into its debug log.

#include "Online/Tracking/NimbarTrackingServices.h"
#include "Support/TestFiles.h"
#include "nimbar/crm/CrmManager.h"
#include "nimbar/storage/UserProfile.h"
#include "trevik/TrackingManager.h"

#include <gtest/gtest.h>

namespace
{

Json::Value Loaded(int number)
{
    Json::Value document(Json::objectValue);
    document["n"] = number;
    return document;
}

TEST(TraceRelay, TheUserProfilesLoadsAndTheCrmsTracesReachTheDebugLog)
{
    test::TempDir home;
    // The settings go into the directory handed to SetBaseDirectory below, which is also where
    // trevik_log.txt is read back from.
    test::WriteFile(home.Path() / "QADEBUG.txt", R"({"DEFAULT":{"LOG":1}})");
    // The library is a singleton, so it is destroyed first to keep an earlier test's state out of
    // this one.
    trevik::TrackingManager::DestroyInstance();
    trevik::TrackingManager& library = trevik::TrackingManager::GetInstance();
    library.SetBaseDirectory(home.Path().string());
    NimbarTrackingServices services;
    services.Attach();
    library.SetServices(&services);

    // This load is dispatched before the first Update, yet its line is expected in the log too.
    nimbar::UserProfile::GetInstance()->Dispatch(nimbar::UserProfile::kLoadedEvent, true, Loaded(1));
    library.Update();
    library.Update();  // the same profile: listened to once
    nimbar::UserProfile::GetInstance()->Dispatch(nimbar::UserProfile::kLoadedEvent, true, Loaded(2));
    nimbar::CrmManager::GetInstance()->Dispatch(nimbar::CrmManager::kTraceEventId, true, Loaded(3));

    const std::string log = test::ReadFile(home.Path() / "trevik_log.txt");
    EXPECT_NE(log.find(R"("log_lib":"CRM","log_level":3,"Type":10)"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("Data":{"n":1})"), std::string::npos) << log;
    // The second search starts one character after the first hit, so a line written by a doubled
    // listener would be found.
    const size_t second = log.find(R"("Data":{"n":2})");
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_EQ(log.find(R"("Data":{"n":2})", second + 1), std::string::npos) << "one listener, one line";
    EXPECT_NE(log.find(R"("Data":{"n":3})"), std::string::npos) << "the CRM's traces too";

    // The library was given the address of a local object, so the pointer is taken back before
    // services goes out of scope.
    library.SetServices(nullptr);
    services.Detach();
    trevik::TrackingManager::DestroyInstance();
}

}  // namespace
