/*
 * Derives the view, projection and frustum of a camera node. The projection is cached and rebuilt
 * on demand when m_projectionDirty is set, while the view and all that depends on it are rebuilt
 * at each registration. Only the active camera enters the render list, and its renderInternal
 * passes both matrices to the driver.
 */
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include "ombrel/io/IAttributes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/video/IVideoDriver.h"

#include <cmath>

namespace ombrel::scene
{
namespace
{

/// Tilts an up vector that lies along the line of sight.
constexpr float kUpVectorNudge = 0.5f;

core::matrix4f makeOrthogonalProjection(float halfHeight, float aspectRatio, float nearDistance, float farDistance)
{
    // Negative, because the camera looks along -Z. With near 1 and far 3, element 10 is -1 and
    // element 14 is -2, which takes z = -1 to -1 and z = -3 to 1.
    const float depth = nearDistance - farDistance;
    core::matrix4f projection =
        core::matrix4f::fromScale({1.0f / (halfHeight * aspectRatio), 1.0f / halfHeight, 2.0f / depth});
    projection[14] = (nearDistance + farDistance) / depth;
    return projection;
}

}  // namespace

core::matrix4f makePerspectiveProjection(float fieldOfView, float aspectRatio, float nearDistance, float farDistance)
{
    // The field of view is the full vertical angle in radians. At 90 degrees the cotangent is 1,
    // and an aspect ratio of 2 makes element 0 one half.
    const double cotangent = 1.0 / std::tan(fieldOfView * 0.5);
    const bool endless = std::isinf(farDistance);
    const float depth = farDistance - nearDistance;

    core::matrix4f projection = core::matrix4f::makeZero();
    projection[0] = static_cast<float>(cotangent / aspectRatio);
    projection[5] = static_cast<float>(cotangent);
    // With an infinite far plane the general formula would divide infinity by infinity, so its
    // limits are used. With near 1 and far 3 the elements 10 and 14 are -2 and -3; after the
    // division by w = -z, depth runs from -1 to 1.
    projection[10] = endless ? -1.0f : -(nearDistance + farDistance) / depth;
    projection[11] = -1.0f;
    projection[14] = endless ? -2.0f * nearDistance : -2.0f * nearDistance * farDistance / depth;
    return projection;
}

core::matrix4f makeLookAtView(const core::vector3df& eye, const core::vector3df& target, const core::vector3df& up)
{
    // Points backwards, from the target to the eye. The two must differ, and up must not be
    // parallel to this axis, or the cross product below has no direction.
    const core::vector3df z = (eye - target).getNormalized();
    const core::vector3df x = up.cross(z).getNormalized();
    const core::vector3df y = z.cross(x);
    // The transpose of a rotation is its inverse, which turns world axes into camera axes. The
    // translation then brings the eye to the origin: with the eye at (0, 0, 5) and the target at
    // the origin, it is (0, 0, -5).
    core::matrix4f view = core::matrix4f::fromAxes(x, y, z).getTransposed();
    view.setTranslation({-x.dot(eye), -y.dot(eye), -z.dot(eye)});
    return view;
}

CCameraSceneNode::CCameraSceneNode(int32_t id, const core::vector3df& position, const core::vector3df& target,
                                   bool farPlaneInfinite)
    : ISceneNode(id, position), m_target(target), m_farPlaneInfinite(farPlaneInfinite)
{
}

void CCameraSceneNode::setOrthogonal(bool orthogonal)
{
    if (orthogonal != m_orthogonal)
        changeProjection(m_orthogonal, orthogonal);
}

const core::matrix4f& CCameraSceneNode::getProjectionMatrix() const
{
    if (m_projectionDirty)
        recalculateProjectionMatrix();
    return m_projection;
}

// The matrix stays until the projection is next marked dirty; then it is replaced by one made from
// the camera's own values. The flag must fit the matrix, since updateViewMatrix passes it to the
// frustum.
void CCameraSceneNode::setProjectionMatrix(const core::matrix4f& matrix, bool orthogonal)
{
    m_projection = matrix;
    m_orthogonal = orthogonal;
    m_projectionDirty = false;
}

void CCameraSceneNode::recalculateProjectionMatrix() const
{
    if (m_orthogonal)
        m_projection = makeOrthogonalProjection(m_magY, m_aspectRatio, m_near, m_far);
    else
        m_projection =
            makePerspectiveProjection(m_fieldOfView, m_aspectRatio, m_near, m_farPlaneInfinite ? INFINITY : m_far);
    m_projectionDirty = false;
}

void CCameraSceneNode::updateViewMatrix()
{
    const core::vector3df position = getWorldPosition();
    core::vector3df up = m_upVector.getNormalized();
    // Catches a line of sight along the up vector in either direction, which would leave
    // makeLookAtView without a side axis. Looking straight down with up (0, 1, 0) uses (0.5, 1, 0)
    // instead. Only the local copy changes.
    if (core::nearlyEqual(std::abs((m_target - position).getNormalized().dot(up)), 1.0f))
        up.X += kUpVectorNudge;

    m_view = makeLookAtView(position, m_target, up);
    // The view is applied first, then the projection. The frustum below is taken from this
    // product, so it has to come after it.
    m_viewProjection = getProjectionMatrix() * m_view;
    if (!m_view.getInverse(m_inverseView))
        m_inverseView = m_view;
    m_frustum.cameraPosition = position;
    m_frustum.setFrom(m_viewProjection, m_orthogonal);
}

bool CCameraSceneNode::OnEvent(const dravo::CoreEvent& event)
{
    if (m_inputReceiverEnabled)
        for (const auto& animator : Animators(getAnimators()))
            if (animator->isEventReceiverEnabled() && animator->OnEvent(event))
                return true;
    return false;
}

bool CCameraSceneNode::isActive() const
{
    return getSceneManager() && getSceneManager()->getActiveCamera() == this;
}

bool CCameraSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    // Done for inactive cameras too, so their matrices and frustum stay current.
    updateViewMatrix();
    if (isActive())
        getSceneManager()->addToRenderList(*this, part, nullptr, 0, ERL_CAMERA);
    return true;
}

