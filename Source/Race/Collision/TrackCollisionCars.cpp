#include "Race/Collision/TrackCollision.h"
#include "Race/Physics/PhysicCar.h"
#include "Race/RaceServices.h"

using ombrel::core::square;

namespace
{

constexpr float kSeparationMargin = 0.08f;  ///< m
constexpr float kPlayerPushFactor = 0.9f;
constexpr float kComputerPushFactor = 1.2f;

constexpr float kLeastSharedSpeed = 0.1f;  ///< m/s
constexpr float kLeastShare = 0.2f;

constexpr float kKickPerMps = 0.04f;
constexpr float kKickMass = 1500.0f;  ///< kg
constexpr float kKickSpeedKmh = 300.0f;
constexpr float kAcross = 0.02f;                          ///< Two axes with a smaller dot product are at right angles.
constexpr std::array<float, 2> kInLine = {0.99f, 0.89f};  ///< With a larger one they are parallel; by owner.

using Footprints = std::array<const CarFootprint*, 2>;

/// One of the four axes along which two footprints could be parted.
struct Separation
{
    vector3df axis;
    int owner = 0;
    bool sideways = false;
    float depth = 0.0f;  ///< How far, and which way, the first car must move along the axis.
    float score = 0.0f;
};

float FlatDot(const vector3df& a, const vector3df& b)
{
    return a.X * b.X + a.Z * b.Z;
}

/// From the world to the footprints' frame, and back.
vector3df HalfTurned(const vector3df& v)
{
    return {-v.X, v.Y, -v.Z};
}

/// Nothing when the cars were apart along this axis for the whole of the last step.
std::optional<Separation> TestAxis(const Footprints& cars, int owner, bool sideways, const vector3df& relativeMotion)
{
    const CarFootprint& own = *cars[owner];
    const CarFootprint& other = *cars[1 - owner];
    const vector3df& axis = sideways ? own.axisB : own.axisA;
    const float reach = (sideways ? own.halfWidth : own.halfLength) +
                        std::abs(FlatDot(axis, other.axisA)) * other.halfLength +
                        std::abs(FlatDot(axis, other.axisB)) * other.halfWidth;

    const float now = FlatDot(axis, cars[1]->centre - cars[0]->centre);
    const float before = now - FlatDot(axis, relativeMotion);
    const float upper = std::max(now, before) + reach;
    const float lower = std::min(now, before) - reach;
    if (upper < 0.0f || lower > 0.0f)
        return std::nullopt;

    // The cars are parted towards the side on which they stood before the step.
    const float upperScore = before + reach;
    const float lowerScore = reach - before;
    if (upperScore < lowerScore)
        return Separation{axis, owner, sideways, upper + kSeparationMargin, upperScore};
    return Separation{axis, owner, sideways, lower - kSeparationMargin, lowerScore};
}

bool Reacts(const PhysicCar& car)
{
    const RaceServices& services = RaceServices::Get();
    const eControlType type = car.GetControlType();
    return type == eControlType::Player || !services.IsMultiplayerActive() ||
           (services.IsMultiplayerConnected() && type == eControlType::Controller);
}

/// The first car's part in the closing speed.
float ImpactShare(const vector3df& velocity1, const vector3df& velocity2)
{
    const vector3df direction = (velocity2 - velocity1).getNormalized();
    const float speed1 = std::abs(direction.dot(velocity1));
    const float total = speed1 + std::abs(direction.dot(velocity2));
    return total > kLeastSharedSpeed ? std::clamp(speed1 / total, kLeastShare, 1.0f - kLeastShare) : 0.5f;
}

/// Where the impact acts: at the corner that hit, unless the cars met squarely.
vector3df FindLeverPoint(const Footprints& cars, const CarBoxContact& contact)
{
    const CarFootprint& own = *cars[contact.owner];
    const CarFootprint& other = *cars[1 - contact.owner];
    const float alignment = own.axisA.dot(other.axisA);
    const float bearing = std::abs((own.centre - other.centre).getNormalized().dot(own.axisA));
    if (std::abs(alignment) > kInLine[contact.owner] && bearing > kInLine[contact.owner])
        return own.centre + own.axisA * alignment;
    if (std::abs(alignment) < kAcross && bearing < kAcross)
        return own.centre - own.axisB * own.axisB.dot(other.axisB);
    return contact.corner;
}

/// `closing` is the car's velocity towards the other along the contact normal.
void AddKick(PhysicCar& car, const CarFootprint& footprint, const PhysicCar& other, const vector3df& closing,
             const vector3df& lever, bool sideways)
{
    // The nearer the impact's line passes to the centre, the more of it pushes the car.
    const float centrality = std::abs(closing.getNormalized().dot((footprint.centre - lever).getNormalized()));
    const float offCentre = std::acos(std::min(centrality, 0.999f)) / ombrel::core::kHalfPi;
    const vector3df impulse = closing * (kKickPerMps * (1.0f - offCentre));

    const bool byComputer = other.GetControlType() == eControlType::Controller;
    const float computerYield = !byComputer && sideways ? 0.2f : 0.1f;
    const float yield = car.GetControlType() == eControlType::Controller ? computerYield : 0.86f;
    const float weight =
        yield * (car.GetModel().mass / kKickMass) * (kKickSpeedKmh / std::max(1.0f, car.GetSpeedKmh()));

    ContactState& contact = car.GetState().contact;
    contact.kick += vector3df(-impulse.dot(footprint.axisB), impulse.Y, impulse.dot(footprint.axisA)) *
                    std::clamp(weight, 0.01f, 2.0f);
    contact.partnerNotComputer = !byComputer;
}

float ContactAngle(PhysicCar& car, const vector3df& corner)
{
    return -YawBetween(car.GetBox().GetForwardAxis(), car.GetPosition() - HalfTurned(corner));
}

}  // namespace

