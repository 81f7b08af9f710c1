/*
 * Checks that the bytes OpenGL holds for a buffer follow what is written through IBuffer,
 * whichever way and from whichever thread the write comes. The tests change a buffer by map,
 * setData or subDataImpl, then read it back through HostContent, which binds it as a draw would.
 * The dirty range sets are tested alone, without a driver. The last test writes vertices into
 * temporary storage and judges by the pixel drawn from them.
 */
#include "Ombrel/Driver/DriverTest.h"
#include "ombrel/video/gles/CBuffer.h"
#include "ombrel/video/gles/CCommonGLDriver.h"

#include <future>
#include <set>

namespace ombrel::video
{
namespace
{

using Ranges = std::vector<CDirtyRangeSet::SRange>;
using Bytes = std::vector<uint8_t>;
using enum E_BUFFER_MAP_ACCESS;

class Buffers : public DriverTest
{
protected:
    /// What a draw would read.
    Bytes HostContent(IBuffer& buffer)
    {
        const SGLFunctions& gl = static_cast<CCommonGLDriver&>(driver).getGLFunctions();
        // Binding for drawing brings the host buffer up to date and leaves it on GL_ARRAY_BUFFER,
        // which the mapping below relies on.
        EXPECT_TRUE(static_cast<CBuffer&>(buffer).bindForDrawing());
        const auto* data =
            static_cast<const uint8_t*>(gl.mapBufferRange(GL_ARRAY_BUFFER, 0, buffer.getSize(), GL_MAP_READ_BIT_EXT));
        // The bytes are copied out first, because the mapped pointer is no longer valid after the
        // unmap.
        const Bytes content(data, data + buffer.getSize());
        gl.unmapBuffer(GL_ARRAY_BUFFER);
        return content;
    }

