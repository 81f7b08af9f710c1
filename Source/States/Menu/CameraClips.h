#pragma once

#include <vector>

class Camera;

namespace ombrel::collada
{
class ISceneNodeAnimator;
}
namespace ombrel::scene
{
class ITimelineController;
}

/// The animation clips of a camera's scene animator, as the lottery and the car dealer play them behind their menus.
/// It only looks: the camera and its animator stay the scene's. Every query answers 0 or -1 without an animator.
class CameraClips
{
public:
    explicit CameraClips(const Camera* camera);

    /// The camera has a bound animator with a timeline.
    bool HasAnimator() const { return m_timeline != nullptr; }
    int GetClipCount() const;
    /// -1 when none is selected.
    int GetCurrentClip() const;
    /// ms
    float GetClipDuration(int clip) const;
    /// Selects the clip, sets the playback speed and lets every track of the animation move the camera again.
    void Play(int clip, float speed);
    void EnableAllTracks();
    /// Stops the playback and keeps every track from moving the camera, so that the state can drive it.
    void Freeze();
    /// Plays the clip at the back of `deck` at normal speed and takes it off, first dealing a new deck of `clipCount`
    /// clips when it is empty. Answers the clip's length in ms, or -1, playing nothing, without an animator or clips.
    int PlayNextFromDeck(std::vector<int>& deck, int clipCount);

private:
    ombrel::collada::ISceneNodeAnimator* m_animator = nullptr;  ///< not owned
    ombrel::scene::ITimelineController* m_timeline = nullptr;   ///< not owned
};

/// The clips 0 to `count` - 1 without `excluded` (-1 excludes none), shuffled with the C library's generator: for
/// each position k from 1 on, the entries k and rand() % (k + 1) swap. The next clip is taken from the back.
std::vector<int> ShuffledClipDeck(int count, int excluded);
