/*
 * Validates the animation part of a root record and tells apart the two kinds of record that its
 * animationPackage link can lead to. validateAnimationLibraries is the entry point: it checks the
 * animations, clips and sets first, then the key data of embedded segments, and last the event
 * track or package. Key data is checked against the root's animations, since their samplers say
 * which buffers hold the times and values and how these are laid out.
 */
#include "ombrel/collada/records/AnimationRecords.h"

#include "ombrel/collada/animation/tracks/CAnimationTrackEx.h"
#include "ombrel/collada/records/AnimationPackageRecords.h"
#include "ombrel/collada/records/SRootRecord.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

/// The number of keys that a sampler has in the data; 0 after a fault.
uint32_t validateKeyTimes(CRecordChecker& check, const SAnimationKeyData& data, const SAnimationSampler& sampler)
{
    if (!check.element(data.buffers, sampler.inputBuffer))
        return 0;
    const uint32_t timeSize = getKeyTimeSize(sampler.timeEncoding);
    // An encoding without stored times stands for a single key.
    if (timeSize == 0)
        return 1;
    const SAnimationKeyBuffer& times = data.buffers[sampler.inputBuffer];
    const bool valid =
        check.require(times.size >= timeSize, "a sampler has no keys") && check.array(times.bytes, times.size);
    // Bytes left over after the last whole time are ignored: 10 bytes of 4-byte times make 2 keys.
    // The result is 0 when a check has failed.
    return valid ? times.size / timeSize : 0;
}

bool validateKeyValues(CRecordChecker& check, const SAnimationKeyData& data, const SAnimationSampler& sampler,
                       uint32_t keyCount, uint32_t keySize)
{
    if (!check.element(data.buffers, sampler.outputBuffer))
        return false;
    const SAnimationKeyBuffer& values = data.buffers[sampler.outputBuffer];
    // The last key needs its own size and not a full stride: offset 4, stride 12 and 3 keys of 8
    // bytes end at 4 + 24 + 8 = 36. keyCount must be at least 1, or the subtraction would wrap
    // around; the caller rejects 0 beforehand.
    const uint64_t end = sampler.valueOffset + uint64_t{keyCount - 1} * sampler.valueStride + keySize;
    return check.require(end <= values.size, "keys lie outside their buffer") && check.array(values.bytes, values.size);
}

/// Bytes of one key of a record that no track reads, such as an emitter's animated value: its components as stored.
uint32_t getStoredKeySize(const SAnimation& animation, const SAnimationSampler& sampler)
{
    return sampler.componentCount * animation.getStoredComponentSize();
}

/// A package starts with the link to a text, which is never as small as the code of a time encoding.
bool hasEventTrack(const SRootRecord& root)
{
    return root.animationPackage && getKeyTimeSize(*root.animationPackage.as<E_KEY_TIME_ENCODING>()) != 0;
}

bool validateEventsOrPackage(CRecordChecker& check, const SRootRecord& root)
{
    // hasEventTrack reads this first word to choose between the two record types, so it has to be
    // checked before the call.
    if (!check.optional(root.animationPackage.as<E_KEY_TIME_ENCODING>()))
        return false;
    return hasEventTrack(root) ? check(root.animationPackage.as<SAnimationEventTrack>())
                               : check.optional(root.animationPackage);
}

bool validateSegments(CRecordChecker& check, const SRootRecord& root)
{
    // Without animations no segments are needed, and the result is just whether the optional table
    // passed.
    if (!check.optional(root.segmentTable) || root.animations.empty())
        return check.ok();
    if (!check.require(root.segmentTable && !root.segmentTable->segments.empty(), "the animation has no segments"))
        return false;
    // Streamed segments have their key data elsewhere, so nothing embedded is checked for them.
    if (root.flags & SRootRecord::EF_STREAMED_SEGMENTS)
        return true;
    return std::ranges::all_of(root.segmentTable->segments, [&](const SAnimationSegment& segment) {
        return check(segment.getEmbeddedData()) && segment.getEmbeddedData()->validateFor(check, root);
    });
}

}  // namespace

bool SChannel::validate(CRecordChecker& check) const
{
    // For other target types `extra` holds a number in place of a link, as getTarget shows, so it
    // must not be checked as a text.
    return check(target) && (!kMaterialParameterTargets.contains(type) || check(extra));
}

