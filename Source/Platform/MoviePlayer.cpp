/*
 * Plays a film with whichever system player is available and turns its notifications into the
 * playing, started and ended flags. initWithFile picks the player and subscribes to it; the
 * preload notification then presents or starts the film and adds the overlay, and later
 * notifications move the flags. The observers hold a raw pointer to this object, so freeMovie has
 * to remove them before the object goes. Once the film is over the overlay stops taking touches,
 * but it lives as long as the object.
 */
#include "Platform/MoviePlayer.h"

#include "Platform/NewDelegate.h"
#include "host/Motion.h"

std::unique_ptr<MoviePlayer> g_moviePlayer;
bool g_moviePlayerDestroyed = false;

namespace
{

bool IsLandscape(host::DeviceOrientation orientation)
{
    return orientation == host::DeviceOrientation::LandscapeLeft ||
           orientation == host::DeviceOrientation::LandscapeRight;
}

}  // namespace

std::unique_ptr<MoviePlayer> MoviePlayer::initWithFile(const std::string& path)
{
    return initWithFile(path, false);
}

std::unique_ptr<MoviePlayer> MoviePlayer::initWithFile(const std::string& path, bool hideControls)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MoviePlayer> self(new MoviePlayer);

    // The view controller's player where the system offers one, the older controller elsewhere.
    self->mMoviePlayerViewController = std::make_unique<LandscapeMoviePlayerViewController>(path);
    if (!host::MoviePlayerViewController::OffersMoviePlayer())
    {
        // Dropping the view controller leaves at most one of the two members set, and the other
        // methods choose their path by testing which one it is.
        self->mMoviePlayerViewController.reset();
        self->mMoviePlayerController = host::MoviePlayerController::Create(path);
    }
    host::MoviePlayerController* player = self->GetPlayer();
    // Returning here destroys the half-built object. Its destructor copes with a missing player
    // and also sets the destroyed flag.
    if (!player)
        return nullptr;

    self->Observe(host::MovieNotification::PlaybackDidFinish, &MoviePlayer::moviePlayBackDidFinish);
    self->Observe(host::MovieNotification::PreloadDidFinish, &MoviePlayer::moviePlayBackPreloaded);
    // Observe appends the new id at the end, so this must directly follow the preload subscription
    // or it would keep another observer's id.
    self->m_preloadObserver = self->m_observers.back();
    if (self->mMoviePlayerViewController)
    {
        self->Observe(host::MovieNotification::DidExitFullscreen, &MoviePlayer::movieDidExitFullscreen);
        self->Observe(host::MovieNotification::PlaybackStateDidChange, &MoviePlayer::moviePlayBackStateChange);
        self->Observe(host::MovieNotification::ScalingModeDidChange, &MoviePlayer::movieScalingModeDidChange);
        player->controlStyle = host::MovieControlStyle::None;
        player->fullscreen = true;
        player->shouldAutoplay = true;
        player->useApplicationAudioSession = false;
    }
    else
        player->movieControlMode = host::MovieControlMode::Hidden;

    self->isMoviePlaying = false;
    self->isMovieStarted = false;
    self->isMovieEnded = false;
    g_moviePlayerDestroyed = false;
    self->mHideControls = hideControls;

    // The device's orientation is always known here; a phone lying flat shows the film the game's way up.
    if (!IsLandscape(host::GetDeviceOrientation()))
        host::SetStatusBarOrientation(static_cast<host::DeviceOrientation>(g_delegateOrientation));
    return self;
}

MoviePlayer::~MoviePlayer()
{
    // Runs again after an explicit freeMovie, which does no harm to the observers or players: the
    // list is empty and both pointers are null by then.
    freeMovie();
    g_moviePlayerDestroyed = true;
}

host::MoviePlayerController* MoviePlayer::GetPlayer() const
{
    if (mMoviePlayerViewController)
        return mMoviePlayerViewController->MoviePlayer();
    return mMoviePlayerController.get();
}

