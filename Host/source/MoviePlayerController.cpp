/*
 * Plays a movie from the main run loop. A timer calls Tick on each turn, which decodes ahead into
 * a queue of pictures and a queue of sound, then shows the pictures whose time has come. The
 * playback time is the seconds already played plus the monotonic time since the last resume, so
 * leaving the Playing state has to bank that time first. The audio output's thread drains
 * SoundQueue under its mutex. Stop merely marks the movie for rewinding, and the next Play reopens
 * it. The view controllers put the player's view on screen and take it off when playback finishes.
 */
#include "host/MoviePlayerController.h"

#include "host/AudioOutput.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "host/MovieFile.h"
#include "host/RunLoop.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace host
{
namespace
{

// Caps the memory held by decoded pictures, even while the sound is still short of its lead.
constexpr size_t kMostQueuedPictures = 8;
constexpr size_t kLeastQueuedPictures = 2;
constexpr double kSoundAheadSeconds = 0.3;  ///< decoded before it is heard, so that the output never runs dry
constexpr Colour kBlack{0, 0, 0, 255};
bool g_viewControllersOfferPlayer = true;

}  // namespace

/// The decoded sound that the output plays; the output's thread takes it.
struct MoviePlayerController::SoundQueue
{
    std::mutex mutex;
    // Counts the samples of all channels together, which is why FillQueue divides by the channel
    // count to get seconds.
    std::deque<int16_t> samples;

    size_t Size()
    {
        const std::scoped_lock lock(mutex);
        return samples.size();
    }

    // Runs on the output's thread. A short queue is padded with silence: with 1000 samples queued,
    // a block of 1024 gets those and then 24 zeros.
    void Fill(std::span<int16_t> block)
    {
        const std::scoped_lock lock(mutex);
        const size_t taken = std::min(block.size(), samples.size());
        std::copy_n(samples.begin(), taken, block.begin());
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(taken));
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(taken), block.end(), int16_t{0});
    }
};

/// The player's picture, letterboxed on black; it takes every touch that lands on it.
class MoviePlayerController::Screen final : public View
{
public:
    explicit Screen(const MoviePlayerController& player) : m_player(player) { backgroundColor = kBlack; }

    const Image* Content() const override { return m_player.Picture().pixels.empty() ? nullptr : &m_player.Picture(); }
    // Content returns the same address while the picture behind it changes, so a new picture shows
    // by this number.
    uint64_t ContentVersion() const override { return m_player.PictureVersion(); }

    // Takes the smaller of the two scales so that the whole picture fits. A 400 by 200 picture
    // with square pixels in an 800 by 600 view has scales 2 and 3; it is shown at 800 by 400, with
    // 100 of black above and below.
    Rect ContentRect() const override
    {
        const Image& picture = m_player.Picture();
        const double width = picture.width * m_player.PixelAspect();
        const double height = picture.height;
        if (width <= 0.0 || height <= 0.0)
            return {};
        const double scale = std::min(Width() / width, Height() / height);
        const auto shown = Rect{0.0f, 0.0f, static_cast<float>(width * scale), static_cast<float>(height * scale)};
        return {(Width() - shown.width) / 2, (Height() - shown.height) / 2, shown.width, shown.height};
    }

private:
    const MoviePlayerController& m_player;
};

// Returns null when the file does not open or yields no first picture. A player that is returned
// therefore has a picture to show before it is played.
std::shared_ptr<MoviePlayerController> MoviePlayerController::Create(const std::string& path)
{
    std::unique_ptr<MovieFile> file = MovieFile::Open(path);
    if (!file)
        return nullptr;
    std::shared_ptr<MoviePlayerController> player(new MoviePlayerController(path, std::move(file)));
    if (!player->Rewind())
        return nullptr;

    // The timer holds the player weakly; a strong hold would keep it alive until the timer was
    // cancelled, which its own destructor does.
    std::weak_ptr<MoviePlayerController> weak = player;
    player->m_timer = RunLoop::Main().AddTimer(0.0, RunLoop::Repeat::EveryFrame, [weak] {
        if (const std::shared_ptr<MoviePlayerController> alive = weak.lock())
            alive->Tick();
    });
    return player;
}

