/*
 * Turns contacts with walls and other cars into visible damage: scratches stored in a colour byte
 * of the body mesh's vertices, and cracked windows. UpdateDamage decides whether a new hit has to
 * be shown, ApplyDamage works out its side and strength, and PaintScratches marks the vertices
 * around that side's impact point. Sides are numbered 0 front, 1 -x, 2 rear and 3 +x throughout,
 * and the arrays rely on that order. SetUpScratches has to run before painting, which ApplyDamage
 * sees to on its first call.
 */
#include "Render/Car/RaceCar.h"

#include "Race/Collision/TrackCollision.h"
#include "Race/RaceServices.h"
#include "Render/Car/CarRenderSettings.h"
#include "Render/Car/RaceCarScene.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"
#include "ombrel/video/buffer/IBuffer.h"

#include <cmath>

using namespace ombrel;

namespace
{

constexpr float kChangeThreshold = 0.1f;
constexpr float kStrengthScale = 10.0f;  ///< m/s for a strength of 1
// Cap on the strength, reached at 18 m/s. As PaintScratches uses the strength as a radius, it also
// limits how far a scratch spreads.
constexpr float kStrongest = 1.8f;
constexpr float kHardKnock = 1.3f;
constexpr float kPlayerRearKnock = 0.9f;
constexpr float kRearKnock = 0.4f;
constexpr float kScrapeReach = 3.5f;  ///< m
constexpr float kScrapePaint = 2.55f;
constexpr float kKnockPaint = 25.5f;
constexpr int kCrackWindow = 4;

/// The third byte of a vertex colour, which the car effect turns into scratches.
constexpr int kDamageByte = 2;

bool Has(uint32_t flags, uint32_t bit)
{
    return (flags & bit) != 0;
}

/// Whether the buffer holds the stream's values for `count` vertices: the last one ends a stride short of where
/// the next would start, so a value that is not first in its vertex still fits.
bool HoldsVertices(const video::SVertexStream& stream, uint32_t count)
{
    // Widened to 64 bits before multiplying, so large counts cannot wrap and pass the size test.
    // With offset 12, stride 16, 4-byte values and 3 vertices the last one ends at 12 + 32 + 4 =
    // 48, so a 48-byte buffer is enough.
    const uint64_t valueBytes = uint64_t{video::getComponentSize(stream.type)} * stream.count;
    return stream.buffer &&
           (count == 0 || stream.offset + uint64_t{count - 1} * stream.stride + valueBytes <= stream.buffer->getSize());
}

}  // namespace

// ApplyDamage also calls this on the other car of a knock. Side numbers outside 0 to 3 are
// ignored.
void RaceCar::AddSideImpact(int side, float amount)
{
    if (side >= 0 && side < 4)
        m_damage.sideTotal[side] += amount;
}

void RaceCar::UpdateDamage()
{
    const RaceServices& services = RaceServices::Get();
    // The multiplayer test needs both conditions: a session that is active but not connected still
    // shows damage.
    if (!GetCarRenderSettings().useDamageScratches ||
        (services.IsMultiplayerActive() && services.IsMultiplayerConnected()) ||
        RaceCarGame::Get().IsDamageSuppressed() || IsMenuCar() || m_lodLevel < 3)
        return;
    bool changed = false;
    for (int side = 0; side < 4; ++side)
        changed = changed || std::abs(m_damage.side[side] - m_damage.appliedSide[side]) > kChangeThreshold;
    // True only on the update where the wall contact begins, so a car sliding along a wall is not
    // painted again until it has let go and touched once more.
    const bool scrape = Has(m_state.contact.flags, ContactFlag::TouchingWall) &&
                        !Has(m_state.contact.previousFlags, ContactFlag::TouchingWall);
    if (!changed && !scrape)
        return;
    for (int side = 0; side < 4; ++side)
    {
        ApplyDamage(scrape);
        // Recording the shown value keeps the same impact from counting as a change on the next
        // update.
        m_damage.appliedSide[side] = m_damage.side[side];
    }
}

// Returns 1 when moving forward, -1 for other movement and 0 at a standstill. A slide straight
// sideways has no forward part and so gives -1.
float RaceCar::GetTravelDirection() const
{
    const vector3df velocity = m_body.velocity;
    if (GetForward().dot(velocity) > 0.1f)
        return 1.0f;
    return velocity.getLengthSquared() > 0.0001f ? -1.0f : 0.0f;
}

