#pragma once

#include "Menus/BaseMenu.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

class CClan;
struct SClanCallbackData;

/// The multiplayer hub, MultiPlayer.swf: its named clips carry the challenge, friends, leaderboard and team screens.
/// The menu hears the clan, leaderboard and social managers while its movie is loaded and hands each of their
/// notifications, one a frame on the game thread, to the clips that show it. It keeps no state of its own: the
/// movie reads everything it shows from the online managers through its callbacks.
///
/// Game thread only, except the two listeners, which may be called from any thread.
class MenuMultiplayer : public BaseMenu<MenuMultiplayer>
{
public:
    // Notifications of the clan manager: changes 0x1xxxx, reads 0x2xxxx.
    static constexpr int32_t kClanInvite = 0x10004;
    static constexpr int32_t kClanJoin = 0x10008;
    static constexpr int32_t kClanLeave = 0x10010;
    static constexpr int32_t kClanKick = 0x10020;
    static constexpr int32_t kClanDelete = 0x10040;
    static constexpr int32_t kClanInvitations = 0x10080;
    static constexpr int32_t kClanInfo = 0x20001;
    static constexpr int32_t kClanMemberProfiles = 0x20008;
    static constexpr int32_t kClanWallPost = 0x20010;
    static constexpr int32_t kClanWallRefresh = 0x20020;
    // Notifications of the leaderboard manager (top rows, then rows around the player) and of the social manager.
    static constexpr int32_t kBoardRating = 0x30000;
    static constexpr int32_t kBoardRatingAround = 0x30001;
    static constexpr int32_t kBoardMonthly = 0x30002;
    static constexpr int32_t kBoardMonthlyAround = 0x30003;
    static constexpr int32_t kBoardTeamsFirst = 0x30004;
    static constexpr int32_t kBoardTeamsLast = 0x30007;
    static constexpr int32_t kBoardFastestLap = 0x30008;
    static constexpr int32_t kBoardFastestLapAround = 0x30009;
    static constexpr int32_t kFriendsProcessed = 0x3000a;

    /// The text field of a clan wall post.
    static constexpr int kWallPostField = 3;

    explicit MenuMultiplayer(const MenuMovieDesc& row);
    /// Withdraws the three listeners before the mailbox goes; pending notifications are dropped.
    ~MenuMultiplayer() override;

    /// Advances the movie, then forwards at most one queued notification.
    void update(int dtMs, bool passOn) override;
    /// Loads the movie and installs the menu as the listener of the clan, leaderboard and social managers.
    void LoadMovie() override;
    void RegisterCallbacks() override;
    void OnLoaded() override;
    /// Hands the text of a clan wall post to the movie: flagged while the keyboard is still open.
    void OnKeyboardText(int fieldId, const std::string& text, bool accepted) override;
    void OnDelayedAction(const DelayedAction& action) override;

    /// The clan manager's listener: queues (type, result == 0, -1, the request's text). A null menu is ignored.
    static void OnTeamNotification(int32_t type, int32_t result, boost::shared_ptr<CClan> clan,
                                   boost::shared_ptr<SClanCallbackData> data);
    /// The leaderboard manager's listener, also the social manager's friends listener: queues (code, success,
    /// value, ""). A null menu is ignored.
    static void OnLeaderboardEvent(int32_t code, bool success, int32_t value, void* menu);

    /// The menu of the loaded movie; null when none is loaded.
    static MenuMultiplayer* GetLoaded();

    /// The player has been told that the team removed them. Cleared by each new menu and by a successful join.
    static bool IsRemovedFromTeamShown() { return s_removedFromTeamShown; }
    static void SetRemovedFromTeamShown(bool shown) { s_removedFromTeamShown = shown; }

private:
    static inline bool s_removedFromTeamShown = false;
};
