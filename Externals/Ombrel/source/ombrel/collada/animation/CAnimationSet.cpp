/*
 * Merges the animation records of the libraries into one sorted channel list and works out how
 * each library drives each channel. compile runs the steps in order: addChannel collects the
 * channels, bindChannels fills one row of bindings per library and may drop channels, and
 * layOutValues gives the remaining ones their offsets. Rows and channel list share their index, so
 * changing one without the other would pair a channel with the wrong binding.
 */
#include "ombrel/collada/animation/CAnimationSet.h"

#include "ombrel/Log.h"

#include <algorithm>
#include <cstring>

namespace ombrel::collada
{
namespace
{

/// The types within each of these address the same property of a target.
constexpr STargetRange kOverlappingTypes[] = {
    kPositionTargets, kRotationTargets, kScaleTargets, {25, 29},
    {99, 103},        {104, 108},       {109, 113},    kTextureTransformTargets};

bool overlaps(uint32_t a, uint32_t b)
{
    return a == b || std::ranges::any_of(kOverlappingTypes, [a, b](const STargetRange& group) {
               return group.contains(a) && group.contains(b);
           });
}

// Morph weights of one target differ by index and material parameters by parameter, so for these
// the type and target name alone do not decide.
bool isSameChannel(const SChannel& a, const SChannel& b)
{
    if (!overlaps(a.type, b.type) || a.target != b.target.view())
        return false;
    if (a.type == EAT_MORPH_WEIGHT)
        return a.getTarget().index == b.getTarget().index;
    return a.type != EAT_MATERIAL_PARAMETER || a.getTarget().parameter == b.getTarget().parameter;
}

}  // namespace

int CAnimationSet::addAnimationLibrary(const std::string& fileName)
{
    if (const CColladaDatabase database{fileName})
        return addAnimationLibrary(database);
    logf(ELL_ERROR, "CAnimationSet::addAnimationLibrary: Unable to add url: %s\n", fileName.c_str());
    return getLibraryCount() - 1;
}

int CAnimationSet::addAnimationLibrary(const CColladaDatabase& database)
{
    const auto known = std::ranges::find(m_libraries, database.getResFile(), &CColladaDatabase::getResFile);
    if (known != m_libraries.end())
        return static_cast<int>(known - m_libraries.begin());
    m_libraries.push_back(database);
    return getLibraryCount() - 1;
}

int CAnimationSet::addChannel(const SAnimation& animation)
{
    const SChannel& channel = animation.getChannel();
    // A linear search, because overlapping types can lie apart in the sorted list, where a binary
    // search by type and target would miss them.
    auto place =
        std::ranges::find_if(m_channels, [&](const auto& entry) { return isSameChannel(channel, *entry.record); });
    if (place == m_channels.end())
    {
        const CAnimationTrackEx* track = getAnimationTrack(&animation);
        if (!track)
            return -1;
        const auto order = [](const SChannelEntry& entry) {
            return std::pair(entry.record->type, entry.record->target.view());
        };
        const SChannelEntry entry{&channel, track, static_cast<uint32_t>(track->getValueSize())};
        // Inserting moves the channels behind it, so an index returned earlier may be out of date
        // once another record is added.
        place = m_channels.insert(std::ranges::lower_bound(m_channels, order(entry), {}, order), entry);
    }
    return static_cast<int>(place - m_channels.begin());
}

void CAnimationSet::compile()
{
    for (const CColladaDatabase& library : m_libraries)
    {
        for (const SAnimation& animation : library.getRoot().animations)
            addChannel(animation);
    }
    bindChannels();
    layOutValues();
}

CAnimationSet::SBinding CAnimationSet::bind(const CColladaDatabase& library, const SChannelEntry& channel)
{
    const SAnimationTarget target = channel.record->getTarget();
    const SAnimation* animation = library.findAnimationByTarget(target);
    const CAnimationTrackEx* track = getAnimationTrack(animation);
    if (track && track->getValueSize() == channel.track->getValueSize())
        return {SBinding::E_KIND::Animated, animation, track};

    // A value of another size is of another type, but for a colour whose alpha the track leaves out.
    const std::vector<std::byte> value = library.getTargetDefaultValue(target);
    // With a track value of 3 bytes, defaults of 3 and 4 bytes pass and the first 3 are copied;
    // other sizes leave the channel unbound.
    if (value.size() != channel.valueSize && value.size() != channel.valueSize + 1)
        return {};
    SBinding binding{SBinding::E_KIND::Constant};
    std::memcpy(binding.constant.bytes, value.data(), channel.valueSize);
    return binding;
}

void CAnimationSet::bindChannels()
{
    const bool dropsUnbound = m_libraries.size() > 1 && !m_keepUnboundChannels;
    m_bindings.assign(m_libraries.size(), {});
    std::vector<SBinding> column;
    // Takes the old list out and puts back only the channels that are kept, in the same order, so
    // the sorting survives.
    for (const SChannelEntry& channel : std::exchange(m_channels, {}))
    {
        column.clear();
        for (const CColladaDatabase& library : m_libraries)
            column.push_back(bind(library, channel));
        if (dropsUnbound && std::ranges::count(column, SBinding::E_KIND::None, &SBinding::kind) != 0)
            continue;

        m_channels.push_back(channel);
        for (size_t library = 0; library < column.size(); ++library)
            m_bindings[library].push_back(column[library]);
    }
}

void CAnimationSet::layOutValues()
{
    m_valueBufferSize = 0;
    // exchange returns the total before this value is added: sizes of 12, 16 and 4 give offsets 0,
    // 12 and 28 and a buffer of 32.
    for (SChannelEntry& channel : m_channels)
        channel.valueOffset = std::exchange(m_valueBufferSize, m_valueBufferSize + channel.valueSize);
}

std::span<const CAnimationSet::SBinding> CAnimationSet::getBindings(int library) const
{
    if (library < 0 || library >= std::ssize(m_bindings))
        return {};
    // The span points into m_bindings, which the next compile rebuilds, so it must not be kept
    // across that call.
    return m_bindings[library];
}

}  // namespace ombrel::collada
