/*
 * Tests the checkpoint records of a run from recording to pacing. A recorder turns the car's
 * progress into one record per 50 units of distance, each scrambled with the record before it and
 * one of them also masked by bits that depend on the header. A pacer walks the same records in
 * order and reports how far the present time is from the recorded one. The remaining tests check
 * the binary and text forms, including an older layout, and what happens to damaged input.
 */
#include "Race/Replay/TrackCheckpointsData.h"
#include "Race/Replay/TrackCheckpointsPacer.h"
#include "Race/Replay/TrackCheckpointsRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace
{

/// The times at which the recorded car passed 50, 100 ... and the distances that it had covered then.
struct Crossing
{
    // Where the car was in the frame that noticed the mark, which may be well past the mark
    // itself.
    float distance = 0.0f;
    int32_t timeMs = 0;
};

// Plays a whole race through the recorder. The recorder fills the shared run, so the caller gets
// the records through the pointer returned.
std::shared_ptr<TrackCheckpointsData> Record(const TrackCheckpointsData::Header& header, float raceLength,
                                             std::initializer_list<Crossing> crossings, int32_t finishMs)
{
    auto run = std::make_shared<TrackCheckpointsData>();
    // The header has to be in place before the recorder starts, since the mask that goes into the
    // records depends on it.
    run->header = header;
    TrackCheckpointsRecorder recorder(run);
    recorder.Start(raceLength);
    for (const Crossing& crossing : crossings)
        recorder.Update(crossing.distance, crossing.timeMs);
    recorder.Finish(finishMs);
    return run;
}

/// What a pacer that follows the run reads at each checkpoint, as (distance, time) in the clear.
std::vector<Crossing> Follow(std::shared_ptr<TrackCheckpointsData> run)
{
    std::vector<Crossing> seen;
    TrackCheckpointsPacer pacer(std::move(run));
    pacer.Start();
    // Steps of 0.5 let a checkpoint be seen at most that much too late, and records beyond 2000
    // are not reached. The present time is given as 0, so the offset is minus the recorded time in
    // seconds: 3000 ms comes back as -3.0.
    for (float distance = 0.0f; distance < 2000.0f; distance += 0.5f)
        if (const std::optional<float> offset = pacer.Update(distance, 0))
            seen.push_back({distance, static_cast<int32_t>(std::lround(-*offset * 1000.0f))});
    return seen;
}

/// The recorded times in the clear, however far the car has to go to reach each checkpoint.
std::vector<int32_t> FollowTimes(std::shared_ptr<TrackCheckpointsData> run)
{
    std::vector<int32_t> times;
    TrackCheckpointsPacer pacer(std::move(run));
    pacer.Start();
    // An infinite distance passes the next checkpoint whatever its distance says, one for each
    // call, so even records with spoiled distances are read. The loop ends when the pacer has none
    // left.
    while (const std::optional<float> offset = pacer.Update(std::numeric_limits<float>::infinity(), 0))
        times.push_back(static_cast<int32_t>(std::lround(-*offset * 1000.0f)));
    return times;
}

}  // namespace

TEST(CheckpointRun, ScramblesEachRecordWithTheOneBefore)
{
    // Worked by hand from the encoding: the overshoot in units of 0.00001, xor the time, less the previous time;
    // and the time less the previous first word, xor the previous time.
    const TrackCheckpoint first = EncodeTrackCheckpoint(50.0f, {50.25f, 3000}, 0.0f, 0);
    // The overshoot is the mark less the distance, so 50.25 gives -25000. Xor 3000 makes that
    // -27168, and the previous time of 0 takes nothing off.
    EXPECT_EQ(first, (TrackCheckpoint{-27168.0f, 3000}));
    const TrackCheckpoint second = EncodeTrackCheckpoint(100.0f, {100.5f, 6200}, first.distance, 3000);
    // Here -50000 xor 6200 is -56184, less 3000 is -59184. The time is 6200 + 27168 = 33368, and
    // xor 3000 makes it 35296.
    EXPECT_EQ(second, (TrackCheckpoint{-59184.0f, 35296}));

    // Decoding needs the scrambled first word of the previous record but its time in the clear.
    // The time has to come first, 35296 xor 3000 less 27168 being 6200, because the distance is
    // then unscrambled with it.
    const TrackCheckpoint decoded = DecodeTrackCheckpoint(100.0f, second, first.distance, 3000);
    EXPECT_EQ(decoded.time, 6200);
    EXPECT_FLOAT_EQ(decoded.distance, 100.5f);
}

