#include "swfplayer/avm1/ActionBuffer.h"

#include "swfplayer/core/io/Stream.h"

namespace swfplayer
{

void ActionBuffer::read(Stream& in)
{
    constexpr uint8_t kEndAction = 0;
    while (in.holds(1))
    {
        const uint8_t action = in.readU8();
        if (action < kFirstActionWithData)
        {
            m_bytes.push_back(action);
            if (action == kEndAction)
                return;
            continue;
        }
        const uint16_t length = in.readU16();
        if (!in.holds(length))
            return;
        m_bytes.insert(m_bytes.end(), {action, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
        m_bytes.resize(m_bytes.size() + length);
        in.readBytes(m_bytes.data() + m_bytes.size() - length, length);
    }
}

}  // namespace swfplayer
