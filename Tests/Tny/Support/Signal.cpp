/*
 * Builds 16-bit test signals and measures them by level, sample-to-sample change and frequency.
 * The functions share no state: views are only read, and a slice still points into the caller's
 * samples, so those must outlive it. Times and frequencies are converted with tny::kOutputRate,
 * except in Sine, which takes its own rate.
 */
#include "Tny/Support/Signal.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace test
{
namespace
{

constexpr double kTurn = 2 * std::numbers::pi;

}  // namespace

StereoSignal StereoSignal::FromInterleaved(SignalView samples)
{
    StereoSignal signal;
    // Testing i + 1 drops an unpaired last sample, keeping both channels equally long.
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
    {
        signal.left.push_back(samples[i]);
        signal.right.push_back(samples[i + 1]);
    }
    return signal;
}

void StereoSignal::Append(const StereoSignal& other)
{
    left.insert(left.end(), other.left.begin(), other.left.end());
    right.insert(right.end(), other.right.begin(), other.right.end());
}

Signal Sine(double hertz, double seconds, double amplitude, int rate)
{
    Signal signal(std::lround(seconds * rate));
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(kTurn * hertz * i / rate)));
    return signal;
}

SignalView Slice(SignalView signal, double fromSeconds, double toSeconds)
{
    const auto index = [&](double time) {
        return std::min<size_t>(std::lround(time * tny::kOutputRate), signal.size());
    };
    // Cutting the end first keeps the start index relative to the whole signal; fromSeconds must
    // not exceed toSeconds.
    return signal.first(index(toSeconds)).subspan(index(fromSeconds));
}

int Peak(SignalView signal)
{
    int peak = 0;
    for (const int sample : signal)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

double Rms(SignalView signal)
{
    double sum = 0.0;
    for (const double sample : signal)
        sum += sample * sample;
    return signal.empty() ? 0.0 : std::sqrt(sum / signal.size());
}

int LargestJump(SignalView signal)
{
    // Compares the signal with itself shifted by one; subspan(1) needs at least one sample.
    return signal.empty() ? 0 : LargestDifference(signal, signal.subspan(1));
}

int LargestDifference(SignalView a, SignalView b)
{
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

double ToneFrequency(SignalView signal)
{
    std::vector<double> crossings;
    for (size_t i = 1; i < signal.size(); ++i)
    {
        // Interpolates between samples: -100 then 300 at i = 5 gives 5 - 300/400 = 4.25.
        if (signal[i - 1] < 0 && signal[i] >= 0)
            crossings.push_back(i - static_cast<double>(signal[i]) / (signal[i] - signal[i - 1]));
    }
    if (crossings.size() < 2)
        return 0.0;
    // N crossings span N - 1 periods.
    return (crossings.size() - 1) * tny::kOutputRate / (crossings.back() - crossings.front());
}

double AmplitudeAt(SignalView signal, double hertz)
{
    std::complex<double> sum;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        // This Hann window averages 1, so it reduces leakage from other tones without rescaling
        // the result.
        const double window = 1.0 - std::cos(kTurn * i / signal.size());
        sum += signal[i] * window * std::polar(1.0, kTurn * hertz * i / tny::kOutputRate);
    }
    // A real tone puts half its amplitude at the positive frequency, hence the doubling.
    return signal.empty() ? 0.0 : 2.0 * std::abs(sum) / signal.size();
}

}  // namespace test
