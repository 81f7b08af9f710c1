#include "sociallib/Utils.h"

#include "HttpExchange.h"

#include "cvwebtools/UrlEncoding.h"

#include "host/Clock.h"
#include "host/Log.h"
#include "host/Reachability.h"

#include <algorithm>

namespace sociallib
{

namespace
{

constexpr int32_t kTimeWrapMs = 65'536'000;
constexpr int kMaxRedirects = 3;

bool IsHttpsUrl(const std::string& url)
{
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size())
        return false;
    for (size_t index = 0; index < kScheme.size(); ++index)
        if (std::tolower(static_cast<unsigned char>(url[index])) != kScheme[index])
            return false;
    return true;
}

}  // namespace

int32_t Utils::getTimeMs()
{
    const int64_t micros = host::CalendarMicroseconds();
    const int64_t seconds = micros / 1'000'000;
    return static_cast<int32_t>((seconds & 0xffff) * 1000 + (micros % 1'000'000) / 1000);
}

int32_t Utils::elapsedMs(int32_t laterMs, int32_t earlierMs)
{
    return ((laterMs - earlierMs) % kTimeWrapMs + kTimeWrapMs) % kTimeWrapMs;
}

bool Utils::isNetworkReachable()
{
    return host::GetReachability() != host::Reachability::NotReachable;
}

DynamicDataBuffer Utils::downloadToBuffer(const std::string& url)
{
    DynamicDataBuffer out;
    if (!IsHttpsUrl(url))
    {
        host::Log(host::LogLevel::Warning, "sociallib", "a picture address that is not https was not fetched");
        return out;
    }
    HttpExchange::Options options;
    options.timeoutSeconds = kDownloadTimeoutSeconds;
    options.maxBodyBytes = kDownloadMaxBytes;
    // Redirects are followed here, and only to https addresses.
    std::string address = url;
    for (int hop = 0; hop <= kMaxRedirects && IsHttpsUrl(address); ++hop)
    {
        HttpExchange exchange;
        exchange.url = address;
        if (!exchange.Run(options))
            break;
        if (exchange.status == 200 && !exchange.reply.empty())
        {
            out.write(exchange.reply.data(), static_cast<int32_t>(exchange.reply.size()));
            break;
        }
        if (exchange.status < 300 || exchange.status >= 400)
            break;
        address = exchange.location;
    }
    return out;
}

char* Utils::intToString(int32_t value, char* target, int32_t base)
{
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    base = std::clamp(base, 2, 36);
    char* out = target;
    // The magnitude is taken unsigned, so that the most negative value has its digits too.
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0)
    {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    char* first = out;
    do
    {
        *out++ = kDigits[magnitude % static_cast<uint32_t>(base)];
        magnitude /= static_cast<uint32_t>(base);
    } while (magnitude != 0);
    *out = '\0';
    std::reverse(first, out);
    return target;
}

int32_t Utils::strLen(const char* text)
{
    return text ? static_cast<int32_t>(std::char_traits<char>::length(text)) : 0;
}

std::map<std::string, std::string> Utils::decodeQueryPairs(const std::string& text)
{
    std::map<std::string, std::string> pairs;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string piece = text.substr(start, end - start);
        const size_t equals = piece.find('=');
        std::string name;
        std::string value;
        if (equals != std::string::npos && cvwebtools::UrlDecode(piece.substr(0, equals), name) &&
            cvwebtools::UrlDecode(piece.substr(equals + 1), value))
            pairs[name] = value;
        start = end + 1;
    }
    return pairs;
}

const char* debugLog(const char* text)
{
    if (text)
        host::Log(host::LogLevel::Debug, "sociallib", text);
    return text;
}

}  // namespace sociallib
