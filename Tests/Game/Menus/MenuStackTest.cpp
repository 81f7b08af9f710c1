/*
 * Checks the menu manager's bookkeeping without starting a player or loading a movie: the stack of
 * screens, requests to show and hide them, the modal counts, and the table that turns script ids
 * into screens. The state machine here changes state inside the call and pushes the new screen
 * itself, so each result can be read at once, with no frames to run. Because no movie is loaded,
 * no hide animation can start.
 */
#include "Menus/MenuManager.h"
#include "Menus/MenuServices.h"
#include "Menus/MenuTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

/// A state machine that changes state at once and remembers what it was asked.
class InstantStates : public MenuServices
{
public:
    explicit InstantStates(MenuManager& menus) : m_menus(menus) {}

    eMenus GetCurrentMenuId() const override { return current; }
    eMenus GetPreviousMenuId() const override { return previous; }
    // Each request is noted, even one for the current screen, so the size of the list shows how
    // often the manager asked.
    void ChangeState(eMenus id, bool) override
    {
        changes.push_back(id);
        previous = current;
        current = id;
        m_menus.PushMenuStack(id);
    }
    // The pop leaves the target on top, so the push inside ChangeState doesn't add it a second
    // time.
    void ShowOverlayMenu(eMenus id) override
    {
        m_menus.PopMenuStackTo(id);
        ChangeState(id, true);
    }
    int GetCurrentMovieSetRow() const override { return 0; }
    const char* GetTopStateName() const override { return "GS_Test"; }
    ombrel::video::IVideoDriver* GetVideoDriver() const override { return nullptr; }

    eMenus current = eMenus::None;
    eMenus previous = eMenus::None;
    std::vector<eMenus> changes;

private:
    MenuManager& m_menus;
};

std::vector<eMenus> Stack(const MenuManager& menus)
{
    std::vector<eMenus> ids;
    for (const sMenuStackFrame& frame : menus.GetMenuStack())
        ids.push_back(frame.id);
    return ids;
}

class MenuStack : public testing::Test
{
protected:
    // Both members exist by the time this body runs, so the address of states is valid although it
    // is declared after the manager.
    MenuStack() { menus.SetServices(&states); }

    // The last id in the list ends up on top.
    void Push(std::initializer_list<eMenus> bottomFirst)
    {
        for (eMenus id : bottomFirst)
            menus.PushMenuStack(id);
    }

    MenuManager menus;
    InstantStates states{menus};
};

}  // namespace

TEST(MenuTables, TranslateScriptIdsToScreens)
{
    EXPECT_EQ(FindMenuByScriptId(117), eMenus::MainMenu117) << "its row comes after those of 113 to 116";
    EXPECT_EQ(FindMenuByScriptId(101), eMenus::MainMenu101);
    EXPECT_EQ(FindMenuByScriptId(310), eMenus::RaceRestart);
    EXPECT_EQ(FindMenuByScriptId(901), eMenus::PlayerProfile901);
    for (int unknown : {999, -1, 0, 105})
        EXPECT_EQ(FindMenuByScriptId(unknown), eMenus::None) << unknown;
    for (int id = 0; id < kMenuCount; ++id)
    {
        // Rows with -1 have no script id and are passed over. If two rows shared an id, the lookup
        // could return only one of them, and the check would fail for the other.
        const int scriptId = GetMenuDesc(id).menuId;
        if (scriptId != -1)
        {
            EXPECT_EQ(FindMenuByScriptId(scriptId), static_cast<eMenus>(id)) << "script ids are unique";
        }
    }
}

