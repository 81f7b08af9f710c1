#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/aabbox3d.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::io
{
class IReadFile;
class IWriteFile;
}  // namespace ombrel::io

namespace ombrel::scene
{

class CCameraSceneNode;

/// Picks a level of detail for a world box. N thresholds part N + 1 levels, of which 0 is the finest; each has a
/// hysteresis that keeps the level from flickering there.
class ILODSelector : public IReferenceCounted
{
public:
    static constexpr float kNoCullDistance = -1.0f;

    ILODSelector() = default;
    /// Missing hysteresis values are 0.
    ILODSelector(std::span<const float> thresholds, std::span<const float> hysteresis);

    /// The camera may be null.
    virtual int select(const CCameraSceneNode* camera, const core::aabbox3df& box, int currentLevel,
                       float cullDistance = kNoCullDistance) const = 0;
    /// A nameless selector for the levels whose bit is set. With `takeLeading` only their number matters, and the
    /// first thresholds are kept.
    virtual boost::intrusive_ptr<ILODSelector> createSubset(uint32_t mask, bool takeLeading) const = 0;
    virtual uint32_t getType() const = 0;

    int getLevelCount() const { return static_cast<int>(m_thresholds.size()) + 1; }
    std::span<const float> getThresholds() const { return m_thresholds; }
    std::span<const float> getHysteresis() const { return m_hysteresis; }
    const char* getName() const { return m_name.c_str(); }
    void setName(std::string_view name) { m_name = name; }

    /// Type code, u16 length and name, u8 count and thresholds, u8 count and hysteresis values.
    bool write(io::IWriteFile& file) const;
    /// Accepts any type code. False, with nothing changed, when the file ends early.
    bool read(io::IReadFile& file);
    /// The bare values and the name, as input for a hash.
    bool writeContent(io::IWriteFile& sink) const;

protected:
    /// The numbers below `count` whose bit is set.
    static std::vector<size_t> getMaskedIndices(uint32_t mask, size_t count);
    void copyThresholds(const ILODSelector& source, std::span<const size_t> indices);

    std::vector<float> m_thresholds;
    std::vector<float> m_hysteresis;  ///< at least as many as there are thresholds

private:
    std::string m_name;
};

}  // namespace ombrel::scene
