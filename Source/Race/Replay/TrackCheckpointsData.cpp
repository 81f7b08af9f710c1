/*
 * Stores a recorded run as bytes or Base64 text, reads it back, and provides the arithmetic that
 * scrambles single checkpoints. Parse accepts two header layouts, told apart by the first number;
 * Serialize writes only the current one. The scrambling functions work on one record at a time and
 * are not applied by Serialize or Parse. Each depends on values from the record before, so a run
 * has to be processed from its first checkpoint onwards.
 */
#include "Race/Replay/TrackCheckpointsData.h"

#include "Data/CarManager.h"
#include "cvwebtools/Base64.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/core/Math.h"

#include <cstring>

using ombrel::core::ByteReader;
using Header = TrackCheckpointsData::Header;

// Both types are copied as raw memory, so a change in their size would make existing data
// unreadable.
static_assert(sizeof(Header) == 96 && sizeof(TrackCheckpoint) == 8);

namespace
{

/// The layout without a version begins with a track id, and those are at least this.
constexpr int32_t kFirstTrackId = 50;
constexpr int32_t kMaskModulus = 7;
constexpr int32_t kMaskOffset = 3;
constexpr float kOvershootUnitsPerMetre = 100000.0f;
// The inverse of the constant above: one unit is a hundredth of a millimetre.
constexpr float kMetresPerOvershootUnit = 0.00001f;

// The scrambling wraps round at 32 bits.
uint32_t Word(int32_t value)
{
    // Unsigned sums wrap by definition, whereas signed overflow would be undefined.
    return static_cast<uint32_t>(value);
}

uint32_t Word(float value)
{
    return Word(ombrel::core::truncateToInt(value));
}

Header ReadUnversionedHeader(ByteReader& reader)
{
    Header header;
    for (int32_t* word : {&header.trackId, &header.gameMode, &header.carId, &header.colourIndex})
        *word = reader.readS32();
    reader.readArray<float>(header.tuning);
    reader.readArray<float>(header.performance);
    for (int32_t* stage : {&header.brakesStage, &header.gearboxStage, &header.engineStage, &header.suspensionStage})
        *stage = reader.readS32();

    // This layout holds no tier, so it comes from the car data; for an unknown car the header's
    // initial value stays.
    const CarManager& cars = CarManager::GetInstance();
    if (cars.HasCar(header.carId))
        header.tier = cars.GetCarAt(cars.GetCarIndex(header.carId)).m_tier;
    return header;
}

}  // namespace

std::vector<uint8_t> TrackCheckpointsData::Serialize() const
{
    const auto count = static_cast<uint32_t>(checkpoints.size());
    // Ten checkpoints take 96 + 4 + 80 = 180 bytes.
    std::vector<uint8_t> bytes(sizeof(header) + sizeof(count) + count * sizeof(TrackCheckpoint));
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), &count, sizeof(count));
    if (count > 0)
        std::memcpy(bytes.data() + sizeof(header) + sizeof(count), checkpoints.data(), count * sizeof(TrackCheckpoint));
    return bytes;
}

bool TrackCheckpointsData::Parse(std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes);
    // A second reader peeks at the first number, so the main one still starts at byte 0 for either
    // layout.
    header = ByteReader(bytes).readS32() < kFirstTrackId ? reader.read<Header>() : ReadUnversionedHeader(reader);
    const uint32_t count = reader.readU32();
    // Checked before the resize, so a damaged count allocates nothing and the object ends up
    // empty.
    if (!reader.ok() || !reader.holds(count, sizeof(TrackCheckpoint)))
    {
        *this = {};
        return false;
    }
    checkpoints.resize(count);
    return reader.readArray<TrackCheckpoint>(checkpoints);
}

std::string TrackCheckpointsData::ToString() const
{
    const std::vector<uint8_t> bytes = Serialize();
    std::string text;
    cvwebtools::Base64Encode(bytes.data(), bytes.size(), text);
    return text;
}

bool TrackCheckpointsData::LoadFromString(std::string_view text)
{
    std::vector<uint8_t> bytes(cvwebtools::Base64DecodedSize(text));
    cvwebtools::Base64Decode(text, bytes.data());
    // An empty text means no run and counts as success, whatever Parse returns.
    return Parse(bytes) || text.empty();
}

// XOR undoes itself, so the same call masks and unmasks. An index of 0 or less leaves every record
// alone.
TrackCheckpoint CheckpointMask::Apply(TrackCheckpoint record, size_t recordIndex) const
{
    if (index > 0 && recordIndex == static_cast<size_t>(index))
        record.time ^= bits;
    return record;
}

CheckpointMask ComputeCheckpointMask(const TrackCheckpointsData& run)
{
    const Header& h = run.header;
    const uint32_t mixed = (Word(h.trackId) + Word(h.brakesStage) + Word(h.gearboxStage)) ^
                           (Word(h.gameMode) + Word(h.raceMod) + Word(h.engineStage) + Word(h.suspensionStage));
    // The signed remainder runs from -6 to 6, so the index runs from -3 to 9. A mixed value of 100
    // gives 2 + 3 = 5; -5 gives -2, which masks nothing.
    return {static_cast<int32_t>(mixed) % kMaskModulus + kMaskOffset, h.tier ^ h.carId};
}

TrackCheckpoint EncodeTrackCheckpoint(float nominalDistance, TrackCheckpoint plain, float previousWord,
                                      int32_t previousTime)
{
    // Take nominal 100, distance 99.5, time 3000, previous word 0 and previous time 1000. The
    // shortfall is 50000; 50000 ^ 3000 = 51432, less 1000 gives 50432, and 3000 ^ 1000 gives 2128.
    const uint32_t shortfall = Word((nominalDistance - plain.distance) * kOvershootUnitsPerMetre);
    const auto first = static_cast<int32_t>((shortfall ^ Word(plain.time)) - Word(previousTime));
    const auto second = static_cast<int32_t>((Word(plain.time) - Word(previousWord)) ^ Word(previousTime));
    return {static_cast<float>(first), second};
}

TrackCheckpoint DecodeTrackCheckpoint(float nominalDistance, TrackCheckpoint stored, float previousWord,
                                      int32_t previousTime)
{
    // The time must come first, as it unlocks the distance: 2128 ^ 1000 = 3000, then (50432 +
    // 1000) ^ 3000 = 50000, or 0.5 below nominal. The previous values must equal those used for
    // encoding.
    const uint32_t time = Word(previousWord) + Word(stored.time ^ previousTime);
    const auto shortfall = static_cast<int32_t>((Word(stored.distance) + Word(previousTime)) ^ time);
    return {nominalDistance - static_cast<float>(shortfall) * kMetresPerOvershootUnit, static_cast<int32_t>(time)};
}
