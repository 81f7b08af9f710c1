/*
 * Tests ray casts, floor and wall queries, and the contacts of cars with walls and with each
 * other. Tracks come from the fixture's memory files: "hills" is compared with a plain search over
 * its triangles, while "square" has walls at 100 units, so that expected positions can be worked
 * out by hand. Damaged track files must be refused and leave a world in which nothing can be hit.
 */
#include "PhysicsTest.h"
#include "Race/Physics/World/PhysicsWorld.h"

#include <random>

namespace
{

using Collision = PhysicsTest;

/// The distance to the nearest triangle, by planes and edge sides and without a tree.
std::optional<float> CastByBruteForce(std::span<const MeshTriangle> triangles, const line3df& segment)
{
    std::optional<float> nearest;
    for (const MeshTriangle& triangle : triangles)
    {
        const auto point = triangle.vertices.getPlane().intersectLine(segment.Start, segment.getVector());
        if (!point || !triangle.vertices.contains(*point))
            continue;
        // The plane is cut by an endless line, so points behind the start or beyond the end have
        // to be dropped by their signed distance.
        const float distance = (*point - segment.Start).dot(segment.getVector().getNormalized());
        if (distance >= 0.0f && distance <= segment.getLength())
            nearest = std::min(distance, nearest.value_or(distance));
    }
    return nearest;
}

TEST_F(Collision, RaysAndSelectorsAgreeWithATestOfEveryTriangle)
{
    ASSERT_TRUE(LoadTrack("hills"));
    const PhysicsWorld& world = *PhysicsWorld::GetInstance();
    ASSERT_EQ(world.GetFloorTriangles().size(), 16u * 16u * 2u + 2u);
    // A fixed seed repeats the same rays on each run. Points lie within 45 units in X and Z, and
    // between -5.5 and 9.5 in height, so that rays cross both floors and walls.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> spread(-45.0f, 45.0f);
    const auto anywhere = [&] { return vector3df{spread(random), spread(random) / 6.0f + 2.0f, spread(random)}; };

    int wallHits = 0;
    for (int ray = 0; ray < 400; ++ray)
    {
        const line3df segment{anywhere(), anywhere()};
        const auto floor = CastByBruteForce(world.GetFloorTriangles(), segment);
        const auto wall = CastByBruteForce(world.GetWallTriangles(), segment);
        // An empty optional compares less than a filled one, so a bare `std::min` would report a
        // miss whenever only one of the two was hit.
        const auto any = floor && wall ? std::min(floor, wall) : floor ? floor : wall;
        for (const auto& [mask, expected] :
             {std::pair(BodyFlag::Floor, floor), {BodyFlag::Wall, wall}, {BodyFlag::Static, any}})
        {
            // A fresh hit for each cast keeps an earlier distance from passing for this one; a
            // miss must report `kNoHitDistance`.
            RayHit hit;
            ASSERT_EQ(world.RayCast(segment.Start, segment.getVector().getNormalized(), segment.getLength(), hit, mask),
                      expected.has_value());
            EXPECT_NEAR(hit.distance, expected.value_or(kNoHitDistance), 0.01f);
        }
        EXPECT_EQ(track->QueryFloor(segment), floor.has_value());
        EXPECT_EQ(track->IntersectWallSegment(segment, true).has_value(), wall.has_value());
        wallHits += wall.has_value();
    }
    // Guards against a test that agrees only because hardly a ray met a wall.
    EXPECT_GT(wallHits, 30);
}

TEST_F(Collision, FindsBridgesWallSidesAndTheSun)
{
    ASSERT_TRUE(LoadTrack("hills"));
    TriangleSection section;
    vector3df point(-1.0f, 3.0f, 2.0f);
    // The first range reaches upwards from the point. From height 3 a reach of 4 ends at 7, below
    // the bridge at 9, so the grass is found; a reach of 100 finds the wooden deck instead. The
    // height found is written back into `point`.
    ASSERT_TRUE(track->GetFloorHeight(point, 4.0f, 20.0f, &section));
    EXPECT_EQ(section.surface, SurfaceType::Grass);
    ASSERT_TRUE(track->GetFloorHeight(point, 100.0f, 100.0f, &section));
    EXPECT_FLOAT_EQ(point.Y, 9.0f);
    EXPECT_EQ(section.surface, SurfaceType::Wood);
    // Colour bytes are divided by 256, so 255 becomes 0.99609375 and never quite 1.
    EXPECT_EQ(section.colour, (std::array{0.5f, 0.99609375f, 0.0f}));
    point = {70.0f, 3.0f, 0.0f};
    EXPECT_FALSE(track->GetFloorHeight(point, 100.0f, 100.0f));

    const vector3df inside(30.0f, 1.0f, 0.5f);
    const vector3df outside(40.0f, 1.0f, 0.5f);
    const auto hit = track->IntersectWallSegment({inside, outside}, false);
    ASSERT_TRUE(hit);
    // The push leads from the end of the segment back to the point where it met the wall. With the
    // flag false a wall is solid from one side only, so the way back in meets nothing.
    EXPECT_TRUE(nearlyEqual(outside + hit->push, hit->point, 0.001f));
    EXPECT_FALSE(track->IntersectWallSegment({outside, inside}, false));

    EXPECT_FALSE(track->TestSunVisibility({1.0f, 10.0f, 0.0f}, {1.0f, 50.0f, 0.0f}));
    EXPECT_TRUE(track->TestSunVisibility({3.0f, 10.0f, 0.0f}, {3.0f, 50.0f, 0.0f}));
    ASSERT_TRUE(LoadTrack("ring"));
    EXPECT_FALSE(track->HasSunSelectors());
}

TEST_F(Collision, ABoxInACornerIsPushedOutOfBothWalls)
{
    LoadTrack("square");
    CollisionBox box;
    box.SetExtents({2.0f, 2.0f, 1.0f, 1.0f, 1.0f});
    // The box reaches 1 to the side and 2 ahead, so its front corner is at 100.3 and 100.5. Both
    // walls stand at 100, which makes the push -0.3 in X and -0.5 in Z.
    box.SetPosition({99.3f, 0.0f, 98.5f});
    const auto contact = track->ResolveWallContacts(box);
    ASSERT_TRUE(contact);
    EXPECT_TRUE(nearlyEqual(box.GetPosition(), vector3df(99.0f, 0.0f, 98.0f), 0.001f));
    EXPECT_TRUE(nearlyEqual(contact->push, vector3df(-0.3f, 0.0f, -0.5f), 0.001f));
}

TEST_F(Collision, AWheelOverTheEdgeTakesItsPartnersHeight)
{
    LoadTrack("slope");
    // The slope rises by a tenth of Z, so its height at Z = 20 is 2. Wheels beyond the edge must
    // not drag the average down.
    Start(kCoupe, 0.0f, {49.7f, 0.0f, 20.0f});
    EXPECT_NEAR(car->GetState().suspension.groundHeight, 2.0f, 0.001f);
}

TEST_F(Collision, MissingAndDamagedFilesAreNamedAndLeaveNothingToHit)
{
    const std::string good = files.files["square.cln"];
    std::vector<std::string> damaged;
    // Cutting the file every 37 bytes, from empty upwards, ends it inside many different parts of
    // its layout.
    for (size_t size = 0; size < good.size(); size += 37)
        damaged.push_back(good.substr(0, size));
    damaged.push_back(std::string(good).replace(good.size() - 2, 1, "\x7F"));    // A leaf's triangle.
    // The overload with a count and a character is needed, since the literal "\0" would insert
    // nothing.
    damaged.push_back(std::string(good).replace(good.size() - 29, 1, 1, '\0'));  // The last leaf becomes an inner node.
    damaged.push_back(std::string(good).replace(28, 1, "\x7F"));                 // The number of groups.

    const auto expectRefused = [&] {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadTrack("bad"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("bad.cln"), std::string::npos);
        RayHit hit;
        EXPECT_FALSE(PhysicsWorld::GetInstance()->RayCast({1, 1, 2}, kWorldDown, 5.0f, hit, BodyFlag::Static));
        EXPECT_FALSE(track->QueryFloor({{1, 1, 2}, {1, -1, 2}}));
    };
    // "bad.cln" does not exist yet, so this first call covers the missing file.
    expectRefused();
    for (const std::string& bytes : damaged)
    {
        files.files["bad.cln"] = bytes;
        expectRefused();
    }
}

// Puts cars on the "square" track by hand, without controls or a driving loop, so that a single
// `CollideWith` can be judged by itself.
class TwoCars : public PhysicsTest
{
protected:
    TwoCars() { LoadTrack("square"); }

