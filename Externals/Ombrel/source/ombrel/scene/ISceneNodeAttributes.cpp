/*
 * Writes a node's own state to named attributes and reads it back, leaving out its children and
 * animators. Position, rotation and scale are exchanged in every mode; the transformation-only
 * mode drops identity, visibility and culling, and the render attributes need a mode of their own.
 * Null options thus exchange all but the render attributes.
 */
#include "ombrel/io/IAttributes.h"
#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{
namespace
{

using Options = io::SAttributeExchangeOptions;

// A name's position is the E_CULLING_TYPE value it stands for, so the order must follow that enum.
constexpr const char* kCullingNames[] = {"false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", nullptr};

bool isTransformationOnly(const Options* options)
{
    return options && (options->mode & Options::kTransformationOnly);
}

bool hasRenderAttributes(const Options* options)
{
    // Needs exactly this mode, not just a bit within it.
    return options && options->mode == Options::kWithRenderAttributes;
}

std::string getTypeText(SceneNodeType type)
{
    // Lowest byte first: 0x64636261 gives "abcd".
    return {char(type), char(type >> 8), char(type >> 16), char(type >> 24)};
}

/// A vector stands for Euler angles in degrees.
core::quaternion readRotation(const io::IAttributes& in)
{
    // Degrees become radians first: a stored 90 reaches fromEuler as about 1.571.
    if (std::wstring_view(in.getAttributeTypeString("Rotation")) == L"vector3d")
        return core::quaternion::fromEuler(in.getVector3d("Rotation") * core::kDegreesToRadians);
    return in.getQuaternion("Rotation");
}

}  // namespace

void ISceneNode::writeAttributes(io::IAttributes* out, const Options* options) const
{
    if (!out)
        return;
    if (!isTransformationOnly(options))
    {
        out->addString("Type", getTypeText(getType()).c_str());
        out->addString("Name", getName());
        out->addString("UID", getUID());
        out->addString("ScopeID", getScopeID());
        out->addInt("Id", m_id);
    }
    out->addVector3d("Position", getPosition());
    out->addQuaternion("Rotation", getRotation());
    out->addVector3d("Scale", getScale());
    if (!isTransformationOnly(options))
    {
        out->addBool("Visible", isEffectivelyVisible());
        out->addEnum("AutomaticCulling", static_cast<int>(getSubtreeCulling()), kCullingNames);
        out->addBool("IsDebugObject", isDebugObject());
    }
    if (hasRenderAttributes(options))
    {
        out->addFloat("Camera Offset", getCameraOffset());
        out->addInt("Rendering Layer", getRenderingLayer());
    }
}

void ISceneNode::readAttributes(io::IAttributes* in, const Options* options)
{
    if (!in)
        return;
    setPosition(in->getVector3d("Position"));
    setRotation(readRotation(*in));
    setScale(in->getVector3d("Scale"));
    if (!isTransformationOnly(options))
    {
        setName(in->getString("Name"));
        m_id = in->getInt("Id");
        setVisible(in->getBool("Visible"));
        // A negative index keeps the present culling instead of being cast to an enum value.
        if (const int culling = in->getEnumIndex("AutomaticCulling", kCullingNames); culling >= 0)
            setSubtreeCulling(static_cast<E_CULLING_TYPE>(culling));
        setDebugObject(in->getBool("IsDebugObject"));
    }
    if (hasRenderAttributes(options))
    {
        setCameraOffset(in->getFloat("Camera Offset"));
        setRenderingLayer(in->getInt("Rendering Layer"));
    }
    // Comes after the setters so that the world matrix takes in all three parts just read; the
    // children are only marked.
    updateWorldTransform();
}

}  // namespace ombrel::scene
