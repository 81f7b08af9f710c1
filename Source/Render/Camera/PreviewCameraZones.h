#pragma once

#include "App/Core/LazySingleton.h"
#include "Race/Triggers/AchievementTriggerAgent.h"
#include "Race/Triggers/ITriggerAgent.h"
#include "Race/Triggers/SimpleTriggerSps.h"
#include "Render/Camera/PreviewCameraData.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class Camera;
class ITriggerShape;
class RaceCarBase;

/// The camera zones of a track: trigger boxes that put the race camera into a placement while the followed car is
/// inside them. The last zone entered wins; leaving it gives back the one entered before, and leaving them all ends
/// the placement.
class PreviewCameraZones : public ITriggerListener
{
public:
    PreviewCameraZones() = default;
    ~PreviewCameraZones() override;
    PreviewCameraZones(const PreviewCameraZones&) = delete;
    PreviewCameraZones& operator=(const PreviewCameraZones&) = delete;

    /// Starts over for the racer and the camera, when both exist.
    void Setup(RaceCarBase* racer, boost::shared_ptr<Camera> camera);
    /// Drops the camera, the trigger system with its boxes, the agent and the zones. The active flag stays.
    void Reset();
    /// The box of the game object with that id, in the current scene; null when it has no trigger component.
    ITriggerShape* AddZone(int32_t triggerObjectId, const PreviewCameraData& data);
    void Update();

    void OnEnter(ITriggerShape& shape) override;
    void OnExit(ITriggerShape& shape) override;
    void OnInside(ITriggerShape& /*shape*/) override {}

    bool IsActive() const { return m_active; }
    const std::vector<PreviewCameraData>& GetZones() const { return m_zones; }
    const std::list<int32_t>& GetEnteredZones() const { return m_entered; }

protected:
    bool IsZoneIndex(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(m_zones.size()); }

    bool m_active = false;
    std::unique_ptr<AchievementTriggerAgent> m_agent;
    int32_t m_agentId = -1;
    boost::shared_ptr<Camera> m_camera;
    std::unique_ptr<SimpleTriggerSps> m_triggers;
    std::vector<PreviewCameraData> m_zones;  ///< Indexed by the boxes' object ids.
    std::list<int32_t> m_entered;            ///< In the order entered; the last one shows.
};

/// The zones that the race intro films through.
class PreviewCameraTriggers : public PreviewCameraZones, public LazySingleton<PreviewCameraTriggers>
{
public:
    using LazySingleton<PreviewCameraTriggers>::GetInstance;
    void SetActive(bool active) { m_active = active; }
};

/// The zones that the free camera of the race-result screens films through.
class PreviewCameraManager : public PreviewCameraZones, public LazySingleton<PreviewCameraManager>
{
public:
    using LazySingleton<PreviewCameraManager>::GetInstance;
    /// Forgets the zones entered; switching on makes a car that stands in a zone enter it again.
    void SetActive(bool active);
};

/// Destroys the cameras' process-wide owners: both zone listeners and the animator registry. For the game's
/// shut-down; each is created again on its next use.
void ShutdownCameraSingletons();
