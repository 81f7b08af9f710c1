#pragma once

#include "tny/DecoderInterface.h"
#include "tny/Handle.h"
#include "tny/Spatial.h"
#include "tny/StreamInterface.h"

#include <span>
#include <string>

namespace tny
{

inline constexpr int kMasterGroup = 0;
inline constexpr int kDefaultBank = 0;
inline constexpr float kDefaultFadeSeconds = 0.05f;

/// One conversion, to which `kLoadAsync` may be added.
enum LoadFlags : int
{
    kLoadStreamed = 0,
    kLoadToRam = 1,
    kLoadAndDecode = 2,
    kLoadConversionMask = 0xFFFF,
    kLoadAsync = 0x10000,
};

struct DataSourceParams
{
    StreamType streamType = StreamType::None;
    StreamParams streamParams;
    DecoderType decoderType = DecoderType::None;
    DecoderParams decoderParams;
    int loadFlags = kLoadStreamed;
    int uid = -1;  ///< the caller's own number
    int group = kMasterGroup;
    std::span<const std::string> customParams;  ///< the sound pack's; the engine does not read them
};

enum class EmitterNotification
{
    Error = 0,
    Playing = 1,
    Paused = 2,
    Stopped = 4,
};

/// Runs on the emitter thread with no lock held, so it may call the engine.
using EmitterStateChangeCallback = void (*)(const EmitterHandle& emitter, void* userData, EmitterNotification state);

struct StreamBufferParams
{
    int bufferCount = 3;
    int bufferDurationMs = 250;
};

struct DebugTag
{
    static constexpr size_t kMaxTextLength = 3;

    int number = -1;
    std::string text;  ///< ends the emitter's log lines
};

struct EmitterParams
{
    float gain = 1.0f;
    float randomGainMin = 1.0f;  ///< factor, drawn at each play
    float randomGainMax = 1.0f;
    bool randomGainEnabled = false;
    float pitch = 1.0f;
    float randomPitchMin = 0.0f;  ///< cents, drawn at each play
    float randomPitchMax = 0.0f;
    bool randomPitchEnabled = false;
    bool loop = false;
    int group = -1;  ///< for the caller only: an emitter is always in its data source's group
    int priorityBank = kDefaultBank;
    int priority = 0;
    bool is3D = true;  ///< only mono sounds are ever placed
    Emitter3DProperties properties3D;
    Vector3 position;
    Vector3 velocity;
    Vector3 direction;
    std::string outputBus = "master";
    bool stopOnResume = true;                    ///< when the engine resumes from suspension
    float defaultFadeIn = 0.0f;                  ///< s
    float defaultFadeOut = kDefaultFadeSeconds;  ///< s; also used for pausing and resuming
    DebugTag debugTag;
    EmitterStateChangeCallback callback = nullptr;
    void* callbackUserData = nullptr;
    std::span<const std::string> customParams;  ///< the sound pack's; the engine does not read them
    StreamBufferParams streamBuffers;
};

struct GroupParams
{
    const char* name = nullptr;
    int parent = kMasterGroup;
    float volume = 1.0f;  ///< 0..2
    bool enabled = true;
};

/// Whom a full bank stops to admit a new emitter.
enum class StealBehaviour
{
    Oldest = 0,
    LowerPriority = 1,
    LowerOrEqualPriority = 2,
    Quietest = 3,
    Never = 4,
};

inline constexpr int kLowestPriority = -2147483647;

struct PriorityBankParams
{
    const char* name = nullptr;
    int minPriority = kLowestPriority;
    int maxPlaybacks = -1;  ///< an added bank takes at most 32; a reconfigured one is unlimited when negative
    StealBehaviour stealBehaviour = StealBehaviour::Never;
    int parent = kDefaultBank;
    bool overrideParentPriority = false;  ///< its emitters enter the parent bank with `parentPriority`
    int parentPriority = 0;
};

/// Which of an auxiliary bus's two volumes a routing change sets.
enum class RoutingType
{
    Dry = 0,
    Wet = 1,
    DryAndWet = 2,
};

}  // namespace tny
