/*
 * Reads an .fxb bank into presets and finds them by name. A bank is a chunk header, a reserved
 * stretch and then the programs, each with a header of the same layout, a name and its normalised
 * parameters. Loading is all or nothing: one bad program leaves the bank without presets.
 */
#include "HQReverbBank.h"

#include "core/ByteReader.h"
#include "tny/FileSystemInterface.h"
#include "tny/Log.h"
#include "tny/System.h"

#include <array>
#include <bit>
#include <cmath>

namespace tny
{
namespace
{
constexpr int32_t kNewestBankVersion = 2;
constexpr size_t kReservedBytes = 128;
constexpr size_t kNameBytes = 28;
constexpr int32_t kParameterCount = 15;

int32_t ReadBigEndian(ByteReader& reader)
{
    // The file stores its integers with the high byte first; the swap suits a little-endian
    // processor.
    return static_cast<int32_t>(__builtin_bswap32(reader.Read<uint32_t>()));
}

/// The bank and each of its programs begin alike.
struct ChunkHeader
{
    explicit ChunkHeader(ByteReader& reader)
    {
        const bool isChunk = reader.TakeText(4) == "CcnK";
        reader.Skip(4);  // the size, which writers get wrong
        const std::string_view tag = reader.TakeText(4);
        // The tag is taken even without the magic, so the reads that follow keep their places. An
        // empty kind then fails the callers' comparison.
        kind = isChunk ? tag : std::string_view();
        formatVersion = ReadBigEndian(reader);
        pluginId = reader.TakeText(4);
        pluginVersion = ReadBigEndian(reader);
        count = ReadBigEndian(reader);
    }

    std::string_view kind;  ///< empty when this is no chunk
    int32_t formatVersion = 0;
    // A view that owns no text, so the header must not outlive the bytes it was read from.
    std::string_view pluginId;
    int32_t pluginVersion = 0;
    int32_t count = 0;  ///< programs of a bank, parameters of a program
};

std::optional<HQReverbPreset> readProgram(ByteReader& reader)
{
    const ChunkHeader header(reader);
    const std::string_view name = reader.TakeText(kNameBytes);
    std::array<float, kParameterCount> normalised;
    for (float& value : normalised)
        value = std::bit_cast<float>(ReadBigEndian(reader));

    // One check after all the reads, so that an overrun in the name or the parameters is caught as
    // well as one in the header.
    if (reader.HasOverrun() || header.kind != "FxCk" || header.pluginId != "hr1V" || header.pluginVersion != 1 ||
        header.count != kParameterCount)
        return std::nullopt;

    // Parameters are taken by position, so the order is part of the format. The stored values are
    // rescaled here: 0, 0.5 and 1 give an hfReference of 750, about 4243 and 24000, and 0.5 gives
    // a decayTime of 4 and a reflectionsDelay of 0.05.
    return HQReverbPreset{
        .density = normalised[0],
        .diffusion = normalised[1],
        .gainHF = normalised[2],
        .hfReference = 750.0f * std::exp2(5.0f * normalised[3]),
        .decayTime = 8.0f * normalised[4],
        .decayHFRatio = normalised[5],
        .decayHFLimit = normalised[6] >= 0.5f,
        .airAbsorptionGainHF = normalised[7],
        .gain = normalised[8],
        .reflectionsGain = normalised[9],
        .reflectionsDelay = normalised[10] / 10.0f,
        .lateReverbGain = normalised[11],
        .lateReverbDelay = normalised[12] / 10.0f,
        .dryGain = normalised[13],
        .wetGain = normalised[14],
        .name = std::string(name.substr(0, name.find('\0'))),
    };
}
}  // namespace

bool HQReverbBank::loadBank(const std::string& path)
{
    // Dropped first, so a failed load does not leave the previous bank in use.
    m_presets.reset();
    const std::unique_ptr<FileInterface> file = FileSystemInterface::GetInstance()->OpenFile(path);
    const std::optional<std::vector<uint8_t>> bytes = file ? file->ReadAll() : std::nullopt;
    if (!bytes)
    {
        Log(kLogError, "HQReverb: Could not open HQReverb bank file %s\n", path.c_str());
        return false;
    }

    ByteReader reader(*bytes);
    const ChunkHeader header(reader);
    // A count of zero passes and gives a valid bank without presets; a negative one is refused.
    if (reader.HasOverrun() || header.kind != "FxBk" || header.formatVersion > kNewestBankVersion || header.count < 0)
    {
        Log(kLogError, "HQReverb: fxb bank read error! (%s)\n", path.c_str());
        return false;
    }
    reader.Skip(kReservedBytes);

    std::vector<HQReverbPreset> presets;
    for (int32_t index = 0; index < header.count; ++index)
    {
        std::optional<HQReverbPreset> preset = readProgram(reader);
        if (!preset)
        {
            Log(kLogError, "HQReverb: patch %d invalid! Aborting bank load (%s)\n", index, path.c_str());
            return false;
        }
        presets.push_back(std::move(*preset));
    }
    // Published once every program has been read, so getPreset never finds part of a bank.
    m_presets = std::move(presets);
    return true;
}

bool HQReverbBank::getPreset(const std::string& name, HQReverbPreset& preset) const
{
    Log(kLogTrace, "HQReverb: Setting preset %s\n", name.c_str());
    // Written before the search, so both failing paths leave the defaults in `preset`.
    preset = {};
    if (!m_presets)
    {
        Log(kLogWarning, "HQReverb bank invalid, cannot change patch by name\n");
        return false;
    }
    for (const HQReverbPreset& candidate : *m_presets)
    {
        // The first match wins when names differ only by case or are repeated.
        if (EqualsIgnoringCase(candidate.name, name))
        {
            preset = candidate;
            return true;
        }
    }
    Log(kLogWarning, "HQReverb: cannot find preset with the name %s\n", name.c_str());
    return false;
}
}  // namespace tny
