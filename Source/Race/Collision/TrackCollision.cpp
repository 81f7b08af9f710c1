/*
 * Holds a track's collision data and answers questions about its floor, walls and sun occluders.
 * Load keeps the file's bytes, and BuildSelectors then fills the physics world and builds a search
 * tree for each section. Floor heights, wall contacts and sun visibility come from those trees,
 * while the wheel probes cast rays into the physics world. Floor and wall queries write to shared
 * member buffers and return spans into them, so a result lasts only until the next query of its
 * kind. Rewindable events switch single floor and wall selectors on and off.
 */
#include "Race/Collision/TrackCollision.h"

#include "App/Core/Log.h"
#include "Data/DataFile.h"
#include "Race/Collision/Intersections.h"
#include "Race/Physics/CollisionBox.h"
#include "Race/Physics/World/PhysicsWorld.h"

namespace
{

constexpr size_t kFloorTrianglesPerNode = 2;
constexpr int kQuadTreeDepth = 5;
constexpr float kFloorRangeMargin = 0.5f;
/// No more bytes than this after the walls mean that there is no sun section.
constexpr size_t kMaxTrailingBytes = 250;

constexpr float kWidening = 0.5f;
constexpr float kLeastProbeHit = 0.01f;  ///< m from the start of a diagonal.

// Rays start this far above the point, so ground slightly higher than the wheel is still found.
// The short ray thus reaches 105 - 5 = 100 below the point.
constexpr float kRayLift = 5.0f;
constexpr float kShortRay = 105.0f;
constexpr float kLongRay = 1005.0f;
constexpr int kRayRetries = 3;
constexpr float kRetryStep = 0.05f;

constexpr int32_t kFloorSwitchEvent = 0x5E902F4C;
constexpr int32_t kWallSwitchEvent = 0x5E902F4D;

constexpr const char* kFloorName = "Collision_Floor";
constexpr const char* kWallName = "Collision_Wall";
constexpr const char* kSunName = "Collision_Sun";

std::optional<RayHit> CastAtGround(const vector3df& point, bool longRay)
{
    const PhysicsWorld* world = PhysicsWorld::GetInstance();
    RayHit hit;
    if (world &&
        world->RayCast(point + kWorldUp * kRayLift, kWorldDown, longRay ? kLongRay : kShortRay, hit, BodyFlag::Floor))
        return hit;
    return std::nullopt;
}

// Sets the defaults first, so a wheel without ground gets asphalt and black and keeps its old
// height. A hit without a mesh triangle changes the height alone.
void StoreGround(CollisionBox& box, int wheel, const std::optional<RayHit>& hit)
{
    box.wheelSurface[wheel] = SurfaceType::Asphalt;
    box.wheelColour[wheel] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!hit)
        return;
    box.wheelPoints[wheel].Y = hit->point.Y;
    if (const MeshTriangle* triangle = hit->triangle)
    {
        box.wheelSurface[wheel] = triangle->surface;
        // Bytes become fractions of 1, for example 51 becomes 0.2.
        std::ranges::transform(triangle->colour, box.wheelColour[wheel].begin(),
                               [](float channel) { return channel / 255.0f; });
    }
}

}  // namespace

TrackCollision::TrackCollision() : IRewindable(kEventDriven)
{
    PhysicsWorld::Create();
    Register();
}

TrackCollision::~TrackCollision()
{
    PhysicsWorld::Destroy();
    Unregister(false);
}

bool TrackCollision::Load(ombrel::io::IFileSystem& fileSystem, const std::string& path)
{
    // Dropped before reading, so that after a failed load BuildSelectors finds no stream and
    // returns false instead of using the previous file.
    m_stream.reset();
    m_path = path;
    auto bytes = ReadWholeFile(fileSystem, path);
    if (!bytes)
    {
        LogError("%s: the file cannot be read", path.c_str());
        return false;
    }
    m_stream.emplace(std::move(*bytes)).BeginRead();
    return true;
}

bool TrackCollision::BuildSelectors()
{
    if (!m_stream)
        return false;

    PhysicsWorld::Create();
    const bool whole = ReadSections(*m_stream);
    if (!whole)
    {
        LogError("%s: the file is damaged before offset %zu", m_path.c_str(), m_stream->GetPosition());
        // The floor or the walls may already be in place when a later section fails, so both lists
        // are emptied and the world is replaced. The sun list needs no such step: its selector is
        // added last, when nothing more can fail.
        m_floorSelectors.clear();
        m_wallSelectors.clear();
        PhysicsWorld::Destroy();
        PhysicsWorld::Create();
    }
    m_stream.reset();
    return whole;
}

