#pragma once

#include <cstdint>

namespace ombrel::collada
{

/// Says where bulky data lies that stays in the file until it is used; CDeferredBlockReader fetches it.
struct SOnDemandBlock
{
    uint32_t reserved0;
    int16_t relocationCount;  ///< 4-byte entries that precede the data
    uint16_t reserved1;
    uint32_t offset;  ///< from the start of the scene file
    uint32_t size;    ///< bytes of data
    uint32_t reserved2;
};
static_assert(sizeof(SOnDemandBlock) == 20);

}  // namespace ombrel::collada
