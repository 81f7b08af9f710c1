#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Metres between the checkpoints of a run.
constexpr float kCheckpointSpacing = 50.0f;

/// The distance covered in metres and the race time in ms, or the two scrambled words that stand for them.
struct TrackCheckpoint
{
    float distance = 0.0f;
    int32_t time = 0;

    bool operator==(const TrackCheckpoint&) const = default;
};

/// A recorded race, against which another player's opponent is paced.
struct TrackCheckpointsData
{
    /// In the order, and of the size, that it has in the binary form.
    struct Header
    {
        int32_t version = 1;
        int32_t trackId = 0;
        int32_t gameMode = 0;
        int32_t raceMod = 0;
        int32_t tier = 0;
        int32_t carId = 0;
        int32_t colourIndex = 0;             ///< 255 for none.
        std::array<float, 4> tuning{};       ///< The first four floats of the car's `CarSetup`.
        std::array<float, 9> performance{};  ///< Its other nine.
        int32_t brakesStage = 0;
        int32_t gearboxStage = 0;
        int32_t engineStage = 0;
        int32_t suspensionStage = 0;

        bool operator==(const Header&) const = default;
    };

    Header header;
    std::vector<TrackCheckpoint> checkpoints;  ///< Scrambled when the first is all zero.

    std::vector<uint8_t> Serialize() const;
    /// Also reads the layout that has no version. Bytes that are cut short leave an empty run and give false.
    bool Parse(std::span<const uint8_t> bytes);

    /// The binary form in Base64.
    std::string ToString() const;
    bool LoadFromString(std::string_view text);
};

/// Ties one checkpoint to the header, so that a run whose header was changed is spoilt from there on.
struct CheckpointMask
{
    int32_t index = 0;
    int32_t bits = 0;

    /// Masks and unmasks.
    TrackCheckpoint Apply(TrackCheckpoint record, size_t recordIndex) const;
};

CheckpointMask ComputeCheckpointMask(const TrackCheckpointsData& run);

/// Each record depends on the one before: on its stored first word, and on its true time.
TrackCheckpoint EncodeTrackCheckpoint(float nominalDistance, TrackCheckpoint plain, float previousWord,
                                      int32_t previousTime);
TrackCheckpoint DecodeTrackCheckpoint(float nominalDistance, TrackCheckpoint stored, float previousWord,
                                      int32_t previousTime);
