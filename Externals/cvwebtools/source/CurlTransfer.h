#pragma once

#include "ResponseHandler.h"

#include <cstdint>
#include <memory>

typedef void CURL;

namespace cvwebtools
{

/// Ties a connection's libcurl easy handle, kept from one request to the next so that its network connection is
/// reused, to the handler that receives the replies.
class CurlTransfer
{
public:
    CurlTransfer();
    virtual ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    virtual std::unique_ptr<ResponseHandler> CreateHandler() const;
    /// The event parser of a streaming transfer; null for a plain one.
    virtual EventStreamParser* GetEventParser() { return nullptr; }

    CURL* m_easy = nullptr;  ///< null when libcurl could not make one
    std::unique_ptr<ResponseHandler> m_handler;
    uint32_t m_taskId = 0;  ///< of the queued run; 0 when none
};

/// The transfer of streaming connections, whose handler parses event streams.
class StreamingCurlTransfer : public CurlTransfer
{
public:
    std::unique_ptr<ResponseHandler> CreateHandler() const override;
    EventStreamParser* GetEventParser() override;
};

}  // namespace cvwebtools
