#pragma once

#include "dravo/event/EventReceiver.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/culling/SViewFrustum.h"

namespace ombrel::scene
{

/// Looks from its world position at a target point, whatever its rotation. The projection follows the setters at
/// once; the view and the frustum change only in `updateViewMatrix`, which every registration runs.
class CCameraSceneNode : public ISceneNode, public dravo::EventReceiver
{
public:
    explicit CCameraSceneNode(int32_t id = -1, const core::vector3df& position = {},
                              const core::vector3df& target = {0.0f, 0.0f, 100.0f}, bool farPlaneInfinite = false);

    /// In world space.
    const core::vector3df& getTarget() const { return m_target; }
    virtual void setTarget(const core::vector3df& target) { m_target = target; }
    virtual SceneNodePtr getTargetNode() const { return nullptr; }
    const core::vector3df& getUpVector() const { return m_upVector; }
    virtual void setUpVector(const core::vector3df& up) { m_upVector = up; }

    float getNearValue() const { return m_near; }
    void setNearValue(float distance) { changeProjection(m_near, distance); }
    float getFarValue() const { return m_far; }
    void setFarValue(float distance) { changeProjection(m_far, distance); }
    bool isFarPlaneInfinite() const { return m_farPlaneInfinite; }
    void setFarPlaneInfinite(bool infinite) { changeProjection(m_farPlaneInfinite, infinite); }
    /// Width over height; that of the screen whenever the camera gets a scene manager.
    float getAspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(float ratio) { changeProjection(m_aspectRatio, ratio); }
    /// The vertical field of view, in radians.
    float getFOV() const { return m_fieldOfView; }
    void setFOV(float radians) { changeProjection(m_fieldOfView, radians); }
    bool isOrthogonal() const { return m_orthogonal; }
    void setOrthogonal(bool orthogonal);
    /// Half the height of an orthogonal view.
    float getMagY() const { return m_magY; }
    void setMagY(float halfHeight) { changeProjection(m_magY, halfHeight); }

    const core::matrix4f& getProjectionMatrix() const;
    /// The matrix stays until a projection parameter is set.
    void setProjectionMatrix(const core::matrix4f& matrix, bool orthogonal = false);
    void recalculateProjectionMatrix() const;

    void updateViewMatrix();
    const core::matrix4f& getViewMatrix() const { return m_view; }
    const core::matrix4f& getViewProjectionMatrix() const { return m_viewProjection; }
    const SViewFrustum& getViewFrustum() const { return m_frustum; }

    bool isInputReceiverEnabled() const { return m_inputReceiverEnabled; }
    void setInputReceiverEnabled(bool enabled) { m_inputReceiverEnabled = enabled; }
    /// Offers the event to the animators that ask for events.
    bool OnEvent(const dravo::CoreEvent& event) override;

    SceneNodeType getType() const override { return ESNT_CAMERA; }
    /// That of the frustum.
    const core::aabbox3df& getBoundingBox() const override { return m_frustum.boundingBox; }
    void getCullingData(ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    E_CULLING_TYPE getAutomaticCulling(uint32_t /*part*/ = 0) const override { return ECT_OFF; }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    /// Loads the projection and the view into the driver.
    void renderInternal(int32_t data) override;
    /// Also ends its time as the active camera.
    void remove() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    void onSceneManagerChanged() override { takeScreenAspectRatio(); }

private:
    static constexpr float kDefaultAspectRatio = 1.3333334f;

    template <class T>
    void changeProjection(T& parameter, T value)
    {
        parameter = value;
        m_projectionDirty = true;
    }
    void takeScreenAspectRatio();
    bool isActive() const;

    core::vector3df m_target;
    core::vector3df m_upVector{0.0f, 1.0f, 0.0f};
    float m_magY = 1.0f;
    float m_fieldOfView = 1.2566371f;
    float m_aspectRatio = kDefaultAspectRatio;
    float m_near = 1.0f;
    float m_far = 3000.0f;
    bool m_farPlaneInfinite = false;
    bool m_orthogonal = false;
    bool m_inputReceiverEnabled = true;

    mutable bool m_projectionDirty = true;
    mutable core::matrix4f m_projection;
    core::matrix4f m_view;
    core::matrix4f m_viewProjection;
    core::matrix4f m_inverseView;
    SViewFrustum m_frustum;
};

/// The field of view is vertical, in radians. The far distance may be infinity.
core::matrix4f makePerspectiveProjection(float fieldOfView, float aspectRatio, float nearDistance, float farDistance);
/// A right-handed view matrix.
core::matrix4f makeLookAtView(const core::vector3df& eye, const core::vector3df& target, const core::vector3df& up);

}  // namespace ombrel::scene
