/*
 * Discards the message and its arguments and returns the level unchanged.
 */
#include "cvwebtools/Console.h"

namespace cvwebtools::Console
{

int Print(int level, const char*, ...)
{
    return level;
}

}  // namespace cvwebtools::Console
