#pragma once

#include "ByteBuffer.h"

#include "cvwebtools/EventStreamParser.h"
#include "cvwebtools/FileStream.h"
#include "cvwebtools/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace cvwebtools
{

/// Receives what libcurl delivers during one transfer: header lines, body blocks and progress calls, with the
/// stall, cancel and size checks. A result of 0 from `OnHeader` or `OnData` makes libcurl stop the transfer.
class ResponseHandler
{
public:
    static constexpr int kDefaultStallLimit = 600;

    ResponseHandler() = default;
    virtual ~ResponseHandler();
    ResponseHandler(const ResponseHandler&) = delete;
    ResponseHandler& operator=(const ResponseHandler&) = delete;

    /// One header line as libcurl passes it, with its line end; the length, or 0 to stop.
    virtual size_t OnHeader(const char* text, size_t length);
    /// One block of the body; the length, or 0 to stop.
    virtual size_t OnData(const char* data, size_t length);
    /// Ready for the next transfer.
    virtual void Reset();

    /// Opens the file that the body goes to, after a reset. False for an empty path or when it cannot be opened.
    bool OpenOutputFile(const std::string& path);
    void CloseOutputFile();
    bool HasOutputFile() const { return m_outputFile != nullptr; }

    /// libcurl's progress call: true to abort (cancelled, or too many calls without data).
    bool OnProgress();

    /// Blocks kept apart in separate-chunks mode, taken out oldest first.
    std::list<std::unique_ptr<ByteBuffer>> TakeChunks();

    std::atomic<bool> m_cancel{false};     ///< set by the caller's thread, read by the worker's
    std::list<std::string> m_headerLines;  ///< trimmed, of the current response only
    bool m_separateChunks = false;
    int64_t m_receivedBytes = 0;
    ByteBuffer* m_body = nullptr;           ///< the response record's, not owned
    int m_stallLimit = kDefaultStallLimit;  ///< progress calls; 0 is no limit
    int m_stallCount = 0;
    int64_t m_maxBodyBytes = INT32_MAX;  ///< a longer body stops the transfer

protected:
    size_t WriteToFile(const char* data, size_t length);
    size_t AppendToBody(const char* data, size_t length);
    bool WithinCap(size_t length) const;

    std::unique_ptr<FileStream> m_outputFile;
    Mutex m_chunkMutex;
    std::list<std::unique_ptr<ByteBuffer>> m_chunks;
};

/// The handler of streaming connections: it also recognises "text/event-stream" replies and parses them into
/// events instead of the body.
class StreamingResponseHandler : public ResponseHandler
{
public:
    size_t OnHeader(const char* text, size_t length) override;
    size_t OnData(const char* data, size_t length) override;
    void Reset() override;

    EventStreamParser& GetEventParser() { return m_parser; }
    Mutex& GetEventMutex() { return m_eventMutex; }

private:
    std::string m_contentType;
    std::string m_transferEncoding;
    EventStreamParser m_parser;
    Mutex m_eventMutex;  ///< guards the parser's queue against a caller taking events out
};

/// Splits a header line into its name and its first value word. Leaves both as they were when the line has no
/// separator, and the value when no ':' or no value follows the name.
void SplitHeaderLine(const std::string& line, std::string& name, std::string& value);

/// libcurl's callbacks, with the handler as their user pointer.
size_t WriteCallback(char* data, size_t size, size_t count, void* handler);
size_t HeaderCallback(char* data, size_t size, size_t count, void* handler);
int ProgressCallback(void* handler, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal, int64_t uploaded);

}  // namespace cvwebtools
