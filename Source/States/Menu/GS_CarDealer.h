#pragma once

#include "Scenes/MenuScene.h"
#include "States/BaseState.h"
#include "ombrel/core/vector3d.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The closing sequence of a purchase: it measures the turn that would bring the car round to face the camera, zooms
/// in for the last part of it behind a white flash, and asks the dealer menu to finish the purchase.
struct TurntableAnimation
{
    bool running = false;
    int32_t phase = 0;       ///< 0 to 6
    uint64_t lastTime = 0;   ///< ms of the engine's real time
    float speed = 0.0f;      ///< rad/s, 5 or -5
    float remaining = 0.0f;  ///< rad still to turn
    int32_t timeLeft = 0;    ///< ms of zooming left in phase 0
    int32_t waitTime = 0;    ///< ms waited in phase 4
    bool fadeStarted = false;
};

/// The state of the car dealer, over the menu scene's second showroom. The player spins the car on offer with a
/// finger (it keeps turning after a flick) and zooms with two fingers or the mouse wheel; after five idle seconds the
/// camera plays the scene's camera clips in a shuffled order behind white fades, until the next touch. A purchase
/// plays the closing sequence of `TurntableAnimation`.
class GS_CarDealer : public BaseState
{
public:
    static constexpr int kIdleBeforeAttractMs = 5000;
    /// ms before a clip's end, or before the attract loop, at which the white fade starts.
    static constexpr int kFadeLeadMs = 400;
    /// Zoom factors: 1 the camera's reference distance, smaller is closer.
    static constexpr float kMinZoom = 0.6f;
    static constexpr float kMaxZoom = 1.0f;
    /// Where the dealer camera stands from the car at zoom 1, before it is scaled to the zoom.
    static constexpr ombrel::core::vector3df kReferenceOffset{-6.3136992f, 0.7563777f, -2.19909f};

    GS_CarDealer();
    ~GS_CarDealer() override;

    /// The dealer when it is the current state; null otherwise.
    static GS_CarDealer* GetCurrent();

    const char* GetName() const override { return "GS_CarDealer"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    /// The camera's clip has ended: the next clip of the attract loop plays. The event's value is not looked at.
    void OnEvent(int event) override;
    void OnTouch(int type, int x, int y, int pointer) override;

    /// The buy callback, once the currency bar's buttons are off: the closing sequence starts.
    void StartShowroomRotation();
    /// The dealer menu regained focus: during the attract loop its interface stays hidden.
    void RestoreInterface();
    /// A mouse-wheel step of zoom, applied by the next update.
    void SetViewValue(float step) { m_pendingZoom = step; }

    /// Measures the turn from the turntable's angle to the one that faces the camera: `direction` 1 makes it
    /// negative, 0 positive.
    static void StartTurntableAnimation(TurntableAnimation& turntable, int direction);
    /// The clips 0 to `count` - 1 but `exclude`, shuffled, into the order of the attract loop.
    void ShuffleClipOrder(int count, int exclude);

    bool IsAttractModeOn() const { return m_attractMode != 0; }
    /// The white flash before the attract loop's clip ends has started.
    bool HasClipFadeStarted() const { return m_clipFadeStarted != 0; }
    float GetZoom() const { return m_zoom; }
    float GetZoomTarget() const { return m_zoomTarget; }
    const TurntableAnimation& GetTurntable() const { return *m_turntable; }

private:
    /// The mouse wheel reaches the dealer through the menu scene.
    class WheelHooks : public MenuScene::MenuHooks
    {
    public:
        explicit WheelHooks(GS_CarDealer& dealer) : m_dealer(dealer) {}
        void SetDealerZoomStep(float step) override { m_dealer.SetViewValue(step); }

    private:
        GS_CarDealer& m_dealer;
    };

    void UpdateTurntable();
    void UpdateDealerCamera();
    void StartAttractCamera();
    void StopAttractCamera();
    void SaveCameraPosition();
    void SetInterfaceVisible(bool shown);
    void UpdateIdle(int dtMs);
    void UpdateTouch();
    void StepSpin();

    uint8_t m_touched = 0;  ///< set by the first touch the state sees; never cleared
    uint8_t m_newDrag = 0;  ///< a drag moved the car; the next frame without touch turns it into spin
    int32_t m_idleTime = kIdleBeforeAttractMs;  ///< ms without touch
    uint8_t m_spinPositive = 1;                 ///< the last spin was positive; the closing sequence turns the same way
    int32_t m_clipTimeLeft = 0;                 ///< ms to the next fade: of the clip, or of the idle countdown
    uint8_t m_clipFadeStarted = 0;
    int32_t m_clipCount = 0;       ///< 0 turns the attract loop and the dealer camera off
    std::vector<int> m_clipOrder;  ///< clips still to play in this cycle, taken from the back
    float m_zoomTarget = 1.0f;
    float m_zoom = 1.0f;
    float m_pendingZoom = 0.0f;
    uint8_t m_interfaceShown = 1;
    uint8_t m_attractMode = 0;  ///< the camera plays its clips
    /// The camera node's place in its holder as the attract loop stopped, which the loop's clips start from again. m
    ombrel::core::vector3df m_savedCameraPosition;
    std::unique_ptr<TurntableAnimation> m_turntable;
    WheelHooks m_wheelHooks{*this};
};
