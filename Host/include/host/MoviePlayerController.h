#pragma once

#include "host/Motion.h"
#include "host/Views.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

/// The phone's film player: a controller that plays a film file by the monotonic clock, and a view controller that
/// shows it over the whole window. For the run loop's thread.
namespace host
{

class AudioOutput;
class MovieFile;
class MoviePlayerViewController;

enum class MoviePlaybackState
{
    Stopped = 0,
    Playing = 1,
    Paused = 2,
    Interrupted = 3,
};

enum class MovieControlStyle
{
    None = 0,
    Embedded = 1,
    Fullscreen = 2,
};

/// The older controllers' controls.
enum class MovieControlMode
{
    Default = 0,
    VolumeOnly = 1,
    Hidden = 2,
};

enum class MovieNotification
{
    PreloadDidFinish,
    PlaybackDidFinish,
    PlaybackStateDidChange,
    ScalingModeDidChange,
    WillEnterFullscreen,
    DidEnterFullscreen,
    WillExitFullscreen,
    DidExitFullscreen,
};

enum class MovieFinishReason
{
    PlaybackEnded = 0,
    PlaybackError = 1,
};

/// Plays a film: its pictures follow the monotonic clock from `Play`, its sound goes to an audio output of its own,
/// beside the game's. It finishes preloading in the run loop's next turn, and then plays unless `shouldAutoplay`
/// is cleared. While the application is not active a playing film is interrupted, and it plays on after.
/// Notifications are delivered as the change happens. Without a view controller it shows itself over the whole window
/// while it plays, as the older system's player did.
class MoviePlayerController : public std::enable_shared_from_this<MoviePlayerController>
{
public:
    using Observer = std::function<void(MoviePlayerController&)>;
    using ObserverId = int;  ///< never 0

    /// Null, with one log line that names the file and the reason, when it cannot be opened as a film or holds no
    /// picture that decodes.
    static std::shared_ptr<MoviePlayerController> Create(const std::string& path);
    ~MoviePlayerController();
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    ObserverId AddObserver(MovieNotification notification, Observer observer);
    void RemoveObserver(ObserverId observer);

    /// From the start again once the film has stopped or finished.
    void Play();
    void Pause();
    /// Back to the start, without a finish notification.
    void Stop();

    MoviePlaybackState PlaybackState() const { return m_state; }
    bool IsPreloaded() const { return m_preloaded; }
    /// Why it last finished.
    MovieFinishReason FinishReason() const { return m_finishReason; }
    /// Seconds from the film's start.
    double CurrentPlaybackTime() const;

    /// The picture that is shown now, RGBA; `PictureVersion` changes with it.
    const Image& Picture() const { return m_picture; }
    uint64_t PictureVersion() const { return m_pictureVersion; }
    /// A pixel's width over its height.
    double PixelAspect() const;
    bool HasSound() const;

    /// The system's own controls are not drawn here, whatever these say, and a film is always shown full screen.
    MovieControlStyle controlStyle = MovieControlStyle::Embedded;
    MovieControlMode movieControlMode = MovieControlMode::Default;
    bool fullscreen = false;
    bool shouldAutoplay = true;
    /// Either way its sound has an output of its own; the game's audio engine is not asked.
    bool useApplicationAudioSession = true;

    /// The view that draws it; the older system's player presents it itself.
    View& GetView();

private:
    friend class MoviePlayerViewController;
    struct SoundQueue;
    class Screen;

    MoviePlayerController(std::string path, std::unique_ptr<MovieFile> file);

    bool Rewind();
    void Tick();
    /// Interrupted while the application is not active, as the game and its sound pause then.
    void FollowTheApplication();
    void FillQueue();
    void ShowDuePictures();
    void Finish(MovieFinishReason reason);
    void SetState(MoviePlaybackState state);
    void StartSound();
    void StopSound();
    void Notify(MovieNotification notification);

    std::string m_path;
    std::unique_ptr<MovieFile> m_file;
    std::unique_ptr<Screen> m_view;
    bool m_ownedByViewController = false;
    int m_timer = 0;
    std::multimap<MovieNotification, std::pair<ObserverId, Observer>> m_observers;
    ObserverId m_lastObserver = 0;

    MoviePlaybackState m_state = MoviePlaybackState::Stopped;
    MovieFinishReason m_finishReason = MovieFinishReason::PlaybackEnded;
    bool m_preloaded = false;
    bool m_atEnd = false;        ///< the file has no more pictures; the queue may still hold some
    bool m_needsRewind = false;  ///< stopped or finished: the next `Play` opens the file again

    struct QueuedPicture
    {
        Image picture;
        double seconds = 0.0;
    };
    std::deque<QueuedPicture> m_queue;
    Image m_picture;
    uint64_t m_pictureVersion = 0;
    double m_shownSeconds = 0.0;   ///< the film's time of the picture shown
    double m_playedSeconds = 0.0;  ///< before the last `Play`
    uint64_t m_resumedAt = 0;      ///< µs of the monotonic clock at the last `Play`

    std::shared_ptr<SoundQueue> m_sound;
    std::unique_ptr<AudioOutput> m_output;
};

/// Shows a controller of its own over the whole window when it is presented, and leaves when its film finishes.
class MoviePlayerViewController
{
public:
    /// Its player is null when the file cannot be opened as a film.
    explicit MoviePlayerViewController(const std::string& path);
    virtual ~MoviePlayerViewController();
    MoviePlayerViewController(const MoviePlayerViewController&) = delete;
    MoviePlayerViewController& operator=(const MoviePlayerViewController&) = delete;

    /// Whether the system's view controllers offer a player at all; the older systems' do not, and a film is then
    /// played by a `MoviePlayerController` of its own. True here, unless a test says otherwise.
    static bool OffersMoviePlayer();
    static void SetOffersMoviePlayer(bool offers);

    MoviePlayerController* MoviePlayer() const { return m_player.get(); }
    bool IsPresented() const { return m_presenter != nullptr; }

    /// The window never turns; this says which orientations the view would follow on the phone.
    virtual bool ShouldAutorotateToInterfaceOrientation(DeviceOrientation /*orientation*/) const { return true; }

private:
    friend class ViewController;

    std::shared_ptr<MoviePlayerController> m_player;
    MoviePlayerController::ObserverId m_finishObserver = 0;
    class ViewController* m_presenter = nullptr;
};

/// What presents a film's view controller.
class ViewController
{
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    View& GetView() { return m_view; }

    /// Over the whole window, above the game's picture and beneath the key window's views.
    void PresentMoviePlayerViewController(MoviePlayerViewController& controller);
    void DismissMoviePlayerViewController();
    MoviePlayerViewController* PresentedViewController() const { return m_presented; }

    virtual bool ShouldAutorotateToInterfaceOrientation(DeviceOrientation /*orientation*/) const { return true; }

private:
    View m_view;
    MoviePlayerViewController* m_presented = nullptr;
};

}  // namespace host
