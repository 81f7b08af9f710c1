/*
 * Asks the POSIX sysconf() for the clock rate, which is -1 on failure; a null pointer is accepted
 * and still gets the true or false answer.
 */
#include "ombrel/COSInformation.h"

#include <unistd.h>

namespace ombrel
{

bool COSInformation::getClockRate(uint32_t* ticksPerSecond) const
{
    const long rate = sysconf(_SC_CLK_TCK);
    if (rate > 0 && ticksPerSecond)
        *ticksPerSecond = static_cast<uint32_t>(rate);
    return rate > 0;
}

}  // namespace ombrel
