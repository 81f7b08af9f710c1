/*
 * Lets one track template work on many kinds of object. A target type gets an untyped pointer,
 * treats it as the type it stands for, and writes a finished value there or copies the current one
 * into a buffer. Nothing checks the casts, so the track chosen for a channel must match what its
 * pointer really is. Where the pointer alone is not enough, the applicator info adds an index or a
 * parameter id.
 */
#pragma once

#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/collada/animation/tracks/CAnimationTrackEx.h"
#include "ombrel/collada/animation/tracks/CApplicatorInfo.h"
#include "ombrel/collada/skinning/CMorphingMesh.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/material/CLight.h"
#include "ombrel/video/material/CMaterial.h"

#include <array>
#include <bit>

/// The kinds of target: what the untyped target pointer is, and how a value gets into it and out again.
namespace ombrel::collada::animation_track
{

/// The defaults: not a part of a node's transform, and not readable.
struct STargetBase
{
    static constexpr E_TRANSFORM_FLAGS kTransformFlags = ETF_OTHER;

    // Leaves the output untouched, so with a target that keeps this version the buffer still holds
    // whatever was in it before.
    template <class Value>
    static void read(void*, void*)
    {
    }
};

/// A property of an `Object` with a getter and a setter that takes a `Property`.
template <class Object, class Property, auto kGet, auto kSet, E_TRANSFORM_FLAGS kFlags = ETF_OTHER>
struct SPropertyTarget
{
    static constexpr E_TRANSFORM_FLAGS kTransformFlags = kFlags;

    // The bit_cast demands types of equal size, so pairing a track of four floats with a property
    // of three fails to compile.
    template <class Value>
    static void write(void* target, const CApplicatorInfo*, const Value& value)
    {
        (static_cast<Object*>(target)->*kSet)(std::bit_cast<Property>(value));
    }

    template <class Value>
    static void read(void* target, void* out)
    {
        // Property is named explicitly so that the stored bytes have the layout that write takes,
        // whatever type the getter returns.
        storeValue<Property>(out, (static_cast<Object*>(target)->*kGet)());
    }
};

using NodePositionTarget =
    SPropertyTarget<scene::ISceneNode, core::vector3df, &scene::ISceneNode::getPosition,
                    static_cast<void (scene::ISceneNode::*)(const core::vector3df&)>(&scene::ISceneNode::setPosition),
                    ETF_POSITION>;
using NodeRotationTarget = SPropertyTarget<scene::ISceneNode, core::quaternion, &scene::ISceneNode::getRotation,
                                           &scene::ISceneNode::setRotation, ETF_ROTATION>;
using NodeScaleTarget = SPropertyTarget<scene::ISceneNode, core::vector3df, &scene::ISceneNode::getScale,
                                        &scene::ISceneNode::setScale, ETF_SCALE>;

// Each pair of getter and setter makes a type of its own, and so a track instance of its own.
template <auto kGet, auto kSet>
using CameraTarget = SPropertyTarget<scene::CCameraSceneNode, float, kGet, kSet>;

struct SNodeVisibilityTarget : STargetBase
{
    static void write(void* target, const CApplicatorInfo*, int32_t value)
    {
        // Only the low byte counts: 1 shows the node, while 256 would hide it.
        static_cast<scene::ISceneNode*>(target)->setVisible(static_cast<uint8_t>(value) != 0);
    }

    template <class Value>
    static void read(void* target, void* out)
    {
        // Stored as an int32_t because SVisibilityValues loads elements of that size.
        storeValue<int32_t>(out, static_cast<scene::ISceneNode*>(target)->isVisible());
    }
};

/// The address of the value itself, such as a parameter of a particle emitter.
struct SMemoryTarget : STargetBase
{
    template <class Value>
    static void write(void* target, const CApplicatorInfo*, const Value& value)
    {
        // Writes sizeof(Value) bytes, 12 for three floats. Keys of one component are also
        // completed to the whole vector, so the pointer has to be the start of the vector and not
        // the address of that component.
        storeValue(target, value);
    }

    template <class Value>
    static void read(void* target, void* out)
    {
        storeValue(out, loadValue<Value>(target));
    }
};

struct SLightIntensityTarget : STargetBase
{
    static void write(void* target, const CApplicatorInfo*, const std::array<float, 1>& value)
    {
        static_cast<video::CLight*>(target)->intensity = value[0];
    }

    template <class Value>
    static void read(void* target, void* out)
    {
        storeValue(out, static_cast<video::CLight*>(target)->intensity);
    }
};

struct SLightColorTarget : STargetBase
{
    static void write(void* target, const CApplicatorInfo*, const std::array<uint8_t, 3>& value)
    {
        // Bytes from 0 to 255 become 0.0 to 1.0, so 51 gives 0.2.
        static_cast<video::CLight*>(target)->diffuseColor = {value[0] / 255.0f, value[1] / 255.0f, value[2] / 255.0f};
    }

    template <class Value>
    static void read(void* target, void* out)
    {
        // Goes back to bytes in the order that write expects; the alpha is dropped.
        const video::SColor color = static_cast<video::CLight*>(target)->diffuseColor.toSColor();
        storeValue(out, Value{color.R, color.G, color.B});
    }
};

struct SMorphWeightTarget : STargetBase
{
    static void write(void* target, const CApplicatorInfo* info, const std::array<float, 1>& value)
    {
        // The info has to be a CWeightApplicatorInfo, since the cast does not check it. Its index
        // selects the weight within the mesh.
        static_cast<CMorphingMesh*>(target)->setWeight(static_cast<const CWeightApplicatorInfo*>(info)->index,
                                                       value[0]);
    }
};

/// A parameter that does not accept the value keeps its own.
struct SMaterialParameterTarget : STargetBase
{
    // Three bytes carry no alpha, so the colour is made opaque with 255; of four, the last is the
    // alpha.
    template <size_t N>
    static void write(void* target, const CApplicatorInfo* info, const std::array<uint8_t, N>& value)
    {
        set(target, info, video::SColor(value[0], value[1], value[2], N == 4 ? value.back() : 255));
    }

    // The tuple turns the element count into the type that the material takes: three floats use
    // index 2, a core::vector3d<float>. More than four do not compile.
    template <size_t N>
    static void write(void* target, const CApplicatorInfo* info, const std::array<float, N>& value)
    {
        using Types = std::tuple<float, core::vector2d<float>, core::vector3d<float>, core::vector4d<float>>;
        set(target, info, std::bit_cast<std::tuple_element_t<N - 1, Types>>(value));
    }

    template <class T>
    static void set(void* target, const CApplicatorInfo* info, const T& value)
    {
        // The info has to be a CMaterialApplicatorInfo, since the cast does not check it.
        const uint16_t id = static_cast<const CMaterialApplicatorInfo*>(info)->parameterId;
        static_cast<video::CMaterial*>(target)->setParameterCvt(id, 0, value);
    }
};

}  // namespace ombrel::collada::animation_track
