// Runs the actions that control a timeline, and passes over the others.

#include "swfplayer/avm1/ActionBuffer.h"
#include "swfplayer/display/SpriteInstance.h"

namespace swfplayer
{

namespace
{

enum Action : uint8_t
{
    Play = 0x06,
    Stop = 0x07,
    GotoFrame = 0x81
};

constexpr int kRecordHeaderSize = 3;

}  // namespace

void ActionBuffer::execute(ASEnvironment& env, int start, int length, ASValue*, WithStack, bool)
{
    const auto readU16 = [this](int position) { return m_bytes[position] | m_bytes[position + 1] << 8; };
    auto* clip = objectCast<SpriteInstance>(env.getTarget());
    for (int position = start; clip && position < start + length;)
    {
        const uint8_t action = m_bytes[position];
        const bool hasData = action >= kFirstActionWithData;
        const int dataSize = hasData ? readU16(position + 1) : 0;
        if (action == Play || action == Stop)
            clip->setPlayState(action == Play ? PlayState::Play : PlayState::Stop);
        else if (action == GotoFrame && dataSize >= 2)
            clip->gotoFrame(readU16(position + kRecordHeaderSize));
        position += hasData ? kRecordHeaderSize + dataSize : 1;
    }
}

}  // namespace swfplayer
