#pragma once

#include "swfplayer/core/memory/RefCounted.h"
#include "swfplayer/core/strings/String.h"

#include <vector>

namespace swfplayer
{

class BitmapInfo;
class Loader;

/// Holds what a root's loaders have loaded until its next advance, so that "complete" never fires inside `load`.
class LoadQueue
{
public:
    LoadQueue();
    /// Waits until the framework has no CPU task left. Nothing is delivered.
    ~LoadQueue();

    /// Loads the picture now. The loader is not kept alive.
    void enqueue(Loader& loader, const String& imagePath);
    /// For a movie, which the loader has loaded itself.
    void enqueue(Loader& loader);

    /// In the order of the requests. Those that the listeners make wait for the next call.
    void deliverAll();

private:
    struct LoadRequest
    {
        WeakPtr<Loader> loader;
        Ptr<BitmapInfo> picture;  ///< null for a movie and for a failed load
    };

    std::vector<LoadRequest> m_requests;
};

}  // namespace swfplayer
