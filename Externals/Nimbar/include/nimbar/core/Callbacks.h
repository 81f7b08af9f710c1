#pragma once

#include <cstdint>
#include <string>

namespace nimbar
{

class NimbarRequest;

/// The completion of a parameter-form call and the handle callback of a request: the operation code, the reply
/// (an empty text for queued calls, whose values reach the caller through its output pointers), the result code and
/// the caller's user data. It runs on one of the client's worker threads.
using AsyncRequestCallback = void (*)(int32_t opCode, const std::string& reply, int32_t result, void* userData);

/// The completion of a request object; it reads its result and reply from the copy that it is given.
using RequestCallback = void (*)(NimbarRequest& request);

}  // namespace nimbar