MoviePlayerController::MoviePlayerController(std::string path, std::unique_ptr<MovieFile> file)
    : m_path(std::move(path)), m_file(std::move(file)), m_view(std::make_unique<Screen>(*this)),
      m_sound(std::make_shared<SoundQueue>())
{
}

MoviePlayerController::~MoviePlayerController()
{
    RunLoop::Main().CancelTimer(m_timer);
    StopSound();
}

MoviePlayerController::ObserverId MoviePlayerController::AddObserver(MovieNotification notification, Observer observer)
{
    m_observers.emplace(notification, std::pair{++m_lastObserver, std::move(observer)});
    return m_lastObserver;
}

// The observers are keyed by notification, so an id is found by walking them all. An unknown id
// removes nothing.
void MoviePlayerController::RemoveObserver(ObserverId observer)
{
    std::erase_if(m_observers, [observer](const auto& entry) { return entry.second.first == observer; });
}

View& MoviePlayerController::GetView()
{
    return *m_view;
}

double MoviePlayerController::PixelAspect() const
{
    // There is no file after a failed reopening; the pixels then count as square.
    return m_file ? m_file->PixelAspect() : 1.0;
}

bool MoviePlayerController::HasSound() const
{
    return m_file && m_file->HasSound();
}

// With 4 seconds banked and a resume 1,500,000 microseconds ago, this gives 5.5. In the other
// states the banked time stands still.
double MoviePlayerController::CurrentPlaybackTime() const
{
    if (m_state != MoviePlaybackState::Playing)
        return m_playedSeconds;
    return m_playedSeconds + static_cast<double>(MonotonicMicroseconds() - m_resumedAt) / 1e6;
}

/// Opens the file at its start and shows its first picture.
bool MoviePlayerController::Rewind()
{
    // Create has just opened the file, so its first call uses that one. After Stop the file may be
    // partly read and is opened afresh.
    if (m_needsRewind)
        m_file = MovieFile::Open(m_path);
    m_needsRewind = false;
    m_queue.clear();
    m_playedSeconds = 0.0;
    m_atEnd = false;
    {
        // The output's thread may be inside Fill at this moment.
        const std::scoped_lock lock(m_sound->mutex);
        m_sound->samples.clear();
    }
    if (!m_file)
        return false;

    // The first picture goes straight to the screen and not through the queue, so a player that
    // has not started still shows something.
    QueuedPicture first;
    const MovieFile::Result result = m_file->NextPicture(first.picture, first.seconds);
    if (result != MovieFile::Result::Picture)
    {
        if (result == MovieFile::Result::End)
            Log(LogLevel::Warning, "movie", m_path + ": holds no picture");
        return false;
    }
    m_picture = std::move(first.picture);
    m_shownSeconds = first.seconds;
    ++m_pictureVersion;
    return true;
}

void MoviePlayerController::Play()
{
    if (m_state == MoviePlaybackState::Playing)
        return;
    if (m_needsRewind && !Rewind())
    {
        // Finish calls Stop, which sets m_needsRewind again, so a later Play makes another attempt
        // to open the file.
        Finish(MovieFinishReason::PlaybackError);
        return;
    }
    // Set before the state becomes Playing, because observers told of the change may ask for the
    // playback time. The banked seconds are left alone, which makes this serve for resuming too.
    m_resumedAt = MonotonicMicroseconds();
    // A view controller's player is placed on screen by PresentMoviePlayerViewController instead.
    if (!m_ownedByViewController)
    {
        m_view->SetFrame({0.0f, 0.0f, PresentedViews().Width(), PresentedViews().Height()});
        PresentedViews().AddSubview(*m_view);
    }
    StartSound();
    SetState(MoviePlaybackState::Playing);
}

void MoviePlayerController::Pause()
{
    // The interruption has already banked the time and stopped the sound. The change to Paused
    // keeps FollowTheApplication from resuming the movie.
    if (m_state == MoviePlaybackState::Interrupted)
        SetState(MoviePlaybackState::Paused);
    if (m_state != MoviePlaybackState::Playing)
        return;
    // Must come before the state changes, since CurrentPlaybackTime adds the running time only
    // while Playing.
    m_playedSeconds = CurrentPlaybackTime();
    StopSound();
    SetState(MoviePlaybackState::Paused);
}

