#include "UrlConnectionCore.h"
#include "UrlRequestCore.h"

#include "cvwebtools/Json.h"

#include "host/Clock.h"
#include "host/Log.h"

#include <curl/curl.h>
#include <json/value.h>

namespace cvwebtools
{
namespace
{

struct CurlMapping
{
    CURLcode code;
    Result result;
};

constexpr CurlMapping kCurlResults[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, Result::UnsupportedProtocol},
    {CURLE_URL_MALFORMAT, Result::MalformedUrl},
    {CURLE_COULDNT_RESOLVE_HOST, Result::HostNotResolved},
    {CURLE_COULDNT_CONNECT, Result::ConnectFailed},
    {CURLE_OPERATION_TIMEDOUT, Result::TimedOut},
    {CURLE_SSL_CONNECT_ERROR, Result::SslConnectFailed},
    {CURLE_ABORTED_BY_CALLBACK, Result::Cancelled},
    {CURLE_TOO_MANY_REDIRECTS, Result::TooManyRedirects},
};

Result MapCurlResult(CURLcode code)
{
    for (const CurlMapping& mapping : kCurlResults)
    {
        if (mapping.code == code)
            return mapping.result;
    }
    return Result::Failed;
}

bool IsBlank(char c)
{
    return static_cast<signed char>(c) < 0x21 || c == 0x7F;
}

constexpr const char* kMethodNames[] = {"GET", "POST", "HEAD", "DELETE"};

const char* MethodName(int method)
{
    return method >= UrlRequest::Get && method <= UrlRequest::Delete ? kMethodNames[method - 1] : "OTHER";
}

/// The request part of the report, from the URL that libcurl ended at.
void ReportRequest(Json::Value& request, int method, const char* effectiveUrl, const std::string& data)
{
    request["method"] = MethodName(method);
    if (effectiveUrl)
    {
        const std::string url = effectiveUrl;
        const bool https = url.compare(0, 5, "https") == 0;
        const bool http = !https && url.compare(0, 4, "http") == 0;
        request["protocol"] = https ? "HTTPS" : http ? "HTTP" : "UNKNOWN";
        if (https || http)
        {
            const size_t authorityStart = https ? 8 : 7;
            const size_t slash = url.find('/', authorityStart);
            if (slash != std::string::npos)
            {
                request["path"] = url.substr(slash);
                request["authority_port"] = url.substr(authorityStart, slash - authorityStart);
            }
            const size_t authorityEnd = slash == std::string::npos ? url.size() : slash;
            const size_t colon = url.find(':', authorityStart);
            if (colon != std::string::npos && colon < authorityEnd)
            {
                request["authority"] = url.substr(authorityStart, colon - authorityStart);
                request["port"] = std::atoi(url.substr(colon + 1, authorityEnd - colon - 1).c_str());
            }
            else
            {
                request["authority"] = url.substr(authorityStart, authorityEnd - authorityStart);
            }
        }
        request["effective_url"] = url;
    }
    request["data"] = data;
}

struct TimingItem
{
    const char* name;
    CURLINFO info;
};

constexpr TimingItem kTimings[] = {
    {"namelookup", CURLINFO_NAMELOOKUP_TIME},
    {"connect", CURLINFO_CONNECT_TIME},
    {"app_connect", CURLINFO_APPCONNECT_TIME},
    {"pre_transfer", CURLINFO_PRETRANSFER_TIME},
    {"start_transfer", CURLINFO_STARTTRANSFER_TIME},
    {"total", CURLINFO_TOTAL_TIME},
    {"redirect", CURLINFO_REDIRECT_TIME},
};

void ReportTiming(Json::Value& timing, CURL* easy)
{
    timing["unit"] = "s";
    for (const TimingItem& item : kTimings)
    {
        double seconds = 0.0;
        curl_easy_getinfo(easy, item.info, &seconds);
        timing[item.name] = seconds;
    }
    timing["wait_transfer"] = timing["start_transfer"].asDouble() - timing["pre_transfer"].asDouble();
}

bool IsTextType(const char* contentType)
{
    const std::string type = contentType;
    return type.compare(0, 4, "text") == 0 || type.compare(0, 16, "application/json") == 0;
}

}  // namespace

void UrlConnectionCore::RunTransfer(void* connection, void*)
{
    static_cast<UrlConnectionCore*>(connection)->RunTransfer();
}

void UrlConnectionCore::RunTransfer()
{
    CURL* easy = m_transfer->m_easy;
    ResponseHandler& handler = *m_transfer->m_handler;
    m_curlError[0] = '\0';
    const CURLcode code = curl_easy_perform(easy);
    handler.CloseOutputFile();

    if (code != CURLE_OK)
    {
        const Result result = MapCurlResult(code);
        // Neither the URL nor the report: either may carry a token.
        host::LogFormat(host::LogLevel::Debug, "cvwebtools", "transfer failed: %s (libcurl %d: %s)", ResultName(result),
                        static_cast<int>(code), m_curlError);
        WriteReport(false);
        FailRun(result, true);
        return;
    }

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    m_response->status = static_cast<int>(status);
    StoreHeaders();
    WriteReport(true);
    ReleaseRequest(status < 400 ? UrlRequest::ReadyToSend : UrlRequest::Failed);
    Publish(Result::Ok, UrlConnection::Ready);
}

void UrlConnectionCore::StoreHeaders()
{
    for (const std::string& line : m_transfer->m_handler->m_headerLines)
    {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        size_t nameEnd = colon;
        while (nameEnd > 0 && IsBlank(line[nameEnd - 1]))
            --nameEnd;
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && (IsBlank(line[valueStart]) || line[valueStart] == ':'))
            ++valueStart;
        if (valueStart >= line.size())
            continue;
        m_response->SetHeader(line.substr(0, nameEnd).c_str(), line.substr(valueStart).c_str());
    }
}

void UrlConnectionCore::WriteReport(bool succeeded)
{
    if (!m_settings.m_report)
    {
        if (!succeeded)
            m_report = "null\n";
        return;
    }

    Json::Value report(Json::objectValue);
    report["timestamp"] = std::to_string(host::CalendarSeconds());
    report["cvwebtools_instance"] = m_instanceName;
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(m_transfer->m_easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    ReportRequest(report["request"], m_request ? m_request->GetMethod() : 0, effectiveUrl,
                  m_request ? m_request->GetData() : std::string());
    ReportTiming(report["timing"], m_transfer->m_easy);

    if (succeeded)
    {
        Json::Value& response = report["response"];
        if (!m_transfer->m_handler->m_headerLines.empty())
        {
            Json::Value& headers = response["headers"];
            headers = Json::Value(Json::objectValue);
            for (const auto& [name, value] : m_response->headers)
                headers[name] = value;
        }
        response["code"] = m_response->status;
        const ByteBuffer& body = *m_response->body;
        const std::string text(reinterpret_cast<const char*>(body.GetData()), static_cast<size_t>(body.GetSize()));
        if (const char* contentType = m_response->GetHeader("Content-type"))
        {
            if (m_response->status < 400)
            {
                response["data"] =
                    IsTextType(contentType) ? Json::Value(text) : Json::Value("Data omitted due to content-type");
                response["data_size"] = body.GetSize();
            }
            else if (IsTextType(contentType))
            {
                response["error_msg"] = text;
            }
        }
    }
    m_report = json::Write(report);
}

}  // namespace cvwebtools
