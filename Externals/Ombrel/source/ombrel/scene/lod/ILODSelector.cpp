/*
 * Holds the thresholds, hysteresis values and name that the selectors share, and stores and loads
 * them. write and read use the same counted layout, in the machine's own byte order, while
 * writeContent emits the values without their counts. The last two helpers serve createSubset: one
 * turns a mask into indices, the other copies the values at them.
 */
#include "ombrel/scene/lod/ILODSelector.h"

#include "ombrel/io/IReadFile.h"
#include "ombrel/io/IWriteFile.h"

#include <algorithm>
#include <limits>

namespace ombrel::scene
{
namespace
{

template <class Sequence>
bool writeElements(io::IWriteFile& file, const Sequence& sequence)
{
    return file.writeExactly(sequence.data(), std::span(sequence).size_bytes());
}

template <class Count, class Sequence>
bool writeCounted(io::IWriteFile& file, const Sequence& sequence)
{
    const auto count = static_cast<Count>(sequence.size());
    // The comparison catches a size that the count type cannot hold: 256 thresholds would become 0
    // in a uint8_t, so the write fails before the count goes out. Fields written earlier stay in
    // the file.
    return count == sequence.size() && file.writeExactly(&count, sizeof(count)) && writeElements(file, sequence);
}

template <class Count, class Sequence>
bool readCounted(io::IReadFile& file, Sequence& sequence)
{
    Count count = 0;
    if (!file.readExactly(&count, sizeof(count)))
        return false;
    sequence.resize(count);
    return count == 0 || file.readExactly(sequence.data(), std::span(sequence).size_bytes());
}

}  // namespace

ILODSelector::ILODSelector(std::span<const float> thresholds, std::span<const float> hysteresis)
    : m_thresholds(thresholds.begin(), thresholds.end()), m_hysteresis(hysteresis.begin(), hysteresis.end())
{
    // Pads with zeros, and also drops values beyond the last threshold.
    m_hysteresis.resize(m_thresholds.size());
}

bool ILODSelector::write(io::IWriteFile& file) const
{
    const uint32_t type = getType();
    return file.writeExactly(&type, sizeof(type)) && writeCounted<uint16_t>(file, m_name) &&
           writeCounted<uint8_t>(file, m_thresholds) && writeCounted<uint8_t>(file, m_hysteresis);
}

bool ILODSelector::read(io::IReadFile& file)
{
    uint32_t type = 0;
    // Everything goes into locals first, so that a failed read leaves the selector as it was.
    std::string name;
    std::vector<float> thresholds;
    std::vector<float> hysteresis;
    if (!file.readExactly(&type, sizeof(type)) || !readCounted<uint16_t>(file, name) ||
        !readCounted<uint8_t>(file, thresholds) || !readCounted<uint8_t>(file, hysteresis))
        return false;

    // Only ever lengthens, so surplus values from the file survive; each threshold must have a
    // hysteresis at its index.
    hysteresis.resize(std::max(hysteresis.size(), thresholds.size()));
    // Going through c_str ends the name at its first zero byte.
    m_name = name.c_str();
    m_thresholds = std::move(thresholds);
    m_hysteresis = std::move(hysteresis);
    return true;
}

bool ILODSelector::writeContent(io::IWriteFile& sink) const
{
    // The terminator is counted and written: the name "ab" gives size 3 and three bytes.
    const auto nameSize = static_cast<uint32_t>(m_name.size() + 1);
    return writeElements(sink, m_thresholds) && writeElements(sink, m_hysteresis) &&
           sink.writeExactly(&nameSize, sizeof(nameSize)) && sink.writeExactly(m_name.c_str(), nameSize);
}

std::vector<size_t> ILODSelector::getMaskedIndices(uint32_t mask, size_t count)
{
    std::vector<size_t> indices;
    // Stops at 32 because a shift by the full width of the mask is undefined. Mask 13 with count 3
    // gives 0 and 2.
    for (size_t i = 0; i < std::min<size_t>(count, std::numeric_limits<uint32_t>::digits); ++i)
        if (mask >> i & 1)
            indices.push_back(i);
    return indices;
}

void ILODSelector::copyThresholds(const ILODSelector& source, std::span<const size_t> indices)
{
    // Appends, so the target should start out empty. Each index must be below the source's number
    // of thresholds.
    for (const size_t i : indices)
    {
        m_thresholds.push_back(source.m_thresholds[i]);
        m_hysteresis.push_back(source.m_hysteresis[i]);
    }
}

}  // namespace ombrel::scene
