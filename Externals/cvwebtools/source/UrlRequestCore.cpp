#include "UrlRequestCore.h"

#include <curl/curl.h>

namespace cvwebtools
{

UrlRequestCore::UrlRequestCore() = default;

UrlRequestCore::UrlRequestCore(Output output) : m_output(std::move(output)) {}

UrlRequestCore::~UrlRequestCore()
{
    curl_slist_free_all(m_headers);
}

void UrlRequestCore::SetUrlLocked(std::string url, int port)
{
    m_url = std::move(url);
    m_port = port;
    SetState(UrlRequest::ReadyToSend);
}

void UrlRequestCore::AppendDataLocked(const std::string& text)
{
    if (!m_data.empty())
        m_data += '&';
    m_data += text;
}

bool UrlRequestCore::AddHeaderLocked(const std::string& line)
{
    curl_slist* extended = curl_slist_append(m_headers, line.c_str());
    if (!extended)
        return false;
    m_headers = extended;
    return true;
}

bool UrlRequestCore::AddHeaderOnceLocked(const std::string& line)
{
    for (const curl_slist* item = m_headers; item; item = item->next)
    {
        if (line == item->data)
            return true;
    }
    return AddHeaderLocked(line);
}

bool UrlRequestCore::ApplyTo(CURL* handle)
{
    if (GetState() != UrlRequest::ReadyToSend)
        return false;

    const bool queryInUrl =
        m_method == UrlRequest::Get || m_method == UrlRequest::Head || m_method == UrlRequest::Delete;
    m_fullUrl = queryInUrl && !m_data.empty() ? m_url + "?" + m_data : m_url;
    curl_easy_setopt(handle, CURLOPT_URL, m_fullUrl.c_str());
    curl_easy_setopt(handle, CURLOPT_PORT, static_cast<long>(m_port));

    // The easy handle is reused: nothing of the previous request's method may stay on it, least of all a pointer to
    // its body.
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(handle, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, -1L);
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);

    // A kept connection that dies before its reply is retried on a fresh one by curl, which would send a POST that
    // the server may already have taken a second time (a result, a wall post, a tracking package). A POST opens a
    // connection of its own, so that a failure reaches the caller, who knows whether to repeat it.
    curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, m_method == UrlRequest::Post ? 1L : 0L);

    switch (m_method)
    {
    case UrlRequest::Post:
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(m_data.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_data.c_str());
        break;
    case UrlRequest::Head: curl_easy_setopt(handle, CURLOPT_NOBODY, 1L); break;
    case UrlRequest::Delete: curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    default: break;
    }

    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_headers);
    return true;
}

}  // namespace cvwebtools
