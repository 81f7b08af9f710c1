#pragma once

// The multiplayer movie's probe and the currency bar with its team pop-ups, over a logged-in player whose online
// service the test answers.

#include "Game/Menus/MenuRig.h"
#include "Game/Menus/ScriptValue.h"
#include "Game/Online/OnlineTest.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/Multiplayer/MenuMultiplayer.h"
#include "Online/CClanManager.h"
#include "Online/CLeaderboardManager.h"
#include "swfplayer/builtins/ASArray.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace online_screens
{

using menus_test::Value;

inline std::unique_ptr<MenuMovie> CreateBar()
{
    return std::make_unique<MenuFreemium>(GetMenuMovieDesc(kMovieFreemiumBar));
}

/// The multiplayer probe in the main menu's movie set, with the game's currency bar, for a player logged in with
/// the credentials "anonymous:u1" and "facebook:77" who has no team.
class OnlineScreens : public OnlineTest
{
protected:
    OnlineScreens()
    {
        rig.emplace();
        const MenuFactoryRegistrar bar{kMovieFreemiumBar, &CreateBar};
        rig->Go(eMenus::MainMenu101);
        rig->menus.SetMovieActive(kMovieMultiPlayer, true);
        rig->menus.SetMovieActive(kMovieFreemiumBar, true);
    }

    ~OnlineScreens() override { rig.reset(); }

    /// Logged in, with no stored profile: the clans start, with no invitations.
    void Connect(const std::vector<Json::Value>& invitations = {})
    {
        LogIn();
        ASSERT_TRUE(client->Finish(OnlineOp::kLoadMyProfile, OnlineResult::kNotFound));
        Frame();
        ASSERT_TRUE(Clans().isInitialized());
        OnlineReply listed = Reply();
        listed.responses = invitations;
        ASSERT_TRUE(client->Finish(OnlineOp::kListRequests, listed));
        Frame();
        Clans().setActive();
        // The leaderboard manager's look for the player's own entry, which he has.
        if (client->PendingCount(OnlineOp::kLeaderboardAround))
            AnswerBoard(OnlineOp::kLeaderboardAround, R"([{"credential":"anonymous:u1","rank":1}])");
        rig->Frames(3);
        Calls();
        BarCalls();
    }

    /// Answers the oldest request of the operation, then runs a frame of the game and the menus.
    void Answer(int32_t opCode, const std::vector<Json::Value>& elements, int32_t result = OnlineResult::kSuccess)
    {
        OnlineReply reply = Reply(result);
        reply.responses = elements;
        ASSERT_TRUE(client->Finish(opCode, reply)) << opCode;
        Frame();
        rig->Frames();
    }

    /// A board's reply: {"data": rows}.
    void AnswerBoard(int32_t opCode, std::string_view rows, int32_t result = OnlineResult::kSuccess)
    {
        Json::Value element(Json::objectValue);
        element["data"] = ParseJson(rows);
        Answer(opCode, {element}, result);
    }

    /// A callback of the multiplayer movie, called from its script with as many arguments as are given.
    Value Call(const char* name, std::initializer_list<swfplayer::ASValue> arguments = {})
    {
        return Invoke(kMovieMultiPlayer, name, arguments);
    }
    /// A callback called from the currency bar's script.
    Value BarCall(const char* name, std::initializer_list<swfplayer::ASValue> arguments = {})
    {
        return Invoke(kMovieFreemiumBar, name, arguments);
    }

    /// A script object of the multiplayer movie with these members.
    swfplayer::ASObject* Object(std::initializer_list<std::pair<const char*, swfplayer::ASValue>> members,
                                int movie = kMovieMultiPlayer)
    {
        MenuMovie* loaded = rig->menus.GetMovie(movie);
        auto* object = new swfplayer::ASObject(loaded ? loaded->getPlayer() : nullptr);
        for (const auto& [name, value] : members)
            object->setMemberByName(swfplayer::String(name), value);
        return object;
    }

    /// What the probe's clips were told since the last call.
    std::string Calls() { return rig->CallsOf(kMovieMultiPlayer); }
    std::string BarCalls() { return rig->CallsOf(kMovieFreemiumBar); }

    static CClanManager& Clans() { return CClanManager::GetInstance(); }

    /// The player's own team "g1", with a second member rated higher; both loaded.
    void CreateTeam()
    {
        Clans().createClan("Team", 0, 7, 1, 4, nullptr, nullptr);
        Answer(OnlineOp::kCreateGroup, {ParseJson(Group("g1", "anonymous:u1", {"anonymous:u1", "anonymous:b"}))});
        Answer(OnlineOp::kReadProfiles, {Member("anonymous:u1", 1300), Member("anonymous:b", 1400)});
    }

    /// A group as the social service answers it, with its members listed.
    static std::string Group(const std::string& id, const std::string& owner, const std::vector<std::string>& members)
    {
        std::string list;
        for (const std::string& member : members)
            list += (list.empty() ? "" : ",") + std::string(R"({"credential":")") + member + "\"}";
        return R"({"id":")" + id + R"(","name":"Team <b>","owner":{"credential":")" + owner +
               R"("},"membership":"open","_logo":"9","_color1":"1","_color2":"4","members":[)" + list +
               R"(],"member_count":)" + std::to_string(members.size()) + "}";
    }

    static Json::Value Member(const std::string& credential, int rating)
    {
        return ParseJson(R"({"credential":")" + credential + R"(","_display_name":"N )" + credential +
                         R"(","_rating":)" + std::to_string(rating) + "}");
    }

    CLeaderboardManager boards;
    std::optional<menus_test::MenuRig> rig;

private:
    Value Invoke(int movie, const char* name, std::initializer_list<swfplayer::ASValue> arguments)
    {
        MenuMovie* loaded = rig->menus.GetMovie(movie);
        if (!loaded)
            return Value({});
        std::vector<swfplayer::ASValue> values{swfplayer::ASValue(name)};
        values.insert(values.end(), arguments.begin(), arguments.end());
        return Value(loaded->getRootHandle().invokeMethod("call", values));
    }
};

}  // namespace online_screens
