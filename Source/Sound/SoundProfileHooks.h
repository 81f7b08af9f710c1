#pragma once

#include "Profile/ProfileHooks.h"

/// Joins the profile's settings to the sound. The game derives from it and adds the other hooks.
class SoundProfileHooks : public ProfileGameHooks
{
public:
    bool IsSoundReady() const override;
    float GetGroupVolume(const char* group) const override;
    void SetGroupVolume(const char* group, float volume, float fadeSeconds) override;
    void SetEngineLevel(float volume) override;
    void SetEffectsLevel(float volume) override;
    bool AreVoiceOversEnabled() const override;
    void SetVoiceOversEnabled(bool enabled) override;
    void SetSelectedMusicTrack(int32_t track) override;
    void PlayVoiceOver(const char* event) override;
};
