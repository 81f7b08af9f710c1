#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ombrel::memory
{

/// A raw block of the engine heap, aligned for any type.
using Block = std::unique_ptr<uint8_t[]>;

/// A zero-filled block; null when that much memory cannot be had, so sizes from files are safe to pass.
Block allocateBlock(size_t size);

}  // namespace ombrel::memory
