/*
 * Keeps finished loads in a list and later reports them to their loaders in one go.
 */
#include "swfplayer/host/LoadQueue.h"

#include "dravo/task/TaskManager.h"
#include "swfplayer/as3/Loader.h"
#include "swfplayer/bitmap/LoadMovie.h"
#include "swfplayer/render/BitmapInfo.h"

namespace swfplayer
{

LoadQueue::LoadQueue() = default;

LoadQueue::~LoadQueue()
{
    dravo::TaskManager::GetInstance<dravo::CPU_TASK>().Finish();
}

void LoadQueue::enqueue(Loader& loader, const String& imagePath)
{
    m_requests.push_back({&loader, loadBitmap(imagePath.c_str())});
}

void LoadQueue::enqueue(Loader& loader)
{
    m_requests.push_back({&loader, nullptr});
}

void LoadQueue::deliverAll()
{
    // The list is taken out first, so a request made by a listener cannot disturb the loop.
    // Loaders that have died are skipped, and the strong reference keeps a live one through its
    // own callback.
    for (const LoadRequest& request : std::exchange(m_requests, {}))
        if (const Ptr<Loader> loader = request.loader.get())
            loader->onLoadComplete(request.picture.get());
}

}  // namespace swfplayer
