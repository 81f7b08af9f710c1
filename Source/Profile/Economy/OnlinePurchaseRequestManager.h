#pragma once

#include "App/Core/LazySingleton.h"

#include <json/value.h>

#include <cstdint>

/// Purchases that have been paid for and wait for the outcome of an online operation.
class OnlinePurchaseRequestManager : public LazySingleton<OnlinePurchaseRequestManager>
{
public:
    /// The save file's "onlinePurchaseRequests" section.
    void Save(Json::Value& section) const;
    void Load(const Json::Value& section);
    /// Settles the request with that id, which then runs what its new state calls for; nothing for an unknown id.
    void SetRequestState(int32_t requestId, int32_t state);

private:
    Json::Value m_savedRequests{Json::arrayValue};
};
