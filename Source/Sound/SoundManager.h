#pragma once

#include "App/Core/LazySingleton.h"
#include "Sound/ExternalMusicPlayer.h"
#include "Sound/ReverbPreset.h"
#include "Sound/SoundContext.h"
#include "Sound/SoundInfo.h"
#include "tny/HQReverb.h"
#include "tny/TnySoundPackXML.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// The game's one entry to the audio engine. Game thread only. Every call is safe, and silent, while it is not
/// initialised. Fades are seconds, and 0 means at once.
class SoundManager : public LazySingleton<SoundManager>
{
public:
    using vector3df = ombrel::core::vector3df;
    using EndCallback = std::function<void()>;

    /// For `SetEmitterGain`.
    static constexpr float kEngineDefaultFade = -1.0f;

    SoundManager();
    ~SoundManager();

    /// Starts the engine with the sound pack in `basePath` + "data/". After a failure the game runs without sound.
    /// Under a manual clock the engine gets no threads, and `EnableMusicGroup` does their work.
    bool Init(const std::string& basePath);
    void Shutdown();
    bool IsInitialized() const { return m_initialized; }

    /// The caller keeps ownership; null brings the defaults back.
    void SetContext(const SoundContext* context) { m_context = context; }
    const SoundContext& GetContext() const;
    const tny::TnySoundPackXML& GetSoundPack() const { return m_soundPack; }
    ExternalMusicPlayer& GetExternalPlayer() { return m_externalPlayer; }

    /// Once in every frame, in or out of a race. Mutes the game's music while the device's own plays, calls back for
    /// the sounds that have ended, and moves the cars' shared volumes along their fades.
    void EnableMusicGroup();
    /// Once in every frame of a race.
    void Update(int dtMs);
    void UpdateListener(int dtMs);
    /// Sound is not rewound, so there is nothing to do.
    void OnRewindFrame() {}

    /// Suspensions and pauses are counted, each on their own.
    void SuspendEngine();
    void ResumeEngine();
    bool IsEngineSuspended() const;
    void PauseAll(float fade);
    void ResumeAll(float fade);

    // Volumes, 0..1
    void SetMasterVolume(float gain);
    float GetMasterVolume() const;
    /// These two concern the player's own setting: ducking neither shows in it nor is lifted by it.
    float GetGroupVolume(const char* group) const;
    void SetGroupVolume(const char* group, float volume, float fade);
    /// Scales what is heard of a group until `RestoreGroup`.
    void DuckGroup(const char* group, float factor, float fade);
    void RestoreGroup(const char* group, float fade);
    /// The cars' engines and tyres belong to no group, so these two carry the settings to them.
    void SetPlayerEngineVolume(float volume, float fade);
    void SetEffectsVolume(float volume, float fade);

    // Room, pitch and space
    /// False when the reverb is off, the preset is current already, or the bank lacks it.
    bool SetReverbPreset(ReverbPreset preset, float transitionSeconds);
    ReverbPreset GetReverbPreset() const { return m_reverbPreset; }
    /// Only a change reaches the playing sounds; later ones start at their own pitch.
    void SetPitchAll(float pitch);
    /// x to the right, y up, z forward. The point itself when there is no camera.
    vector3df ToListenerSpace(const vector3df& point) const;

    // Events
    /// Makes an emitter without playing it. `params` receives the pack's values.
    SoundHandle CreateEmitter(std::string_view event, tny::EmitterParams& params);
    SoundHandle PlaySound(std::string_view event, float fadeIn = 0.0f);
    SoundHandle PlaySound3D(std::string_view event, const vector3df& position, float fadeIn = 0.0f);
    /// `onEnd` runs once, within `EnableMusicGroup`, when the sound is over for whatever reason.
    SoundHandle PlaySoundWithCallback(std::string_view event, EndCallback onEnd, float fadeIn = 0.0f);
    /// After these two the callback is not called, even if the sound has ended already.
    void StopSoundWithCallback(const SoundHandle& sound, float fade);
    void CancelCallback(const SoundHandle& sound);

