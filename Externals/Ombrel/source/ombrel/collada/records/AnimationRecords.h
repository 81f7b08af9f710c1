#pragma once

#include "ombrel/collada/records/CRecordChecker.h"
#include "ombrel/collada/records/EAnimationTarget.h"
#include "ombrel/collada/records/SOnDemandBlock.h"

namespace ombrel::collada
{
struct SAnimationPackage;
struct SRootRecord;

inline constexpr float kFrameMilliseconds = 33.333332f;

enum class E_KEY_TIME_ENCODING : uint32_t
{
    Frames8 = 1,
    Frames16 = 3,
    Milliseconds = 4  ///< signed, 32 bits
};

/// Bytes of one key time; 0 for an unknown encoding.
constexpr uint32_t getKeyTimeSize(E_KEY_TIME_ENCODING encoding)
{
    switch (encoding)
    {
    case E_KEY_TIME_ENCODING::Frames8: return 1;
    case E_KEY_TIME_ENCODING::Frames16: return 2;
    case E_KEY_TIME_ENCODING::Milliseconds: return 4;
    }
    return 0;
}

enum class E_SAMPLED_TYPE : uint32_t
{
    Byte = 1,
    Float = 6
};

/// Where the key times and values of one channel lie in the key data of every segment.
struct SAnimationSampler
{
    bool isLinear() const { return interpolation != 0; }

    int32_t interpolation;
    E_KEY_TIME_ENCODING timeEncoding;
    uint32_t reserved;
    uint32_t inputBuffer;      ///< holds the times, and nothing else
    E_SAMPLED_TYPE valueType;  ///< This and the count matter for material parameters only.
    uint32_t componentCount;
    uint32_t outputBuffer;
    uint16_t valueOffset;  ///< bytes
    uint16_t valueStride;  ///< bytes
};
static_assert(sizeof(SAnimationSampler) == 32);

/// Names something that can be animated.
struct SAnimationTarget
{
    std::string_view name;
    uint32_t type = 0;             ///< E_ANIMATION_TARGET
    uint8_t index = 0;             ///< of a morph target
    std::string_view parameter{};  ///< of a material
};

struct SChannel
{
    bool validate(CRecordChecker& check) const;
    SAnimationTarget getTarget() const;

    Text target;
    uint32_t type;  ///< E_ANIMATION_TARGET
    Text extra;     ///< a text only for material parameters; otherwise its first byte is an index
};
static_assert(sizeof(SChannel) == 12);

/// For records that animate a part of a value: which part, and the rest.
struct SAnimationDefaults
{
    static constexpr uint32_t kAllComponents = 15;

    uint32_t componentMask;
    uint32_t componentCount;  ///< of the whole value
    Rel<std::byte> value;     ///< for keys that are angles, the axis
};

enum class E_KEY_KIND : uint32_t
{
    Int8,
    Int16,
    Float
};

/// An integer key stands for `bias + scale * key`.
struct SAnimationQuantization
{
    E_KEY_KIND kind;
    Rel<float> scale;
    Rel<float> bias;
};

struct SAnimation
{
    bool validate(CRecordChecker& check) const;
    /// The channel that says what the record animates.
    const SChannel& getChannel() const { return channels[0]; }
    /// Whether the keys are integers that stand for `bias + scale * key`.
    bool isQuantized() const
    {
        return quantization && (quantization->kind == E_KEY_KIND::Int8 || quantization->kind == E_KEY_KIND::Int16);
    }
    /// Bytes of one stored component of the first sampler's keys, for records that no track reads, such as an
    /// emitter's named values: a byte, a quantised integer or a float. 0 for a key kind that nothing reads.
    uint32_t getStoredComponentSize() const;

    Text id;
    uint32_t reserved0;
    Rel<SAnimationSampler> samplers;  ///< one for each channel
    Table<SChannel> channels;         ///< one, but for a texture transform one for each animated component
    uint32_t reserved1;
    Rel<SAnimationDefaults> defaults;
    Rel<SAnimationQuantization> quantization;
};
static_assert(sizeof(SAnimation) == 32);

/// A named range of a file's time line. A file's clips are sorted by id.
struct SAnimationClip
{
    bool validate(CRecordChecker& check) const;

    Text id;
    int32_t start;          ///< ms
    int32_t end;            ///< ms
    int32_t referenceTime;  ///< ms; the pose that relative playback is measured from
};
static_assert(sizeof(SAnimationClip) == 16);

struct SAnimationKeyBuffer
{
    uint32_t size;
    Rel<std::byte> bytes;
};

/// The contents of a segment's block.
struct SAnimationKeyData
{
    /// The value of `layout` when one search through the first record's key times serves all records.
    static constexpr uint32_t kSharedKeys = 2;

    /// Checks that the data holds every key that the file's records can ask of it.
    bool validateFor(CRecordChecker& check, const SRootRecord& root) const;

    uint32_t layout;
    Rel<SAnimationKeyBuffer> buffers;
};

/// The keys of all records for one stretch of time.
struct SAnimationSegment
{
    bool covers(int32_t timeMs) const { return timeMs >= start && timeMs <= end; }
    /// In a file that does not stream its segments, the block's offset is a link to the data.
    const Rel<SAnimationKeyData>& getEmbeddedData() const
    {
        return reinterpret_cast<const Rel<SAnimationKeyData>&>(block.offset);
    }

    int32_t start;  ///< ms
    int32_t end;    ///< ms
    SOnDemandBlock block;
};
static_assert(sizeof(SAnimationSegment) == 28);

struct SAnimationSegmentTable
{
    bool validate(CRecordChecker& check) const { return check(segments); }

    Table<SAnimationSegment> segments;  ///< sorted by start
};

struct SAnimationEventKey
{
    bool validate(CRecordChecker& check) const { return check(names); }

    Table<Text> names;
};

struct SAnimationEventTrack
{
    bool validate(CRecordChecker& check) const;

    E_KEY_TIME_ENCODING timeEncoding;
    uint32_t reserved;
    uint32_t keyCount;
    Rel<std::byte> keyTimes;  ///< ascending
    Table<SAnimationEventKey> keys;
};
static_assert(sizeof(SAnimationEventTrack) == 24);

/// Defines an animation set.
struct SAnimationSet
{
    bool validate(CRecordChecker& check) const { return check(id, libraryFiles); }

    Text id;
    uint32_t keepUnboundChannels;
    Table<Text> libraryFiles;  ///< beside this file; an empty name is this file itself
    uint32_t reserved[8];
};
static_assert(sizeof(SAnimationSet) == 48);

enum class E_ANIMATOR_KIND : uint32_t
{
    Basic,
    Snapshot,
    Blender,
    SynchronizedBlender,
    TrackBlender,
    ParametricBlender,  ///< this and the next are synchronised blenders too
    DirectionalBlender
};

struct SAnimator
{
    uint32_t reserved;
    E_ANIMATOR_KIND kind;
};

/// One link of the root record leads to either of these two; the other is null.
const SAnimationEventTrack* getEventTrack(const SRootRecord& root);
const SAnimationPackage* getAnimationPackage(const SRootRecord& root);

/// Checks all that the root record's animation fields lead to.
bool validateAnimationLibraries(CRecordChecker& check, const SRootRecord& root);

}  // namespace ombrel::collada
