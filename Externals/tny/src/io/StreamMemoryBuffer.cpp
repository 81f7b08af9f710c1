/*
 * Streams a block of memory, either the bytes it was given or a copy made at construction. Cursors
 * are bare views of the block, each with its own position, and own nothing, so the bytes must
 * outlive them. Read goes through ReadRef and then copies.
 */
#include "io/SeekTarget.h"
#include "tny/StreamInterface.h"

#include <algorithm>
#include <cstring>

namespace tny
{
namespace
{

class StreamMemoryBufferCursor final : public StreamCursorInterface
{
public:
    explicit StreamMemoryBufferCursor(std::span<uint8_t> data) : m_data(data) {}

    int Seek(int offset, SeekOrigin origin) override
    {
        const auto target = SeekTarget(offset, origin, m_position, GetSize());
        // A failed seek keeps the old position, so reading can go on from there.
        m_position = target.value_or(m_position);
        return target ? 0 : -1;
    }

    int Read(void* buffer, int bytes) override
    {
        if (!buffer)
            return 0;
        uint8_t* source = nullptr;
        const int read = ReadRef(source, bytes);
        std::memcpy(buffer, source, read);
        return read;
    }

    int ReadRef(uint8_t*& buffer, int bytes) override
    {
        // A negative count reads nothing and a large one is cut: 50 bytes asked for at 80 of 100
        // give 20.
        const int read = std::clamp(bytes, 0, GetSize() - m_position);
        // This points into the block itself, so a write through it changes what other cursors
        // read.
        buffer = m_data.data() + m_position;
        m_position += read;
        return read;
    }

    int Tell() override { return m_position; }
    bool EndOfStream() override { return m_position == GetSize(); }
    bool IsInMemory() const override { return true; }
    int GetSize() const override { return static_cast<int>(m_data.size()); }

private:
    std::span<uint8_t> m_data;
    int m_position = 0;
};

class StreamMemoryBuffer final : public StreamInterface
{
public:
    // Copies only if `copy` is set and `adopt` is not. Otherwise the stream refers to the bytes of
    // the parameters as they are.
    explicit StreamMemoryBuffer(const MemoryBufferParams& params)
        : m_block(params.copy && !params.adopt ? MemoryBufferParams::Adopt({params.data.begin(), params.data.end()})
                                               : params)
    {
    }

    int GetSize() const override { return static_cast<int>(m_block.data.size()); }

    std::unique_ptr<StreamCursorInterface> CreateNewCursor() override
    {
        return m_block.data.empty() ? nullptr : std::make_unique<StreamMemoryBufferCursor>(m_block.data);
    }

private:
    MemoryBufferParams m_block;
};

}  // namespace

MemoryBufferParams MemoryBufferParams::Adopt(std::vector<uint8_t> bytes)
{
    auto owner = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    // The view is taken after the move, so it points at the bytes that the shared owner keeps
    // alive.
    return {*owner, false, owner};
}

std::unique_ptr<StreamInterface> StreamMemoryBufferFactory(const StreamParams& params)
{
    const auto* block = std::get_if<MemoryBufferParams>(&params);
    // Parameters of another kind give an empty block, for which no cursor is created.
    return std::make_unique<StreamMemoryBuffer>(block ? *block : MemoryBufferParams{});
}

}  // namespace tny
