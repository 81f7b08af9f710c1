#pragma once

#include "tny/AudioFormat.h"

#include <cstdint>
#include <span>
#include <vector>

/// Making and measuring 16-bit signals.
namespace test
{

using Signal = std::vector<int16_t>;
using SignalView = std::span<const int16_t>;

struct StereoSignal
{
    static StereoSignal FromInterleaved(SignalView samples);
    void Append(const StereoSignal& other);

    Signal left;
    Signal right;
};

Signal Sine(double hertz, double seconds, double amplitude = 10000.0, int rate = tny::kOutputRate);

/// The part between two times, at the mixer's rate.
SignalView Slice(SignalView signal, double fromSeconds, double toSeconds);

int Peak(SignalView signal);
double Rms(SignalView signal);
/// The largest change from one sample to the next; a click shows as a large one.
int LargestJump(SignalView signal);
/// Over the length of the shorter.
int LargestDifference(SignalView a, SignalView b);
/// Hz, from the rising zero crossings of a single tone at the mixer's rate.
double ToneFrequency(SignalView signal);
/// The amplitude of one frequency within a mix at the mixer's rate.
double AmplitudeAt(SignalView signal, double hertz);

}  // namespace test
