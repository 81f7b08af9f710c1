/*
 * Holds one replaceable factory, built on first use; with none installed, making a client yields
 * null instead of throwing.
 */
#include "Online/OnlineClient.h"

namespace
{

OnlineClientFactory& Factory()
{
    static OnlineClientFactory factory;
    return factory;
}

}  // namespace

void SetOnlineClientFactory(OnlineClientFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<OnlineClient> MakeOnlineClient()
{
    return Factory() ? Factory()() : nullptr;
}
