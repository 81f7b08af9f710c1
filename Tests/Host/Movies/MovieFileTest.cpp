/*
 * Decodes small fixture films through MovieFile and compares pictures, times, sound and log lines
 * with what the fixtures are known to hold. A film is opened, then NextPicture is called until it
 * returns something other than Picture, with TakeSound collecting the samples decoded on the way.
 * The colours of picture k are turned k places, so a skipped, repeated or misplaced picture shows
 * up as a wrong colour. Files that can't be opened give a null film and one warning.
 */
#include "host/MovieFile.h"
#include "Support/TestFiles.h"
#include "host/Log.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace
{

using namespace host;

constexpr int kWidth = 64;  ///< the fixtures' films
constexpr int kHeight = 48;
constexpr int kFrames = 6;
constexpr double kFrameSeconds = 1.0 / 25;
/// Top left, top right, bottom left, bottom right; picture k turns them k places.
constexpr std::array<std::array<int, 3>, 4> kColours = {{{220, 30, 30}, {30, 200, 40}, {40, 60, 210}, {240, 240, 240}}};
/// 4:2:0 and 8-bit code values round each colour a little on the way.
constexpr int kTolerance = 4;

std::array<int, 3> PixelAt(const Image& picture, int x, int y)
{
    // Rows are packed without padding, four bytes to a pixel. In a picture 64 wide, (16, 12)
    // starts at byte (12 * 64 + 16) * 4 = 3136.
    const size_t at = (static_cast<size_t>(y) * picture.width + x) * 4;
    return {picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]};
}

/// The colour at the middle of each quadrant is the one that the writer put there.
void ExpectQuadrants(const Image& picture, int turn)
{
    const std::array<std::pair<int, int>, 4> centres = {{{kWidth / 4, kHeight / 4},
                                                         {3 * kWidth / 4, kHeight / 4},
                                                         {kWidth / 4, 3 * kHeight / 4},
                                                         {3 * kWidth / 4, 3 * kHeight / 4}}};
    for (size_t quadrant = 0; quadrant < centres.size(); ++quadrant)
    {
        const auto [x, y] = centres[quadrant];
        const std::array<int, 3> seen = PixelAt(picture, x, y);
        // The turn wraps after four pictures: in picture 5 the top left takes colour (0 + 5) % 4 =
        // 1, the green.
        const std::array<int, 3>& wanted = kColours[(quadrant + turn) % kColours.size()];
        for (size_t channel = 0; channel < 3; ++channel)
            EXPECT_LE(std::abs(seen[channel] - wanted[channel]), kTolerance)
                << "picture " << turn << ", quadrant " << quadrant << ", channel " << channel;
    }
}

/// The decoders' own chatter comes at the debugging level.
std::vector<LogLine> Warnings(const LogCapture& log)
{
    std::vector<LogLine> lines = log.Lines();
    std::erase_if(lines, [](const LogLine& line) { return line.level < LogLevel::Warning; });
    return lines;
}

TEST(MovieFile, DecodesEachPictureAtItsSizeColoursAndTime)
{
    const std::unique_ptr<MovieFile> film = MovieFile::Open(test::Fixture("quadrants.y4m"));
    ASSERT_TRUE(film);
    EXPECT_EQ(film->Width(), kWidth);
    EXPECT_EQ(film->Height(), kHeight);
    EXPECT_DOUBLE_EQ(film->PixelAspect(), 1.0);
    EXPECT_FALSE(film->HasSound());

    Image picture;
    // Starts at a time no picture has, so the first picture's 0.0 must really have been written.
    double seconds = -1.0;
    for (int k = 0; k < kFrames; ++k)
    {
        ASSERT_EQ(film->NextPicture(picture, seconds), MovieFile::Result::Picture) << k;
        EXPECT_EQ(picture.width, kWidth);
        EXPECT_EQ(picture.height, kHeight);
        // An assertion and not an expectation, because the lines below index into the pixels and a
        // short buffer would be read past its end.
        ASSERT_EQ(picture.pixels.size(), size_t{kWidth} * kHeight * 4);
        EXPECT_NEAR(seconds, k * kFrameSeconds, 1e-9);
        EXPECT_EQ(picture.pixels[3], 255);
        ExpectQuadrants(picture, k);
    }
    EXPECT_EQ(film->NextPicture(picture, seconds), MovieFile::Result::End);
    // The end is lasting: asking again gives End once more.
    EXPECT_EQ(film->NextPicture(picture, seconds), MovieFile::Result::End);
}

