#pragma once

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlConnection.h"
#include "cvwebtools/UrlRequest.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

/// The end of a download: 0 the file was written, 1 the download failed, timed out or was refused.
using ImageDownloadCallback = void (*)(int result, int userData);

/// Fetches pictures from URLs into local files, one at a time, driven once a frame by the online manager.
class CImageDownloadQueue
{
public:
    /// A download still running after this long is cancelled.
    static constexpr uint64_t kTimeoutMs = 10000;

    struct Entry
    {
        std::string url;
        std::string path;  ///< the target file
        ImageDownloadCallback callback = nullptr;
        int userData = 0;
    };

    static CImageDownloadQueue& instance();

    CImageDownloadQueue() = default;
    ~CImageDownloadQueue();
    CImageDownloadQueue(const CImageDownloadQueue&) = delete;
    CImageDownloadQueue& operator=(const CImageDownloadQueue&) = delete;

    /// A ".gif" URL is ignored. Only http and https URLs, and target paths whose file name is plain, are taken; any
    /// other is refused at once with result 1.
    void enqueue(const std::string& url, const std::string& path, ImageDownloadCallback callback, int userData);
    /// Starts the next download, or ends the running one when it has finished.
    void update();

    size_t size() const;
    bool isBusy() const;

private:
    void startNext();
    /// 1 when the front entry has finished, 0 while it runs.
    int poll();
    /// False when the file could not be written.
    static bool writeFile(const std::string& path, const uint8_t* data, size_t size);
    void finishFront(int result);

    std::list<Entry> m_entries;  ///< front: the one running or next to run
    cvwebtools::CvWebTools m_webTools;
    cvwebtools::UrlConnection m_connection;
    cvwebtools::UrlRequest m_request;
    bool m_busy = false;
    uint64_t m_startTime = 0;  ///< ms of the real-time clock when the running download began
    mutable std::mutex m_lock;
};
