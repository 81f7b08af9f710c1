#include "Race/RaceServices.h"

namespace
{

RaceServices g_plainServices;
RaceServices* g_services = &g_plainServices;

}  // namespace

RaceServices& RaceServices::Get()
{
    return *g_services;
}

void RaceServices::Install(RaceServices* services)
{
    g_services = services ? services : &g_plainServices;
}
