/*
 * Loads two kinds of sound tag. Defining a sound passes its data to the installed sound handler
 * and stores the returned handle in the movie under the sound's id. Starting a sound looks up that
 * id and queues a tag that holds the handle, which plays or stops the sound once its frame
 * executes. A sound must therefore be defined before a tag that starts it is loaded.
 */
#include "swfplayer/media/SoundTags.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/media/Adpcm.h"
#include "swfplayer/movie/MovieDefinitionSub.h"
#include "swfplayer/movie/SoundSample.h"

#include <algorithm>

namespace swfplayer
{

namespace
{

/// Starts or stops a sound when its frame is played, but not when that is jumped over.
class StartSoundTag final : public ExecuteTag
{
public:
    /// Reads a SOUNDINFO record up to its envelope, which has no effect.
    StartSoundTag(Stream& in, int handle) : m_handle(handle)
    {
        constexpr uint8_t kHasInPoint = 0x01;
        constexpr uint8_t kHasOutPoint = 0x02;
        constexpr uint8_t kHasLoops = 0x04;
        constexpr uint8_t kSyncStop = 0x20;

        const uint8_t flags = in.readU8();
        m_stops = flags & kSyncStop;
        // The points are read just to move the stream on to the loop count, so their order must
        // match the record.
        for (const uint8_t point : {kHasInPoint, kHasOutPoint})
            if (flags & point)
                in.readUI32();
        if (flags & kHasLoops)
            m_loopCount = in.readU16();
    }

    void execute(SpriteInstance&) override
    {
        // The handler is looked up at play time, and without one the tag does nothing.
        if (SoundHandler* handler = SoundHandler::installed)
            m_stops ? handler->stopSound(m_handle) : handler->playSound(m_handle, m_loopCount);
    }

    void executeState(SpriteInstance&) override {}

private:
    int m_handle = -1;
    int m_loopCount = 0;
    bool m_stops = false;
};

// A view and not a copy: the range must outlive it.
template <class Range>
std::span<const uint8_t> bytesOf(const Range& range)
{
    return {reinterpret_cast<const uint8_t*>(range.data()), range.size() * sizeof range[0]};
}

}  // namespace

void defineSoundLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const auto format = static_cast<int>(in.readUInt(4));
    const int rate = kSoundSampleRates[in.readUInt(2)];
    const bool is16Bit = in.readBool();
    const bool isStereo = in.readBool();
    // The count is unsigned in the tag, so large values are capped to fit an int.
    const auto sampleCount = static_cast<int>(std::min<uint32_t>(in.readUI32(), INT32_MAX));

    SoundHandler* handler = SoundHandler::installed;
    if (!handler)
        return;

    int handle = -1;
    if (format == SoundAdpcm)
    {
        const int channels = isStereo ? 2 : 1;
        const std::vector<int16_t> samples = decodeAdpcm(in, sampleCount, channels);
        // Counted from what was decoded, which may be less than the tag promised: 10 stereo values
        // are 5 samples per channel.
        handle = handler->createSound(bytesOf(samples), static_cast<int>(samples.size()) / channels, SoundNative16,
                                      rate, isStereo);
    }
    else
    {
        // The rest of the tag is the data, or nothing if the header already ran past its end.
        const std::string_view data = in.readStringView(std::max(in.getTagEndPosition() - in.getPosition(), 0));
        // Uncompressed 8-bit sound keeps its own format number.
        const bool isNative = format == SoundUncompressed && is16Bit;
        handle = handler->createSound(bytesOf(data), sampleCount, isNative ? SoundNative16 : format, rate, isStereo);
    }
    movie.addSound(id, new SoundSample(movie.getPlayer(), handle));
}

void startSoundLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    if (const auto* sample = objectCast<SoundSample>(movie.getSound(id)))
        movie.addExecuteTag(std::make_unique<StartSoundTag>(in, sample->getHandle()));
    else if (SoundHandler::installed)
        logError("start_sound_loader: sound_id %d is not defined\n", id);
}

}  // namespace swfplayer
