/*
 * Loads movies for scripts and tells listeners how far each load has come. `loadClip` creates the
 * definition at once and queues a load, and `doActions` later advances the queue, puts the
 * instance in the target's place and raises the events. The loader joins the root's timers when it
 * gains a listener or a load, and leaves them on an advance that finds nothing queued.
 */
#include "swfplayer/as2/ASMovieClipLoader.h"

#include "swfplayer/bitmap/LoadMovie.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Natives.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/MovieDefImpl.h"

namespace swfplayer
{

namespace
{

/// `this`, when it is a loader and the call carries that many arguments. The result says whether it is.
ASMovieClipLoader* acceptCall(const FunctionCall& fn, int argumentCount)
{
    auto* loader = fn.nargs == argumentCount ? fn.thisAs<ASMovieClipLoader>() : nullptr;
    *fn.result = loader != nullptr;
    return loader;
}

void addListener(const FunctionCall& fn)
{
    if (ASMovieClipLoader* loader = acceptCall(fn, 1))
        loader->addListener(fn.arg(0).toObject());
}

void removeListener(const FunctionCall& fn)
{
    if (ASMovieClipLoader* loader = acceptCall(fn, 1))
        loader->removeListener(fn.arg(0).toObject());
}

void loadClip(const FunctionCall& fn)
{
    if (ASMovieClipLoader* loader = acceptCall(fn, 2))
    {
        // The target is looked up from the calling environment. One that is not a sprite becomes
        // null, which the loader accepts, and the loader's answer replaces the one set by
        // `acceptCall`.
        auto* target = objectCast<SpriteInstance>(fn.env->findTarget(ASValue(fn.arg(1))));
        *fn.result = loader->loadClip(fn.arg(0).toString(), target);
    }
}

void unloadClip(const FunctionCall& fn)
{
    if (acceptCall(fn, 1))
        loadMovie(*fn.env, "", ASValue(fn.arg(0)));
}

void getProgress(const FunctionCall& fn)
{
    // `acceptCall` has put a boolean in the result. It is overwritten with null, so that a script
    // receives either a progress object or null.
    const auto* clip = acceptCall(fn, 1) ? fn.arg(0).to<SpriteInstance>() : nullptr;
    *fn.result = nullptr;
    if (!clip)
        return;
    auto* progress = new ASObject(fn.getPlayer());
    progress->setMember("bytesLoaded", clip->getBytesLoaded());
    progress->setMember("bytesTotal", clip->getBytesTotal());
    *fn.result = progress;
}

constexpr NativeMethod kMethods[] = {{"addListener", addListener},
                                     {"removeListener", removeListener},
                                     {"loadClip", loadClip},
                                     {"unloadClip", unloadClip},
                                     {"getProgress", getProgress}};

}  // namespace

ASMovieClipLoader::ASMovieClipLoader(Player* player) : Typed(player)
{
    addNativeMethods(*this, kMethods);
}

ASMovieClipLoader::~ASMovieClipLoader() = default;

void ASMovieClipLoader::addListener(ASObject* listener)
{
    m_listeners.add(listener);
    setAdvancing(true);
}

bool ASMovieClipLoader::loadClip(const String& url, SpriteInstance* target)
{
    MovieDefImpl* definition = getPlayer()->createMovie(makeFullPath(getPlayer()->getWorkDir(), url.c_str()).c_str());
    if (!definition)
    {
        // A movie that cannot be created is reported within the call, and nothing is queued for
        // it.
        raise(EventId::LoadError, {ASValue(), "URLNotFound"});
        return false;
    }
    // The load is queued before LoadStart is raised, so it is already pending if a listener calls
    // back into this loader.
    m_loads.push_back({definition, target, nullptr});
    setAdvancing(true);
    raise(EventId::LoadStart, {ASValue()});
    return true;
}

void ASMovieClipLoader::setAdvancing(bool advancing)
{
    if (Root* root = getPlayer()->getRoot())
        advancing ? root->getTimers().add(this) : root->getTimers().remove(this);
}

void ASMovieClipLoader::doActions(float)
{
    if (m_loads.empty())
        return setAdvancing(false);

    // What the listeners load meanwhile waits for the next advance.
    std::vector<PendingLoad> unfinished;
    // The exchange empties `m_loads` first. A listener that calls `loadClip` then appends to the
    // member and not to the vector being iterated, which could otherwise reallocate under the
    // loop.
    for (PendingLoad& load : std::exchange(m_loads, {}))
        if (!advanceLoad(load))
            unfinished.push_back(load);
    // Unfinished loads go in front of newer ones to keep their order. With A and B pending, if A
    // completes and a listener queues C, the queue becomes B, C.
    m_loads.insert(m_loads.begin(), unfinished.begin(), unfinished.end());
}

bool ASMovieClipLoader::advanceLoad(PendingLoad& load)
{
    // Null throughout the advance that makes the instance.
    const ASValue instance = load.instance.get();
    if (!load.isInstantiated && load.definition->getLoadingFrame() > 0)
    {
        if (const Ptr<SpriteInstance> target = load.target.get())
            load.instance = target->replaceWithMovie(*load.definition);
        // A target that is null or already destroyed leaves this false, so a later advance tries
        // again.
        load.isInstantiated = load.instance.get() != nullptr;
        raise(EventId::LoadInit, {instance});
    }

    const uint32_t loaded = load.definition->getLoadedBytes();
    const uint32_t total = load.definition->getFileBytes();
    // Progress is raised on the last advance too. For a file of 1000 bytes, 400 loaded raises
    // progress and keeps the load, while 1000 raises progress, then completion, and drops it.
    raise(EventId::LoadProgress, {instance, loaded, total});
    if (loaded < total)
        return false;
    raise(EventId::LoadComplete, {instance, loaded, total});
    return true;
}

void ASMovieClipLoader::raise(EventId::Id event, std::initializer_list<ASValue> arguments) const
{
    m_listeners.notify({.id = event, .arguments = {arguments.begin(), arguments.end()}});
}

void asMovieClipLoaderConstructor(const FunctionCall& fn)
{
    *fn.result = new ASMovieClipLoader(fn.getPlayer());
}

}  // namespace swfplayer
