#pragma once

#include "Platform/LandscapeMoviePlayerViewController.h"
#include "Platform/substView.h"
#include "host/MoviePlayerController.h"

#include <memory>
#include <string>
#include <vector>

/// Plays one film over the whole window, with the skip overlay unless the controls are hidden. It goes from
/// preloading to playing when the system has loaded the film, to ended when the film finishes or is stopped, and is
/// released when the next film is made. `Platform::PlayMovie` holds the current one.
class MoviePlayer : public host::ViewController
{
public:
    /// With the controls shown.
    static std::unique_ptr<MoviePlayer> initWithFile(const std::string& path);
    /// Null when the system cannot open the file as a film; the host has logged why.
    static std::unique_ptr<MoviePlayer> initWithFile(const std::string& path, bool hideControls);
    /// `dealloc`: frees the film and sets the destroyed flag.
    ~MoviePlayer() override;

    void stopMovie();
    void freeMovie();

    void moviePlayBackPreloaded(host::MoviePlayerController& player);
    void moviePlayBackDidFinish(host::MoviePlayerController& player);
    void moviePlayBackStateChange(host::MoviePlayerController& player);
    void movieScalingModeDidChange(host::MoviePlayerController& /*player*/) {}
    void movieDidExitFullscreen(host::MoviePlayerController& /*player*/) {}
    /// Makes the overlay and puts it on the key window, once.
    void substView_init();

    /// It rotates to every orientation.
    bool ShouldAutorotateToInterfaceOrientation(host::DeviceOrientation /*orientation*/) const override { return true; }

    bool IsMoviePlaying() const { return isMoviePlaying; }
    bool IsMovieStarted() const { return isMovieStarted; }
    bool IsMovieEnded() const { return isMovieEnded; }
    /// Null with the controls hidden, and until the film has preloaded.
    substView* GetSubstView() const { return mSubstView.get(); }
    /// The system's player of the film, whichever kind plays it; null once freed.
    host::MoviePlayerController* GetPlayer() const;

private:
    MoviePlayer() = default;

    void Observe(host::MovieNotification notification, void (MoviePlayer::*handler)(host::MoviePlayerController&));
    /// A film that is over leaves the game its touches, though the overlay stays until the player is freed.
    void ReleaseTouches();

    std::unique_ptr<LandscapeMoviePlayerViewController> mMoviePlayerViewController;
    std::shared_ptr<host::MoviePlayerController> mMoviePlayerController;  ///< the older systems' player
    bool isMoviePlaying = false;
    bool isMovieStarted = false;
    bool isMovieEnded = false;
    std::unique_ptr<substView> mSubstView;
    bool mHideControls = false;
    std::vector<host::MoviePlayerController::ObserverId> m_observers;
    host::MoviePlayerController::ObserverId m_preloadObserver = 0;
};

/// The film that plays or played last; null when none was made.
extern std::unique_ptr<MoviePlayer> g_moviePlayer;
/// Cleared when a player is made, set when one is destroyed.
extern bool g_moviePlayerDestroyed;