std::optional<CarBoxContact> TrackCollision::TestCarBoxes(const CarFootprint& footprint1, const vector3df& motion1,
                                                          const CarFootprint& footprint2, const vector3df& motion2,
                                                          float ratio1)
{
    const Footprints cars = {&footprint1, &footprint2};
    const vector3df relativeMotion = motion2 - motion1;
    const bool bothMoving = motion1 != vector3df() && motion2 != vector3df();

    std::optional<Separation> best;
    for (const auto& [owner, sideways] : {std::pair(0, false), {0, true}, {1, false}, {1, true}})
    {
        std::optional<Separation> candidate = TestAxis(cars, owner, sideways, relativeMotion);
        if (!candidate)
            return std::nullopt;
        if (bothMoving)
            candidate->score *= (candidate->axis * candidate->depth - relativeMotion).getLengthSquared();
        if (!best || candidate->score < best->score)
            best = candidate;
    }

    CarBoxContact contact;
    const vector3df separation = best->axis * best->depth;
    contact.push = {separation * ratio1, separation * (ratio1 - 1.0f)};
    contact.normal = best->depth < 0.0f ? -best->axis : best->axis;
    contact.owner = best->owner;
    contact.sideways = best->sideways;

    // The owner is hit on a face, the other car on the corner that points most towards that face.
    const vector3df towardsOwner = best->owner == 0 ? contact.normal : -contact.normal;
    const CarFootprint& other = *cars[1 - best->owner];
    const bool faceOnAxis = FlatDot(towardsOwner, best->axis) < 0.0f;
    const bool atFront = FlatDot(towardsOwner, other.axisA) > 0.0f;
    const bool atRight = FlatDot(towardsOwner, other.axisB) > 0.0f;
    const auto end = [](bool front) { return front ? ContactFlag::Front : ContactFlag::Rear; };
    const auto side = [](bool right) { return right ? ContactFlag::Right : ContactFlag::Left; };
    contact.flags[best->owner] = best->sideways ? side(faceOnAxis) : end(faceOnAxis);
    contact.flags[1 - best->owner] = end(atFront) | side(atRight);
    contact.corner = other.centre + other.axisA * (atFront ? other.halfLength : -other.halfLength) +
                     other.axisB * (atRight ? other.halfWidth : -other.halfWidth);
    return contact;
}

