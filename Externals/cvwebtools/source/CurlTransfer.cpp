/*
 * Creates and frees the easy handle, and lets the transfer's class decide which response handler
 * is made.
 */
#include "CurlTransfer.h"

#include <curl/curl.h>

namespace cvwebtools
{

CurlTransfer::CurlTransfer() : m_easy(curl_easy_init()) {}

CurlTransfer::~CurlTransfer()
{
    if (m_easy)
        curl_easy_cleanup(m_easy);
}

std::unique_ptr<ResponseHandler> CurlTransfer::CreateHandler() const
{
    return std::make_unique<ResponseHandler>();
}

std::unique_ptr<ResponseHandler> StreamingCurlTransfer::CreateHandler() const
{
    return std::make_unique<StreamingResponseHandler>();
}

EventStreamParser* StreamingCurlTransfer::GetEventParser()
{
    // The static cast relies on m_handler having come from this class's CreateHandler; it is null
    // before a handler is set.
    auto* handler = static_cast<StreamingResponseHandler*>(m_handler.get());
    return handler ? &handler->GetEventParser() : nullptr;
}

}  // namespace cvwebtools