void MoviePlayerController::Stop()
{
    m_playedSeconds = 0.0;
    // The reopening is left to the next Play, so stopping reads nothing from the file.
    m_needsRewind = true;
    StopSound();
    if (!m_ownedByViewController)
        m_view->RemoveFromSuperview();
    // Stopping twice sends a single state change.
    if (m_state != MoviePlaybackState::Stopped)
        SetState(MoviePlaybackState::Stopped);
}

void MoviePlayerController::Tick()
{
    // A notification may drop the last other hold on this player.
    const std::shared_ptr<MoviePlayerController> keep = shared_from_this();
    // The first turn does no more than report the preload and perhaps start playing. Observers
    // added right after Create are thus in time to hear of it.
    if (!m_preloaded)
    {
        m_preloaded = true;
        Notify(MovieNotification::PreloadDidFinish);
        // The observers just called may have started or stopped the movie. A Stop before this
        // point leaves m_needsRewind set, and that rules out the automatic start.
        if (shouldAutoplay && m_state == MoviePlaybackState::Stopped && !m_needsRewind)
            Play();
        return;
    }
    FollowTheApplication();
    if (m_state != MoviePlaybackState::Playing)
        return;
    // Filled before showing, so that a picture decoded late can still appear in this turn.
    FillQueue();
    ShowDuePictures();
    // The last picture is shown for as long as the others, to the clock's microsecond.
    if (m_atEnd && m_queue.empty() && CurrentPlaybackTime() + 1e-6 >= m_shownSeconds + m_file->PictureSeconds())
        Finish(m_finishReason);
}

// Interrupted is kept apart from Paused so that the return of the application resumes just those
// movies that its leaving had halted.
void MoviePlayerController::FollowTheApplication()
{
    const bool active = RunLoop::Main().GetState() == ApplicationState::Active;
    if (m_state == MoviePlaybackState::Playing && !active)
    {
        m_playedSeconds = CurrentPlaybackTime();
        StopSound();
        SetState(MoviePlaybackState::Interrupted);
    }
    else if (m_state == MoviePlaybackState::Interrupted && active)
        Play();
}

// Below two pictures it decodes whatever the sound; from two to seven it goes on only while less
// than 0.3 seconds of sound is waiting; at eight it stops. A movie without sound stays at two.
void MoviePlayerController::FillQueue()
{
    const auto soundAhead = [this] { return static_cast<double>(m_sound->Size()) / kAudioChannels / kAudioSampleRate; };
    while (!m_atEnd && m_queue.size() < kMostQueuedPictures &&
           (m_queue.size() < kLeastQueuedPictures || (HasSound() && soundAhead() < kSoundAheadSeconds)))
    {
        QueuedPicture next;
        const MovieFile::Result result = m_file->NextPicture(next.picture, next.seconds);
        // Taken before the result is looked at, because the call that meets the end may still have
        // brought sound.
        if (const std::vector<int16_t> sound = m_file->TakeSound(); !sound.empty())
        {
            const std::scoped_lock lock(m_sound->mutex);
            m_sound->samples.insert(m_sound->samples.end(), sound.begin(), sound.end());
        }
        if (result == MovieFile::Result::Picture)
            m_queue.push_back(std::move(next));
        else
        {
            // The end and damage both stop the decoding, but the pictures already queued are still
            // shown. Tick passes the reason on after the last of them.
            m_atEnd = true;
            m_finishReason = result == MovieFile::Result::Damaged ? MovieFinishReason::PlaybackError
                                                                  : MovieFinishReason::PlaybackEnded;
        }
    }
}

// Catches up when turns come late. With pictures at 0.92, 0.96, 1.00 and 1.04 and the time at
// 1.00, the first three leave the queue, the third is shown and the version rises by one.
void MoviePlayerController::ShowDuePictures()
{
    const double now = CurrentPlaybackTime();
    bool shown = false;
    while (!m_queue.empty() && m_queue.front().seconds <= now)
    {
        m_picture = std::move(m_queue.front().picture);
        m_shownSeconds = m_queue.front().seconds;
        m_queue.pop_front();
        shown = true;
    }
    if (shown)
        ++m_pictureVersion;
}

