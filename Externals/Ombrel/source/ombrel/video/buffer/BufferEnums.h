#pragma once

#include <cstdint>

namespace ombrel::video
{

/// Values above Index are kinds of data that live in client memory only.
enum class E_BUFFER_TYPE : uint8_t
{
    Vertex,
    Index,
    ClientOnly
};

/// One usage class, combined with any of the access flags.
enum class E_BUFFER_USAGE : uint8_t
{
    Static,
    Dynamic,
    Stream,
    System,
    None,  ///< No host copy: the client data is drawn directly.

    Read = 0x08,    ///< Read back through a mapping.
    Write = 0x10,   ///< Written through a mapping.
    Update = 0x20,  ///< Updated in place, so that several host buffers must be kept in step.

    Invalid = 255
};

constexpr E_BUFFER_USAGE operator|(E_BUFFER_USAGE a, E_BUFFER_USAGE b)
{
    return static_cast<E_BUFFER_USAGE>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr bool hasAccess(E_BUFFER_USAGE usage, E_BUFFER_USAGE flags)
{
    return (static_cast<uint8_t>(usage) & static_cast<uint8_t>(flags)) != 0;
}

/// The usage without its access flags.
constexpr E_BUFFER_USAGE getUsageClass(E_BUFFER_USAGE usage)
{
    return static_cast<E_BUFFER_USAGE>(static_cast<uint8_t>(usage) & 0xC7);
}

enum class E_BUFFER_MAP_ACCESS : uint8_t
{
    Read,
    Write,
    ReadWrite
};

/// Flags of IBuffer::map.
enum E_BUFFER_MAP_FLAG : uint32_t
{
    EBMF_DISCARD = 0x001,         ///< The old content of the range is not needed.
    EBMF_HEAP_BLOCK = 0x002,      ///< An emulated mapping uses the general heap, not the process buffer.
    EBMF_UNSYNCHRONIZED = 0x004,  ///< Does not wait for draws that still read the buffer.
    EBMF_EXPLICIT_FLUSH = 0x008,
    EBMF_UPLOAD_AT_ONCE = 0x010,
    EBMF_ASYNCHRONOUS = 0x020,  ///< An upload handed to the drawing thread is not waited for.
    EBMF_TAKE_DATA = 0x040,     ///< Such an upload frees the data when done.
    EBMF_COPY_DATA = 0x080,     ///< Such an upload works on its own copy of the data.
    EBMF_DIRTY_RANGE = 0x100    ///< Only the range becomes out of date, not the whole buffer.
};

/// Flags of IBuffer::bind.
enum E_BUFFER_BIND_FLAG : uint32_t
{
    EBBF_DROP_CLIENT_DATA = 0x1,
    EBBF_WAIT = 0x2,  ///< A thread without a context waits for the drawing thread to do it.
    EBBF_LOADED = 0x4,
    EBBF_DEFAULT = EBBF_WAIT | EBBF_LOADED
};

}  // namespace ombrel::video
