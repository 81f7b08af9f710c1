#pragma once

#include "Menus/BaseMenu.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

class CClan;
struct SClanCallbackData;

namespace swfplayer
{
struct FunctionCall;
}

/// Whose profile the player-profile screen shows. The movies choose it ("CBGSetMenuPlayerProfileMode") and so does
/// the race's ranking screen, before the screen opens; the screen's own callbacks keep the rest. Game thread only.
struct PlayerProfileView
{
    enum Mode : int
    {
        OtherPlayerProfile = 0,  ///< and read it by `credential`
        OwnProfile = 1,
    };

    /// Any value but 1 shows the profile that the social manager read last; only 0 reads it.
    int mode = OwnProfile;
    /// The other player's; emptied when the screen lets its callbacks go.
    std::string credential;
    /// A read of the other player's profile has been asked for since the screen last let its callbacks go.
    bool requestSent = false;
    /// The movie may read the profile: at once for the own profile, once the read has ended for another's.
    bool dataReady = false;
};

/// The player-profile screen, PlayerProfile.swf: a player's name, level, statistics and medals, and the team that
/// player races for, with a button to invite them into the local player's team or to remove them from it. Whose
/// profile it shows is chosen before it opens (`View`); another player's profile is read from the online storage
/// through the social manager, and the movie hears when it has arrived.
///
/// The social and clan managers answer on the game thread, but never straight into the movie: each answer is queued
/// and runs from the menu's update, one a frame. Game thread only, except `AddAction`.
class MenuPlayerProfile : public BaseMenu<MenuPlayerProfile>
{
public:
    /// The clan manager's requests that the screen makes, and the social manager's profile read.
    static constexpr int32_t kClanInvite = 0x10004;
    static constexpr int32_t kClanKick = 0x10020;
    static constexpr int32_t kClanInfo = 0x20001;
    static constexpr int32_t kProfileRead = 0x40000;

    explicit MenuPlayerProfile(const MenuMovieDesc& row);
    /// Withdraws the profile listener, so that a read that ends later finds no menu; pending actions are dropped.
    ~MenuPlayerProfile() override;

    /// Advances the movie, then runs at most one queued answer.
    void update(int dtMs, bool passOn) override;
    void RegisterCallbacks() override;
    /// Marks the movie active and resets its cursors.
    void OnLoaded() override;
    void OnDelayedAction(const DelayedAction& action) override;

    /// The social manager's profile listener: queues (event, success, -1, "") for the loaded menu.
    static void OnProfileEvent(int32_t event, bool success, void* menu);
    /// The callback handed with each clan request: queues (type, result == 0, -1, the request's credential) for the
    /// loaded menu. Requests of a menu that has been unloaded since are dropped.
    static void OnTeamNotification(int32_t type, int32_t result, boost::shared_ptr<CClan> clan,
                                   boost::shared_ptr<SClanCallbackData> data);

    /// The menu of the loaded movie; null when none is loaded.
    static MenuPlayerProfile* GetLoaded();
    /// The one choice of profile, which outlives the menu.
    static PlayerProfileView& View();

    /// The statistics that the movie shows of the player on screen ("CBMenuPlayerProfileGetProfileData").
    static void GetProfileData(const swfplayer::FunctionCall& call);
};
