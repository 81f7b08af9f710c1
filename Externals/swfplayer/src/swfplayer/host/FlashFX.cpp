/*
 * Runs one movie in its own player and gives the host access to its objects. `load` makes the
 * player and its root, `update` advances the movie and `render` draws it, while `unload` lets both
 * go. Scripts that run during a load or an update may replace the movie, so the code holds its own
 * references and checks afterwards what is still current. Objects are found either by path, with a
 * looser search as fallback, or by a filtered walk over the tree.
 */
#include "swfplayer/host/FlashFX.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/MovieLock.h"
#include "swfplayer/render/RenderHandler.h"

namespace swfplayer
{

namespace
{

constexpr float kMillisecondsPerSecond = 1000.0f;

void forceFlashInputBehavior(const FunctionCall& fn)
{
    if (FlashFX* surface = FlashFX::of(fn.getPlayer()); surface && fn.nargs == 1)
        surface->setInputEnabled(fn.arg(0).toBool());
}

// An object that fails here hides its subtree too. With `CollectMovieClips`, for example, a clip
// inside a container that is not a clip is not found. `CollectEnabled` tests only clips, so a text
// field passes it.
bool isLeftOutWithChildren(const Character& character, unsigned flags)
{
    const bool isClip = character.is(SWFType::MovieClip);
    return ((flags & FlashFX::CollectVisible) && !character.isVisible()) ||
           ((flags & FlashFX::CollectMovieClips) && !isClip) ||
           ((flags & FlashFX::CollectEnabled) && isClip && !character.isEnabled());
}

// A failed name test leaves out only the object itself; `collect` still visits its children. The
// pattern "btn" matches "btnOk", but with `CollectExactName` only "btn".
bool matchesName(std::string_view name, const char* pattern, unsigned flags)
{
    if ((flags & FlashFX::CollectNamed) && name.empty())
        return false;
    return !pattern || (flags & FlashFX::CollectExactName ? name == pattern : name.find(pattern) != name.npos);
}

void collect(Character& character, const char* pattern, unsigned flags, std::vector<CharacterHandle>& found)
{
    if (isLeftOutWithChildren(character, flags))
        return;
    if (matchesName(character.getName().view(), pattern, flags))
        found.emplace_back(&character);
    if (character.asContainer())
        for (const Ptr<Character>& child : character.getChildren())
            collect(*child, pattern, flags, found);
}

}  // namespace

FlashFX::FlashFX()
{
    registerNativeFunction("forceFlashInputBehavior", forceFlashInputBehavior);
}

FlashFX::~FlashFX()
{
    // Named with its class because a destructor cannot reach a subclass's override: that part of
    // the object is already gone.
    FlashFX::unload();
}

FlashFX* FlashFX::of(const Player* player)
{
    return player ? dynamic_cast<FlashFX*>(player->getHostSurface()) : nullptr;
}

void FlashFX::load(const char* path, Context* context)
{
    // Copied first, because the caller's pointer may lead into `m_fileName`, as in a reload, or
    // into text that dies with the old movie.
    const String fileName = path;
    releaseMovie();
    m_fileName = fileName;
    m_player = new Player(context ? context : getContext());
    m_player->setHostSurface(this);
    // The directory keeps its separator: "ui/menu/a.swf" gives "ui/menu/". A bare file name sets
    // none.
    if (const size_t separator = fileName.view().find_last_of("/\\"); separator != std::string_view::npos)
        m_player->setWorkDir(String(fileName.view().substr(0, separator + 1)).c_str());

    // A script that runs during the load may unload or reload this surface. The local reference
    // keeps the player alive until `loadRoot` returns, and the root is stored only if the player
    // is still the current one.
    const Ptr<Player> player = m_player;
    const Ptr<Root> root = player->loadRoot(fileName.c_str());
    if (m_player == player)
        m_root = root;
}

void FlashFX::unload()
{
    if (RenderHandler* renderer = getRenderHandler())
        renderer->dropTextureReferences();
    releaseMovie();
    m_fileName = {};
}

void FlashFX::releaseMovie()
{
    releasePointerTargets();
    m_root.reset();
    // Someone else may still hold the player, as `load` does while it runs. Cutting the link makes
    // `of` give null for it from now on.
    if (m_player)
        m_player->setHostSurface(nullptr);
    m_player.reset();
}

void FlashFX::update(int milliseconds, bool catchUp)
{
    followCurrentRoot();
    const MovieLock lock(*this);
    if (!lock.getRoot())
        return;
    // The root counts in seconds: 40 milliseconds become 0.04.
    lock.getRoot()->advance(milliseconds / kMillisecondsPerSecond, catchUp);
    if (!hasInputMode(InputPlainFlash))
        completeFinishedReleases();
}

/// A script may have loaded another movie in the root's place.
void FlashFX::followCurrentRoot()
{
    // `m_root` is only set while there is a player, so testing it covers both. The pointers let go
    // of their targets before the old root is dropped, since those belong to the old movie.
    if (m_root && m_root != m_player->getRoot())
    {
        releasePointerTargets();
        m_root = m_player->getRoot();
    }
}

Root* FlashFX::getRoot() const
{
    // Asks the player and not `m_root`, which lags behind until the next `update` when a script
    // has replaced the root.
    return m_player ? m_player->getRoot() : nullptr;
}

void FlashFX::render()
{
    if (Root* root = getRoot())
        root->display();
}

void FlashFX::setViewport(int x, int y, int width, int height, ScaleMode mode)
{
    if (Root* root = getRoot())
        root->setViewport(x, y, width, height, mode);
}

void FlashFX::setViewportSilent(int x, int y, int width, int height, ScaleMode mode)
{
    if (Root* root = getRoot())
        root->setViewportSilent(x, y, width, height, mode);
}

void FlashFX::setPlayerTextFlag(bool enabled)
{
    if (m_player)
        m_player->setTextOption(enabled);
}

void FlashFX::setRootBatchFlag(bool enabled)
{
    if (Root* root = getRoot())
        root->setDefersCharacters(enabled);
}

CharacterHandle FlashFX::getRootHandle() const
{
    return getRoot() ? getRoot()->getRootMovie() : nullptr;
}

Character* FlashFX::findCharacter(const char* path, Character* start)
{
    if (!path || !*path)
        return nullptr;
    Character* const origins[] = {start, getRootHandle().getCharacter()};
    // Both origins are tried with the exact path before either is searched, so a true path from
    // the root clip wins over a looser match below `start`.
    for (Character* origin : origins)
        if (Character* found = origin ? objectCast<Character>(origin->findTarget(path)) : nullptr)
            return found;
    for (Character* origin : origins)
        if (Character* found = origin ? searchBreadthFirst(*origin, path) : nullptr)
            return found;
    return nullptr;
}

Character* FlashFX::searchBreadthFirst(Character& start, std::string_view path)
{
    m_searchQueue.assign(1, {&start, path});
    for (size_t next = 0; next < m_searchQueue.size(); ++next)
    {
        // A copy, because `push_back` may move the queue's storage; the loop uses an index for the
        // same reason.
        auto [character, rest] = m_searchQueue[next];
        const size_t dot = rest.find('.');
        // A match uses up one name, and the children go on with the rest. For "menu.ok", whatever
        // lies below an object named "menu" is searched for "ok", while other branches still look
        // for "menu.ok". The start object itself may match the first name.
        if (character->getName().view() == rest.substr(0, dot))
        {
            if (dot == rest.npos)
                return character;
            rest.remove_prefix(dot + 1);
        }
        if (character->asContainer())
            for (const Ptr<Character>& child : character->getChildren())
                m_searchQueue.push_back({child.get(), rest});
    }
    return nullptr;
}

CharacterHandle FlashFX::find(const char* path, const CharacterHandle& start)
{
    return findCharacter(path, start.getCharacter());
}

std::vector<CharacterHandle> FlashFX::collectCharacters(const CharacterHandle& start, const char* pattern,
                                                        unsigned flags)
{
    std::vector<CharacterHandle> found;
    if (Character* character = start.getCharacter())
        collect(*character, pattern, flags, found);
    return found;
}

void FlashFX::refreshTexts(const CharacterHandle& start)
{
    // An empty handle and one whose object is gone both fall back to the root clip.
    for (const CharacterHandle& object :
         collectCharacters(start.isValid() ? start : getRootHandle(), nullptr, CollectAll))
        object.refreshText();
}

void FlashFX::setInputEnabled(bool plainFlash)
{
    // The mode is saved only on the switch to plain input, so a second true does not overwrite it.
    // A false without a saved mode changes nothing.
    if (plainFlash && m_inputMode != InputPlainFlash)
        m_savedInputMode = std::exchange(m_inputMode, InputPlainFlash);
    else if (!plainFlash && m_savedInputMode)
        m_inputMode = *std::exchange(m_savedInputMode, std::nullopt);
}

void FlashFX::onFSCommand(const char* command, const char* arguments)
{
    // Never null, since `setListener` puts the default listener in place of null.
    m_listener->onFSCommand(command, arguments);
}

}  // namespace swfplayer
