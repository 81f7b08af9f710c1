#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/animation/tracks/CAnimationTrackEx.h"

#include <vector>

namespace ombrel::collada
{

/// Gathers the animation of one or more scene files, its libraries, into one list of channels, so that channel i means
/// the same target whichever library plays. Add the libraries, `compile`, and only then give it to animators.
class CAnimationSet : public IReferenceCounted
{
public:
    /// How one library drives one channel: by a record, by a constant, or not at all.
    struct SBinding
    {
        enum class E_KIND
        {
            None,
            Constant,
            Animated
        };

        E_KIND kind = E_KIND::None;
        const SAnimation* animation = nullptr;
        const CAnimationTrackEx* track = nullptr;  ///< the record's own: its keys may be of another form than the set's
        SAnimationValue constant{};
    };

    /// Otherwise a channel is dropped when one of several libraries has neither a record nor a value for it.
    void setKeepUnboundChannels(bool keep) { m_keepUnboundChannels = keep; }

    /// Both return the library's index; a file is added once. A missing file is logged, and gives the last index.
    int addAnimationLibrary(const std::string& fileName);
    int addAnimationLibrary(const CColladaDatabase& database);
    /// Returns the index of the record's channel, which is added unless it overlaps one that the set has; -1 when
    /// the record has no track. The record must outlive the set.
    int addChannel(const SAnimation& animation);
    void compile();

    int getLibraryCount() const { return static_cast<int>(m_libraries.size()); }
    const CColladaDatabase& getLibrary(int library) const { return m_libraries[library]; }

    /// The channels are sorted by target type, then by name.
    int getTrackCount() const { return static_cast<int>(m_channels.size()); }
    const SChannel* getChannel(int index) const { return m_channels[index].record; }
    const CAnimationTrackEx* getTrack(int index) const { return m_channels[index].track; }
    /// One for each track; empty for a library that was not there at the last `compile`.
    std::span<const SBinding> getBindings(int library) const;

    /// The layout, in bytes and without padding, of a buffer with one value for each track.
    uint32_t getValueSize(int index) const { return m_channels[index].valueSize; }
    uint32_t getValueOffset(int index) const { return m_channels[index].valueOffset; }
    uint32_t getValueBufferSize() const { return m_valueBufferSize; }

private:
    struct SChannelEntry
    {
        const SChannel* record = nullptr;
        const CAnimationTrackEx* track = nullptr;
        uint32_t valueSize = 0;
        uint32_t valueOffset = 0;
    };

    static SBinding bind(const CColladaDatabase& library, const SChannelEntry& channel);
    void bindChannels();
    void layOutValues();

    std::vector<CColladaDatabase> m_libraries;
    std::vector<SChannelEntry> m_channels;
    std::vector<std::vector<SBinding>> m_bindings;  ///< [library][channel]
    uint32_t m_valueBufferSize = 0;
    bool m_keepUnboundChannels = false;
};

}  // namespace ombrel::collada
