/*
 * Holds the address string of a request, which the constructor takes from its first argument and
 * scripts read or replace through the `url` member.
 */
#include "swfplayer/as3/ASURLRequest.h"

#include "swfplayer/core/function/FunctionCall.h"

namespace swfplayer
{
namespace
{

void constructRequest(const FunctionCall& fn)
{
    if (auto* request = fn.thisAs<ASURLRequest>())
        request->url = fn.arg(0).getString();
}

}  // namespace

constinit const NativeClass ASURLRequest::kClass = {
    .name = "URLRequest", .creator = createNative<ASURLRequest>, .constructor = constructRequest};

bool ASURLRequest::getStandardMember(StandardMember id, ASValue& result)
{
    if (id == StandardMember::Url)
        result = url;
    // Any other member is reported as not handled and leaves result as it was; setStandardMember
    // follows the same rule.
    return id == StandardMember::Url;
}

bool ASURLRequest::setStandardMember(StandardMember id, const ASValue& value)
{
    if (id == StandardMember::Url)
        url = value.getString();
    return id == StandardMember::Url;
}

}  // namespace swfplayer
