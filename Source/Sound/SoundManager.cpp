/*
 * Starts and ends the audio engine and keeps the state that sounds share: listener, pauses, group
 * volumes, reverb and pitch. Init mounts the archive, loads the description and sets up the
 * reverb; only then is m_initialized set, which the frame calls test first. EnableMusicGroup does
 * the per-frame upkeep and Update moves the listener. Volumes pass through the duck factors, so a
 * group's setting and what is heard of it can differ. Shutdown and a failed Init both end in
 * ReleaseEngine.
 */
#include "Sound/SoundManager.h"

#include "App/Core/Log.h"
#include "GameOptions/GameOptions.h"
#include "Sound/AudioEngine.h"
#include "Sound/CarEngineSound.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundNames.h"
#include "host/Clock.h"
#include "tny/FileSystemInterface.h"
#include "tny/Log.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{

constexpr const char* kArchivePath = "data/soundpack.cvk";
constexpr const char* kDescriptionPath = "data/soundpack.xml";
constexpr const char* kReverbBank = "speedhall2_reverbs.fxb";
constexpr const char* kMasterBus = "MASTER";
/// By `ReverbPreset`.
constexpr std::array kReverbPresetNames = {"Exterior", "InteriorCockpit", "Tunnel", "Exterior"};

constexpr float kMusicGroupFadeSeconds = 1.0f;
/// A camera that is nearer to its target has no direction.
constexpr float kMinLookDistance = 0.01f;

}  // namespace

SoundManager::SoundManager()
{
    tny::SetLogLevel(tny::kLogNothing);
}

SoundManager::~SoundManager()
{
    Shutdown();
}

bool SoundManager::Init(const std::string& basePath)
{
    if (m_initialized)
        return true;

    // Kept for the engine's lifetime, so that EnableMusicGroup steps exactly the engine that was
    // started without threads.
    m_stepsEngine = host::IsClockManual();
    AudioEngine().Initialize(m_stepsEngine ? tny::TnyEngine::Updates::Manual : tny::TnyEngine::Updates::Threaded);
    MountSoundPack(basePath);
    // A missing archive only costs the sounds in it, but without the description no event can be
    // resolved, so this ends Init.
    if (!LoadSoundPackXml(basePath) || !m_externalPlayer.Init())
    {
        ReleaseEngine();
        return false;
    }
    SetupReverb();
    // The first frame counts from here, so the time spent on loading does not reach the fades.
    m_lastFrameMs = host::MonotonicMilliseconds();
    m_initialized = true;
    return true;
}

void SoundManager::MountSoundPack(const std::string& basePath)
{
    const std::string path = basePath + kArchivePath;
    if (tny::FileSystemInterface::GetInstance()->AddArchive(path, true, true, true) != 0)
        LogWarning("%s cannot be read; its sounds will be silent", path.c_str());
}

bool SoundManager::LoadSoundPackXml(const std::string& basePath)
{
    const std::string path = basePath + kDescriptionPath;
    if (!m_soundPack.LoadXML(path))
    {
        LogError("%s cannot be read; the game runs without sound", path.c_str());
        return false;
    }
    m_soundPack.RegisterGroups();
    m_soundPack.RegisterPriorityBanks();
    return true;
}

void SoundManager::SetupReverb()
{
    m_useReverb = GameOptions::GetBoolValue("use_reverb", true);
    if (!m_useReverb)
        return;

    if (m_reverb.LoadBank(kReverbBank))
        SetReverbPreset(ReverbPreset::Initial, 0.0f);
    // The reverb's output includes the dry signal.
    AudioEngine().AttachDSP(kReverbBus, &m_reverb);
    AudioEngine().SetRoutingVolume(kReverbBus, kMasterBus, tny::RoutingType::DryAndWet, 0.0f, 1.0f);
}

void SoundManager::Shutdown()
{
    // Clears the flag while testing it, so the destructor does nothing after an explicit Shutdown.
    if (!std::exchange(m_initialized, false))
        return;
    m_externalPlayer.Shutdown();
    AudioEngine().AttachDSP(kReverbBus);
    // Otherwise the next Init could find its initial preset current already, and SetReverbPreset
    // would not send it.
    m_reverbPreset = ReverbPreset::None;
    ReleaseEngine();
}

