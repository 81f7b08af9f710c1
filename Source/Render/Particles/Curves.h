#pragma once

#include "Render/Particles/ParticleMath.h"
#include "ombrel/core/vector4d.h"

#include <array>
#include <vector>

class CBinaryStream;

namespace spark
{

template <class Value>
struct CurveKey
{
    float time = 0.0f;  ///< Fraction of the particle's life.
    Value value{};
};

/// A piecewise-linear curve that starts from a value of the particle's own. That base stands in for the values of the
/// first two keys, so the second key says when the change begins, and it takes a third to change anything.
template <class Value>
class CRelativeCurve
{
public:
    void Load(CBinaryStream& stream);
    /// The base before the first key.
    Value Evaluate(float lifeFraction, const Value& base) const;

private:
    std::vector<CurveKey<Value>> m_keys;
};

/// Red, green, blue and alpha, each from 0 to 255.
using CColorCurve = CRelativeCurve<ombrel::core::vector4df>;
using CVector2Curve = CRelativeCurve<vector2df>;

class CVector3Curve : public CRelativeCurve<vector3df>
{
public:
    /// The way that a velocity curve covers in a life of that many forecast steps.
    vector3df Sum(int steps, const vector3df& base) const;
};

/// Three curves of plain numbers, of which the first that has two keys and has begun is the one in force.
class CScalarCurveSet
{
public:
    CScalarCurveSet() = default;
    /// Every channel is constant.
    explicit CScalarCurveSet(float value) { m_channels.fill({{0.0f, value}}); }

    void Load(CBinaryStream& stream);
    /// Writes only the output of the channel in force; when there is none, each channel's first value. From its last
    /// key on a channel is back at its first value. Outputs may be null.
    void Evaluate(float lifeFraction, float* first, float* second = nullptr, float* third = nullptr) const;

private:
    using Channel = std::vector<CurveKey<float>>;

    std::array<Channel, 3> m_channels{Channel(1), Channel(), Channel()};
};

}  // namespace spark
