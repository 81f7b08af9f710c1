/*
 * Pairs a frame's name with its number, which is stored from 0 and raised by one wherever a script
 * sees it: a stored 4 reads as 5 and prints as [FrameLabel 5:name].
 */
#pragma once

#include "swfplayer/core/object/ASObject.h"

namespace swfplayer
{

/// An element of a movie clip's `currentLabels`.
class ASFrameLabel final : public Typed<SWFType::FrameLabel>
{
public:
    ASFrameLabel(Player* player, int frame, const String& name) : Typed(player), m_name(name), m_frame(frame) {}

    /// From 0; scripts count from 1.
    int getFrame() const { return m_frame; }
    const String& getName() const { return m_name; }

    String toString() const override { return String::format("[FrameLabel %d:%s]", m_frame + 1, m_name.c_str()); }

    bool getStandardMember(StandardMember id, ASValue& result) override
    {
        switch (id)
        {
        case StandardMember::Name: result = m_name; return true;
        case StandardMember::Frame: result = m_frame + 1; return true;
        // False means that the member is not one of this class, and result is left as it was.
        default: return false;
        }
    }

private:
    String m_name;
    int m_frame = 0;
};

}  // namespace swfplayer
