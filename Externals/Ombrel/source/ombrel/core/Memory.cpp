/*
 * Takes blocks with a non-throwing new, whose trailing parentheses zero the bytes.
 */
#include "ombrel/core/Memory.h"

#include <new>

namespace ombrel::memory
{

Block allocateBlock(size_t size)
{
    return Block(new (std::nothrow) uint8_t[size]());
}

}  // namespace ombrel::memory
