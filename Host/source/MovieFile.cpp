/*
 * Reads a film with FFmpeg and gives its pictures one at a time as RGBA, with the sound converted
 * to 16-bit stereo on the side. Open finds the streams and prepares the decoders, or logs a reason
 * and returns null. NextPicture asks the picture decoder for a frame and feeds it through
 * ReadPacket until one comes out. Sound packets met on the way are decoded into m_sound, which
 * grows until TakeSound empties it, so sound is available only as far as the file has been read.
 * All steps share one packet and one frame without a lock, so a film must be used by one thread at
 * a time.
 */
#include "host/MovieFile.h"

#include "host/AudioOutput.h"
#include "host/Log.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>

namespace host
{
namespace
{

constexpr int kRgbaBytes = 4;

/// Containers that the decoders open but that hold no film: pictures, and text shown as a terminal would.
bool IsStillPictureFormat(std::string_view name)
{
    // FFmpeg names its readers for single pictures after the format, as in "png_pipe".
    return name == "image2" || name == "tty" || name.ends_with("_pipe");
}

std::string ErrorText(int error)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(error, text.data(), text.size());
    return text.data();
}

/// The decoders' own messages are for debugging; the reasons that matter are logged by the file.
void ForwardDecoderLog(void* /*context*/, int level, const char* format, va_list arguments)
{
    // FFmpeg hands a callback messages of every level and leaves the filtering to it. Lower
    // numbers are more serious.
    if (level <= av_log_get_level() && IsLogged(LogLevel::Debug))
        LogFormatV(LogLevel::Debug, "movie", format, arguments);
}

void RouteDecoderLog()
{
    // The level and the callback belong to the whole process, so they are set once and not for
    // each film.
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback(&ForwardDecoderLog);
    });
}

struct CodecContextDeleter
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

CodecContext OpenDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return nullptr;
    // Tells the decoder the unit of the packets' time stamps.
    context->pkt_timebase = stream.time_base;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

}  // namespace

// Owns all that FFmpeg allocates for one film. Open may give up at any step, so the destructor has
// to cope with members that are still null; the FFmpeg calls in it accept that.
struct MovieFile::Codecs
{
    AVFormatContext* format = nullptr;
    CodecContext video;
    CodecContext sound;
    int videoStream = -1;
    int soundStream = -1;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;

    ~Codecs()
    {
        swr_free(&resampler);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        video.reset();
        sound.reset();
        avformat_close_input(&format);
    }
};

MovieFile::MovieFile(std::string path) : m_path(std::move(path)), m_codecs(std::make_unique<Codecs>()) {}

MovieFile::~MovieFile() = default;