SAnimationTarget SChannel::getTarget() const
{
    if (kMaterialParameterTargets.contains(type))
        return {target.view(), type, 0, extra.view()};
    return {target.view(), type, static_cast<uint8_t>(extra.getLink().getDistance())};
}

bool SAnimation::validate(CRecordChecker& check) const
{
    // There is one sampler for each channel, so requiring a channel also guarantees the
    // samplers[0] that is read further down and in getStoredComponentSize.
    if (!check.require(!channels.empty(), "an animation has no channel") || !check(id, channels) ||
        !check.array(samplers, channels.size()) || !check.optional(defaults) || !check.optional(quantization))
        return false;

    const CAnimationTrackEx* track = getAnimationTrack(this);
    const auto layout = track ? track->getKeyLayout() : CAnimationTrackEx::SKeyLayout();
    // Defaults are optional in general but required once the track's layout takes a default value
    // from them.
    if (layout.defaultValueSize != 0 && !(check(defaults) && check.array(defaults->value, layout.defaultValueSize)))
        return false;
    // A record that no track reads decodes every component of its keys.
    const uint32_t quantized = track ? layout.quantizedCount : isQuantized() ? samplers[0].componentCount : 0;
    return quantized == 0 ||
           (check.array(quantization->scale, quantized) && check.array(quantization->bias, quantized));
}

uint32_t SAnimation::getStoredComponentSize() const
{
    // Byte samples take one byte whatever the quantization says; for other types, a missing
    // quantization record means plain floats.
    if (samplers[0].valueType == E_SAMPLED_TYPE::Byte)
        return 1;
    switch (quantization ? quantization->kind : E_KEY_KIND::Float)
    {
    case E_KEY_KIND::Int8: return 1;
    case E_KEY_KIND::Int16: return 2;
    case E_KEY_KIND::Float: return 4;
    }
    return 0;
}

bool SAnimationClip::validate(CRecordChecker& check) const
{
    // A clip of zero length is allowed.
    return check(id) && check.require(start <= end, "a clip ends before it starts");
}

bool SAnimationKeyData::validateFor(CRecordChecker& check, const SRootRecord& root) const
{
    // With shared key times, a key that was found in one sampler is read from all the others.
    const bool shared = layout == kSharedKeys || root.sharesKeyTimes;
    // 0 means that no sampler has been seen yet, which is unambiguous because a count of 0 ends
    // the check. With shared times, counts of 30, 30 and 31 fail at the third sampler.
    uint32_t sharedCount = 0;
    for (const SAnimation& animation : root.animations)
    {
        const CAnimationTrackEx* track = getAnimationTrack(&animation);
        for (const SAnimationSampler& sampler : std::span(animation.samplers.get(), animation.channels.size()))
        {
            const uint32_t count = validateKeyTimes(check, *this, sampler);
            const uint32_t keySize = track ? track->getKeyLayout().keySize : getStoredKeySize(animation, sampler);
            if (count == 0 || !validateKeyValues(check, *this, sampler, count, keySize))
                return false;
            if (!check.require(!shared || sharedCount == 0 || count == sharedCount, "shared key times differ"))
                return false;
            sharedCount = count;
        }
    }
    return true;
}

bool SAnimationEventTrack::validate(CRecordChecker& check) const
{
    // Each key time needs an entry in `keys`, though the table may be longer. The byte count is
    // multiplied in 64 bits so that a large keyCount cannot wrap.
    return check.require(keyCount <= keys.size(), "an event key has no names") && check(keys) &&
           check.array(keyTimes, uint64_t{keyCount} * getKeyTimeSize(timeEncoding));
}

const SAnimationEventTrack* getEventTrack(const SRootRecord& root)
{
    return hasEventTrack(root) ? root.animationPackage.as<SAnimationEventTrack>().get() : nullptr;
}

// The counterpart of getEventTrack: at most one of the two returns a record, and both return null
// when the link is empty.
const SAnimationPackage* getAnimationPackage(const SRootRecord& root)
{
    return hasEventTrack(root) ? nullptr : root.animationPackage.get();
}

bool validateAnimationLibraries(CRecordChecker& check, const SRootRecord& root)
{
    // The animations must pass before validateSegments runs, because the check of the key data
    // walks their channels and samplers.
    return check(root.animations, root.animationClips, root.animationSets) &&
           check.require(root.startTime <= root.endTime, "the animation ends before it starts") &&
           validateSegments(check, root) && validateEventsOrPackage(check, root);
}

}  // namespace ombrel::collada
