/*
 * Picks the constant track object that can evaluate a given animation. getAnimationTrack hands the
 * animation to chooseTrack, which branches on the channel's target type and then, where it
 * matters, on how the keys are stored, on the sampler's component count and on the record's
 * defaults. An answer is a template instance put together from a way of reading keys and a way of
 * reaching the target, and getInstance keeps one object for each such class. Null means that no
 * track fits the combination, so a caller has to check for it.
 */
#include "ombrel/collada/animation/tracks/CTextureTransformEx.h"
#include "ombrel/collada/animation/tracks/CVirtualEx.h"
#include "ombrel/collada/animation/tracks/TrackKeys.h"
#include "ombrel/collada/animation/tracks/TrackTargets.h"

#include <algorithm>
#include <utility>

namespace ombrel::collada
{
namespace animation_track
{
namespace
{

using Track = const CAnimationTrackEx*;
using scene::CCameraSceneNode;

using CVisibilityEx = CVirtualEx<SVisibilityKeys, SNodeVisibilityTarget>;

/// A plain float, which additive blending leaves alone.
template <class Stored>
class CFloatEx final : public CVirtualEx<SWholeKeys<SWeightedSumValues<1>, Stored>, SMemoryTarget>
{
public:
    void applyAddedValue(const void*, const float*, int, void*, const CApplicatorInfo*) const override {}
};

// Each code here names a float of its own, so its place within a range does not matter, unlike in
// the vector ranges below.
constexpr STargetRange kEmitterFloats[] = {{32, 35}, {48, 50}, {59, 67}, {72, 76}, {93, 93}, {98, 98}};
// Four codes for each vector of three floats: 36 is the whole vector, 37 to 39 are its components.
// The offset from the first code is used as the form, so a range has to start at the code of the
// whole vector.
constexpr STargetRange kEmitterVectors[] = {{36, 39}, {40, 43}, {44, 47}, {51, 54}, {55, 58}, {68, 71}, {94, 97}};
constexpr STargetRange kEmitterFourFloats = {88, 92};
constexpr uint32_t kEmitterFiveFloats = 77;
constexpr uint32_t kEmitterColor = 83;

/// The forms of a vector's track are numbered like its target codes: the whole vector, then each component.
constexpr uint32_t kWholeVector = 0;

template <class TrackClass>
Track getInstance()
{
    // One static for each TrackClass, built on first use. Equal choices therefore give the same
    // address, and nobody may delete the result.
    static const TrackClass track;
    return &track;
}

template <class Values, class Stored, class Target>
Track getWholeTrack()
{
    return getInstance<CVirtualEx<SWholeKeys<Values, Stored>, Target>>();
}

template <class Target>
Track getFloatTrack()
{
    return getWholeTrack<FloatValues<1>, float, Target>();
}

template <class Values, class Stored, class Target>
Track getVectorTrack(uint32_t form)
{
    // The index pack yields one component class for each element of the value, so the array has
    // the whole track at 0 and the track of component c at c + 1.
    const auto tracks = []<size_t... kComponent>(std::index_sequence<kComponent...>)
    {
        return std::array{getWholeTrack<Values, Stored, Target>(),
                          getInstance<CVirtualEx<SComponentKeys<Values, Stored, kComponent>, Target>>()...};
    }
    (std::make_index_sequence<std::tuple_size_v<typename Values::Value>>());
    // For three floats the table has four entries: form 2 gives the second component, and form 4
    // is past the end and gives null.
    return form < tracks.size() ? tracks[form] : nullptr;
}

template <class Stored>
Track getTransformTrack(uint32_t type)
{
    if (kPositionTargets.contains(type))
        return getVectorTrack<FloatValues<3>, Stored, NodePositionTarget>(type - EAT_POSITION);
    if (kScaleTargets.contains(type))
        return getVectorTrack<FloatValues<3>, Stored, NodeScaleTarget>(type - EAT_SCALE);
    if (type == EAT_ROTATION)
        return getWholeTrack<SRotationValues, Stored, NodeRotationTarget>();
    // Any code left over is taken for a turn about a fixed axis with one angle in each key, so
    // only codes within kTransformTargets may be passed in.
    return getInstance<CVirtualEx<SAngleKeys<Stored>, NodeRotationTarget>>();
}

Track chooseTransformTrack(const SAnimation& animation)
{
    const uint32_t type = animation.getChannel().type;
    // Without a quantization record the keys are taken to be floats. With an integer type the key
    // classes decode each element by the bias and scale of that same record, so the two must
    // agree.
    switch (animation.quantization ? animation.quantization->kind : E_KEY_KIND::Float)
    {
    case E_KEY_KIND::Int8: return getTransformTrack<int8_t>(type);
    case E_KEY_KIND::Int16: return getTransformTrack<int16_t>(type);
    case E_KEY_KIND::Float: return getTransformTrack<float>(type);
    }
    return nullptr;
}

/// The form for a mask of exactly one of four components, otherwise the whole vector.
uint32_t getFormOfMask(uint32_t mask)
{
    // A mask of 4 has a single bit with two zeros below it and gives form 3, the third component.
    // Masks such as 0, 3 or 6 give the whole vector.
    const bool single = mask < SAnimationDefaults::kAllComponents && std::has_single_bit(mask);
    return single ? static_cast<uint32_t>(std::countr_zero(mask)) + 1 : kWholeVector;
}

// Four stored bytes are a whole colour, three are one whose alpha the target fills in. A single
// byte needs the defaults, both for the mask that says which component it is and for the values of
// the others.
Track chooseMaterialColorTrack(uint32_t storedCount, const SAnimationDefaults* defaults)
{
    const auto getTrack = getVectorTrack<ByteValues<4>, uint8_t, SMaterialParameterTarget>;
    if (storedCount == 4)
        return getTrack(kWholeVector);
    if (storedCount == 3)
        return getWholeTrack<ByteValues<3>, uint8_t, SMaterialParameterTarget>();
    if (storedCount != 1 || !defaults || defaults->componentCount <= 1)
        return nullptr;
    const uint32_t form = getFormOfMask(defaults->componentMask);
    // getFormOfMask gives kWholeVector for the full mask but also for one it cannot place, such as
    // 0 or 3. The full mask is told apart here, and the rest get null.
    const bool known = form != kWholeVector || defaults->componentMask == SAnimationDefaults::kAllComponents;
    return known ? getTrack(form) : nullptr;
}

Track chooseMaterialFloatTrack(uint32_t storedCount, const SAnimationDefaults* defaults)
{
    // One stored float with defaults is a part of a larger value, whose size then comes from the
    // defaults. With a componentCount of 3 and a mask of 2 this leads to form 2, the second of
    // three floats.
    const bool partial = storedCount == 1 && defaults;
    const uint32_t form = partial ? getFormOfMask(defaults->componentMask) : kWholeVector;
    switch (partial ? defaults->componentCount : storedCount)
    {
    // A single float has no second component, so forms 0 and 1 mean the same track and higher ones
    // have none.
    case 1: return form <= 1 ? getFloatTrack<SMaterialParameterTarget>() : nullptr;
    case 2: return getVectorTrack<FloatValues<2>, float, SMaterialParameterTarget>(form);
    case 3: return getVectorTrack<FloatValues<3>, float, SMaterialParameterTarget>(form);
    case 4: return getVectorTrack<FloatValues<4>, float, SMaterialParameterTarget>(form);
    default: return nullptr;
    }
}

Track chooseMaterialTrack(const SAnimation& animation)
{
    // The first sampler alone decides, so the animation must have at least one.
    const SAnimationSampler& sampler = animation.samplers[0];
    switch (sampler.valueType)
    {
    case E_SAMPLED_TYPE::Byte: return chooseMaterialColorTrack(sampler.componentCount, animation.defaults.get());
    case E_SAMPLED_TYPE::Float: return chooseMaterialFloatTrack(sampler.componentCount, animation.defaults.get());
    }
    return nullptr;
}

template <class Stored>
Track chooseEmitterTrack(uint32_t type)
{
    const auto holdsType = [type](const STargetRange& range) { return range.contains(type); };
    if (std::ranges::any_of(kEmitterFloats, holdsType))
        return getInstance<CFloatEx<Stored>>();
    // Code 41 lies in the range that begins at 40, so its form is 1, the first component.
    if (const auto* vector = std::ranges::find_if(kEmitterVectors, holdsType); vector != std::end(kEmitterVectors))
        return getVectorTrack<FloatValues<3>, Stored, SMemoryTarget>(type - vector->first);
    if (kEmitterFourFloats.contains(type))
        return getVectorTrack<FloatValues<4>, Stored, SMemoryTarget>(type - kEmitterFourFloats.first);
    if (type == kEmitterFiveFloats)
        return getWholeTrack<FloatValues<5>, Stored, SMemoryTarget>();
    // Colour keys are unsigned bytes, which are never decoded by bias and scale, and they are
    // written through a material parameter id, not to plain memory. When the record names an
    // integer kind, this test fails and the result is null.
    if (type == kEmitterColor && std::is_same_v<Stored, float>)
        return getWholeTrack<ByteValues<4>, uint8_t, SMaterialParameterTarget>();
    return nullptr;
}

/// An emitter's value may be quantised as a node's transform may: its integer keys are then decoded, not read as
/// floats.
Track chooseEmitterTrack(const SAnimation& animation)
{
    const uint32_t type = animation.getChannel().type;
    switch (animation.quantization ? animation.quantization->kind : E_KEY_KIND::Float)
    {
    case E_KEY_KIND::Int8: return chooseEmitterTrack<int8_t>(type);
    case E_KEY_KIND::Int16: return chooseEmitterTrack<int16_t>(type);
    case E_KEY_KIND::Float: return chooseEmitterTrack<float>(type);
    }
    return nullptr;
}

Track chooseTrack(const SAnimation& animation)
{
    const uint32_t type = animation.getChannel().type;
    // Both range tests have to come before the switch, whose default hands every other code to the
    // emitters; those answer null for a code they do not know.
    if (kTransformTargets.contains(type))
        return chooseTransformTrack(animation);
    if (kTextureTransformTargets.contains(type))
        return getInstance<CTextureTransformEx>();
    switch (type)
    {
    case EAT_CAMERA_FOVY: return getFloatTrack<CameraTarget<&CCameraSceneNode::getFOV, &CCameraSceneNode::setFOV>>();
    case EAT_CAMERA_MAGY: return getFloatTrack<CameraTarget<&CCameraSceneNode::getMagY, &CCameraSceneNode::setMagY>>();
    case EAT_CAMERA_ZNEAR:
        return getFloatTrack<CameraTarget<&CCameraSceneNode::getNearValue, &CCameraSceneNode::setNearValue>>();
    case EAT_CAMERA_ZFAR:
        return getFloatTrack<CameraTarget<&CCameraSceneNode::getFarValue, &CCameraSceneNode::setFarValue>>();
    case EAT_MORPH_WEIGHT: return getFloatTrack<SMorphWeightTarget>();
    case EAT_LIGHT_COLOR: return getWholeTrack<ByteValues<3>, uint8_t, SLightColorTarget>();
    case EAT_LIGHT_INTENSITY: return getFloatTrack<SLightIntensityTarget>();
    case EAT_VISIBILITY: return getInstance<CVisibilityEx>();
    case EAT_MATERIAL_PARAMETER: return chooseMaterialTrack(animation);
    default: return chooseEmitterTrack(animation);
    }
}

}  // namespace
}  // namespace animation_track

const CAnimationTrackEx* getAnimationTrack(const SAnimation* animation)
{
    // A null animation gives the same result as one that no track fits, so the caller cannot tell
    // the two apart.
    return animation ? animation_track::chooseTrack(*animation) : nullptr;
}

}  // namespace ombrel::collada