    /// `name` is a sound's or an event's. A stopped event's playlist starts over.
    void StopSound(std::string_view name, float fade);
    bool IsSoundPlaying(std::string_view name) const;
    void StopSoundById(int soundId, float fade);
    bool IsSoundIdPlaying(int soundId) const;

    /// Unless forced, a streamed sound is left until it is played.
    bool LoadSound(int soundId, bool force);
    void PreloadSound(std::string_view event);
    /// Stops everything that was loaded, and lets go of its data.
    void UnloadSounds();

    // Emitters
    bool IsEmitterPlaying(const tny::EmitterHandle& emitter) const;
    void StopEmitter(const tny::EmitterHandle& emitter, float fade);
    void PauseEmitter(const tny::EmitterHandle& emitter, float fade);
    void ResumeEmitter(const tny::EmitterHandle& emitter, float fade);
    /// `gain` scales the pack's own. A negative fade asks for the engine's default.
    void SetEmitterGain(const SoundHandle& sound, float gain, float fade);
    void SetEmitterPitch(const tny::EmitterHandle& emitter, float pitch);
    void SetEmitterPosition(const tny::EmitterHandle& emitter, const vector3df& position);
    void SetEmitterVelocity(const tny::EmitterHandle& emitter, const vector3df& velocity);

    // The music slot: one looping sound, shared by counting its requests
    /// Asking for the current event adds a request. Asking for another takes one away, and changes the music only if
    /// that was the last, or if forced.
    void PlayMusic(std::string event, bool force, float fadeIn);
    /// False while other requests hold the music.
    bool StopMusic(bool force);
    /// Brings back what the last stop ended, unless that was forced.
    void PlayPreviousMusic(float fadeIn);
    void SetMusicGain(float gain);

    // Track sounds: each follows the point of its spline that is nearest to the camera
    /// A negative `splineId` gives a sound without a place.
    void PlaySplineSound(std::string_view event, int splineId, float fadeIn);
    void StopNamedSounds(std::string_view event, int splineId, float fade);
    /// The faster the player's car, the more the sounds trail instead of jumping from point to point.
    void UpdateSplineSounds(float speedKmh);

    void StopLoopedSounds(float fade);
    void StopEffects(float fade);
    /// Stops both kinds of music and the track sounds and, unless `keepGroups`, all else. Forgets the open pauses.
    void StopAll(float fade, bool keepGroups);

private:
    struct EndWatch
    {
        tny::EmitterHandle emitter;
        EndCallback callback;
    };

    void MountSoundPack(const std::string& basePath);
    bool LoadSoundPackXml(const std::string& basePath);
    void SetupReverb();
    void ReleaseEngine();
    int TakeElapsedMs();
    void CallBackEndedSounds();

    void SaveGroupVolume(const char* group, float volume);
    float GetSavedGroupVolume(const char* group) const;

    std::vector<int> GetSoundsOfEvent(std::string_view event) const;
    std::vector<tny::EmitterHandle> GetEmittersOf(int soundId) const;

    const SoundContext* m_context = nullptr;
    bool m_initialized = false;
    bool m_stepsEngine = false;  ///< the engine has no threads of its own
    uint64_t m_lastFrameMs = 0;  ///< on the monotonic clock
    int m_pauseCount = 0;
    float m_pitch = 1.0f;

    tny::TnySoundPackXML m_soundPack;
    std::map<int, tny::DataHandle> m_dataSources;  ///< by sound id; a failed load stays, so that it is not tried again
    std::map<uint64_t, EndWatch> m_endWatches;     ///< by emitter id

    std::map<std::string, float, std::less<>> m_savedGroupVolumes;
    std::map<std::string, float, std::less<>> m_duckFactors;  ///< of the groups that are ducked now

    tny::HQReverb m_reverb;
    bool m_useReverb = false;
    ReverbPreset m_reverbPreset = ReverbPreset::None;

    SoundHandle m_music;
    std::string m_musicName;
    std::string m_previousMusicName;
    int m_musicRefCount = 0;

    std::map<int, std::vector<SoundInfo>> m_splineSounds;  ///< by event id; no vector is empty

    ExternalMusicPlayer m_externalPlayer;
};
