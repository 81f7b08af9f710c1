/*
 * Checks contacts, ray casts and body motion by calling the physics classes directly, with no
 * stepped simulation. The contact test passes one manifold through ProcessPair several times,
 * because the manifold carries its points from one pass to the next. The ray test goes through a
 * world that owns its bodies and finds them by index, so the order of adding and removing matters
 * there. The last test moves a lone body that belongs to no world.
 */
#include "Race/Physics/World/ContactManifold.h"
#include "Race/Physics/World/PhysicsBody.h"
#include "Race/Physics/World/PhysicsWorld.h"
#include "Race/Physics/World/TriangleMeshShape.h"

#include <gtest/gtest.h>

namespace
{

// Takes ownership of the shape. The position is set before the shape, so the body already stands
// in its place when the shape arrives.
std::unique_ptr<PhysicsBody> MakeBody(std::unique_ptr<PhysicsShape> shape, const vector3df& position = {})
{
    auto body = std::make_unique<PhysicsBody>();
    body->SetPosition(position);
    body->SetShape(std::move(shape));
    return body;
}

/// A row of triangles that face up, each over the two metres of x from twice its number.
std::unique_ptr<PhysicsShape> MakeStrip(int count, float height = 0.0f)
{
    std::vector<MeshTriangle> triangles(count);
    for (int index = 0; index < count; ++index)
    {
        // Triangle 1 covers x from 1.1 to 2.9 and triangle 0 ends at 0.9, so neighbours leave a
        // gap of 0.2. A ray down at x = 2 * index, z = 0 therefore meets just one triangle of the
        // strip.
        const float x = 2.0f * static_cast<float>(index);
        triangles[index].vertices = {{x - 0.9f, height, -1}, {x, height, 2}, {x + 0.9f, height, -1}};
    }
    return std::make_unique<TriangleMeshShape>(std::move(triangles));
}

// The box reaches up to y = 0 under the origin, while the sphere spans x from 8 to 10. A ball at
// the origin can touch the box alone, which keeps the expected count at one point.
std::unique_ptr<PhysicsShape> MakeCompound()
{
    auto compound = std::make_unique<CompoundShape>();
    compound->children.push_back({{{0, -3, 0}, {}}, std::make_unique<BoxShape>(vector3df(3.0f))});
    compound->children.push_back({{{9, 0, 0}, {}}, std::make_unique<SphereShape>(1.0f)});
    return compound;
}

/// A sphere at the origin of its body, bare or as the one child of a compound.
std::unique_ptr<PhysicsShape> MakeBall(bool inCompound)
{
    auto sphere = std::make_unique<SphereShape>(0.5f);
    if (!inCompound)
        return sphere;
    auto compound = std::make_unique<CompoundShape>();
    compound->children.push_back({{}, std::move(sphere)});
    return compound;
}

TEST(PhysicsWorld, ASphereTouchesEveryShapeInEitherOrder)
{
    // The top of each shape is at the origin.
    const std::unique_ptr<PhysicsBody> grounds[] = {
        MakeBody(std::make_unique<SphereShape>(2.0f), {0, -2, 0}),
        MakeBody(std::make_unique<BoxShape>(vector3df(2.0f)), {0, -2, 0}),
        MakeBody(MakeStrip(3)),
        MakeBody(MakeCompound()),
    };
    for (const auto& ground : grounds)
    {
        for (const auto& [ballFirst, inCompound] :
             {std::pair{true, false}, {false, false}, {true, true}, {false, true}})
        {
            SCOPED_TRACE(testing::Message() << &ground - grounds << (ballFirst ? " first" : " second")
                                            << (inCompound ? " in a compound" : ""));
            // The ball's lowest point is at 0.4 - 0.5 = -0.1. The depth expected below is 0.2, so
            // it counts 0.1 more than the bare overlap. At 0.61 the gap is 0.11, just past that
            // extra 0.1, and the contact has to end.
            const auto ball = MakeBody(MakeBall(inCompound), {0, 0.4f, 0});
            int calls = 0;
            ball->onContact = [&](PhysicsBody&, PhysicsBody& other, ContactManifold&) {
                calls += &other == ground.get();
            };
            ContactManifold manifold(ballFirst ? *ball : *ground, ballFirst ? *ground : *ball);
            ContactCollector collector;
            PhysicsWorld::ProcessPair(collector, manifold);
            // A second pass over the same manifold must refresh its point, not add another, yet
            // still report the contact. That gives one point but two calls.
            PhysicsWorld::ProcessPair(collector, manifold);
            ASSERT_EQ(manifold.GetPoints().size(), 1u);
            EXPECT_NEAR(manifold.GetPoints()[0].depth, 0.2f, 1e-5f);
            // The normal points from the manifold's second body to its first, so swapping the two
            // flips its sign.
            EXPECT_NEAR(manifold.GetPoints()[0].normal.Y, ballFirst ? 1.0f : -1.0f, 1e-5f);

            ball->SetPosition({0, 0.61f, 0});
            PhysicsWorld::ProcessPair(collector, manifold);
            EXPECT_TRUE(manifold.GetPoints().empty());
            EXPECT_EQ(calls, 2);
        }
    }
}

TEST(PhysicsWorld, AFullManifoldKeepsItsDeepestPoint)
{
    PhysicsBody a;
    PhysicsBody b;
    ContactManifold manifold(a, b);
    // The deepest point comes first and in the middle, where it adds nothing to the spread of the
    // corners. It must keep slot 0, and the late corner of depth 0.2 must still get in.
    for (const auto& [x, z, depth] :
         {std::tuple(0.f, 0.f, 0.9f), {1.f, 1.f, 0.1f}, {-1.f, 1.f, 0.1f}, {1.f, -1.f, 0.1f}, {-1.f, -1.f, 0.2f}})
        manifold.AddContact(kWorldUp, depth, {x, 0, z}, {x, 0, z}, false);
    EXPECT_EQ(manifold.GetPoints()[0].depth, 0.9f);
    EXPECT_EQ(std::ranges::count(manifold.GetPoints(), 0.2f, &ContactPoint::depth), 1);
}

TEST(PhysicsWorld, RaysFindEveryTriangleOfPooledBodiesUntilTheyAreRemoved)
{
    PhysicsWorld world;
    for (int level = 0; level < 3; ++level)
    {
        auto body = MakeBody(MakeStrip(37, static_cast<float>(level)));
        body->MakeStatic();
        EXPECT_EQ(world.AddBody(std::move(body)), level);
    }
    // Rays start at y = 5, so they stop at the highest strip left: distance 3, then 4, then 5. The
    // round for -1 runs on an emptied world and expects the no-hit distance.
    for (int level = 2; level >= -1; --level)
    {
        for (int index = 0; index < 37; ++index)
        {
            RayHit hit;
            world.RayCast({2.0f * static_cast<float>(index), 5, 0}, kWorldDown, 9.0f, hit, BodyFlag::Static);
            ASSERT_FLOAT_EQ(hit.distance, level < 0 ? kNoHitDistance : static_cast<float>(5 - level)) << index;
        }
        // The last round passes index 0 again, so removing a body that is already gone must do no
        // harm.
        world.RemoveBody(std::max(level, 0));
    }
}

TEST(PhysicsBody, FallsUpToItsSpeedLimitAndRestsWhenLeftAlone)
{
    const auto body = MakeBody(std::make_unique<SphereShape>(1.0f));
    body->linearDamping = 0.0f;
    for (const float speed : {4.9f, 9.8f, 10.0f})
    {
        // Velocity is integrated before position, so a step moves by its new speed: (4.9 + 9.8 +
        // 10) * 0.5 = 12.35. The third step would reach 14.7 without the limit of 10.
        body->IntegrateVelocity(0.5f);
        body->IntegratePosition(0.5f);
        EXPECT_FLOAT_EQ(body->linearVelocity.Y, -speed);
    }
    EXPECT_FLOAT_EQ(body->GetBounds().getCenter().Y, -12.35f);

    // Twenty updates add up to 0.66 s and leave the body awake; the twenty-first, at 0.693 s, puts
    // it to rest. The body enters the loop with a speed of 10, so rest depends on its place
    // staying the same, not on its velocity.
    for (int frame = 0; frame <= 20; ++frame)
    {
        EXPECT_FALSE(body->HasFlag(BodyFlag::AtRest));
        body->UpdateRest(0.033f);
    }
    // A shift this small must not wake the body, while the jump back to the origin below must.
    body->SetPosition(body->GetPose().position + vector3df(0.00001f));
    EXPECT_TRUE(body->HasFlag(BodyFlag::AtRest));
    body->SetPosition({});
    EXPECT_FALSE(body->HasFlag(BodyFlag::AtRest));
}

}  // namespace
