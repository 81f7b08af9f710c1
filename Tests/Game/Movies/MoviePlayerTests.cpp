#include "Platform/MoviePlayer.h"
#include "Platform/NewDelegate.h"
#include "Platform/Platform.h"
#include "Support/TestFiles.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "host/RunLoop.h"

#include <gmock/gmock.h>

namespace
{

constexpr int kTickMs = 50;          ///< the overlay's timer
constexpr int kFilmMs = 3000;        ///< the fixture's film
constexpr int kTicksToFadeOut = 39;  ///< 20 before the fade, then 20 steps of 0.05 from 1, the last of which ends it

/// Films play while the application is active, as the game is while it is shown.
class MoviePlayerTest : public testing::Test, public host::ApplicationDelegate
{
protected:
    void SetUp() override { host::RunLoop::Main().Launch(*this); }
    void TearDown() override
    {
        g_moviePlayer.reset();
        host::MoviePlayerViewController::SetOffersMoviePlayer(true);
        g_delegateOrientation = m_orientation;
        host::RunLoop::Main().Reset();
    }

    void Tick(int ms = kTickMs)
    {
        m_clock.AdvanceMilliseconds(ms);
        host::RunLoop::Main().Step();
    }

    /// Plays the fixture and lets it preload.
    void Play(bool hideControls)
    {
        ASSERT_TRUE(Platform::PlayMovie(test::Fixture("film.y4m").c_str(), hideControls));
        ASSERT_TRUE(g_moviePlayer);
        EXPECT_FALSE(g_moviePlayer->IsMovieStarted());
        host::RunLoop::Main().Step();
    }

    MoviePlayer& Player() { return *g_moviePlayer; }
    substView& Overlay() { return *g_moviePlayer->GetSubstView(); }

    /// The view of the overlay or the film that a touch at the window's pixel lands on, the key window's first;
    /// null when the game gets it.
    static host::View* TouchTarget(float x, float y)
    {
        for (host::View* root : {&host::KeyWindow(), &host::PresentedViews()})
            for (host::View* view : root->Subviews())
                if (host::View* hit = view->HitTest(view->FromWindow({x, y})))
                    return hit;
        return nullptr;
    }
    static bool TouchIsTaken(float x, float y) { return TouchTarget(x, y) != nullptr; }

