#pragma once

#include <cstdint>

/// What the garage and dealer menus ask of the 3D showroom behind them: the car on show, its paint preview, and the
/// dealer's car and zoom. The menu scene answers while it is the current scene; without one the menus act as if the
/// showroom were empty.
class CarSelectShowroom
{
public:
    static constexpr float kMinZoom = 0.6f;
    static constexpr float kMaxZoom = 1.0f;

    virtual ~CarSelectShowroom() = default;

    /// Template id of the car on show; -1 when none stands there.
    virtual int32_t GetShowroomCarId() const = 0;
    /// Paint index that the car on show wears now.
    virtual int32_t GetShowroomPaint() const = 0;
    /// Shows a paint of the car's template on the car, without keeping it.
    virtual void PreviewPaint(int32_t index) = 0;
    /// Keeps the paint as the car's own ("Clr"), when it is the player's car.
    virtual void StorePaint(int32_t index) = 0;
    virtual void SetShowroomSoundEnabled(bool enabled) = 0;

    /// The dealer camera's distance factor, between kMinZoom and kMaxZoom.
    virtual float GetZoom() const = 0;
    /// Clamps the result to kMinZoom..kMaxZoom.
    virtual void AddZoom(float delta) = 0;
    /// The dealer shows the car of that template index; -1 only takes the present one away.
    virtual void SetSecondShowroomCar(int32_t carIndex, bool racemod) = 0;
    /// Template id of the dealer's car; -1 when none.
    virtual int32_t GetSecondShowroomCarId() const = 0;
    /// A showroom car is being built.
    virtual bool IsLoadingCar() const = 0;
};

/// The showroom of the current scene; null when the current scene has none.
CarSelectShowroom* GetCarSelectShowroom();
/// Replaces the scene's showroom, for tests; null gives the scene's back.
void SetCarSelectShowroom(CarSelectShowroom* showroom);
