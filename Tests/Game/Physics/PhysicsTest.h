/*
 * Provides the fixture for the physics tests: a memory file system with the test tracks and cars,
 * a simulated keyboard and tilt, and a frame loop. It installs itself as the `RaceServices`, so
 * game code that asks for keys or motion gets the values set here. A test loads a track, calls
 * `Start` for a car with controls, sets `keys` and then runs frames.
 */
#pragma once

#include "Data/DataBase.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Race/Cars/CarSetup.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Control/CarControls.h"
#include "Race/Physics/PhysicCar.h"
#include "Race/RaceServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

// A test car: the base name of its ".car" file, and the drivetrain, which is passed to the model
// separately.
struct CarKind
{
    const char* name;
    Drivetrain drive;
};
inline constexpr CarKind kHatch{"hatch", Drivetrain::FrontWheel};
inline constexpr CarKind kCoupe{"coupe", Drivetrain::RearWheel};
inline constexpr CarKind kSaloon{"saloon", Drivetrain::AllWheel};
inline constexpr CarKind kRacer{"racer", Drivetrain::RearWheel};

/// A track collision, and a player at a keyboard whose arrow keys also tilt the phone.
class PhysicsTest : public testing::Test, public RaceServices
{
protected:
    using Key = host::PhoneKey;

    PhysicsTest()
    {
        files.AddFixtures("");
        // Clears the control settings an earlier test may have written.
        DataBase::GetInstance().Reset();
        Install(this);
    }
    ~PhysicsTest() override
    {
        // The track is taken down while the services are still installed.
        track.reset();
        Install(nullptr);
    }

    bool IsKeyDown(Key key) const override { return keys.contains(key); }
    MotionReading GetMotion() const override { return {.angle = m_tilt, .acceleration = {}}; }

    bool LoadTrack(const std::string& name)
    {
        // Frees the old track before the new one is constructed, so the two never exist at once. A
        // failed load still leaves a `TrackCollision` behind, but one without selectors.
        track.reset();
        track = std::make_unique<TrackCollision>();
        return track->Load(files, name + ".cln") && track->BuildSelectors();
    }

    CarModel MakeModel(const CarKind& kind, const CarSetup& setup = {})
    {
        return {CarData::Read(*files.openFile(std::string(kind.name) + ".car")).value(), kind.drive, setup};
    }

    static void ChooseControls(SteeringMode steering, ControlScheme scheme)
    {
        DataBase::GetInstance().WriteToDB(eDBLabel::ControlMethod, static_cast<int>(steering));
        DataBase::GetInstance().WriteToDB(eDBLabel::ThrottleMethod, static_cast<int>(scheme));
    }

    /// A new car for the player, in the gear that suits its speed.
    void Start(const CarKind& kind, float speedKmh = 0.0f, const vector3df& position = {}, float yaw = 0.0f)
    {
        keys.clear();
        m_tilt = 0.0f;
        car = std::make_unique<PhysicCar>(MakeModel(kind), eControlType::Player, true);
        controls = std::make_unique<CarControls>(*car);
        car->SetControls(controls.get());
        car->Teleport(position, {0.0f, yaw, 0.0f}, true);

        CarState& state = car->GetState();
        state.speedKmh = speedKmh;
        // Wheels and body get the same speed in metres per second, so the first frame starts
        // without slip.
        state.localVelocity.Z = state.front.wheelSpeed = state.rear.wheelSpeed = speedKmh / kKmhPerMps;
        state.engine.drivenWheelSpeed = state.localVelocity.Z;
        // Counts down from the top gear and ends in the lowest one whose top speed, less 15
        // percent, is above the car's. With top speeds of 15, 25 and 35 and a speed of 20, third
        // passes (29.75), second passes (21.25) and first fails (12.75), so second stays. A car in
        // neutral takes the top gear first, as a fallback. At rest the gear is left alone.
        for (int gear = car->GetModel().gearCount; speedKmh > 0.0f && gear >= 1; --gear)
        {
            if (car->GetGear() == kNeutralGear || 0.85f * car->GetModel().gears[gear].topSpeed > state.localVelocity.Z)
                car->SetGear(gear);
        }
    }

    /// Runs frames for `ms`, or until `done` says so after one. Returns the seconds that passed.
    template <class Done>
    float DriveUntil(int ms, const Done& done)
    {
        int elapsed = 0;
        while (elapsed < ms)
        {
            const float side = static_cast<float>(IsKeyDown(Key::Right) - IsKeyDown(Key::Left));
            // Tilting to the full 0.44 radians takes 400 ms and levelling out 150 ms. The clamp
            // stops exactly at the target; both keys together count as none.
            const float step = 0.44f * static_cast<float>(frameMs) / (side == 0.0f ? 150.0f : 400.0f);
            m_tilt = std::clamp(0.44f * side, m_tilt - step, m_tilt + step);
            // Controls come first, so that the car moves on this frame's input. Only whole frames
            // run: 1000 ms at 33 ms takes 31 frames, or 1.023 seconds.
            controls->Update(frameMs);
            car->Update(frameMs, true);
            car->UpdateContactState();
            elapsed += frameMs;
            if (done())
                break;
        }
        return static_cast<float>(elapsed) / 1000.0f;
    }
    void Drive(int ms)
    {
        DriveUntil(ms, [] { return false; });
    }

    test::MemoryFileSystem files;
    std::unique_ptr<TrackCollision> track;
    std::unique_ptr<PhysicCar> car;
    std::unique_ptr<CarControls> controls;
    std::set<Key> keys;
    int frameMs = 33;

private:
    float m_tilt = 0.0f;
};
