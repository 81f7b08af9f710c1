/*
 * Reads keyed curves from the effect library and evaluates them at a fraction of a particle's
 * life. Both kinds look up the last key that has begun and interpolate towards the next, but after
 * the last key a relative curve stays where it arrived. Keys are kept in stream order, not sorted,
 * so they must come in ascending time.
 */
#include "Render/Particles/Curves.h"

#include "Data/CBinaryStream.h"

namespace spark
{
namespace
{

template <class Value>
void ReadValue(CBinaryStream& stream, Value& value)
{
    // The number of components follows from the size, so Value must hold nothing but floats: 12
    // bytes make three reads.
    for (size_t i = 0; i < sizeof(Value) / sizeof(float); ++i)
        value[i] = stream.ReadFloat();
}

void ReadValue(CBinaryStream& stream, float& value)
{
    value = stream.ReadFloat();
}

template <class Value>
void ReadKeys(CBinaryStream& stream, std::vector<CurveKey<Value>>& keys)
{
    keys.clear();
    // A count that is too large ends at the first failed read; the key being read at that moment
    // stays in the list.
    for (int left = stream.ReadInt(); left > 0 && !stream.HasFailed(); --left)
    {
        keys.push_back({.time = stream.ReadFloat()});
        ReadValue(stream, keys.back().value);
    }
}

/// The last key that is not later than `time`.
template <class Value>
std::optional<size_t> FindKey(const std::vector<CurveKey<Value>>& keys, float time)
{
    for (size_t i = keys.size(); i-- > 0;)
    {
        if (keys[i].time <= time)
            return i;
    }
    return std::nullopt;
}

}  // namespace

template <class Value>
void CRelativeCurve<Value>::Load(CBinaryStream& stream)
{
    ReadKeys(stream, m_keys);
}

template <class Value>
Value CRelativeCurve<Value>::Evaluate(float lifeFraction, const Value& base) const
{
    constexpr size_t kBaseKeys = 2;
    const auto valueOf = [&](size_t key) { return key < kBaseKeys ? base : m_keys[key].value; };

    const std::optional<size_t> found = FindKey(m_keys, lifeFraction);
    if (!found)
        return base;
    const size_t i = *found;
    if (i + 1 == m_keys.size())
        return valueOf(i);
    // The next key is later than lifeFraction, or FindKey would have returned it, so the divisor
    // is above zero. With keys at 0, 0.2 and 0.6, base 10 and a third value of 30, the fraction
    // 0.4 gives 10 + 20 * 0.2 / 0.4 = 20.
    return valueOf(i) +
           (valueOf(i + 1) - valueOf(i)) * (lifeFraction - m_keys[i].time) / (m_keys[i + 1].time - m_keys[i].time);
}

template class CRelativeCurve<vector2df>;
template class CRelativeCurve<vector3df>;
template class CRelativeCurve<ombrel::core::vector4df>;

vector3df CVector3Curve::Sum(int steps, const vector3df& base) const
{
    vector3df way;
    // Samples the start of each step: 4 steps take the fractions 0, 0.25, 0.5 and 0.75.
    for (int i = 0; i < steps; ++i)
        way += kForecastStepMs * Evaluate(static_cast<float>(i) / static_cast<float>(steps), base);
    return way;
}

void CScalarCurveSet::Load(CBinaryStream& stream)
{
    for (Channel& channel : m_channels)
        ReadKeys(stream, channel);
}

void CScalarCurveSet::Evaluate(float lifeFraction, float* first, float* second, float* third) const
{
    const std::array outputs{first, second, third};
    for (size_t channel = 0; channel < outputs.size(); ++channel)
    {
        const Channel& keys = m_channels[channel];
        const std::optional<size_t> found = FindKey(keys, lifeFraction);
        if (keys.size() < 2 || !found)
            continue;

        float value = keys.front().value;
        if (*found + 1 < keys.size())
        {
            const CurveKey<float>& from = keys[*found];
            const CurveKey<float>& to = keys[*found + 1];
            value = from.value + (lifeFraction - from.time) / (to.time - from.time) * (to.value - from.value);
        }
        if (outputs[channel])
            *outputs[channel] = value;
        // The channel in force ends the search even if its output is null, so a later channel
        // cannot take over.
        return;
    }

    for (size_t channel = 0; channel < outputs.size(); ++channel)
    {
        if (outputs[channel] && !m_channels[channel].empty())
            *outputs[channel] = m_channels[channel].front().value;
    }
}

}  // namespace spark
