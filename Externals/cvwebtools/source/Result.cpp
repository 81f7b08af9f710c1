#include "cvwebtools/Result.h"

namespace cvwebtools
{
namespace
{

struct ResultText
{
    Result result;
    const char* name;
};

constexpr ResultText kResultNames[] = {
    {Result::Ok, "ok"},
    {Result::Failed, "failed"},
    {Result::InvalidHandle, "invalid handle"},
    {Result::InvalidArgument, "invalid argument"},
    {Result::InvalidState, "invalid state"},
    {Result::AlreadySent, "already sent"},
    {Result::OutOfMemory, "out of memory"},
    {Result::Busy, "busy"},
    {Result::Unavailable, "unavailable"},
    {Result::TimedOut, "timed out"},
    {Result::BadConfiguration, "bad configuration"},
    {Result::TooManyTypes, "too many handle types"},
    {Result::NotFound, "not found"},
    {Result::Cancelled, "cancelled"},
    {Result::QueueTimeout, "timed out in the queue"},
    {Result::UnsupportedProtocol, "unsupported protocol"},
    {Result::MalformedUrl, "malformed URL"},
    {Result::TooManyRedirects, "too many redirects"},
    {Result::HostNotResolved, "host not resolved"},
    {Result::ConnectFailed, "could not connect"},
    {Result::SslConnectFailed, "TLS connection failed"},
};

}  // namespace

const char* ResultName(Result result)
{
    for (const ResultText& entry : kResultNames)
    {
        if (entry.result == result)
            return entry.name;
    }
    return "unknown";
}

}  // namespace cvwebtools
