#pragma once

#include "HQReverbPreset.h"

#include <optional>
#include <vector>

namespace tny
{
/// The named presets of one .fxb file.
class HQReverbBank
{
public:
    /// A failure is logged and leaves the bank empty.
    bool loadBank(const std::string& path);

    /// Ignores case. For a name that the bank lacks, writes the defaults and answers false.
    bool getPreset(const std::string& name, HQReverbPreset& preset) const;

private:
    std::optional<std::vector<HQReverbPreset>> m_presets;
};
}  // namespace tny