    host::ManualClock m_clock;
    const int m_orientation = g_delegateOrientation;
};

TEST_F(MoviePlayerTest, WhatIsNoFilmGivesNoPlayer)
{
    const host::LogCapture log;
    EXPECT_FALSE(Platform::PlayMovie(test::Fixture("missing.mp4").c_str(), false));
    EXPECT_FALSE(g_moviePlayer);
    EXPECT_TRUE(log.Contains("missing.mp4: No such file or directory")) << log.Text();
    EXPECT_FALSE(Platform::PlayMovie(nullptr, false));
    Platform::StopMovie();  // nothing to stop
}

TEST_F(MoviePlayerTest, PreloadedFilmIsPresentedUnderAHiddenSkipOverlay)
{
    Play(false);
    EXPECT_TRUE(Player().IsMovieStarted());
    EXPECT_TRUE(Player().IsMoviePlaying());
    EXPECT_FALSE(Player().IsMovieEnded());
    EXPECT_FALSE(g_moviePlayerDestroyed);
    EXPECT_THAT(host::PresentedViews().Subviews(), testing::ElementsAre(&Player().GetPlayer()->GetView()));
    ASSERT_TRUE(Player().GetSubstView());
    EXPECT_THAT(host::KeyWindow().Subviews(), testing::Contains(Player().GetSubstView()));

    // The desktop's game lies with the phone's top to the left, orientation 3, and so shows the upside-down set.
    EXPECT_TRUE(Overlay().IsUpsideDown());
    const host::Button& shown = *Overlay().GetBtnSkipRotate();
    const host::Button& other = *Overlay().GetBtnSkip();
    EXPECT_EQ(shown.Title(), "▶▶");
    EXPECT_EQ(other.Title(), "◀◀");
    EXPECT_FALSE(shown.hidden);
    EXPECT_TRUE(other.hidden);
    EXPECT_EQ(shown.alpha, 0.0f);
    EXPECT_EQ(other.alpha, 0.0f);
    EXPECT_EQ(Overlay().GetBtnSubtitles(), nullptr);
    EXPECT_EQ(Overlay().GetLabelRotate()->Text(), "");

    // (w - 90, 40, 70, 40) turned a quarter about its centre, in the upright key window ...
    const float w = host::KeyWindow().Width();
    const host::Rect box = shown.Frame();
    EXPECT_FLOAT_EQ(box.x, w - 90.0f + 15.0f);
    EXPECT_FLOAT_EQ(box.y, 40.0f - 15.0f);
    EXPECT_FLOAT_EQ(box.width, 40.0f);
    EXPECT_FLOAT_EQ(box.height, 70.0f);
    // ... is (25, 35, 70, 40) of the landscape window, at its top left, reading the right way up.
    const host::View::Transform toWindow = shown.ToWindow();
    const host::Point topLeft = toWindow.Apply({0.0f, 0.0f});
    const host::Point bottomRight = toWindow.Apply({70.0f, 40.0f});
    EXPECT_NEAR(topLeft.x, 25.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 35.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.x, 95.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 75.0f, 1e-3f);
}

TEST_F(MoviePlayerTest, ATouchShowsTheSkipButtonsWhichFadeAndASecondHidesThem)
{
    Play(false);
    host::Button& skip = *Overlay().GetBtnSkipRotate();
    host::Button& other = *Overlay().GetBtnSkip();

    Overlay().TouchesBegan({});
    EXPECT_EQ(skip.alpha, 1.0f);
    EXPECT_EQ(other.alpha, 1.0f);
    EXPECT_TRUE(skip.enabled);
    EXPECT_EQ(TouchTarget(60.0f, 55.0f), &skip);
    for (int tick = 1; tick < 20; ++tick)
        Tick();
    EXPECT_EQ(skip.alpha, 1.0f) << "19 ticks wait";
    Tick();
    EXPECT_FLOAT_EQ(skip.alpha, 0.95f);
    for (int tick = 21; tick < kTicksToFadeOut; ++tick)
        Tick();
    EXPECT_GT(skip.alpha, 0.0f);
    EXPECT_TRUE(Overlay().IsFading());
    Tick();
    EXPECT_EQ(skip.alpha, 0.0f);
    EXPECT_EQ(other.alpha, 0.0f);
    EXPECT_FALSE(skip.enabled);
    EXPECT_FALSE(Overlay().IsFading());

    // Two touches in quick succession: shown, then hidden at once.
    Overlay().TouchesBegan({});
    Tick();
    Overlay().TouchesBegan({});
    EXPECT_EQ(skip.alpha, 0.0f);
    EXPECT_FALSE(skip.enabled);
    EXPECT_EQ(TouchTarget(60.0f, 55.0f), &Overlay()) << "a hidden button takes no touch";

    // A third shows them again with a fresh countdown, and one timer only.
    Overlay().TouchesBegan({});
    for (int tick = 1; tick < 20; ++tick)
        Tick();
    EXPECT_EQ(skip.alpha, 1.0f);
}

TEST_F(MoviePlayerTest, SkipStopsTheFilmAndGivesTheGameItsTouches)
{
    Play(false);
    EXPECT_TRUE(TouchIsTaken(600.0f, 300.0f));
    Overlay().TouchesBegan({});
    Overlay().GetBtnSkipRotate()->SendActions(host::ControlEvent::TouchUpInside);

    EXPECT_FALSE(Player().IsMoviePlaying());
    EXPECT_TRUE(Player().IsMovieEnded());
    EXPECT_TRUE(host::PresentedViews().Subviews().empty());
    // The overlay stays until the player is freed, but no longer covers the game.
    ASSERT_TRUE(Player().GetSubstView());
    EXPECT_THAT(host::KeyWindow().Subviews(), testing::Contains(Player().GetSubstView()));
    EXPECT_FALSE(TouchIsTaken(600.0f, 300.0f));

    // The next film releases this one, and its overlay with it.
    EXPECT_FALSE(Platform::PlayMovie(test::Fixture("missing.mp4").c_str(), false));
    EXPECT_TRUE(g_moviePlayerDestroyed);
    EXPECT_TRUE(host::KeyWindow().Subviews().empty());
}

TEST_F(MoviePlayerTest, HiddenControlsLeaveNothingToSkipWithAndTheFilmPlaysToItsEnd)
{
    Play(true);
    EXPECT_EQ(Player().GetSubstView(), nullptr);
    EXPECT_TRUE(host::KeyWindow().Subviews().empty());
    EXPECT_TRUE(TouchIsTaken(60.0f, 55.0f)) << "the film takes the touch, so the game behind gets none";

    for (int ms = 0; ms < kFilmMs - 2 * kTickMs; ms += kTickMs)
        Tick();
    EXPECT_TRUE(Player().IsMoviePlaying());
    Tick();
    Tick();
    EXPECT_FALSE(Player().IsMoviePlaying());
    EXPECT_TRUE(Player().IsMovieEnded());
    EXPECT_TRUE(host::PresentedViews().Subviews().empty());
}

TEST_F(MoviePlayerTest, FilmThatEndsLeavesTheOverlayWithoutTouches)
{
    Play(false);
    for (int ms = 0; ms <= kFilmMs; ms += kTickMs)
        Tick();
    EXPECT_TRUE(Player().IsMovieEnded());
    EXPECT_TRUE(host::PresentedViews().Subviews().empty());
    EXPECT_FALSE(TouchIsTaken(600.0f, 300.0f));
}

TEST_F(MoviePlayerTest, OlderSystemsPlayThroughTheirOwnController)
{
    host::MoviePlayerViewController::SetOffersMoviePlayer(false);
    Play(false);
    ASSERT_TRUE(Player().GetPlayer());
    EXPECT_EQ(Player().GetPlayer()->movieControlMode, host::MovieControlMode::Hidden);
    EXPECT_TRUE(Player().IsMoviePlaying());
    EXPECT_TRUE(Player().IsMovieStarted());
    EXPECT_TRUE(Player().GetSubstView());

    // Upright on the phone's other side, the normal set is shown.
    g_delegateOrientation = 4;
    ASSERT_TRUE(Platform::PlayMovie(test::Fixture("film.y4m").c_str(), false));
    host::RunLoop::Main().Step();
    EXPECT_FALSE(Overlay().IsUpsideDown());
    EXPECT_FALSE(Overlay().GetBtnSkip()->hidden);

    Platform::StopMovie();
    EXPECT_FALSE(Player().IsMoviePlaying());
    EXPECT_TRUE(host::PresentedViews().Subviews().empty());
}

}  // namespace
