#include "Online/CCrmEventQueue.h"

// With no network the service never starts.

void CCrmEventQueue::pushEvent(const std::string&, const Json::Value&) {}

void CCrmEventQueue::onGameStateEvent(int, int) {}
