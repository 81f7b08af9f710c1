/*
 * Evaluates the easing curves and creates value animators from a curve number known only at run
 * time. Since the curve is a template parameter of the animator class, a table with one factory
 * per curve turns the number into the matching class. The templates are instantiated here for
 * float and vector3df, so another type needs its own lines at the end of this file and in the
 * header.
 */
#include "Render/Animation/ParameterAnimator.h"
#include "ombrel/core/Math.h"

#include <array>
#include <utility>

namespace
{

// These factors bring the curves to 1 at t = 1, up to rounding: log(1 + (e - 1)), (e - 1) / (e -
// 1) and sin(1) / sin(1).
constexpr float kEMinusOne = 1.7182819f;
constexpr float kInverseEMinusOne = 0.581976f;
constexpr float kInverseSineOfOne = 1.188395f;
using ombrel::core::kPi;

/// A base curve run twice as fast over each half, mirrored through (0.5, 0.5).
template <class Base>
float Halves(float t, Base base)
{
    // With the exponential base, t = 0.25 gives 0.5 * base(0.5), about 0.19, and t = 0.75 gives 1
    // minus that, about 0.81. The halves meet at 0.5 because a base curve ends at 1.
    const float half = t < 0.5f ? t : 1.0f - t;
    const float h = 0.5f * base(2.0f * half);
    return t < 0.5f ? h : 1.0f - h;
}

float Logarithmic(float t)
{
    return std::log(1.0f + kEMinusOne * t);
}

float Exponential(float t)
{
    return (std::exp(t) - 1.0f) * kInverseEMinusOne;
}

float Sine(float t)
{
    return std::sin(t) * kInverseSineOfOne;
}

float Cosine(float t)
{
    return (1.0f - std::cos(kPi * t)) / 2.0f;
}

template <class T, size_t... Curves>
IAnimator* MakeAnimator(T& value, const T& from, const T& to, int32_t durationMs, InterpolationType curve,
                        AnimationType mode, std::index_sequence<Curves...>)
{
    using Factory = IAnimator* (*)(T&, const T&, const T&, int32_t, AnimationType);
    // Entry i creates the animator for curve value i, so the enumerators have to run from 0
    // without gaps and agree with kInterpolationTypeCount.
    static constexpr std::array<Factory, sizeof...(Curves)> kFactories{
        [](T& v, const T& a, const T& b, int32_t d, AnimationType m) -> IAnimator* {
            return new ParameterAnimator<T, static_cast<InterpolationType>(Curves)>(v, a, b, d, m);
        }...};
    return kFactories[static_cast<size_t>(curve)](value, from, to, durationMs, mode);
}

}  // namespace

float ApplyInterpolation(InterpolationType curve, float t)
{
    switch (curve)
    {
    case InterpolationType::None: return 0.0f;
    case InterpolationType::Linear: return t;
    case InterpolationType::Logarithmic: return Logarithmic(t);
    case InterpolationType::LogarithmicHalves: return Halves(t, Logarithmic);
    case InterpolationType::Exponential: return Exponential(t);
    case InterpolationType::ExponentialHalves: return Halves(t, Exponential);
    case InterpolationType::Sine: return Sine(t);
    case InterpolationType::SineHalves: return Halves(t, Sine);
    case InterpolationType::Cosine: return Cosine(t);
    case InterpolationType::CosineHalves: return Halves(t, Cosine);
    }
    // Reached only by a value outside the enumeration, which then acts as linear.
    return t;
}

template <class T>
IAnimator* CreateAndStartAnimator(T& value, const T& from, const T& to, int32_t durationMs, InterpolationType curve,
                                  AnimationType mode)
{
    // MakeAnimator indexes its table unchecked, so the range is tested here, before the value is
    // touched.
    const int32_t index = static_cast<int32_t>(curve);
    if (index < 0 || index >= kInterpolationTypeCount)
        return nullptr;
    IAnimator* animator =
        MakeAnimator(value, from, to, durationMs, curve, mode, std::make_index_sequence<kInterpolationTypeCount>());
    // Set here because the registration takes effect only at the next UpdateAll.
    value = from;
    IAnimator::Register(IAnimator::GetRegistry(), animator);
    return animator;
}

template IAnimator* CreateAndStartAnimator<float>(float&, const float&, const float&, int32_t, InterpolationType,
                                                  AnimationType);
template IAnimator* CreateAndStartAnimator<ombrel::core::vector3df>(ombrel::core::vector3df&,
                                                                    const ombrel::core::vector3df&,
                                                                    const ombrel::core::vector3df&, int32_t,
                                                                    InterpolationType, AnimationType);