TEST(CheckpointRun, RecordsEveryMarkOncePerFrameAndTheFinish)
{
    // The frame at 40 reaches no mark. The frame at 160 has passed three but records only the
    // first, and the others wait for the next frames.
    const auto run = Record({.trackId = 60, .tier = 3, .carId = 12}, 1000.0f,
                            {{40.0f, 900}, {160.0f, 3000}, {170.0f, 3100}, {260.0f, 5000}}, 20000);
    EXPECT_GE(run->checkpoints.capacity(), 30u);  // 1000 / 50 + 10
    // The start; 50 when 160 was covered, 100 in the next frame, 150; and the finish at the next mark, 200.
    ASSERT_EQ(run->checkpoints.size(), 5u);
    EXPECT_EQ(run->checkpoints[0], TrackCheckpoint());

    TrackCheckpointsData copy;
    ASSERT_TRUE(copy.LoadFromString(run->ToString()));
    EXPECT_EQ(copy.header, run->header);
    EXPECT_EQ(copy.checkpoints, run->checkpoints);

    // The start record is not reported, so five records give four crossings.
    const std::vector<Crossing> seen = Follow(run);
    ASSERT_EQ(seen.size(), 4u);
    const int32_t times[] = {3000, 3100, 5000, 20000};
    // The finish is recorded at the mark of 200 but with the race length as its distance, so the
    // pacer reports it at 1000.
    const float distances[] = {160.0f, 170.0f, 260.0f, 1000.0f};
    for (size_t k = 0; k < seen.size(); ++k)
    {
        EXPECT_EQ(seen[k].timeMs, times[k]) << k;
        EXPECT_NEAR(seen[k].distance, distances[k], 0.5f) << k;
    }
}

