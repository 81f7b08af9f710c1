/*
 * Plays fixture films through MoviePlayerController with a clock that moves only when a test
 * advances it, so picture times are exact. Each turn of the main run loop lets the player preload,
 * change picture or finish, and its notifications are gathered as letters in one string that shows
 * their order. The tests cover autoplay, pausing, stopping, loss of focus, damaged files and
 * sound, as well as how the player's view comes onto the screen and leaves it. The run loop is
 * shared, so each test launches it and resets it afterwards.
 */
#include "host/MoviePlayerController.h"
#include "Support/TestFiles.h"
#include "host/AudioOutput.h"
#include "host/Clock.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/RunLoop.h"
#include "host/Window.h"

#include <gmock/gmock.h>

namespace
{

using namespace host;
using testing::ElementsAre;

constexpr int kFrameMs = 40;  ///< the fixtures' films run at 25 pictures a second
constexpr int kFrames = 6;

/// An active application, as the game is while it is shown.
class MoviePlayerTest : public testing::Test, public ApplicationDelegate
{
protected:
    void SetUp() override { RunLoop::Main().Launch(*this); }
    void TearDown() override { RunLoop::Main().Reset(); }

    /// Records each notification by a letter: p(reloaded), s(tate) with the state's number, f(inished).
    void Watch(MoviePlayerController& player)
    {
        player.AddObserver(MovieNotification::PreloadDidFinish, [this](auto&) { m_seen += "p"; });
        // The digits seen below are 0 for stopped, 1 for playing, 2 for paused and 3 for
        // interrupted, so "ps1" is a preload followed by the start of playback.
        player.AddObserver(MovieNotification::PlaybackStateDidChange, [this](MoviePlayerController& changed) {
            m_seen += "s" + std::to_string(static_cast<int>(changed.PlaybackState()));
        });
        player.AddObserver(MovieNotification::PlaybackDidFinish, [this](auto&) { m_seen += "f"; });
    }

    void Frame(int ms = kFrameMs)
    {
        // The clock moves before the turn, so the turn already sees the new time.
        m_clock.AdvanceMilliseconds(ms);
        RunLoop::Main().Step();
    }

    /// The red of the top left quadrant, which tells the pictures apart.
    static int TopLeftRed(const MoviePlayerController& player)
    {
        const Image& picture = player.Picture();
        // A quarter of the way in and down, which is the middle of the quadrant; the first of the
        // pixel's four bytes is red.
        return picture.pixels[(static_cast<size_t>(picture.height / 4) * picture.width + picture.width / 4) * 4];
    }

