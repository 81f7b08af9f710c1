/*
 * Holds one process-wide services pointer that is never null, since installing null puts the plain
 * object back.
 */
#include "Platform/PlatformServices.h"

namespace
{

PlatformServices g_plainServices;
PlatformServices* g_services = &g_plainServices;

}  // namespace

PlatformServices& PlatformServices::Get()
{
    return *g_services;
}

void PlatformServices::Install(PlatformServices* services)
{
    g_services = services ? services : &g_plainServices;
}
