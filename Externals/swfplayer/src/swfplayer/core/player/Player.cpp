/*
 * Sets up and tears down a script world in a fixed order, and passes requests on to the movie root
 * and the host surface, either of which may be absent.
 */
#include "swfplayer/core/player/Player.h"

#include "swfplayer/core/io/Random.h"
#include "swfplayer/core/io/Time.h"

namespace swfplayer
{
namespace
{

/// Players made at different moments start at different points of the sequence.
void skipRandomNumbers()
{
    // The cast keeps the time modulo 256, so at most 255 numbers are dropped: a time of 1000 drops
    // 232.
    for (auto count = static_cast<uint8_t>(getSystemTime()); count > 0; --count)
        random();
}

}  // namespace

Player::Player(Context* context) : m_context(context), m_startTime(getClockMs())
{
    m_classManager.init(this);
    m_global = new ASObject(this);
    initGlobalObject();
    m_movieClipConstructor = m_global->readMember("MovieClip");
    joinContext();
    skipRandomNumbers();
}

Player::~Player()
{
    // The player lets go of its own objects first; `collectAll` then breaks up what still hangs
    // together, and the movies go last.
    m_root.reset();
    m_stage.reset();
    m_global.reset();
    leaveContext();
    collectAll();
    clearLibrary();
}

ASObject* Player::getRootObject() const
{
    const ScriptRoot* root = m_root.get();
    return root ? root->getRootObject() : nullptr;
}

void Player::sendFsCommand(const char* command, const char* arguments) const
{
    if (m_hostSurface)
        m_hostSurface->onFSCommand(command, arguments);
}

void Player::setWorkDir(const char* directory)
{
    if (directory)
        m_workDir = directory;
}

}  // namespace swfplayer