std::unique_ptr<MovieFile> MovieFile::Open(const std::string& path)
{
    RouteDecoderLog();
    std::unique_ptr<MovieFile> file(new MovieFile(path));
    Codecs& codecs = *file->m_codecs;
    // Returning null from Open also destroys the half-built file, which frees whatever was opened
    // so far.
    const auto fail = [&](std::string_view reason) {
        LogFormat(LogLevel::Warning, "movie", "%s: %.*s", path.c_str(), static_cast<int>(reason.size()), reason.data());
        return nullptr;
    };
    if (!codecs.packet || !codecs.frame)
        return fail("out of memory");

    // The name is a file's, never an address or a pipe.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The prefix makes FFmpeg take the rest as a plain path, even if the name has a colon and
    // looks like an address. When opening fails, FFmpeg frees the context and sets the pointer to
    // null, so the destructor does not free it again.
    const int opened = avformat_open_input(&codecs.format, ("file:" + path).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return fail(ErrorText(opened));
    if (IsStillPictureFormat(codecs.format->iformat->name))
        return fail("a still picture or text, not a film");
    // Reads ahead in the file to fill in what the header leaves out, such as sizes and rates.
    if (const int found = avformat_find_stream_info(codecs.format, nullptr); found < 0)
        return fail(ErrorText(found));

    codecs.videoStream = av_find_best_stream(codecs.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (codecs.videoStream < 0)
        return fail("no picture stream");
    AVStream& video = *codecs.format->streams[codecs.videoStream];
    codecs.video = OpenDecoder(video);
    if (!codecs.video)
        return fail(std::string("no decoder for its pictures (") + avcodec_get_name(video.codecpar->codec_id) + ")");
    if (codecs.video->width <= 0 || codecs.video->height <= 0)
        return fail("its pictures have no size");
    file->m_width = codecs.video->width;
    file->m_height = codecs.video->height;
    // Seconds per picture, the inverse of the rate: 25/1 gives 0.04. ReceivePicture falls back on
    // it for pictures without a time stamp. With an unknown rate the member keeps its initial
    // value.
    if (const AVRational rate = av_guess_frame_rate(codecs.format, &video, nullptr); rate.num > 0 && rate.den > 0)
        file->m_pictureSeconds = static_cast<double>(rate.den) / rate.num;
    // A numerator of 0 means that the shape of the pixels is unknown.
    if (const AVRational aspect = av_guess_sample_aspect_ratio(codecs.format, &video, nullptr); aspect.num > 0)
        file->m_pixelAspect = av_q2d(aspect);

    // A film plays without its sound when the sound cannot be decoded.
    codecs.soundStream = av_find_best_stream(codecs.format, AVMEDIA_TYPE_AUDIO, -1, codecs.videoStream, nullptr, 0);
    if (codecs.soundStream >= 0)
        codecs.sound = OpenDecoder(*codecs.format->streams[codecs.soundStream]);
    if (codecs.sound)
    {
        AVChannelLayout input{};
        // Some files tell only how many channels there are, not which. The usual layout for that
        // number is then assumed, such as stereo for two.
        if (av_channel_layout_check(&codecs.sound->ch_layout) &&
            codecs.sound->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_copy(&input, &codecs.sound->ch_layout);
        else
            av_channel_layout_default(&input, std::max(codecs.sound->ch_layout.nb_channels, 1));
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&codecs.resampler, &stereo, AV_SAMPLE_FMT_S16, kAudioSampleRate, &input,
                                codecs.sound->sample_fmt, codecs.sound->sample_rate, 0, nullptr) < 0 ||
            swr_init(codecs.resampler) < 0)
        {
            Log(LogLevel::Warning, "movie", path + ": its sound cannot be converted; it plays without");
            // Without a decoder HasSound answers false and ReadPacket passes over the sound
            // packets, so the missing resampler is never used.
            codecs.sound.reset();
        }
        av_channel_layout_uninit(&input);
    }
    return file;
}

bool MovieFile::HasSound() const
{
    return m_codecs->sound != nullptr;
}

MovieFile::Result MovieFile::Fail(const char* what, int error)
{
    LogFormat(LogLevel::Warning, "movie", "%s: damaged, %s: %s", m_path.c_str(), what, ErrorText(error).c_str());
    // Damage is reported once; after that NextPicture gives End.
    m_finished = true;
    return Result::Damaged;
}

MovieFile::Result MovieFile::NextPicture(Image& picture, double& seconds)
{
    while (!m_finished)
    {
        // The decoder is asked before it is fed, because one packet may yield several pictures, or
        // none until later packets arrive.
        const int received = avcodec_receive_frame(m_codecs->video.get(), m_codecs->frame);
        if (received == 0)
            return ReceivePicture(picture, seconds);
        if (received == AVERROR_EOF)
            break;
        if (received != AVERROR(EAGAIN))
            return Fail("a picture does not decode", received);
        // The decoder wants more input but the file is at its end, so nothing more can come.
        if (m_draining)
            break;
        if (!ReadPacket())
            return Result::Damaged;
    }
    m_finished = true;
    return Result::End;
}

// Feeds one packet to the decoder it belongs to. False means that Fail has already logged the
// damage; the end of the file is a normal step and gives true.
bool MovieFile::ReadPacket()
{
    Codecs& codecs = *m_codecs;
    const int read = av_read_frame(codecs.format, codecs.packet);
    if (read == AVERROR_EOF)
    {
        m_draining = true;
        // An empty packet tells the decoder that the input is over. It then hands out the pictures
        // it still holds back for reordering, which NextPicture goes on to collect.
        avcodec_send_packet(codecs.video.get(), nullptr);
        if (codecs.sound)
        {
            avcodec_send_packet(codecs.sound.get(), nullptr);
            DecodeSound();
        }
        return true;
    }
    if (read < 0)
    {
        Fail("the file cannot be read on", read);
        return false;
    }

    int sent = 0;
    if (codecs.packet->stream_index == codecs.videoStream)
        sent = avcodec_send_packet(codecs.video.get(), codecs.packet);
    else if (codecs.sound && codecs.packet->stream_index == codecs.soundStream &&
             avcodec_send_packet(codecs.sound.get(), codecs.packet) >= 0)
        DecodeSound();  // damaged sound is only silence
    av_packet_unref(codecs.packet);
    // AVERROR(EAGAIN) only means that the decoder wants its output fetched first, which is no
    // damage.
    if (sent < 0 && sent != AVERROR(EAGAIN))
    {
        Fail("a picture does not decode", sent);
        return false;
    }
    return true;
}

void MovieFile::DecodeSound()
{
    Codecs& codecs = *m_codecs;
    while (avcodec_receive_frame(codecs.sound.get(), codecs.frame) == 0)
    {
        // An upper limit that includes samples still held in the resampler, so the vector is first
        // made too large and then cut. With room for 1100 samples per channel and 1024 converted,
        // the last 76 are removed.
        const int room = swr_get_out_samples(codecs.resampler, codecs.frame->nb_samples);
        if (room > 0)
        {
            const size_t start = m_sound.size();
            m_sound.resize(start + static_cast<size_t>(room) * kAudioChannels);
            // Taken after the resize, which may have moved the buffer.
            auto* out = reinterpret_cast<uint8_t*>(m_sound.data() + start);
            const int converted =
                swr_convert(codecs.resampler, &out, room, const_cast<const uint8_t**>(codecs.frame->extended_data),
                            codecs.frame->nb_samples);
            // A failed conversion gives a negative number and counts as no samples, so only the
            // added room is dropped.
            m_sound.resize(start + static_cast<size_t>(std::max(converted, 0)) * kAudioChannels);
        }
        av_frame_unref(codecs.frame);
    }
}

MovieFile::Result MovieFile::ReceivePicture(Image& picture, double& seconds)
{
    Codecs& codecs = *m_codecs;
    AVFrame& frame = *codecs.frame;
    const AVStream& stream = *codecs.format->streams[codecs.videoStream];
    const int64_t stamp = frame.best_effort_timestamp;
    if (stamp != AV_NOPTS_VALUE)
    {
        // Some streams do not start at 0, and the film's time should. With a time base of 1/1000,
        // a stamp of 4500 and a start of 1500 give 3.0 seconds.
        const int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
        seconds = static_cast<double>(stamp - start) * stream.time_base.num / stream.time_base.den;
    }
    else
        seconds = static_cast<double>(m_picturesDecoded) * m_pictureSeconds;
    ++m_picturesDecoded;

    // Returns the same scaler as long as size and format stay the same, and a new one if they
    // change within the film. Only the format is converted; the size is kept.
    codecs.scaler =
        sws_getCachedContext(codecs.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                             frame.width, frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!codecs.scaler || frame.width <= 0 || frame.height <= 0)
    {
        av_frame_unref(&frame);
        return Fail("a picture cannot be converted", AVERROR(EINVAL));
    }
    picture.width = frame.width;
    picture.height = frame.height;
    // Widened before multiplying, so that a large picture does not overflow an int. A picture of
    // 640 by 480 takes 1,228,800 bytes.
    picture.pixels.resize(static_cast<size_t>(frame.width) * frame.height * kRgbaBytes);
    uint8_t* rows[] = {picture.pixels.data()};
    // The rows follow each other without padding, as the size of the buffer assumes.
    const int pitches[] = {frame.width * kRgbaBytes};
    sws_scale(codecs.scaler, frame.data, frame.linesize, 0, frame.height, rows, pitches);
    // Must be released before the next read, since DecodeSound uses the same frame.
    av_frame_unref(&frame);
    return Result::Picture;
}

std::vector<int16_t> MovieFile::TakeSound()
{
    // Hands over the samples gathered since the last call and leaves the buffer empty.
    return std::exchange(m_sound, {});
}

}  // namespace host
