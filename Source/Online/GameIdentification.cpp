#include "Online/GameIdentification.h"

#include <cstdlib>

const char* GetGameCode()
{
    return "2002";
}

const char* GetProductId()
{
    return "20020";
}

int GetProductIdNumber()
{
    return std::atoi(GetProductId());
}

const char* GetGameVersion()
{
    return "1.0.0v";
}

std::string GetClientId()
{
    return std::string(GetGameCode()) + ':' + GetProductId() + ':' + GetGameVersion() + ":ios:appstore";
}
