#pragma once

#include "tny/DecoderInterface.h"

namespace tny
{

/// Stands for a stream that cannot be decoded. Its format is all zero.
class UnreadableCursor final : public DecoderCursorInterface
{
public:
    using DecoderCursorInterface::DecoderCursorInterface;

    int Decode(void*, int) override { return 0; }
    bool HasData() override { return false; }
    int Seek(uint32_t) override { return -1; }
};

}  // namespace tny
