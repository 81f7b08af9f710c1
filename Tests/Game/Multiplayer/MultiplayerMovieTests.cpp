// The multiplayer movie that the game builds, in its slot beside the menu tests' movies.

#include "Game/Menus/MenuRig.h"
#include "Menus/Multiplayer/MenuMultiplayer.h"
#include "Profile/Economy/PriceManager.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/host/CharacterHandle.h"
#include "swfplayer/host/Root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

/// Every screen's clip, by which the game calls the screens whether they show or not.
const char* const kScreenClips[] = {
    "menu_mp_hub",     "menu_mp_challenges",       "menu_mp_challenge",
    "menu_mp_friends", "menu_mp_profile_explorer", "menu_mp_leaderboard",
    "menu_mp_team",    "menu_mp_team_view",        "menu_mp_team_invites",
};

class MultiplayerMovie : public ::testing::Test
{
protected:
    MultiplayerMovie()
    {
        rig.Go(eMenus::MainMenu101);
        hub = MenuMultiplayer::GetLoaded();
    }

    /// The root's own children by name, and whether each is visible.
    std::vector<std::pair<std::string, bool>> RootChildren() const
    {
        std::vector<std::pair<std::string, bool>> children;
        for (const swfplayer::CharacterHandle& child : hub->getRootHandle().getChildren())
            children.emplace_back(child.getName().c_str(), child.getCharacter()->isVisible());
        return children;
    }

    bool Shows(const char* clip) const
    {
        for (const auto& [name, visible] : RootChildren())
            if (name == clip)
                return visible;
        return false;
    }

    /// The game's prices, which the challenge list shows: none are listed, so everything is free.
    PriceManager prices;
    menus_test::MenuRig rig{test::Fixture() / "real"};
    MenuMultiplayer* hub = nullptr;
};

TEST_F(MultiplayerMovie, KeepsEveryScreenAsAHiddenChildOfItsHiddenRoot)
{
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getRoot(), nullptr);
    // The movie is loaded beside the main menu, and shows nothing until one of its screens is asked for.
    EXPECT_FALSE(hub->getRootHandle().getCharacter()->isVisible());
    const auto children = RootChildren();
    for (const char* clip : kScreenClips)
    {
        const auto found = std::ranges::find(children, std::string(clip), &std::pair<std::string, bool>::first);
        ASSERT_NE(found, children.end()) << clip;
        EXPECT_FALSE(found->second) << clip;
    }
}

TEST_F(MultiplayerMovie, ShowsOneScreenForEachOfItsIds)
{
    ASSERT_NE(hub, nullptr);
    const struct
    {
        eMenus id;
        const char* clip;
    } screens[] = {
        {eMenus::Multiplayer606, "menu_mp_hub"},         {eMenus::Multiplayer601, "menu_mp_challenges"},
        {eMenus::Multiplayer603, "menu_mp_friends"},     {eMenus::Multiplayer605, "menu_mp_profile_explorer"},
        {eMenus::Multiplayer607, "menu_mp_leaderboard"}, {eMenus::Multiplayer609, "menu_mp_team"},
        {eMenus::Multiplayer610, "menu_mp_team_view"},   {eMenus::Multiplayer611, "menu_mp_team_invites"},
        {eMenus::Multiplayer615, "menu_mp_hub"},
    };
    for (const auto& screen : screens)
    {
        rig.Go(screen.id);
        rig.Frames(10);
        EXPECT_TRUE(hub->getRootHandle().getCharacter()->isVisible()) << screen.clip;
        for (const char* clip : kScreenClips)
            EXPECT_EQ(Shows(clip), std::string(clip) == screen.clip) << "on " << screen.clip << ": " << clip;
    }
}

}  // namespace