    PhysicCar Place(const vector3df& position, float speed = 0.0f)
    {
        PhysicCar placed(MakeModel(kCoupe), eControlType::Controller, false);
        placed.Teleport(position, {}, true);
        placed.SetFrameTime(33);
        placed.GetBody().velocity.Z = speed;
        // The previous position is set as if the car had just driven here: at 30 m/s and 33 ms it
        // lies 0.99 behind. The displacement depends on frame time and velocity, so both are set
        // first.
        placed.GetBody().previousPosition = position - placed.GetStepDisplacement();
        return placed;
    }
};

TEST_F(TwoCars, SideBySideTheyPartEqually)
{
    PhysicCar right = Place({});
    // The cars are 1.87 wide and stand 1.55 apart, an overlap of 0.32. Each moves 0.24, three
    // quarters of it, so they end up clear of each other. Positive X is to the left.
    PhysicCar left = Place({1.87f - 0.32f, 0.0f, 0.0f});
    PhysicCar above = Place({0.0f, 6.0f, 0.0f});
    EXPECT_FALSE(right.CollideWith(above));
    ASSERT_TRUE(right.CollideWith(left));
    EXPECT_NEAR(right.GetPosition().X, -0.24f, 0.001f);
    EXPECT_NEAR(left.GetPosition().X, 1.55f + 0.24f, 0.001f);
    EXPECT_TRUE(right.HasContact(ContactFlag::Left) && left.HasContact(ContactFlag::Right));
}

TEST_F(TwoCars, OneThatIsRammedIsPushedOnAndDamaged)
{
    PhysicCar behind = Place({}, 30.0f);
    PhysicCar ahead = Place({0.0f, 0.0f, 4.2f}, 10.0f);
    ASSERT_TRUE(behind.CollideWith(ahead));
    EXPECT_GT(ahead.GetPosition().Z - behind.GetPosition().Z, 4.4f);
    EXPECT_TRUE(behind.HasContact(ContactFlag::Front) && ahead.HasContact(ContactFlag::Rear));
    EXPECT_LT(behind.GetState().contact.kick.Z, 0.0f);
    EXPECT_GT(ahead.GetState().contact.kick.Z, 0.0f);
    EXPECT_EQ(behind.GetDamage().side, DamageState().side);
    // Closing at 20 m/s covers 0.66 in a 33 ms frame. Distances from 0.1 to 1.0 map to damage from
    // 0.1 to 0.25, here 0.1 + 0.56 / 6, about 0.193. Only the car that was rammed takes it.
    EXPECT_NEAR(std::ranges::max(ahead.GetDamage().side), 0.1f + (0.033f * 20.0f - 0.1f) * 0.15f / 0.9f, 1e-4f);
}

TEST_F(TwoCars, AWallBehindOneMovesTheOtherInstead)
{
    PhysicCar atWall = Place({99.05f, 0.0f, 0.0f});
    PhysicCar other = Place({97.5f, 0.0f, 0.0f});
    ASSERT_TRUE(other.CollideWith(atWall));
    // The outer car has hardly any room before the wall, so nearly the whole separation falls to
    // the other one, which must end below 97.21.
    EXPECT_LT(atWall.GetPosition().X, 99.08f);
    EXPECT_GT(atWall.GetPosition().X - other.GetPosition().X, 1.87f);
}

}  // namespace