bool TrackCollision::CollideCars(PhysicCar& car1, PhysicCar& car2)
{
    const Footprints footprints = {&car1.UpdateFootprint(), &car2.UpdateFootprint()};
    const float reach = footprints[0]->GetRadius() + footprints[1]->GetRadius();
    if (footprints[0]->centre.getDistanceSquared(footprints[1]->centre) > square(reach))
        return false;

    const auto motion = [](const PhysicCar& car) {
        return HalfTurned(car.GetPosition() - car.GetBody().previousPosition);
    };
    const float ratio1 = car1.GetModel().mass / (car1.GetModel().mass + car2.GetModel().mass);
    const auto contact = TestCarBoxes(*footprints[0], motion(car1), *footprints[1], motion(car2), ratio1);
    if (!contact)
        return false;

    // What a wall keeps one car from moving, both move the other way.
    const vector3df move1 = -Horizontal(contact->push[0]);
    const vector3df move2 = -Horizontal(contact->push[1]);
    std::optional<vector3df> correction = FindWallCorrection(car1, move1);
    if (const auto second = correction ? std::nullopt : FindWallCorrection(car2, move2))
        correction = second;
    const float factor = car1.IsPlayer() || car2.IsPlayer() ? kPlayerPushFactor : kComputerPushFactor;
    PushCar(car1, (move1 + correction.value_or(vector3df())) * factor);
    PushCar(car2, (move2 + correction.value_or(vector3df())) * factor);
    car1.GetState().contact.flags |= contact->flags[0] | contact->flags[1] << ContactFlag::OtherCarShift;
    car2.GetState().contact.flags |= contact->flags[1] | contact->flags[0] << ContactFlag::OtherCarShift;

    const vector3df velocity1 = Horizontal(car1.GetVelocity());
    const vector3df velocity2 = Horizontal(car2.GetVelocity());
    const vector3df closing = contact->normal * contact->normal.dot(velocity1 - velocity2);
    const vector3df lever = FindLeverPoint(footprints, *contact);
    AddKick(car1, *footprints[0], car2, closing, lever, contact->sideways);
    AddKick(car2, *footprints[1], car1, -closing, lever, contact->sideways);

    if (!Reacts(car1) && !Reacts(car2))
        return false;
    const float share1 = ImpactShare(velocity1, velocity2);
    car1.OnCarContact(share1, velocity2 - velocity1, ContactAngle(car1, contact->corner), car2);
    car2.OnCarContact(1.0f - share1, velocity1 - velocity2, ContactAngle(car2, contact->corner), car1);
    return true;
}

/// How far the walls would push the car back after the move; nothing when it would touch none.
std::optional<vector3df> TrackCollision::FindWallCorrection(const PhysicCar& car, const vector3df& move)
{
    CollisionBox trial = car.GetBox();
    const vector3df target = car.GetPosition() + move;
    trial.SetPosition(target);
    if (!ResolveWallContacts(trial))
        return std::nullopt;
    return Horizontal(trial.GetPosition() - target);
}

/// After a long step the push can exceed a car's size, so it must not carry the car's middle over a wall.
void TrackCollision::PushCar(PhysicCar& car, const vector3df& move)
{
    const vector3df middle = car.GetPosition() + kWorldUp * (car.GetModel().height / 2.0f);
    const auto wall = IntersectWallSegment({middle, middle + move}, false);
    const vector3df back = wall ? wall->push + Horizontal(wall->normal) * car.GetModel().halfWidth : vector3df();
    car.SetPosition(car.GetPosition() + move + back);
    car.GetBox().Update();
}
