#include "HttpExchange.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlEncoding.h"
#include "cvwebtools/UrlResponse.h"

#include "host/Clock.h"
#include "host/Reachability.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace sociallib
{

namespace
{

constexpr uint32_t kPollMs = 5;

int MethodNumber(const std::string& method)
{
    if (method == "POST")
        return cvwebtools::UrlRequest::Post;
    if (method == "DELETE")
        return cvwebtools::UrlRequest::Delete;
    return cvwebtools::UrlRequest::Get;
}

}  // namespace

namespace
{

size_t Collect(char* data, size_t size, size_t count, void* target)
{
    auto* exchange = static_cast<std::pair<std::string*, int64_t>*>(target);
    const size_t bytes = size * count;
    if (static_cast<int64_t>(exchange->first->size() + bytes) > exchange->second)
        return 0;  // over the cap: the transfer fails
    exchange->first->append(data, bytes);
    return bytes;
}

size_t CollectHeader(char* data, size_t size, size_t count, void* target)
{
    const std::string line(data, size * count);
    constexpr std::string_view kLocation = "location:";
    if (line.size() > kLocation.size() &&
        std::equal(kLocation.begin(), kLocation.end(), line.begin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    {
        std::string value = line.substr(kLocation.size());
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        *static_cast<std::string*>(target) = value;
    }
    return size * count;
}

}  // namespace

bool HttpExchange::RunBinary(const Options& options)
{
    static std::once_flag s_curl;
    std::call_once(s_curl, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* handle = curl_easy_init();
    if (!handle)
        return false;
    curl_slist* lines = nullptr;
    for (const auto& [name, value] : headers)
        lines = curl_slist_append(lines, (name + ": " + value).c_str());
    std::pair<std::string*, int64_t> sink{&reply, options.maxBodyBytes};
    const std::string caFile = host::CertificateAuthorityFile();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(options.timeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.timeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lines);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &location);
    long code = 0;
    if (curl_easy_perform(handle) == CURLE_OK && curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK)
    {
        answered = code != 0;
        status = static_cast<int>(code);
    }
    curl_slist_free_all(lines);
    curl_easy_cleanup(handle);
    return answered;
}

bool HttpExchange::Run(const Options& options)
{
    answered = false;
    // The web tools take a request's data as text up to its first zero byte: a binary body goes its own way.
    if (method == "POST" && body.find('\0') != std::string::npos)
        return RunBinary(options);
    cvwebtools::CvWebTools tools;
    if (tools.Initialize() != cvwebtools::Result::Ok)
        return false;
    cvwebtools::UrlConnectionSettings settings;
    settings.m_transferTimeout = options.timeoutSeconds;
    settings.m_connectTimeout = options.timeoutSeconds;
    settings.m_maxBodyBytes = options.maxBodyBytes;
    settings.m_followRedirects = options.followRedirects;
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection(settings);
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    bool started = connection.IsValid() && request.IsValid() &&
                   request.SetMethod(MethodNumber(method)) == cvwebtools::Result::Ok &&
                   request.SetUrl(url) == cvwebtools::Result::Ok;
    for (const auto& [name, value] : headers)
        started = started && request.AddHeader(name, value) == cvwebtools::Result::Ok;
    if (started && method == "POST")
        started = request.SetData(body) == cvwebtools::Result::Ok;
    if (started && connection.StartRequest(request) == cvwebtools::Result::Ok)
    {
        while (connection.IsRunning())
            host::SleepMilliseconds(kPollMs);
        const cvwebtools::UrlResponse response = connection.GetUrlResponse();
        if (connection.IsReady() && response.IsValid() && response.GetResponseCode() != 0)
        {
            answered = true;
            status = response.GetResponseCode();
            response.GetDataAsString(reply);
            if (const char* moved = response.GetHeaderField("Location"))
                location = moved;
        }
    }
    request.Release();
    connection.Release();
    tools.Terminate(500);
    return answered;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string text;
    for (const auto& [name, value] : pairs)
    {
        std::string escapedName;
        std::string escapedValue;
        cvwebtools::UrlEncode(name, escapedName);
        cvwebtools::UrlEncode(value, escapedValue);
        text += (text.empty() ? "" : "&") + escapedName + "=" + escapedValue;
    }
    return text;
}

}  // namespace sociallib