    ManualClock m_clock;
    std::string m_seen;
};

TEST_F(MoviePlayerTest, PreloadsInTheNextTurnThenPlaysByTheClockToItsEnd)
{
    const std::shared_ptr<MoviePlayerController> player = MoviePlayerController::Create(test::Fixture("quadrants.y4m"));
    ASSERT_TRUE(player);
    // Watching starts before the first turn, or the preload's notification would be missed.
    Watch(*player);
    EXPECT_FALSE(player->IsPreloaded());
    EXPECT_EQ(player->Picture().width, 64);  // the first picture waits on the screen

    // The clock stands still in this turn, so playback begins at time zero with picture 0.
    RunLoop::Main().Step();
    EXPECT_TRUE(player->IsPreloaded());
    EXPECT_EQ(m_seen, "ps1");
    EXPECT_EQ(player->PlaybackState(), MoviePlaybackState::Playing);

    // Picture k turns the colours k places, so the top left's red says which picture is shown.
    std::vector<int> reds;
    for (int k = 0; k < kFrames; ++k)
    {
        // Looked at before the frame advances, so round k sees picture k. The sixth Frame then
        // reaches 240 ms, the end of the film, and only there may the state change.
        reds.push_back(TopLeftRed(*player));
        EXPECT_EQ(m_seen, "ps1") << "the last picture is shown as long as the others";
        Frame();
    }
    // The top left takes colour k % 4, whose reds are 220, 30, 40 and 240, and then 220 and 30
    // again.
    EXPECT_THAT(reds, ElementsAre(testing::Gt(200), testing::Lt(60), testing::Lt(60), testing::Gt(200),
                                  testing::Gt(200), testing::Lt(60)));
    // The state has already changed to stopped when the finish is announced.
    EXPECT_EQ(m_seen, "ps1s0f");
    EXPECT_EQ(player->PlaybackState(), MoviePlaybackState::Stopped);
    EXPECT_EQ(player->FinishReason(), MovieFinishReason::PlaybackEnded);
}

TEST_F(MoviePlayerTest, PausesHoldTheClockAndStopStartsOver)
{
    const std::shared_ptr<MoviePlayerController> player = MoviePlayerController::Create(test::Fixture("quadrants.y4m"));
    ASSERT_TRUE(player);
    // Has to be set before the turn that preloads, because that turn would start playback.
    player->shouldAutoplay = false;
    Watch(*player);
    RunLoop::Main().Step();
    EXPECT_EQ(m_seen, "p");
    EXPECT_EQ(player->PlaybackState(), MoviePlaybackState::Stopped);

    player->Play();
    Frame();
    // One millisecond past picture 1's start, so the paused time must be 41 ms and not the
    // picture's own 40.
    Frame(1);
    player->Pause();
    const uint64_t paused = player->PictureVersion();
    // 400 ms would run past the end of the 240 ms film if the pause did not hold the clock.
    Frame(10 * kFrameMs);
    EXPECT_EQ(player->PictureVersion(), paused);
    EXPECT_NEAR(player->CurrentPlaybackTime(), 0.041, 1e-6);

    player->Stop();
    EXPECT_EQ(m_seen, "ps1s2s0");  // a stop is no finish
    // Playing after a stop begins again at picture 0, whose top left has a red of 220.
    player->Play();
    EXPECT_NEAR(player->CurrentPlaybackTime(), 0.0, 1e-6);
    EXPECT_GT(TopLeftRed(*player), 200);
}

TEST_F(MoviePlayerTest, InterruptedWhileTheWindowHasNoFocus)
{
    const std::unique_ptr<Window> window = Window::Open({.width = 64, .height = 48});
    ASSERT_TRUE(window);
    const std::shared_ptr<MoviePlayerController> player = MoviePlayerController::Create(test::Fixture("quadrants.y4m"));
    ASSERT_TRUE(player);
    Watch(*player);
    RunLoop::Main().Step();
    Frame();

    // The event is handled in the next turn, after the clock has moved 40 ms, so that frame still
    // counts and the film is held at 80 ms.
    InjectWindowEvent(WindowEvent::FocusLost);
    Frame();
    EXPECT_EQ(m_seen, "ps1s3");
    const uint64_t shown = player->PictureVersion();
    Frame(10 * kFrameMs);
    EXPECT_EQ(player->PictureVersion(), shown);
    EXPECT_NEAR(player->CurrentPlaybackTime(), 0.08, 1e-6);

    InjectWindowEvent(WindowEvent::FocusGained);
    // The 40 ms before this turn passed while the film was still interrupted, so playback goes on
    // from 80 ms without a jump.
    Frame();
    EXPECT_EQ(m_seen, "ps1s3s1");
    EXPECT_NEAR(player->CurrentPlaybackTime(), 0.08, 1e-6);
}

TEST_F(MoviePlayerTest, DamagedFilmFinishesWithAnError)
{
    const LogCapture log;
    const std::shared_ptr<MoviePlayerController> player = MoviePlayerController::Create(test::Fixture("damaged.y4m"));
    ASSERT_TRUE(player);
    Watch(*player);
    // Two turns more than the film has pictures, which leaves room for the preload and the finish.
    for (int k = 0; k < kFrames + 2; ++k)
        Frame();
    // The letters are the same as after a normal end; the finish reason is what tells the two
    // apart.
    EXPECT_EQ(m_seen, "ps1s0f");
    EXPECT_EQ(player->FinishReason(), MovieFinishReason::PlaybackError);
    EXPECT_TRUE(log.Contains("damaged.y4m: damaged")) << log.Text();
}

TEST_F(MoviePlayerTest, SoundPlaysBesideTheGamesWhilePlaying)
{
    // Made before the player, so that the player's sound is pulled by the test.
    AudioSink sink;
    const std::shared_ptr<MoviePlayerController> player = MoviePlayerController::Create(test::Fixture("tone.avi"));
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->HasSound());
    RunLoop::Main().Step();
    Frame();