// The sections have no markers to search for, so the reads must follow the file's order: floor box
// and mesh, wall box and mesh, then the optional sun box and list.
bool TrackCollision::ReadSections(CBinaryStream& stream)
{
    PhysicsWorld& world = *PhysicsWorld::GetInstance();

    const aabbox3df floorBox = ReadBox(stream);
    // The range only ever grows here. A floor from -3 to 10 extends it to at least -3.5 to 10.5.
    m_floorLow = std::min(m_floorLow, floorBox.Min.Y - kFloorRangeMargin);
    m_floorHigh = std::max(m_floorHigh, floorBox.Max.Y + kFloorRangeMargin);
    if (!world.SetFloorMesh(stream, kFloorName))
        return false;
    m_floorSelectors.push_back(
        {OctTreeTriangleSelector(world.GetFloorTriangles(), kFloorTrianglesPerNode), kFloorName});

    // The box is not used, but reading it moves the stream on to the wall mesh.
    ReadBox(stream);
    if (!world.SetWallMesh(stream, kWallName))
        return false;
    m_wallSelectors.push_back({QuadTreeTriangleSelector(world.GetWallTriangles(), kQuadTreeDepth), kWallName});

    if (stream.GetRemaining() <= kMaxTrailingBytes)
        return true;
    ReadBox(stream);
    const auto occluders = ReadTriangleList(stream);
    if (occluders)
        m_sunSelectors.push_back({QuadTreeTriangleSelector(*occluders, kQuadTreeDepth), kSunName});
    return occluders.has_value();
}

// Asks the selectors from the last added to the first and stops at the first enabled one with a
// result, so a later floor hides the earlier ones wherever it is hit.
std::span<const TriangleSection> TrackCollision::CollectFloor(const line3df& segment)
{
    for (auto entry = m_floorSelectors.rbegin(); entry != m_floorSelectors.rend(); ++entry)
    {
        if (const size_t count = entry->enabled ? entry->selector.GetSections(m_sectionBuffer, segment) : 0)
            return {m_sectionBuffer.data(), count};
    }
    return {};
}

bool TrackCollision::GetFloorHeight(vector3df& position, float up, float down, TriangleSection* section,
                                    bool pickHighest)
{
    // Clamping to the height range of the floors shortens the segment. With a range of -3.5 to
    // 10.5, a search 20 up and down from height 2 runs from 10.5 to -3.5.
    const vector3df top(position.X, std::min(position.Y + up, m_floorHigh), position.Z);
    const vector3df bottom(position.X, std::max(position.Y - down, m_floorLow), position.Z);
    return QueryFloor({top, bottom}, position, section, pickHighest);
}

bool TrackCollision::QueryFloor(const line3df& segment, vector3df& position, TriangleSection* section, bool pickHighest)
{
    const std::span<const TriangleSection> crossed = CollectFloor(segment);
    if (crossed.empty())
        return false;

    // Starts at the end of the segment opposite to the wanted one, so that hits inside the segment
    // can improve on it.
    float best = pickHighest ? std::min(segment.Start.Y, segment.End.Y) : std::max(segment.Start.Y, segment.End.Y);
    for (const TriangleSection& candidate : crossed)
    {
        // The same test as the selector's, so that rounding at an edge cannot make the two disagree.
        const auto hit = candidate.vertices.intersectPlaneWithLine(segment.Start, segment.getVector().getNormalized());
        if (!hit || (pickHighest ? hit->Y <= best : hit->Y >= best))
            continue;
        best = hit->Y;
        if (section)
            *section = candidate;
    }
    position.Y = best;
    return true;
}

bool TrackCollision::TestSunVisibility(const vector3df& from, const vector3df& to) const
{
    // Room for one is enough, since a single occluder already hides the sun and the search stops
    // when the buffer is full.
    std::array<triangle3df, 1> occluder;
    return std::ranges::none_of(m_sunSelectors, [&](const SunVisibilityTriangleSelector& entry) {
        return entry.selector.GetTriangles(occluder, line3df(from, to)) > 0;
    });
}

