#include "ResponseHandler.h"

namespace cvwebtools
{
namespace
{

/// Control characters, the space, 0x7F and every byte from 0x80 on.
bool IsBlank(char c)
{
    return static_cast<signed char>(c) < 0x21 || c == 0x7F;
}

/// Header separators: ':', ';', ' ', '\\', 0x7F, and every byte below 0x20 as a signed char.
bool IsSeparator(char c)
{
    return c == ':' || c == ';' || c == ' ' || c == '\\' || c == 0x7F || static_cast<signed char>(c) < 0x20;
}

std::string Trim(const char* text, size_t length)
{
    size_t first = 0;
    while (first < length && IsBlank(text[first]))
        ++first;
    size_t last = length;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return std::string(text + first, last - first);
}

bool IsStatusLine(const std::string& line)
{
    return line.compare(0, 4, "HTTP") == 0;
}

constexpr const char* kEventStreamType = "text/event-stream";

}  // namespace

ResponseHandler::~ResponseHandler() = default;

size_t ResponseHandler::OnHeader(const char* text, size_t length)
{
    m_stallCount = 0;
    if (!text || length == 0 || m_cancel.load(std::memory_order_relaxed))
        return 0;
    std::string line = Trim(text, length);
    if (IsStatusLine(line))
        m_headerLines.clear();
    m_headerLines.push_back(std::move(line));
    return length;
}

bool ResponseHandler::WithinCap(size_t length) const
{
    return m_receivedBytes + static_cast<int64_t>(length) <= m_maxBodyBytes;
}

size_t ResponseHandler::WriteToFile(const char* data, size_t length)
{
    if (!WithinCap(length))
        return 0;
    const int written = m_outputFile->Write(data, static_cast<int>(length));
    m_receivedBytes += written > 0 ? written : 0;
    return written == static_cast<int>(length) ? length : 0;
}

size_t ResponseHandler::AppendToBody(const char* data, size_t length)
{
    if (!m_body || !data || length == 0 || !WithinCap(length) || !m_body->Append(data, static_cast<int>(length)))
        return 0;
    m_receivedBytes += static_cast<int64_t>(length);
    return length;
}

size_t ResponseHandler::OnData(const char* data, size_t length)
{
    m_stallCount = 0;
    if (m_cancel.load(std::memory_order_relaxed))
        return 0;
    if (m_outputFile)
        return WriteToFile(data, length);
    if (!m_separateChunks)
        return AppendToBody(data, length);

    if (!data || length == 0 || !WithinCap(length))
        return 0;
    auto chunk = std::make_unique<ByteBuffer>();
    if (!chunk->Append(data, static_cast<int>(length)))
        return 0;
    m_receivedBytes += static_cast<int64_t>(length);
    ScopedLock lock(m_chunkMutex);
    m_chunks.push_back(std::move(chunk));
    return length;
}

void ResponseHandler::Reset()
{
    CloseOutputFile();
    m_headerLines.clear();
    m_cancel.store(false, std::memory_order_relaxed);
    m_body = nullptr;
    m_receivedBytes = 0;
    m_stallLimit = kDefaultStallLimit;
    m_stallCount = 0;
    ScopedLock lock(m_chunkMutex);
    m_chunks.clear();
}

bool ResponseHandler::OpenOutputFile(const std::string& path)
{
    if (path.empty())
        return false;
    Reset();
    auto file = std::make_unique<FileStream>();
    if (!file->Open(path.c_str(), FileStream::kWrite | FileStream::kInDocuments))
        return false;
    m_outputFile = std::move(file);
    return true;
}

void ResponseHandler::CloseOutputFile()
{
    if (m_outputFile)
        m_outputFile->Close();
    m_outputFile.reset();
}

bool ResponseHandler::OnProgress()
{
    if (m_stallLimit != 0)
        ++m_stallCount;
    return m_cancel.load(std::memory_order_relaxed) || (m_stallLimit != 0 && m_stallCount > m_stallLimit);
}

std::list<std::unique_ptr<ByteBuffer>> ResponseHandler::TakeChunks()
{
    ScopedLock lock(m_chunkMutex);
    return std::move(m_chunks);
}

size_t StreamingResponseHandler::OnHeader(const char* text, size_t length)
{
    if (!text || length == 0 || m_cancel.load(std::memory_order_relaxed))
        return 0;
    std::string line = Trim(text, length);
    if (IsStatusLine(line))
    {
        m_headerLines.clear();
        m_contentType.clear();
        m_transferEncoding.clear();
    }
    std::string name;
    std::string value;
    SplitHeaderLine(line, name, value);
    if (name == "Content-Type")
        m_contentType = value;
    else if (name == "Transfer-Encoding")
        m_transferEncoding = value;
    m_headerLines.push_back(std::move(line));
    return length;
}

size_t StreamingResponseHandler::OnData(const char* data, size_t length)
{
    if (m_cancel.load(std::memory_order_relaxed))
        return 0;
    if (m_outputFile)
        return WriteToFile(data, length);
    if (!m_body)
        return 0;
    if (m_contentType == kEventStreamType)
    {
        ScopedLock lock(m_eventMutex);
        for (size_t index = 0; index < length; ++index)
        {
            if (m_parser.PutChar(data[index]) != Result::Ok)
                return 0;
        }
        m_receivedBytes += static_cast<int64_t>(length);
        return length;
    }
    if (m_transferEncoding != "chunked" && length > 0)
        return AppendToBody(data, length);
    return 0;
}

void StreamingResponseHandler::Reset()
{
    ResponseHandler::Reset();
    m_contentType.clear();
    m_transferEncoding.clear();
    ScopedLock lock(m_eventMutex);
    m_parser.Reset();
}

void SplitHeaderLine(const std::string& line, std::string& name, std::string& value)
{
    size_t nameEnd = 0;
    while (nameEnd < line.size() && !IsSeparator(line[nameEnd]))
        ++nameEnd;
    if (nameEnd == line.size())
        return;
    name = line.substr(0, nameEnd);

    const size_t colon = line.find(':', nameEnd);
    if (colon == std::string::npos)
        return;
    size_t valueStart = colon + 1;
    while (valueStart < line.size() && IsSeparator(line[valueStart]))
        ++valueStart;
    if (valueStart == line.size())
        return;
    size_t valueEnd = valueStart;
    while (valueEnd < line.size() && !IsSeparator(line[valueEnd]))
        ++valueEnd;
    value = line.substr(valueStart, valueEnd - valueStart);
}

size_t WriteCallback(char* data, size_t size, size_t count, void* handler)
{
    return handler ? static_cast<ResponseHandler*>(handler)->OnData(data, size * count) : 0;
}

size_t HeaderCallback(char* data, size_t size, size_t count, void* handler)
{
    return handler ? static_cast<ResponseHandler*>(handler)->OnHeader(data, size * count) : 0;
}

int ProgressCallback(void* handler, int64_t, int64_t, int64_t, int64_t)
{
    return handler && static_cast<ResponseHandler*>(handler)->OnProgress() ? 1 : 0;
}

}  // namespace cvwebtools