    const auto loudest = [](const std::vector<int16_t>& samples) {
        int most = 0;
        for (const int16_t sample : samples)
            most = std::max(most, std::abs(int{sample}));
        return most;
    };
    // The tone is at half the full scale; the output's first blocks come from the sound decoded ahead.
    EXPECT_NEAR(loudest(sink.Pull(4410)), 16384, 64);
    player->Pause();
    // About 140 ms of the tone is left at this point, so the silence comes from the pause and not
    // from the end of the sound.
    EXPECT_EQ(loudest(sink.Pull(4410)), 0);
}

TEST_F(MoviePlayerTest, NoPlayerForWhatIsNoFilm)
{
    const LogCapture log;
    EXPECT_FALSE(MoviePlayerController::Create(test::Fixture("still.png")));
    // The view controller can still be built when its film can't be opened; its player is then
    // null, which callers have to check.
    const MoviePlayerViewController controller(test::Fixture("missing.mp4"));
    EXPECT_EQ(controller.MoviePlayer(), nullptr);
    EXPECT_TRUE(log.Contains("missing.mp4: No such file")) << log.Text();
}

TEST_F(MoviePlayerTest, PresentedFilmCoversTheWindowUntilItFinishes)
{
    ViewController presenter;
    MoviePlayerViewController controller(test::Fixture("quadrants.y4m"));
    ASSERT_TRUE(controller.MoviePlayer());
    presenter.PresentMoviePlayerViewController(controller);
    ASSERT_THAT(PresentedViews().Subviews(), ElementsAre(&controller.MoviePlayer()->GetView()));

    // The 64x48 picture fills the window's height and is centred across it.
    const View& screen = controller.MoviePlayer()->GetView();
    EXPECT_EQ(screen.Width(), PresentedViews().Width());
    const Rect shown = screen.ContentRect();
    EXPECT_FLOAT_EQ(shown.height, screen.Height());
    // The shape of the picture is kept: a height of 96 would give a width of 128, with the rest
    // split evenly to the left and right.
    EXPECT_FLOAT_EQ(shown.width, screen.Height() * 64 / 48);
    EXPECT_FLOAT_EQ(shown.x, (screen.Width() - shown.width) / 2);
    // Hit testing goes by the view's frame, which spans the whole window, and not by the rectangle
    // that the picture fills.
    EXPECT_EQ(PresentedViews().HitTest({1.0f, 1.0f}), &screen);

    // Enough turns to preload and play all six pictures. Nothing here dismisses the view: the
    // finish takes it off the screen.
    for (int k = 0; k < kFrames + 2; ++k)
        Frame();
    EXPECT_TRUE(PresentedViews().Subviews().empty());
    EXPECT_FALSE(controller.IsPresented());
}

TEST_F(MoviePlayerTest, OlderPlayerShowsItselfWhilePlaying)
{
    const std::shared_ptr<MoviePlayerController> player = MoviePlayerController::Create(test::Fixture("quadrants.y4m"));
    ASSERT_TRUE(player);
    // With no view controller, the player's view joins the presented views when playback starts
    // and leaves them when it stops.
    EXPECT_TRUE(PresentedViews().Subviews().empty());
    RunLoop::Main().Step();
    EXPECT_THAT(PresentedViews().Subviews(), ElementsAre(&player->GetView()));
    player->Stop();
    EXPECT_TRUE(PresentedViews().Subviews().empty());
}

}  // namespace
