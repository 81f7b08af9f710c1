/*
 * Reads byte code from a tag, keeps the strings that it refers to and starts the interpreter on
 * it. Records are stored with their headers and in order, so relative jumps still fit. A run fills
 * the constant pool and the table of literals, which hold pointers to strings and not copies.
 */
#include "swfplayer/avm1/ActionBuffer.h"

#include "swfplayer/avm1/ActionInterpreter.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{

void ActionBuffer::read(Stream& in)
{
    while (in.holds(1))
    {
        const uint8_t action = in.readU8();
        if (action < kFirstActionWithData)
        {
            m_bytes.push_back(action);
            if (static_cast<Action>(action) == Action::End)
                return;
            continue;
        }
        const uint16_t length = in.readU16();
        // A record that claims more than the tag still holds is dropped along with its header, and
        // reading ends.
        if (!in.holds(length))
            return;
        // The length is stored low byte first, as it was read: 300 becomes 2C 01.
        m_bytes.insert(m_bytes.end(), {action, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
        m_bytes.resize(m_bytes.size() + length);
        in.readBytes(m_bytes.data() + m_bytes.size() - length, length);
    }
}

void ActionBuffer::executeAll(ASEnvironment& env)
{
    if (const ScriptGuard guard; guard)
        execute(env, 0, getLength(), nullptr, {}, false);
}

void ActionBuffer::execute(ASEnvironment& env, int start, int length, ASValue* result, WithStack withStack,
                           bool isFunction2)
{
    const Ptr<Player> player = env.getPlayer();
    // The script may drop the last other reference to this buffer while it runs.
    const Ptr<ActionBuffer> held = this;
    if (player)
        ActionInterpreter(*this, *player, env, withStack, result, isFunction2).run(start, start + length);
}

void ActionBuffer::process_decl_dict(int startPc, int endPc, ActionRecord record, Player& player)
{
    // A loop or a second call may run the same record again, which is fine. A different record is
    // refused, as constants may already have been looked up.
    if (m_declDictPc == startPc)
        return;
    if (m_declDictPc)
        return logError("error: process_decl_dict(%d, %d): decl_dict was already processed at %d\n", startPc, endPc,
                        *m_declDictPc);

    m_declDictPc = startPc;
    const size_t count = record.readU16();
    while (m_declDict.size() < count)
    {
        if (const std::optional<std::string_view> text = record.readText())
        {
            m_declDict.push_back(&player.internString(String(*text)));
            continue;
        }
        // The missing entries are filled up, so each index below the count stays valid. This also
        // ends the loop.
        logError("error: action buffer dict length exceeded\n");
        m_declDict.resize(count, &player.internString("<invalid>"));
    }
}

std::optional<uint16_t> ActionBuffer::addLiteral(const String& text)
{
    // An index has to fit into 16 bits, so 65535 is the last one.
    if (m_literals.size() > UINT16_MAX)
        return std::nullopt;
    m_literals.push_back(&text);
    return static_cast<uint16_t>(m_literals.size() - 1);
}

}  // namespace swfplayer