void RaceCar::SetUpScratches()
{
    const auto& extents = GetBox().GetExtents();
    // Half the car's length, drawn in a little so that the impact point lies inside the body:
    // extents of 2.2 and 2.0 give 1.9.
    m_impactFrontOffset = (extents.front + extents.rear) / 2.0f - 0.2f;
    m_impactSideOffset = (extents.sidePos + extents.sideNeg) / 2.0f - 0.3f;
    m_lastHitSide = -1;
    m_scratchBuffer = 0;
    if (const scene::IMeshSceneNode* body = m_partMeshes[PartRow(CarPart::Body)]; body && body->getMesh())
    {
        uint32_t most = 0;
        const auto& mesh = *body->getMesh();
        // Picks the mesh buffer with the most vertices; the first one wins a tie. Without a usable
        // body the index stays 0, and the code that uses it checks it against the buffer count.
        for (uint32_t i = 0; i < mesh.getMeshBufferCount(); ++i)
            if (const auto& streams = mesh.getMeshBuffer(i)->getVertexStreams();
                streams && streams->getVertexCount() > most)
            {
                most = streams->getVertexCount();
                m_scratchBuffer = static_cast<int>(i);
            }
    }
    // Set even when no body was found, so the search is not repeated for each hit.
    m_scratchSetupDone = true;
}

std::array<bool, 4> RaceCar::FindScrapedSides() const
{
    std::array<bool, 4> hit{};
    TrackCollision* collision = TrackCollision::FindInstance();
    if (!collision)
        return hit;
    // The probes start at the car's position, not at its edge, so the reach includes the distance
    // out to the bodywork.
    const vector3df from = GetPosition();
    const vector3df forward = GetForward();
    const vector3df side = LocalToWorld(vector3df(1.0f, 0.0f, 0.0f));
    const auto enters = [&](const vector3df& direction) {
        return collision->IntersectWallSegment(line3df(from, from + direction * kScrapeReach), true).has_value();
    };
    // Front and rear are never both reported: only the end facing the travel direction is probed,
    // and a standing car probes its rear.
    if (GetTravelDirection() > 0.01f)
        hit[0] = enters(forward);
    else
        hit[2] = enters(-forward);
    hit[1] = enters(-side);
    hit[3] = enters(side);
    return hit;
}

void RaceCar::ApplyDamage(bool scrape)
{
    if (!m_scratchSetupDone)
        SetUpScratches();
    const uint32_t flags = m_state.contact.flags;
    const float ownSpeed = GetVelocity().getLength();
    std::array<bool, 4> hit{};  // front, -x, rear, +x
    // A speed of 9 m/s gives 0.9, and 25 m/s is capped to 1.8. A knock against another race car
    // replaces this value below.
    float strength = std::min(ownSpeed / kStrengthScale, kStrongest);
    if (scrape)
        hit = FindScrapedSides();
    else
    {
        // The order follows the side numbers, so the Right flag fills index 1 (-x) and Left fills
        // index 3 (+x).
        hit = {Has(flags, ContactFlag::Front), Has(flags, ContactFlag::Right), Has(flags, ContactFlag::Rear),
               Has(flags, ContactFlag::Left)};
        // Null when there is no partner or it is not a RaceCar; the strength then stays based on
        // this car's own speed. The const is cast away because the partner takes damage too.
        auto* partner = const_cast<RaceCar*>(dynamic_cast<const RaceCar*>(m_state.contact.partner));
        if (partner)
        {
            const vector3df other = partner->GetVelocity();
            // Uses the difference between the two speeds: 20 against 12 m/s gives 0.8, which is
            // below a hard knock.
            strength = std::min(std::abs(std::hypot(other.X, other.Z) - ownSpeed) / kStrengthScale, kStrongest);
        }
        if (partner && strength > kHardKnock)
        {
            const float amount = 0.2f * strength;
            // The partner's contact bits sit higher in the same word; shifted down, they can be
            // tested with the same flags.
            const uint32_t otherHit = flags >> ContactFlag::OtherCarShift;
            if (Has(flags, ContactFlag::Front))
            {
                AddSideImpact(0, amount);
                partner->SetWindowDamage(2, kCrackWindow);
                partner->AddSideImpact(2, amount);
            }
            if (Has(flags, ContactFlag::Rear))
            {
                AddSideImpact(2, amount);
                partner->SetWindowDamage(0, kCrackWindow);
                partner->AddSideImpact(0, amount);
            }
            if (Has(otherHit, ContactFlag::Front))
                AddSideImpact(2, amount);
            if (Has(otherHit, ContactFlag::Rear))
                AddSideImpact(0, amount);
            // The partner is cracked on the opposite side: this car's +x side meets the other's -x
            // side, as when both face the same way.
            if (Has(flags, ContactFlag::Left))
                partner->SetWindowDamage(1, kCrackWindow);
            if (Has(flags, ContactFlag::Right))
                partner->SetWindowDamage(3, kCrackWindow);
        }
    }

    int side = -1;
    // The first side hit in numeric order wins, so a hit on both front and +x counts as front.
    for (const int candidate : {0, 1, 2, 3})
        if (hit[candidate])
        {
            side = candidate;
            break;
        }
    // Stored even when it is -1. IsHitSideOpen reads it to judge the wall sparks and takes -1 as
    // open.
    m_lastHitSide = side;
    if (side < 0)
        return;
    if (IsPlayer())
        RaceCarGame::Get().RecordDamage(GetCarId(), side, strength / kStrongest);
    const float rearLimit = IsPlayer() ? kPlayerRearKnock : kRearKnock;
    // Windows crack above a strength of 1.3, but a rear contact needs only 0.9 for the player and
    // 0.4 for other cars.
    if (strength > kHardKnock || (hit[2] && strength > rearLimit))
        SetWindowDamage(side, kCrackWindow);
    PaintScratches(side, strength, scrape);
}