void CCameraSceneNode::renderInternal(int32_t)
{
    if (video::IVideoDriver* driver = getVideoDriver())
    {
        driver->setTransform(video::ETS_PROJECTION, getProjectionMatrix());
        driver->setTransform(video::ETS_VIEW, m_view);
    }
}

void CCameraSceneNode::remove()
{
    const SceneNodePtr held(isActive() ? this : nullptr);  // the manager's reference may be the last
    // Non-null only if this camera is active, so it also serves as the test.
    if (held)
        getSceneManager()->setCurrentCamera(nullptr);
    ISceneNode::remove();
}

void CCameraSceneNode::takeScreenAspectRatio()
{
    const video::IVideoDriver* driver = getVideoDriver();
    const video::IFramebuffer* screen = driver ? driver->getFramebuffer() : nullptr;
    const core::dimension2df size(screen ? screen->getSize() : core::dimension2di());
    // Without a driver or framebuffer, or with a screen of no area, the default applies and
    // nothing is divided by 0. A 1920 by 1080 screen gives about 1.78.
    setAspectRatio(size.getArea() > 0 ? size.Width / size.Height : kDefaultAspectRatio);
}

void CCameraSceneNode::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    if (!out)
        return;
    ISceneNode::writeAttributes(out, options);
    out->addVector3d("Target", m_target);
    out->addVector3d("UpVector", m_upVector);
    out->addFloat("Fovy", m_fieldOfView);
    out->addFloat("Aspect", m_aspectRatio);
    out->addFloat("ZNear", m_near);
    out->addFloat("ZFar", m_far);
}

void CCameraSceneNode::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    ISceneNode::readAttributes(in, options);
    m_target = in->getVector3d("Target");
    m_upVector = in->getVector3d("UpVector");
    m_fieldOfView = in->getFloat("Fovy");
    m_near = in->getFloat("ZNear");
    m_far = in->getFloat("ZFar");
    // The stored aspect ratio is not read back; the current screen decides.
    takeScreenAspectRatio();
}

}  // namespace ombrel::scene
