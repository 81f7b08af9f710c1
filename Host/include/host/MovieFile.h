#pragma once

#include "host/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host
{

/// A film file's pictures and sound, decoded in their order. Any container and codec that the system's decoders know;
/// only local files. For one thread at a time.
class MovieFile
{
public:
    enum class Result
    {
        Picture,
        End,      ///< also after `Damaged` has been answered once
        Damaged,  ///< the rest of the file cannot be read; the reason is logged
    };

    /// Null, with one log line that names the file and the reason, when it cannot be opened as a film: no such file,
    /// no container that is known, no picture stream, or no decoder for it. A still picture is no film.
    static std::unique_ptr<MovieFile> Open(const std::string& path);
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    /// Pixels, as the file stores its pictures.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// A pixel's width over its height; 1 for square pixels.
    double PixelAspect() const { return m_pixelAspect; }
    bool HasSound() const;
    /// How long each picture is shown, from the film's frame rate; 0 when it has none.
    double PictureSeconds() const { return m_pictureSeconds; }

    /// Decodes on to the next picture: RGBA, top row first, with its time from the film's start in seconds. The sound
    /// read on the way is kept for `TakeSound`.
    Result NextPicture(Image& picture, double& seconds);

    /// The sound decoded so far, interleaved left and right at `kAudioSampleRate`; it is given once.
    std::vector<int16_t> TakeSound();

    const std::string& Path() const { return m_path; }

private:
    struct Codecs;

    explicit MovieFile(std::string path);

    Result Fail(const char* what, int error);
    Result ReceivePicture(Image& picture, double& seconds);
    bool ReadPacket();
    void DecodeSound();

    std::string m_path;
    std::unique_ptr<Codecs> m_codecs;
    int m_width = 0;
    int m_height = 0;
    double m_pixelAspect = 1.0;
    double m_pictureSeconds = 0.0;
    bool m_draining = false;  ///< the file has been read to its end; the decoders give what they hold
    bool m_finished = false;
    int64_t m_picturesDecoded = 0;
    std::vector<int16_t> m_sound;
};

}  // namespace host