void MoviePlayerController::Finish(MovieFinishReason reason)
{
    m_finishReason = reason;
    // Stopping first means that observers hear of the finish with the player already Stopped, and
    // may call Play from there.
    Stop();
    Notify(MovieNotification::PlaybackDidFinish);
}

void MoviePlayerController::SetState(MoviePlaybackState state)
{
    m_state = state;
    Notify(MovieNotification::PlaybackStateDidChange);
}

void MoviePlayerController::StartSound()
{
    if (!HasSound())
        return;
    // Opened at the first need and kept for later starts. The callback shares ownership of the
    // queue and does not touch the player, so the queue lasts as long as the callback.
    if (!m_output)
        m_output = AudioOutput::Open([sound = m_sound](std::span<int16_t> block) { sound->Fill(block); });
    m_output->Start();
}

void MoviePlayerController::StopSound()
{
    if (m_output)
        m_output->Stop();
}

void MoviePlayerController::Notify(MovieNotification notification)
{
    // An observer may remove itself or others; those removed are not called.
    const auto [first, last] = m_observers.equal_range(notification);
    // Ids are gathered first and looked up again before each call, since a call may invalidate
    // iterators. Observers added meanwhile are not called in this round.
    std::vector<ObserverId> ids;
    for (auto entry = first; entry != last; ++entry)
        ids.push_back(entry->second.first);
    for (const ObserverId id : ids)
    {
        const auto found =
            std::ranges::find_if(m_observers, [id](const auto& entry) { return entry.second.first == id; });
        if (found != m_observers.end())
        {
            // A copy, because an observer that removes itself would otherwise destroy the function
            // while it runs.
            const Observer observer = found->second.second;
            observer(*this);
        }
    }
}

MoviePlayerViewController::MoviePlayerViewController(const std::string& path)
    : m_player(g_viewControllersOfferPlayer ? MoviePlayerController::Create(path) : nullptr)
{
    if (!m_player)
        return;
    m_player->m_ownedByViewController = true;
    // The observer captures this controller, so the destructor has to remove it: others may hold
    // the player for longer.
    m_finishObserver = m_player->AddObserver(MovieNotification::PlaybackDidFinish, [this](MoviePlayerController&) {
        if (m_presenter)
            m_presenter->DismissMoviePlayerViewController();
    });
}

bool MoviePlayerViewController::OffersMoviePlayer()
{
    return g_viewControllersOfferPlayer;
}

void MoviePlayerViewController::SetOffersMoviePlayer(bool offers)
{
    // Read when a view controller is constructed; those that exist keep their player.
    g_viewControllersOfferPlayer = offers;
}

MoviePlayerViewController::~MoviePlayerViewController()
{
    if (m_presenter)
        m_presenter->DismissMoviePlayerViewController();
    if (m_player)
        m_player->RemoveObserver(m_finishObserver);
}

ViewController::~ViewController()
{
    DismissMoviePlayerViewController();
}

void ViewController::PresentMoviePlayerViewController(MoviePlayerViewController& controller)
{
    if (m_presented == &controller || !controller.m_player)
        return;
    // The earlier controller is detached first, so that its back pointer does not outlast its turn
    // on screen.
    DismissMoviePlayerViewController();
    m_presented = &controller;
    controller.m_presenter = this;
    View& view = controller.m_player->GetView();
    view.SetFrame({0.0f, 0.0f, PresentedViews().Width(), PresentedViews().Height()});
    PresentedViews().AddSubview(view);
}

void ViewController::DismissMoviePlayerViewController()
{
    // Cleared before anything else, so that a repeated dismissal finds nothing to do.
    MoviePlayerViewController* presented = std::exchange(m_presented, nullptr);
    if (!presented)
        return;
    // Both directions of the link are cut, which lets either controller be destroyed first.
    presented->m_presenter = nullptr;
    if (presented->m_player)
        presented->m_player->GetView().RemoveFromSuperview();
}

}  // namespace host