TEST_F(MenuStack, PopsToATargetOrLeavesItAlone)
{
    Push({eMenus::MainMenu101, eMenus::Garage201, eMenus::Garage202});
    // Removes the two garage screens and stops at the main menu, which stays.
    EXPECT_EQ(menus.PopMenuStackTo(eMenus::MainMenu101), eMenus::MainMenu101);
    EXPECT_EQ(Stack(menus), std::vector{eMenus::MainMenu101});

    Push({eMenus::Garage201});
    // Nothing on the stack matches, so both frames go and the target becomes the only one.
    EXPECT_EQ(menus.PopMenuStackTo(eMenus::Racing), eMenus::Racing) << "a target not on the stack";
    EXPECT_EQ(Stack(menus), std::vector{eMenus::Racing});

    // None asks for one step back. With nothing beneath, the stack keeps a single frame holding
    // None and doesn't become empty.
    EXPECT_EQ(menus.PopMenuStackTo(eMenus::None), eMenus::None) << "back from a single frame";
    EXPECT_EQ(Stack(menus), std::vector{eMenus::None});

    menus.PushMenuStack(eMenus::None);
    EXPECT_EQ(Stack(menus).size(), 1u) << "the top is not pushed twice";
}

TEST_F(MenuStack, ScreensWithoutAMovieChangeAtOnce)
{
    states.ChangeState(eMenus::RaceLoad, true);
    // This screen needs no movie, so there is no animation to wait for and the state changes
    // inside the call.
    menus.ShowMenu(eMenus::RaceIntro);
    EXPECT_EQ(states.current, eMenus::RaceIntro);
    EXPECT_EQ(menus.GetPendingMenu(), eMenus::None);
    EXPECT_EQ(menus.GetTransition(), MenuTransition::None);

    menus.HideCurrentMenu();
    EXPECT_EQ(states.current, eMenus::RaceLoad) << "back in the same call";
    EXPECT_EQ(Stack(menus), std::vector{eMenus::RaceLoad});

    menus.ShowMenu(eMenus::RaceLoad);
    // The three changes are load, intro and back to load; the last ShowMenu adds none.
    EXPECT_EQ(states.changes.size(), 3u) << "the current screen is not asked for again";
}

TEST_F(MenuStack, AScreenWithAMovieButNoCurrentMenuOnlyRecordsTheRequest)
{
    states.ChangeState(eMenus::MainMenu101, true);
    // The garage does have a movie, so the change is held back for a transition. With no menu
    // loaded to play one, only the pending id is set.
    menus.ShowMenu(eMenus::Garage201);
    EXPECT_EQ(menus.GetPendingMenu(), eMenus::Garage201);
    EXPECT_EQ(menus.GetTransition(), MenuTransition::None);
    menus.FinishTransition();
    EXPECT_EQ(states.current, eMenus::MainMenu101) << "a finish without a transition drops the request";
    EXPECT_EQ(menus.GetPendingMenu(), eMenus::None);
}

TEST(MenuModal, CountsNeverGoBelowZeroAndIndexZeroClears)
{
    MenuManager menus;
    menus.SetModal(3);
    menus.SetModal(3);
    // Two requests need two releases: one leaves a count of 1, the next gives 0, and the third
    // must not take it to -1.
    menus.ReleaseModal(3);
    EXPECT_EQ(menus.GetModalCount(3), 1);
    menus.ReleaseModal(3);
    menus.ReleaseModal(3);
    EXPECT_EQ(menus.GetModalCount(3), 0);

    // Both movies now have a count of 1, whatever the order of the calls.
    menus.SetModal(5);
    menus.SetModal(3);
    EXPECT_EQ(menus.FindModalMovie(), 3) << "the smaller index wins a tie";
    menus.ReleaseModal(0);
    EXPECT_EQ(menus.GetModalCount(5), 1) << "release of 0 changes nothing";
    // Index 0 is now reported, although 3 and 5 had been made modal before.
    menus.SetModal(0);
    EXPECT_EQ(menus.FindModalMovie(), 0);
    menus.SetModal(99);
    menus.ReleaseModal(-4);
    EXPECT_EQ(menus.FindModalMovie(), 0) << "indices outside the slots are ignored";
}
