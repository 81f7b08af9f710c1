/*
 * Downloads pictures one at a time and writes each to a local file. Callers add entries with
 * enqueue, and repeated calls to update do the rest: start the front entry, poll it, report its
 * result through the callback, remove it and start the next. The web library is initialised when
 * there is work and shut down when the list runs empty. One mutex guards the list and the busy
 * flag, and update holds it for its whole length.
 */
#include "Online/CImageDownloadQueue.h"

#include "App/Core/Log.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/UrlResponse.h"
#include "ombrel/Timer.h"

#include <filesystem>

namespace
{

constexpr int kMethodGet = 1;
constexpr int kDownloaded = 0;
constexpr int kFailed = 1;

bool EndsWith(const std::string& text, std::string_view tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsWebUrl(const std::string& url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}

/// The file's name must not lead out of its folder, nor may the folder climb.
bool IsSafeTarget(const std::string& path)
{
    const std::filesystem::path target(path);
    // Compares whole path components, so "a/../x.png" is refused while a folder named "a..b" gets
    // past this loop.
    for (const std::filesystem::path& part : target.parent_path())
    {
        if (part == "..")
            return false;
    }
    return IsPlainFileName(target.filename().string());
}

void Report(ImageDownloadCallback callback, int result, int userData)
{
    if (callback)
        callback(result, userData);
}

}  // namespace

CImageDownloadQueue& CImageDownloadQueue::instance()
{
    static CImageDownloadQueue queue;
    return queue;
}

CImageDownloadQueue::~CImageDownloadQueue()
{
    // A running request is cancelled before the handles are released; entries still in the list
    // get no callback.
    if (m_connection.IsValid())
    {
        m_connection.CancelRequest();
        m_connection.Release();
    }
    if (m_request.IsValid())
        m_request.Release();
}

void CImageDownloadQueue::enqueue(const std::string& url, const std::string& path, ImageDownloadCallback callback,
                                  int userData)
{
    // No callback is made here, so a caller must not wait for one. The test is case-sensitive and
    // looks only at the end: "a.gif?x=1" goes on to the checks below.
    if (EndsWith(url, ".gif"))
        return;
    if (!IsWebUrl(url) || !IsSafeTarget(path))
    {
        LogWarning("image download refused: %s to %s", url.c_str(), path.c_str());
        // Reported before the lock is taken, so this callback, unlike those made from update, may
        // call back into the queue.
        Report(callback, kFailed, userData);
        return;
    }
    std::lock_guard hold(m_lock);
    m_entries.push_back({url, path, callback, userData});
}

size_t CImageDownloadQueue::size() const
{
    std::lock_guard hold(m_lock);
    return m_entries.size();
}

bool CImageDownloadQueue::isBusy() const
{
    std::lock_guard hold(m_lock);
    return m_busy;
}

void CImageDownloadQueue::update()
{
    // Callbacks run from poll while this lock is held, and std::mutex is not recursive: a callback
    // must not call enqueue, size, isBusy or update on the same thread.
    std::lock_guard hold(m_lock);
    if (!m_busy)
    {
        startNext();
        return;
    }
    if (m_webTools.IsInitialized())
        m_webTools.Update();
    if (poll() == 1)
    {
        // The entry goes only after poll has reported it, since finishFront reads the callback
        // from the front.
        m_entries.pop_front();
        m_busy = false;
        startNext();
    }
}

void CImageDownloadQueue::startNext()
{
    if (m_entries.empty())
    {
        if (m_busy || m_webTools.IsInitialized())
        {
            // Both handles are replaced by empty ones before the library that made them shuts
            // down.
            m_connection = cvwebtools::UrlConnection();
            m_request = cvwebtools::UrlRequest();
            m_webTools.Shutdown();
        }
        m_busy = false;
        m_startTime = 0;
        return;
    }
    if (!m_webTools.IsInitialized())
        m_webTools.Initialize();
    m_connection = m_webTools.CreateUrlConnection();
    m_request = m_webTools.CreateUrlRequest();
    m_request.SetUrl(m_entries.front().url, 0);
    m_request.SetMethod(kMethodGet);
    m_connection.StartRequest(m_request);
    m_startTime = ombrel::timer::getRealTime();
    m_busy = true;
}

void CImageDownloadQueue::finishFront(int result)
{
    const Entry& entry = m_entries.front();
    Report(entry.callback, result, entry.userData);
}

int CImageDownloadQueue::poll()
{
    if (m_request.IsSent() || m_connection.IsRunning())
    {
        // The limit itself still counts as running: at 10000 ms the download goes on, at 10001 it
        // is cancelled and reported as failed.
        if (ombrel::timer::getRealTime() - m_startTime <= kTimeoutMs)
            return 0;
        m_connection.CancelRequest();
        finishFront(kFailed);
        return 1;
    }
    const cvwebtools::UrlResponse response = m_connection.GetUrlResponse();
    const bool failed = !m_request.IsValid() || !m_connection.IsValid() || m_connection.IsIdleOrFailed() ||
                        !response.IsValid() || response.IsHTTPError();
    const uint8_t* data = nullptr;
    int size = 0;
    if (!failed)
        response.GetData(data, size);
    // The size is tested as a signed number first; a negative one would become huge when converted
    // to size_t for writeFile.
    const bool written = !failed && data && size > 0 && writeFile(m_entries.front().path, data, size);
    finishFront(written ? kDownloaded : kFailed);
    return 1;
}

bool CImageDownloadQueue::writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    IOManager::Handle file = IOManager::Open(path, "wb", false);
    if (!file)
        return false;
    const bool wrote = IOManager::Write(data, 1, size, file) == size;
    // Close stands first so that it runs after a short write too; with the operands swapped, the
    // file would stay open in that case.
    return IOManager::Close(file) && wrote;
}
