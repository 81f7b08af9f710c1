#pragma once

#include "nimbar/core/Callbacks.h"
#include "nimbar/core/NimbarRequest.h"

#include <json/value.h>

#include <cstdint>
#include <vector>

namespace nimbar
{

/// The record that a parameter-form call queues when it is asked to run asynchronously. A worker thread reads the
/// arguments back, runs the same call synchronously, delivers the result through the callback and deletes the record.
/// The pointers are the caller's: it keeps what they point to alive until the callback has run.
struct AsyncRequestImpl
{
    AsyncRequestImpl(int32_t code, AsyncRequestCallback completion, void* data)
        : userData(data), callback(completion), opCode(code)
    {
    }

    void* userData = nullptr;
    AsyncRequestCallback callback = nullptr;
    int32_t opCode = 0;
    Json::Value params;                                    ///< text, number and boolean arguments by name
    std::vector<BaseJSONServiceResponse>* list = nullptr;  ///< an output list, or an input list of credentials
    void* value = nullptr;                                 ///< a further argument that a call needs
    Json::Value extra;
    int32_t word1 = 0;
    int32_t word2 = 0;
    void* output = nullptr;        ///< the caller's text or number that receives the reply
    void* secondOutput = nullptr;  ///< the size of a data reply
};

}  // namespace nimbar
