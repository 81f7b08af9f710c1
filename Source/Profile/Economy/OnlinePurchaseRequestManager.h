#pragma once

#include "App/LazySingleton.h"

#include <json/value.h>

/// Purchases that have been paid for and wait for the outcome of an online operation.
class OnlinePurchaseRequestManager : public LazySingleton<OnlinePurchaseRequestManager>
{
public:
    /// The save file's "onlinePurchaseRequests" section.
    void Save(Json::Value& section) const;
    void Load(const Json::Value& section);

private:
    Json::Value m_savedRequests{Json::arrayValue};
};
