#pragma once

#include "pack/LabelTable.h"
#include "pack/SoundPackEvent.h"
#include "tny/Params.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tny
{

enum class Mode3D
{
    Off = 0,
    Positioned = 1,
    Relative = 2,
};

/// What a sound takes from its group unless it says otherwise.
struct PlaybackSettings
{
    std::string bus;
    Mode3D mode3D = Mode3D::Off;
    float referenceDistance = 1.0f;
    float maxDistance = std::numeric_limits<float>::max();
    float rolloff = 1.0f;
    float baseGain = 1.0f;  ///< linear, as are the two that follow
    float minGainMod = 1.0f;
    float maxGainMod = 1.0f;
    float basePitch = 1.0f;    ///< ratio
    float minPitchMod = 0.0f;  ///< cents
    float maxPitchMod = 0.0f;  ///< cents
    bool killOnResume = false;
    float fadeOnPlay = 0.0f;                 ///< s
    float fadeOnStop = kDefaultFadeSeconds;  ///< s
};

struct SoundPackGroup
{
    std::string name;
    int parent = 0;
    float gain = 1.0f;  ///< linear
    bool enabled = true;
    PlaybackSettings playback;
};

struct SoundPackBank
{
    std::string label;
    StealBehaviour behaviour = StealBehaviour::Never;
    int maxPlaybacks = std::numeric_limits<int>::max();
    int threshold = kLowestPriority;
    int parent = 0;
    std::optional<int> priority;  ///< with which its emitters enter the parent
};

struct SoundPackSound
{
    std::string label;
    std::string fileName;  ///< empty for none
    DecoderType format = DecoderType::None;
    int loadingFlags = kLoadStreamed;
    int priority = 0;
    int bank = 0;
    int group = 0;
    bool loop = false;
    PlaybackSettings playback;
    std::vector<std::string> customParams;
};

/// The tables of a sound pack. Where there are sounds, there is a group.
struct TnySoundPackXMLInternalData
{
    /// Empty when the text is not UTF-8 XML or lacks a section.
    static std::optional<TnySoundPackXMLInternalData> Parse(const std::string& text);

    std::array<int, 3> apiVersion{};
    std::string nameOfGame;
    std::string console;
    std::string descriptorVersion;

    std::vector<SoundPackGroup> groups;
    std::vector<SoundPackBank> banks;
    std::vector<SoundPackSound> sounds;  ///< by uid
    std::vector<SoundPackEvent> events;  ///< by uid
    LabelTable soundLabels;
    LabelTable eventLabels;
};

}  // namespace tny
