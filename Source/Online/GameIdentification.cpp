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
    std::string id;
    for (const char* part : {GetGameCode(), GetProductId(), GetGameVersion()})
        id.append(part).append(":");
    return id.append("ios:appstore");
}