template <class Region>
std::span<const triangle3df> TrackCollision::CollectWalls(const Region& region)
{
    size_t count = 0;
    for (auto entry = m_wallSelectors.rbegin(); entry != m_wallSelectors.rend(); ++entry)
    {
        if (!entry->enabled)
            continue;
        // Each selector writes behind the results of the one before. Indices and triangles use the
        // same offset, so the triangle buffer must be at least as long as the index buffer.
        const std::span<int> indices = std::span(m_indexBuffer).subspan(count);
        // Asking for indices first removes the duplicates that a wall in several leaves would
        // cause; otherwise one wall could push the box more than once.
        const size_t found = entry->selector.GetIndices(indices, region);
        entry->selector.GetTrianglesOfIndices(std::span(m_triangleBuffer).subspan(count), indices.first(found));
        count += found;
    }
    return {m_triangleBuffer.data(), count};
}

// Returns the first match in the order of collection, which need not be the one nearest to the
// start. Unless either side counts, walls whose normal points along the segment are passed over.
std::optional<WallSegmentHit> TrackCollision::IntersectWallSegment(const line3df& segment, bool anySide)
{
    for (const triangle3df& wall : CollectWalls(segment))
    {
        const auto point = wall.intersectWithSegment(segment.Start, segment.End);
        if (!point)
            continue;
        const vector3df normal = wall.getNormal().getNormalized();
        // The push measures how far the end lies past the wall. With normal (1, 0, 0), a hit at X
        // 2 and the end at X 1.5, it is 0.5 along X. Crossed from the other side, the product is
        // negative and the push still leads back towards the start.
        if (anySide || normal.dot(segment.getVector()) <= 0.0f)
            return WallSegmentHit{*point, normal, Horizontal(normal) * normal.dot(*point - segment.End)};
    }
    return std::nullopt;
}

std::optional<WallContact> TrackCollision::ResolveWallContacts(CollisionBox& box, Widen widen)
{
    // A copy, because the widened extents replace the box's own until the end of the method.
    const CollisionBox::Extents extents = box.GetExtents();
    if (widen != Widen::None)
    {
        const float ends = widen == Widen::SidesAndEnds ? kWidening : 0.0f;
        box.SetExtents({extents.front + ends, extents.rear + ends, extents.sidePos + kWidening,
                        extents.sideNeg + kWidening, extents.height});
    }
    box.Update();

    // Only the heading is undone, so the test sees an upright box in its own axes. The lambda
    // reads the position anew for each wall, which matters because the loop moves the box.
    const matrix4f heading = RotationFromAngles({0.0f, box.GetAngles().Y, 0.0f});
    const auto toBox = [&](const vector3df& point) { return heading.inverseRotate(point - box.GetPosition()); };
    std::optional<WallContact> total;
    // The walls are collected once, from the bounds before any push. The loop reads them from the
    // shared buffer, so nothing in it may collect walls again.
    for (const triangle3df& wall : CollectWalls(box.GetBounds()))
    {
        const auto contact = TestBoxTriangle(box, {toBox(wall.A), toBox(wall.B), toBox(wall.C)});
        if (!contact)
            continue;
        const vector3df point = box.GetPosition() + heading.transformDirection(contact->point);
        const vector3df push = wall.getNormal().getNormalized() * contact->push.getLength();
        // Pushes add up, while the point is averaged with each new one, so later contacts weigh
        // more: three contacts count a quarter, a quarter and a half.
        total = total ? WallContact{(total->point + point) / 2.0f, total->push + push} : WallContact{point, push};
        // Moved at once, so the next wall is tested against the corrected position and an overlap
        // already resolved is not pushed out twice.
        box.SetPosition(box.GetPosition() + heading.transformDirection(contact->push));
        box.Update();
    }

    if (widen != Widen::None)
        box.SetExtents(extents);
    return total;
}