    // The pointer from map already stands at the offset, so the value goes into its first byte.
    static void Poke(IBuffer& buffer, uint32_t offset, uint8_t value, uint32_t flags = 0)
    {
        *static_cast<uint8_t*>(buffer.map(Write, offset, 1, flags)) = value;
        buffer.unmap();
    }
};

TEST(DirtyRanges, JoinWithinTheMergeDistance)
{
    const auto taken = [](const Ranges& added, uint32_t distance, bool normalize) {
        CDirtyRangeSet set;
        for (const auto& range : added)
            set.add(range.start, range.size, distance);
        if (normalize)
            set.normalize(distance);
        // The entry put in beforehand appears in none of the expected results: takeRanges replaces
        // the content of the vector and does not append to it.
        Ranges result{{1, 1}};
        set.takeRanges(result);
        return result;
    };
    // The gap between 10 and 15 is 5 wide. A distance of 5 bridges it, while 4 leaves two ranges,
    // the one added last in front.
    EXPECT_EQ(taken({{0, 10}, {15, 5}}, 5, false), (Ranges{{0, 20}}));
    EXPECT_EQ(taken({{0, 10}, {15, 5}}, 4, false), (Ranges{{15, 5}, {0, 10}}));
    // After normalize the ranges are sorted by start, and 10 to 30 has vanished inside 0 to 100.
    EXPECT_EQ(taken({{0, 100}, {200, 10}, {10, 20}}, 0, true), (Ranges{{0, 100}, {200, 10}}));
    EXPECT_EQ(taken({}, 0, true), Ranges());

    CDirtyRangeSet sets[2];
    sets[0].add(0, 10, 0);
    sets[1].add(5, 10, 0);
    Ranges merged;
    CDirtyRangeSet::mergeSets(sets, 0, merged);
    EXPECT_EQ(merged, (Ranges{{0, 15}}));
}

// With three host buffers in turn, the one whose turn comes has missed the writes made while the
// others were in use. Comparing all 8 bytes after each write shows whether it received those too.
TEST_F(Buffers, EveryHostBufferOfARingCatchesUpOnWhatItMissed)
{
    Bytes expected(8);
    const auto buffer = Upload(expected, E_BUFFER_TYPE::Vertex, E_BUFFER_USAGE::Dynamic, 3);
    std::set<GLuint> names;
    for (uint8_t i = 0; i < expected.size(); ++i)
    {
        constexpr uint32_t kWays[] = {0, EBMF_DIRTY_RANGE, EBMF_UPLOAD_AT_ONCE};
        // Since 3 and 8 share no factor, i * 3 % 8 visits each byte once, in the order 0, 3, 6, 1,
        // 4, 7, 2, 5. The way of writing changes with each step.
        Poke(*buffer, i * 3 % 8, expected[i * 3 % 8] = i + 1, kWays[i % 3]);
        EXPECT_EQ(HostContent(*buffer), expected);
        names.insert(static_cast<CBuffer&>(*buffer).getGLName());
    }
    // Without this check, a buffer that never moved on from its first host buffer would pass as
    // well.
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(Buffers, HostOnlyBufferIsMappedClonedAndCounted)
{
    // Held by reference, so the checks below read the current number of bytes.
    const auto& inUse = static_cast<CCommonGLDriver&>(driver).getMemoryCounters()->buffers;
    auto buffer = Upload(Bytes{1, 2, 3, 4});
    buffer->bind(EBBF_DROP_CLIENT_DATA);
    EXPECT_EQ(buffer->getClientData(), nullptr);
    EXPECT_EQ(inUse, 4);
    // Bytes 2 to 4 would reach past the size of 4, so the map is refused.
    EXPECT_EQ(buffer->map(Write, 2, 3), nullptr);

    // Maps may nest: the inner one yields a pointer into the same memory, and its unmap leaves the
    // outer pointer usable. Byte 1 then becomes 4 + 5 = 9.
    auto* outer = static_cast<uint8_t*>(buffer->map(ReadWrite, 1, 3));
    EXPECT_EQ(buffer->map(Read, 3, 1), outer + 2);
    buffer->unmap();
    outer[0] = outer[2] + 5;
    buffer->unmap();
    EXPECT_EQ(HostContent(*buffer->clone()), (Bytes{1, 9, 3, 4}));

    EXPECT_TRUE(buffer->reset(8, nullptr));
    EXPECT_EQ(buffer->map(Write, 0, 1), nullptr);
    // Zero also shows that the temporary clone has given its 4 bytes back.
    EXPECT_EQ(inUse, 0);
}

TEST_F(Buffers, UsageThatNeedsAClientCopyKeepsOne)
{
    Bytes borrowed{1, 2};
    const auto buffer = driver.createBuffer({.usage = E_BUFFER_USAGE::Dynamic | E_BUFFER_USAGE::Update,
                                             .size = 2,
                                             .data = borrowed.data(),
                                             .hostBufferCount = 5});
    EXPECT_THAT(TakeLog(), testing::HasSubstr("buffer count 5 clamped"));
    buffer->setData(nullptr);
    EXPECT_THAT(TakeLog(), testing::HasSubstr("Dynamic (W+) because syncing multiple host buffers"));
    // The buffer took over the content at setData(nullptr), so a later change to the caller's
    // array must not reach it.
    borrowed[0] = 7;
    EXPECT_EQ(HostContent(*buffer), (Bytes{1, 2}));
}

TEST_F(Buffers, ThreadWithoutAContextLeavesItsWorkToTheFrameStep)
{
    const auto buffer = Upload(Bytes{1, 2});
    auto loader = std::async(std::launch::async, [&] { buffer->bind(EBBF_WAIT | EBBF_DROP_CLIENT_DATA); });
    // The loader waits inside bind until this thread does the work in run. Blocking on the future
    // here would leave both waiting for each other.
    while (loader.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        device.Device().run();
    EXPECT_TRUE(buffer->isBound());

    std::thread([&] {
        uint8_t value = 5;
        // The value is overwritten right after this call returns, so the upload depends on the
        // copy asked for by EBMF_COPY_DATA.
        buffer->subDataImpl(0, 1, &value, EBMF_UPLOAD_AT_ONCE | EBMF_ASYNCHRONOUS | EBMF_COPY_DATA, 0);
        value = 6;
        buffer->subDataImpl(1, 1, &value, EBMF_UPLOAD_AT_ONCE, 1);  // gives up waiting
        value = 7;
    }).join();
    // The thread has ended by now and its local value is gone, yet both bytes must still arrive as
    // 5 and 6.
    device.Device().run();
    device.Device().run();
    EXPECT_EQ(HostContent(*buffer), (Bytes{5, 6}));
}

TEST_F(Buffers, TemporaryVertexStorageCanBeDrawnFrom)
{
    using enum E_VERTEX_STORAGE_RESULT;
    const auto streams = CVertexStreams::allocate(1, attributeMask(EVA_NORMAL, EVA_COLOR0));
    const uint32_t mask = streams->getMask();
    const auto drawsIn = [&](SColor color) {
        {
            // The inner block ends the mapping before the draw, since OpenGL refuses to draw from
            // a buffer that is mapped.
            const MappedBufferRef vertices(streams->getStream(EVA_POSITION).buffer.get(), Write);
            std::memcpy(vertices.data(), Corners(-1, -1, 1, 1, 0, color).data(), 4 * sizeof(SVertex));
        }
        device.BeginFrame();
        driver.setMaterial(BuiltIn(EMT_UNLIT_NON_TEXTURED));
        driver.draw(*streams, CPrimitiveStream::ofVertices(EPT_TRIANGLE_FAN, 0, 4));
        return device.PixelAt(1, 1) == color;
    };

    // A request for zero vertices counts as a failure, not as an empty success.
    EXPECT_EQ(driver.allocateTemporaryVertexData(E_VERTEX_STORAGE::Pool, 0, 0, mask, *streams, nullptr), Failed);
    ASSERT_EQ(driver.allocateTemporaryVertexData(E_VERTEX_STORAGE::Pool, 0, 4, mask, *streams, nullptr), Ready);
    EXPECT_TRUE(drawsIn(kRed));
    driver.releaseTemporaryVertexData(E_VERTEX_STORAGE::Pool, streams.get(), mask, nullptr);
    EXPECT_EQ(streams->getBoundMask(), 0u);

    std::unique_ptr<CDriverBinding> binding = driver.createTemporaryVertexBinding();
    // A new binding owns no storage until bindTemporaryVertexData gives it some. That storage then
    // serves 4 vertices again but not 5, and each stage draws in a new colour so that old content
    // cannot pass.
    EXPECT_EQ(binding->reuse(4, mask, *streams), NoStorage);
    ASSERT_EQ(driver.bindTemporaryVertexData(4, mask, *streams, binding, E_BUFFER_USAGE::Stream, 2, false), Ready);
    EXPECT_TRUE(drawsIn(kGreen));
    EXPECT_EQ(driver.allocateTemporaryVertexData(E_VERTEX_STORAGE::Binding, 0, 5, mask, *streams, binding.get()),
              Unsuitable);
    ASSERT_EQ(driver.allocateTemporaryVertexData(E_VERTEX_STORAGE::Binding, 0, 4, mask, *streams, binding.get()),
              Ready);
    EXPECT_TRUE(drawsIn(kBlue));
}

}  // namespace
}  // namespace ombrel::video