/// Root mean square of one channel, and how often it crosses zero.
std::pair<double, int> Measure(const std::vector<int16_t>& stereo, size_t channel)
{
    // Left and right samples alternate, so one channel is every second sample from its own index.
    // Zero counts as positive, and the first sample of a channel has none before it to compare
    // with. The input must not be empty, since the sum is divided by the number of frames.
    double sum = 0.0;
    int crossings = 0;
    for (size_t i = channel; i < stereo.size(); i += 2)
    {
        sum += static_cast<double>(stereo[i]) * stereo[i];
        if (i >= 2 && (stereo[i - 2] < 0) != (stereo[i] < 0))
            ++crossings;
    }
    return {std::sqrt(sum / static_cast<double>(stereo.size() / 2)), crossings};
}

TEST(MovieFile, DecodesTheSoundBesideThePictures)
{
    const std::unique_ptr<MovieFile> film = MovieFile::Open(test::Fixture("tone.avi"));
    ASSERT_TRUE(film);
    ASSERT_TRUE(film->HasSound());
    std::vector<int16_t> sound;
    Image picture;
    double seconds = 0.0;
    int pictures = 0;
    while (film->NextPicture(picture, seconds) == MovieFile::Result::Picture)
    {
        // The picture number goes up with each picture checked, so it is both the expected turn
        // and the final count.
        ExpectQuadrants(picture, pictures++);
        // Sound is drained after each picture and joined in order; the samples still held once the
        // pictures have ended are fetched after the loop.
        const std::vector<int16_t> more = film->TakeSound();
        sound.insert(sound.end(), more.begin(), more.end());
    }
    const std::vector<int16_t> rest = film->TakeSound();
    sound.insert(sound.end(), rest.begin(), rest.end());
    EXPECT_EQ(pictures, kFrames);

    // 0.24 s of a 440 Hz sine at half the full scale, on both sides.
    const double length = kFrames * kFrameSeconds;
    // 2 * 44100 * 0.24 is 21168 samples, and the result may be off by 64 frames of two samples.
    EXPECT_NEAR(static_cast<double>(sound.size()), 2 * 44100 * length, 2 * 64);
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto [rms, crossings] = Measure(sound, channel);
        // A sine's root mean square is its peak divided by the root of two, here about 11585.
        EXPECT_NEAR(rms, 0.5 * 32767 / std::sqrt(2.0), 100.0) << channel;
        // A sine crosses zero twice a cycle: 2 * 440 * 0.24 is about 211.
        EXPECT_NEAR(crossings, 2 * 440 * length, 2) << channel;
    }
}

TEST(MovieFile, RefusesWhatIsNoFilmAndSaysWhy)
{
    // An empty reason matches any text; for those rows the length check at the end of the loop
    // still demands some explanation.
    const std::pair<std::string, const char*> cases[] = {
        {test::Fixture("missing.mp4").string(), "No such file"},
        {test::Fixture("empty.mp4").string(), ""},
        {test::Fixture("notes.txt").string(), ""},
        {test::Fixture("still.png").string(), "still picture"},
        {"http://localhost/film.mp4", ""},
    };
    for (const auto& [path, reason] : cases)
    {
        // A fresh capture for each path, so that the single warning counted below belongs to this
        // path alone.
        const LogCapture log;
        EXPECT_FALSE(MovieFile::Open(path)) << path;
        const std::vector<LogLine> warnings = Warnings(log);
        ASSERT_EQ(warnings.size(), 1u) << path << "\n" << log.Text();
        EXPECT_THAT(warnings[0].text, testing::StartsWith(path + ": ")) << path;
        EXPECT_THAT(warnings[0].text, testing::HasSubstr(reason)) << path;
        // The colon and space take two characters, so at least three must follow them.
        EXPECT_GT(warnings[0].text.size(), path.size() + 4) << "no reason given for " << path;
    }
}

TEST(MovieFile, EndsWhereTheFileIsDamagedOrCut)
{
    // The damaged film's fourth picture has a broken marker; the cut one stops inside its third.
    const std::pair<const char*, int> cases[] = {{"damaged.y4m", 3}, {"cut-short.y4m", 2}};
    for (const auto& [name, good] : cases)
    {
        const LogCapture log;
        const std::unique_ptr<MovieFile> film = MovieFile::Open(test::Fixture(name));
        ASSERT_TRUE(film) << name;
        Image picture;
        double seconds = 0.0;
        int decoded = 0;
        MovieFile::Result result = MovieFile::Result::Picture;
        // Pictures ahead of the fault must still have the right colours, not just the right count.
        while ((result = film->NextPicture(picture, seconds)) == MovieFile::Result::Picture)
            ExpectQuadrants(picture, decoded++);
        EXPECT_EQ(decoded, good) << name;
        // The fault may be reported as Damaged or as a plain End. If it is Damaged, the log has to
        // say so, and in both cases the next call gives End.
        if (result == MovieFile::Result::Damaged)
        {
            EXPECT_TRUE(log.Contains("damaged")) << log.Text();
        }
        EXPECT_EQ(film->NextPicture(picture, seconds), MovieFile::Result::End) << name;
    }
}

}  // namespace