TEST(CheckpointRun, AChangedHeaderSpoilsTheTimesFromTheMaskedRecordOn)
{
    auto run = std::make_shared<TrackCheckpointsData>();
    run->header = {.trackId = 61, .tier = 2, .carId = 7};
    TrackCheckpointsRecorder recorder(run);
    recorder.Start(1000.0f);
    // A car exactly on a mark has reached it, so each call adds one record and the overshoot is 0.
    for (int mark = 1; mark <= 12; ++mark)
        recorder.Update(50.0f * static_cast<float>(mark), 1000 * mark);
    const std::vector<int32_t> honest = FollowTimes(run);
    ASSERT_EQ(honest.size(), 12u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(honest[static_cast<size_t>(k)], 1000 * (k + 1)) << k;

    // The masked record must be one that the pacer reports and not the start, or the comparison
    // below would have nothing to show.
    const int masked = ComputeCheckpointMask(*run).index;
    ASSERT_GE(masked, 1);
    ASSERT_LT(masked, 12);
    run->header.carId = 8;  // the mask's bits change, not the record that it masks
    ASSERT_EQ(ComputeCheckpointMask(*run).index, masked);
    const std::vector<int32_t> forged = FollowTimes(run);
    // The spoiled records are still all read, and only their contents differ. Each one is decoded
    // with the values of the one before, so the error carries on to the end.
    ASSERT_EQ(forged.size(), honest.size());
    for (int k = 0; k < 12; ++k)
    {
        // Record k + 1 is read at index k.
        if (k + 1 < masked)
            EXPECT_EQ(forged[static_cast<size_t>(k)], honest[static_cast<size_t>(k)]) << k;
        else
            EXPECT_NE(forged[static_cast<size_t>(k)], honest[static_cast<size_t>(k)]) << k;
    }
}

TEST(CheckpointRun, PacesAgainstAPlainRunAndIgnoresOneTooShort)
{
    auto plain = std::make_shared<TrackCheckpointsData>();
    plain->checkpoints = {{50.5f, 3000}, {100.0f, 62345}};
    TrackCheckpointsPacer pacer(plain);
    pacer.Start();
    EXPECT_FALSE(pacer.Update(50.0f, 2000));
    // A positive offset means behind the recorded run: 3500 against 3000 is 0.5 s. In this plain
    // run the first record is reported too, not passed over as a start.
    EXPECT_FLOAT_EQ(*pacer.Update(50.5f, 3500), 0.5f);
    EXPECT_NEAR(*pacer.Update(100.0f, 63000), 0.655f, 1e-4f);
    EXPECT_FALSE(pacer.Update(500.0f, 90000));

    auto single = std::make_shared<TrackCheckpointsData>();
    // A run with one record gives nothing to pace against, and the same goes for no run at all.
    single->checkpoints = {{}};
    TrackCheckpointsPacer idle(single);
    idle.Start();
    EXPECT_FALSE(idle.Update(1000.0f, 1000));
    TrackCheckpointsPacer none(nullptr);
    none.Start();
    EXPECT_FALSE(none.Update(1000.0f, 1000));
}

TEST(CheckpointRun, RefusesTextsCutShortOrWithTooManyRecords)
{
    const auto run = Record({.trackId = 60, .carId = 12}, 500.0f, {{60.0f, 2000}}, 9000);
    std::vector<uint8_t> bytes = run->Serialize();
    // The header and the record count take 100 bytes, the count being the last four of them, and a
    // record takes 8.
    ASSERT_EQ(bytes.size(), 100u + 8u * run->checkpoints.size());

    TrackCheckpointsData read;
    // Only the last record is incomplete, yet nothing that was read before it may stay behind in
    // the object.
    EXPECT_FALSE(read.Parse(std::span(bytes).first(bytes.size() - 1)));
    EXPECT_EQ(read.header, TrackCheckpointsData::Header());
    EXPECT_TRUE(read.checkpoints.empty());

    // 2^30 records of 8 bytes would be 2^33 bytes, a size that wraps round to 0 in 32 bits, so the
    // count has to be checked without such a product.
    const uint32_t tooMany = 1u << 30;
    std::memcpy(bytes.data() + 96, &tooMany, sizeof tooMany);
    EXPECT_FALSE(read.Parse(bytes));
    EXPECT_TRUE(read.checkpoints.empty());

    EXPECT_FALSE(read.LoadFromString("not base64!"));
    EXPECT_TRUE(read.LoadFromString(""));
    EXPECT_EQ(read.header.version, 1);
}

TEST(CheckpointRun, ReadsTheLayoutWithoutVersion)
{
    // Track id, game mode, car id, paint; 52 bytes of set-up values, 16 of stages; one record.
    std::vector<uint8_t> bytes(16 + 52 + 16 + 4 + 8);
    const int32_t words[] = {70, 2, 4711, 5};
    std::memcpy(bytes.data(), words, sizeof words);
    // The stages start at 16 + 52 = 68, the record count at 84 and the record at 88. The set-up
    // values between are left at zero.
    const int32_t stages[] = {1, 2, 3, 4};
    std::memcpy(bytes.data() + 68, stages, sizeof stages);
    const uint32_t count = 1;
    std::memcpy(bytes.data() + 84, &count, sizeof count);
    const TrackCheckpoint record{50.0f, 1234};
    std::memcpy(bytes.data() + 88, &record, sizeof record);

    TrackCheckpointsData read;
    ASSERT_TRUE(read.Parse(bytes));
    EXPECT_EQ(read.header.version, 1);
    EXPECT_EQ(read.header.trackId, 70);
    EXPECT_EQ(read.header.gameMode, 2);
    EXPECT_EQ(read.header.carId, 4711);
    EXPECT_EQ(read.header.colourIndex, 5);
    EXPECT_EQ(read.header.raceMod, 0);
    EXPECT_EQ(read.header.tier, 0);  // no car has that id
    // The suspension is the last of the four stages, which shows that they are read from the right
    // offset.
    EXPECT_EQ(read.header.suspensionStage, 4);
    EXPECT_EQ(read.checkpoints, std::vector<TrackCheckpoint>{record});
}
