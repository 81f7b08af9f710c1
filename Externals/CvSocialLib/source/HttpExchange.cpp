#include "HttpExchange.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlEncoding.h"
#include "cvwebtools/UrlResponse.h"

#include "host/Clock.h"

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

bool HttpExchange::Run(const Options& options)
{
    answered = false;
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
