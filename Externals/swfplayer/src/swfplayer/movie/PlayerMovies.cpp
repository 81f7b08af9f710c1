// The player's movie library and roots.

#include "swfplayer/as3/Stage.h"
#include "swfplayer/core/io/File.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/MovieDefImpl.h"

#include <cstdio>

namespace swfplayer
{

void Player::joinContext()
{
    m_stage = new ASStage(this);
    if (m_context)
        m_context->addPlayer(*this);
}

void Player::leaveContext()
{
    if (m_context)
        m_context->removePlayer(*this);
}

Root* Player::getRoot() const
{
    // The cast is unchecked, so m_root must hold nothing but a Root or null.
    return static_cast<Root*>(m_root.get());
}

MovieDefImpl* Player::createMovie(const char* path)
{
    // A known path gives the same definition whatever its letter case, even while that movie is
    // still being read. The library keeps the reference; the caller gets a plain pointer.
    if (const Ptr<SymbolDefinition>* known = m_library.getNoCase(path))
        return static_cast<MovieDefImpl*>(known->get());
    if (!getHostInterface())
    {
        logError("error: no host interface; can't create movie,\n");
        return nullptr;
    }
    const std::unique_ptr<File> file = File::open(path);
    if (!file)
    {
        logError("error: file opener can't open '%s'\n", path);
        return nullptr;
    }

    // Listed before it is read, so that movies which import each other find each other.
    auto* movie = new MovieDefImpl(this, path);
    m_library.add(path, movie);
    if (movie->read(*file))
        return movie;
    // Without this, later requests for the path would find the failed movie instead of trying the
    // file again. The library's reference goes with the entry, so the pointer must not be used
    // afterwards.
    m_library.erase(m_library.findNoCase(path));
    return nullptr;
}

void Player::clearLibrary()
{
    for (const auto& movie : m_library)
    {
        // A count of 1 is the library's own reference. A higher count means that something else
        // still holds the movie: it is reported, and the library lets go of it all the same.
        if (movie.value->getRefCount() == 1)
            continue;
        std::printf("memory leaks is found out: on exit MovieDefinitionSub ref_count > 1\n");
        std::printf("this = 0x%p, ref_count = %d\n", static_cast<void*>(movie.value.get()), movie.value->getRefCount());
    }
    m_library.clear();
}

Ptr<Root> Player::loadRoot(const char* path)
{
    if (MovieDefImpl* movie = createMovie(path))
        return createRoot(*movie);
    std::fprintf(stderr, "error: can't create a movie from '%s'\n", path);
    return nullptr;
}

Ptr<Root> Player::createRoot(MovieDefImpl& movie)
{
    Ptr<Root> root = movie.createInstance();
    // The two kinds of movie start differently. An ActionScript 3 root is attached to a fresh
    // stage, which takes the place of the one from joinContext; for the others the tags of frame 0
    // run right here, before the caller gets the root.
    if (m_isAs3)
    {
        // Not through the class, which a movie could have bound to a symbol of its own.
        auto* stage = new StageSprite(this);
        m_stage = stage;
        attachRootToStage(*stage, *root->getRootMovie());
    }
    else
    {
        root->getRootMovie()->executeFrameTags(0, false);
    }
    return root;
}

SpriteInstance* Player::createSpriteInstance(MovieDefinitionSub& definition, SpriteInstance* root, Character* parent,
                                             int id)
{
    return new SpriteInstance(this, definition, root, parent, id);
}

}  // namespace swfplayer
