/*
 * Answers two questions about an animation target, which is given by a name and a type: which
 * animation drives it, and what value the records hold for it. The first is a scan that returns
 * the earliest match. For the second, the type selects a helper that reads the matching record.
 * Values are passed as raw bytes, and an empty vector means that there is none.
 */
#include "ombrel/Log.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/animation/ChannelTargets.h"
#include "ombrel/collada/skinning/CMorphingMesh.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

using Bytes = std::vector<std::byte>;

// Copies the memory of the object as it stands, sizeof(T) bytes, so T should be plain data: a
// pointer inside would be copied, not followed.
template <class T>
Bytes toBytes(const T& value)
{
    const auto bytes = std::as_bytes(std::span(&value, 1));
    return {bytes.begin(), bytes.end()};
}

// The wanted type picks the rule. Two position types match whatever they are exactly, and so do
// two texture transform types or the two whole-rotation types. Other targets must agree in type,
// index and parameter.
bool isSameProperty(const SAnimationTarget& wanted, const SAnimationTarget& other)
{
    const auto isWholeRotation = [](uint32_t type) { return type == EAT_ROTATION || type == EAT_ROTATION_ANGLE; };
    for (const STargetRange& family : {kPositionTargets, kTextureTransformTargets})
    {
        if (family.contains(wanted.type))
            return family.contains(other.type);
    }
    if (isWholeRotation(wanted.type))
        return isWholeRotation(other.type);
    return wanted.type == other.type && wanted.index == other.index && wanted.parameter == other.parameter;
}

Bytes getNodeValue(const SNode* node, const SAnimationTarget& target)
{
    if (target.type == EAT_VISIBILITY)
        return node ? toBytes(node->isVisible) : Bytes();
    // The motion node may be missing from the records and then takes the default position and
    // rotation and a scale of 1. Another missing node has no value.
    if (!node && target.name != kMotionNodeName)
        return {};
    if (kPositionTargets.contains(target.type))
        return toBytes(node ? node->position : core::vector3df());
    if (kRotationTargets.contains(target.type))
        return toBytes(node ? node->rotation : core::quaternion());
    return toBytes(node ? node->scale : core::vector3df(1.0f));
}

Bytes getCameraValue(const SCamera* camera, uint32_t type)
{
    if (!camera)
        return {};
    return toBytes(type == EAT_CAMERA_ZNEAR  ? camera->zNear
                   : type == EAT_CAMERA_ZFAR ? camera->zFar
                                             : camera->fovyOrMagy);
}

Bytes getLightValue(const SLight* light, uint32_t type)
{
    if (!light)
        return {};
    return type == EAT_LIGHT_COLOR ? toBytes(light->color) : toBytes(light->intensity);
}

Bytes getMorphWeight(const CColladaDatabase& database, const SAnimationTarget& target)
{
    const SController* controller = database.findController(target.name);
    const auto block = controller ? database.getResFile()->findShared<SMorphBlock>(controller) : nullptr;
    // The index is checked against the targets but used on the weights, so the two arrays must
    // have the same length.
    if (!block || target.index >= block->getData().targets.size())
        return {};
    return toBytes(block->getData().weights[target.index]);
}

Bytes getMaterialValue(const CColladaDatabase& database, const SAnimationTarget& target)
{
    const SMaterial* material = database.findMaterial(target.name);
    if (!material)
    {
        logf(ELL_WARNING, "database %s: material \"%s\" not found", database.getFileName().c_str(),
             std::string(target.name).c_str());
        return {};
    }
    for (const SMaterialSetting& setting : material->settings)
    {
        // A setting with the right name but no elements is passed over, as there is nothing to
        // read. If it has several elements, only the first is copied.
        if (setting.name == target.parameter && setting.value.getCount() != 0)
            return {setting.value.data.get(), setting.value.data.get() + getElementSize(setting.valueType)};
    }
    return {};
}

}  // namespace

const SAnimation* CColladaDatabase::findAnimationByTarget(const SAnimationTarget& target) const
{
    for (const SAnimation& animation : getRoot().animations)
    {
        const SChannel& channel = animation.getChannel();
        if (channel.target == target.name && isSameProperty(target, channel.getTarget()))
            return &animation;
    }
    return nullptr;
}

std::vector<std::byte> CColladaDatabase::getTargetDefaultValue(const SAnimationTarget& target) const
{
    if (kTransformTargets.contains(target.type) || target.type == EAT_VISIBILITY)
        return getNodeValue(findSceneNode(target.name), target);
    if (kCameraTargets.contains(target.type))
        return getCameraValue(getRoot().cameras.find(target.name), target.type);
    if (kLightTargets.contains(target.type))
        return getLightValue(getRoot().lights.find(target.name), target.type);
    if (target.type == EAT_MORPH_WEIGHT)
        return getMorphWeight(*this, target);
    if (target.type == EAT_MATERIAL_PARAMETER)
        return getMaterialValue(*this, target);
    return {};
}

}  // namespace ombrel::collada