/// A later engine numbers its objects afresh, so no handle may stay behind.
void SoundManager::ReleaseEngine()
{
    // Forced, so that no previous music name is kept either. It still stops an emitter, so it must
    // come before the engine is destroyed.
    StopMusic(true);
    m_splineSounds.clear();
    m_endWatches.clear();
    m_dataSources.clear();
    m_duckFactors.clear();
    tny::TnyEngine::DestroyTnyEngine();
}

const SoundContext& SoundManager::GetContext() const
{
    static const SoundContext defaults;
    return m_context ? *m_context : defaults;
}

void SoundManager::EnableMusicGroup()
{
    if (!m_initialized)
        return;
    m_externalPlayer.Poll();
    AudioEngine().SetGroupEnable(sound_group::kMusic, !m_externalPlayer.IsPlaying(), kMusicGroupFadeSeconds);

    // Taken even when the engine has its own threads, because the cars' volumes fade by it too.
    const int elapsedMs = TakeElapsedMs();
    if (m_stepsEngine)
    {
        AudioEngine().UpdateSources();
        AudioEngine().UpdateEmitters(static_cast<float>(elapsedMs) / 1000.0f);
    }
    CarEngineSound::StepSharedVolumes(elapsedMs);
    // Comes last, so that a sound which ends in the step above is reported in the same frame.
    CallBackEndedSounds();
}

int SoundManager::TakeElapsedMs()
{
    // Keeps the result within an int: a gap of 90,000 ms counts as 60,000, and the rest is
    // dropped.
    constexpr uint64_t kLongestFrameMs = 60'000;
    const uint64_t now = host::MonotonicMilliseconds();
    return static_cast<int>(std::min(now - std::exchange(m_lastFrameMs, now), kLongestFrameMs));
}

void SoundManager::Update(int dtMs)
{
    if (!m_initialized)
        return;
    UpdateListener(dtMs);
    MusicManager::GetInstance().Update(dtMs);
}

void SoundManager::UpdateListener(int dtMs)
{
    const std::optional<ListenerPlacement> camera = GetContext().GetCamera();
    if (!camera)
        return;

    tny::TnyEngine& engine = AudioEngine();
    vector3df previous;
    // Read before the new position is set; afterwards the two would be equal and the movement
    // behind the velocity lost.
    engine.Get3DListenerPosition(previous.X, previous.Y, previous.Z);
    const auto& [position, target, up] = *camera;
    const vector3df look = target - position;
    const vector3df velocity = ListenerVelocity(previous, position, dtMs);
    engine.Set3DListenerPosition(position.X, position.Y, position.Z);
    engine.Set3DListenerOrientation(look.X, look.Y, look.Z, up.X, up.Y, up.Z);
    engine.Set3DListenerVelocity(velocity.X, velocity.Y, velocity.Z);
}

SoundManager::vector3df SoundManager::ToListenerSpace(const vector3df& point) const
{
    const std::optional<ListenerPlacement> camera = GetContext().GetCamera();
    if (!camera)
        return point;
    const vector3df look = camera->target - camera->position;
    const float distance = look.getLength();
    if (distance < kMinLookDistance)
        return camera->position;

    const vector3df forward = look / distance;
    // The camera's up need not be square to its look, so the vertical axis is rebuilt below as
    // right cross forward. Looking along z with up along y, right is -x, and a point 5 units to
    // that side gets x = 5.
    const vector3df right = forward.cross(camera->up).getNormalized();
    const vector3df offset = point - camera->position;
    return {offset.dot(right), offset.dot(right.cross(forward)), offset.dot(forward)};
}

void SoundManager::SuspendEngine()
{
    AudioEngine().Suspend();
}

void SoundManager::ResumeEngine()
{
    AudioEngine().Resume();
}

bool SoundManager::IsEngineSuspended() const
{
    return AudioEngine().IsSuspended();
}

