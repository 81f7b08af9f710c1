#pragma once

#include "Online/Ads/AdServices.h"

#include <memory>

/// A reward transport over the web tools: one connection of its own instance, peers checked against the configured
/// CA.
std::unique_ptr<RewardTransport> MakeWebToolsRewardTransport();