// Expects the triangle in the box's own axes. After a quick test of the bounds, it stands in for
// the box with its two diagonals at half height, so a wall that crosses neither gives no contact.
std::optional<WallContact> TrackCollision::TestBoxTriangle(const CollisionBox& box, const triangle3df& triangle)
{
    const CollisionBox::Extents& e = box.GetExtents();
    if (!triangle.getBoundingBox().intersects({{-e.sidePos, 0.0f, -e.rear}, {e.sideNeg, e.height, e.front}}))
        return std::nullopt;

    const float y = e.height / 2.0f;
    const line3df diagonals[] = {{{-e.sidePos, y, -e.rear}, {e.sideNeg, y, e.front}},
                                 {{e.sideNeg, y, -e.rear}, {-e.sidePos, y, e.front}}};
    const vector3df normal = triangle.getNormal().getNormalized();
    std::optional<WallContact> deepest;
    for (const line3df& diagonal : diagonals)
    {
        const auto point = triangle.intersectWithSegment(diagonal.Start, diagonal.End);
        if (!point || point->getDistance(diagonal.Start) <= kLeastProbeHit)
            continue;
        // Finds the end of the diagonal that is behind the wall. With a front of 2, a rear of 2
        // and a wall at Z 1.8 facing -Z, that is the front end, and the push is 0.2 towards the
        // rear.
        const vector3df& behind = normal.dot(*point - diagonal.Start) <= 0.0f ? diagonal.End : diagonal.Start;
        const vector3df push = Horizontal(normal) * normal.dot(*point - behind);
        if (!deepest || push.getLengthSquared() > deepest->push.getLengthSquared())
            deepest = {*point, push};
    }
    return deepest;
}

// Sets height, surface and colour for each wheel. The result tells whether a first ray hit; ground
// found only by a retry or taken from the other wheel does not count.
bool TrackCollision::ProbeWheelGround(CollisionBox& box, bool longRays)
{
    box.Update();
    std::array<bool, kWheelCount> found{};
    bool foundAtOnce = false;
    // The wheels share these retries, and a retry that hits uses up the rest, which also ends the
    // inner loop.
    int retries = kRayRetries;
    for (int index = 0; index < kWheelCount; ++index)
    {
        vector3df probe = box.wheelPoints[index];
        std::optional<RayHit> hit = CastAtGround(probe, longRays);
        foundAtOnce |= hit.has_value();

        // A ray can slip through the seam between two triangles, so it is tried again nearer the car's middle.
        const float along = index == FrontLeft || index == FrontRight ? -kRetryStep : kRetryStep;
        const float across = index == FrontLeft || index == RearLeft ? -kRetryStep : kRetryStep;
        while (!hit && retries > 0)
        {
            probe += box.GetForwardAxis() * along + box.GetSideAxis() * across;
            hit = CastAtGround(probe, longRays);
            retries = hit ? 0 : retries - 1;
        }
        StoreGround(box, index, hit);
        found[index] = hit.has_value();
    }

    // A separate pass, since the partner may come later in the order. Only a partner with ground
    // of its own lends its height; surface and colour keep the defaults.
    for (int index = 0; index < kWheelCount; ++index)
    {
        if (!found[index] && found[AxlePartner(index)])
            box.wheelPoints[index].Y = box.wheelPoints[AxlePartner(index)].Y;
    }
    return foundAtOnce;
}

bool TrackCollision::ProbeCentreGround(CollisionBox& box, bool longRays)
{
    box.Update();
    const auto& outline = box.GetOutline();
    // Opposite corners average to the middle of the outline, and this one ray serves all wheels.
    const std::optional<RayHit> hit = CastAtGround((outline[FrontLeft] + outline[RearRight]) / 2.0f, longRays);
    for (int wheel = 0; wheel < kWheelCount; ++wheel)
        StoreGround(box, wheel, hit);
    return hit.has_value();
}

void TrackCollision::ApplyEvents(std::span<const SRewindEvent* const> events, int stepMs)
{
    // The payload holds the selector's index, then its state forwards and backwards in time.
    const auto apply = [stepMs](auto& selectors, const SRewindEvent& event) {
        // An index beyond the list and a step of 0 change nothing. A payload of 1, 0, 1 switches
        // the second selector off when time runs forwards and on again when it runs backwards.
        if (const auto index = static_cast<size_t>(event.payload[0]); index < selectors.size() && stepMs != 0)
            selectors[index].enabled = event.payload[stepMs > 0 ? 1 : 2] != 0;
    };
    for (const SRewindEvent* event : events)
    {
        if (event->kind == kFloorSwitchEvent)
            apply(m_floorSelectors, *event);
        else if (event->kind == kWallSwitchEvent)
            apply(m_wallSelectors, *event);
    }
}