void SoundManager::PauseAll(float fade)
{
    // Only the first of several pauses reaches the engine. After two of them one ResumeAll brings
    // the count to 1, and the group stays paused.
    if (m_pauseCount++ == 0)
        AudioEngine().PauseGroup(sound_group::kMaster, FadeOrDefault(fade));
}

void SoundManager::ResumeAll(float fade)
{
    // A resume without a pause leaves 0, not -1, so the next PauseAll still counts as the first.
    m_pauseCount = std::max(m_pauseCount - 1, 0);
    if (m_pauseCount == 0)
        AudioEngine().ResumeGroup(sound_group::kMaster, FadeOrDefault(fade));
}

void SoundManager::SetMasterVolume(float gain)
{
    tny::TnyEngine& engine = AudioEngine();
    engine.SetMasterGain(gain);
    SetPlayerEngineVolume(engine.GetGroupVolume(sound_group::kPlayerEngine), 0.0f);
    SetEffectsVolume(engine.GetGroupVolume(sound_group::kEffects), 0.0f);
}

float SoundManager::GetMasterVolume() const
{
    return AudioEngine().GetMasterGain();
}

float SoundManager::GetGroupVolume(const char* group) const
{
    return m_duckFactors.contains(group) ? GetSavedGroupVolume(group) : AudioEngine().GetGroupVolume(group);
}

void SoundManager::SetGroupVolume(const char* group, float volume, float fade)
{
    if (const auto ducked = m_duckFactors.find(group); ducked != m_duckFactors.end())
    {
        // The setting is saved unscaled: 0.8 under a factor of 0.5 saves 0.8 and sends 0.4 to the
        // engine.
        SaveGroupVolume(group, std::clamp(volume, 0.0f, 1.0f));
        volume = GetSavedGroupVolume(group) * ducked->second;
    }
    AudioEngine().SetGroupVolume(group, volume, fade);
}

void SoundManager::DuckGroup(const char* group, float factor, float fade)
{
    // Read before the factor is stored, since GetGroupVolume would then answer from the saved
    // volumes. A second duck replaces the first: 0.8 ducked by 0.5 and then by 0.25 ends at 0.2,
    // not 0.1.
    const float volume = GetGroupVolume(group);
    m_duckFactors[group] = factor;
    SetGroupVolume(group, volume, fade);
}

void SoundManager::RestoreGroup(const char* group, float fade)
{
    // The factor is erased first, or SetGroupVolume would scale the volume again.
    if (m_duckFactors.erase(group) > 0)
        SetGroupVolume(group, GetSavedGroupVolume(group), fade);
}

void SoundManager::SaveGroupVolume(const char* group, float volume)
{
    m_savedGroupVolumes[group] = volume;
}

float SoundManager::GetSavedGroupVolume(const char* group) const
{
    const auto saved = m_savedGroupVolumes.find(group);
    return saved != m_savedGroupVolumes.end() ? saved->second : 1.0f;
}

void SoundManager::SetPlayerEngineVolume(float volume, float fade)
{
    // The master group's volume is multiplied in by hand: 0.8 under a master of 0.5 gives 0.4.
    CarEngineSound::SetPlayerEngineVolume(volume * GetGroupVolume(sound_group::kMaster), fade);
}

void SoundManager::SetEffectsVolume(float volume, float fade)
{
    CarEngineSound::SetEffectsVolume(volume * GetGroupVolume(sound_group::kMaster), fade);
}

bool SoundManager::SetReverbPreset(ReverbPreset preset, float transitionSeconds)
{
    const auto index = static_cast<size_t>(preset);
    if (!m_useReverb || preset == m_reverbPreset || index >= kReverbPresetNames.size())
        return false;
    // Stored before the outcome is known, so a preset that the bank lacks is not tried again on
    // each call.
    m_reverbPreset = preset;
    return m_reverb.SetPreset(kReverbPresetNames[index], transitionSeconds);
}

void SoundManager::SetPitchAll(float pitch)
{
    if (std::exchange(m_pitch, pitch) == pitch)
        return;
    for (const auto& [soundId, source] : m_dataSources)
    {
        for (const tny::EmitterHandle& emitter : GetEmittersOf(soundId))
            SetEmitterPitch(emitter, pitch);
    }
}