void MoviePlayer::Observe(host::MovieNotification notification,
                          void (MoviePlayer::*handler)(host::MoviePlayerController&))
{
    // Each id is kept so that freeMovie can remove the observer, whose callback uses this object.
    m_observers.push_back(GetPlayer()->AddObserver(
        notification, [this, handler](host::MoviePlayerController& player) { (this->*handler)(player); }));
}

void MoviePlayer::moviePlayBackPreloaded(host::MoviePlayerController& player)
{
    // With the view controller the flags wait for the Playing state change. The older player has
    // no such subscription, so its flags are set here, right after Play.
    if (mMoviePlayerViewController)
        PresentMoviePlayerViewController(*mMoviePlayerViewController);
    else
    {
        player.Play();
        isMoviePlaying = true;
        isMovieStarted = true;
    }
    if (!mHideControls)
    {
        substView_init();
        mSubstView->hidden = false;
    }
    // One preload is enough; a second notification would present or start the film again.
    player.RemoveObserver(m_preloadObserver);
}

void MoviePlayer::moviePlayBackStateChange(host::MoviePlayerController& player)
{
    // A pause leaves the playing flag set. An interruption clears it without marking the film as
    // ended, so a later Playing state can set it again.
    switch (player.PlaybackState())
    {
    case host::MoviePlaybackState::Playing:
        isMoviePlaying = true;
        isMovieStarted = true;
        break;
    case host::MoviePlaybackState::Stopped:
        isMoviePlaying = false;
        isMovieEnded = true;
        ReleaseTouches();
        break;
    case host::MoviePlaybackState::Interrupted: isMoviePlaying = false; break;
    case host::MoviePlaybackState::Paused: break;
    }
}

void MoviePlayer::moviePlayBackDidFinish(host::MoviePlayerController& /*player*/)
{
    // For the older player this is the one place that sets the ended flag, as its state changes
    // are not observed.
    isMovieEnded = true;
    ReleaseTouches();
}

void MoviePlayer::stopMovie()
{
    if (mMoviePlayerViewController)
    {
        // The view controller may have no player, and the screen must still be dismissed in that
        // case.
        if (host::MoviePlayerController* player = mMoviePlayerViewController->MoviePlayer())
        {
            player->Pause();
            player->Stop();
        }
        DismissMoviePlayerViewController();
        GetView().multipleTouchEnabled = true;
        GetView().RemoveFromSuperview();
    }
    else if (mMoviePlayerController)
        mMoviePlayerController->Stop();
    // The player objects and observers stay until freeMovie; stopping only ends playback.
    isMoviePlaying = false;
    ReleaseTouches();
}

void MoviePlayer::ReleaseTouches()
{
    // There is no overlay when the controls are hidden or before the film has preloaded.
    if (mSubstView)
        mSubstView->userInteractionEnabled = false;
}

void MoviePlayer::substView_init()
{
    // A second call keeps the first overlay, so the window does not collect several.
    if (mSubstView)
        return;
    host::View& window = host::KeyWindow();
    const auto orientation = static_cast<host::DeviceOrientation>(g_delegateOrientation);
    // An unknown orientation is handled like LandscapeLeft, so the overlay is turned in both
    // cases.
    const bool upsideDown =
        orientation == host::DeviceOrientation::LandscapeLeft || orientation == host::DeviceOrientation::Unknown;
    mSubstView = std::make_unique<substView>(host::Rect{0.0f, 0.0f, window.Width(), window.Height()}, upsideDown);
    window.AddSubview(*mSubstView);
    mSubstView->hidden = false;
}

void MoviePlayer::freeMovie()
{
    // Observers go first, while the player they are registered with still exists. The dismissal
    // likewise comes before the reset that destroys the view controller.
    if (host::MoviePlayerController* player = GetPlayer())
        for (const host::MoviePlayerController::ObserverId observer : m_observers)
            player->RemoveObserver(observer);
    m_observers.clear();
    DismissMoviePlayerViewController();
    mMoviePlayerViewController.reset();
    mMoviePlayerController.reset();
}
