#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace swfplayer
{

/// The formats of sound data; the last is never found in a file.
enum SoundFormat
{
    SoundRaw = 0,
    SoundAdpcm = 1,
    SoundMp3 = 2,
    SoundUncompressed = 3,
    SoundNellymoser = 6,
    SoundNative16 = 7
};

/// In Hz, by the two-bit code of the sound tags.
constexpr std::array<int, 4> kSoundSampleRates = {5512, 11025, 22050, 44100};

/// Plays the sounds that movies carry, if the application installs one. It copies the data that it is given.
class SoundHandler
{
public:
    virtual ~SoundHandler() = default;

    virtual bool isOpen() const = 0;

    /// Both return a handle, which is negative on failure.
    virtual int createSound(std::span<const uint8_t> data, int sampleCount, int format, int sampleRate,
                            bool stereo) = 0;
    virtual int loadSound(const char* path) = 0;
    virtual void appendSound(int handle, std::span<const uint8_t> data) = 0;
    virtual void deleteSound(int handle) = 0;

    virtual void playSound(int handle, int loopCount) = 0;
    virtual void pauseSound(int handle, bool paused) = 0;
    virtual void stopSound(int handle) = 0;
    virtual void stopAllSounds() = 0;
    /// 0 to 100.
    virtual void setVolume(int handle, int volume) = 0;
    virtual int getPosition(int handle) const = 0;

    /// Null by default.
    static inline SoundHandler* installed = nullptr;
};

/// The installed handler while it is open; otherwise null.
inline SoundHandler* getSoundHandler()
{
    return SoundHandler::installed && SoundHandler::installed->isOpen() ? SoundHandler::installed : nullptr;
}

}  // namespace swfplayer
