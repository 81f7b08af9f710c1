#pragma once

#include "swfplayer/core/memory/WeakPtrList.h"
#include "swfplayer/core/player/EventId.h"

#include <vector>

namespace swfplayer
{

class MovieDefImpl;
class SpriteInstance;

/// ActionScript 2's MovieClipLoader. A movie is read at once, and takes its target's place at the root's next advance.
class ASMovieClipLoader final : public Typed<SWFType::MovieClipLoader>
{
public:
    explicit ASMovieClipLoader(Player* player);
    ~ASMovieClipLoader() override;

    /// Listeners are not kept alive.
    void addListener(ASObject* listener);
    void removeListener(const ASObject* listener) { m_listeners.remove(listener); }

    /// False when there is no such movie. The target may be null.
    bool loadClip(const String& url, SpriteInstance* target);

    void doActions(float seconds) override;

private:
    struct PendingLoad
    {
        Ptr<MovieDefImpl> definition;
        WeakPtr<SpriteInstance> target;
        WeakPtr<SpriteInstance> instance;
        bool isInstantiated = false;
    };

    void setAdvancing(bool advancing);
    /// True once the load is complete.
    bool advanceLoad(PendingLoad& load);
    void raise(EventId::Id event, std::initializer_list<ASValue> arguments) const;

    WeakPtrList m_listeners;
    std::vector<PendingLoad> m_loads;
};

void asMovieClipLoaderConstructor(const FunctionCall& fn);

}  // namespace swfplayer