void RaceCar::PaintScratches(int side, float strength, bool scrape)
{
    scene::IMeshSceneNode* body = m_partMeshes[PartRow(CarPart::Body)];
    // The cast turns a negative index into a huge one, so this single comparison rejects both
    // ends.
    if (!body || !body->getMesh() || static_cast<uint32_t>(m_scratchBuffer) >= body->getMesh()->getMeshBufferCount())
        return;
    const auto& streams = body->getMesh()->getMeshBuffer(m_scratchBuffer)->getVertexStreams();
    video::SVertexStream* colours = streams ? streams->findStream(video::EVA_COLOR0) : nullptr;
    video::SVertexStream* positions = streams ? streams->findStream(video::EVA_POSITION) : nullptr;
    if (!colours || !positions || !colours->buffer || !positions->buffer ||
        colours->type != video::EVCT_UNSIGNED_BYTE || positions->type != video::EVCT_FLOAT || positions->count < 3)
        return;
    // Indexed by side and compared directly with the raw vertex positions, so these points are in
    // the mesh's own space.
    const std::array<vector3df, 4> impact = {
        vector3df(0.0f, -0.5f, m_impactFrontOffset), vector3df(-m_impactSideOffset, -1.0f, 0.15f),
        vector3df(0.0f, -0.5f, -m_impactFrontOffset), vector3df(m_impactSideOffset, -1.0f, 0.15f)};
    // The strength doubles as the radius: 0.9 reaches vertices less than 0.9 from the impact
    // point. Comparing squares saves a root per vertex.
    const float reachSq = strength * strength;
    const float paint = scrape ? kScrapePaint : kKnockPaint;
    const uint32_t count = streams->getVertexCount();
    // Both streams may live in one buffer, which is then mapped once and read through the colour
    // mapping.
    const bool shared = colours->buffer == positions->buffer;
    const video::MappedBufferRef colourMap(colours->buffer.get(), video::E_BUFFER_MAP_ACCESS::ReadWrite);
    if (!colourMap)
        return;
    std::optional<video::MappedBufferRef> positionMap;
    if (!shared)
        positionMap.emplace(positions->buffer.get(), video::E_BUFFER_MAP_ACCESS::Read);
    const std::byte* positionData = shared                        ? colourMap.data()
                                    : positionMap && *positionMap ? positionMap->data()
                                                                  : nullptr;
    if (!positionData || !HoldsVertices(*colours, count) || !HoldsVertices(*positions, count))
        return;
    for (uint32_t vertex = 0; vertex < count; ++vertex)
    {
        vector3df point;
        std::memcpy(&point, positionData + positions->offset + vertex * positions->stride, sizeof point);
        if ((point - impact[side]).getLengthSquared() >= reachSq)
            continue;
        auto* bytes = reinterpret_cast<uint8_t*>(colourMap.data() + colours->offset + vertex * colours->stride);
        // Truncation makes a scrape add 2 per call and a knock 25. From 0, the eleventh knock
        // would reach 275 and is held at 255, as the byte could not hold more.
        bytes[kDamageByte] = static_cast<uint8_t>(std::min(255.0f, std::trunc(bytes[kDamageByte] + paint)));
    }
}

void RaceCar::ResetDamageVisual()
{
    if (!GetCarRenderSettings().useDamageScratches)
        return;
    if (scene::IMeshSceneNode* body = m_partMeshes[PartRow(CarPart::Body)];
        body && body->getMesh() && static_cast<uint32_t>(m_scratchBuffer) < body->getMesh()->getMeshBufferCount())
    {
        const auto& streams = body->getMesh()->getMeshBuffer(m_scratchBuffer)->getVertexStreams();
        // HoldsVertices also rejects a missing buffer, so it has to come before the mapping.
        if (video::SVertexStream* colours = streams ? streams->findStream(video::EVA_COLOR0) : nullptr;
            colours && colours->type == video::EVCT_UNSIGNED_BYTE && HoldsVertices(*colours, streams->getVertexCount()))
            if (const video::MappedBufferRef map(colours->buffer.get(), video::E_BUFFER_MAP_ACCESS::ReadWrite); map)
                for (uint32_t vertex = 0; vertex < streams->getVertexCount(); ++vertex)
                    reinterpret_cast<uint8_t*>(map.data() + colours->offset + vertex * colours->stride)[kDamageByte] =
                        0;
    }
    for (const int side : {0, 2, 3, 1})
        SetWindowDamage(side, 0);
    // Assigned after the loop so that -1, which is neither the reset value 0 nor a crack, is what
    // remains.
    m_windowDamage = {-1, -1, -1, -1};
}
