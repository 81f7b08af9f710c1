/*
 * Checks how vertex streams are laid out in buffers, copied, remapped to shader inputs and
 * measured. Both tests bind real buffers from the fixture's driver. Offsets follow from the
 * attributes packed in front, and reads are limited by the buffer's size.
 */
#include "Ombrel/Materials/MaterialTest.h"

#include "ombrel/video/CVertexAttributeMap.h"

namespace ombrel::video
{
namespace
{
using VertexStreams = MaterialTest;

TEST_F(VertexStreams, InterleaveInDefaultFormats)
{
    // Position is added unasked, and the single texture coordinate set moves from slot 2 to slot
    // 0.
    const auto streams = CVertexStreams::allocateFromMask(attributeMask(EVA_TEXCOORD2, EVA_NORMAL, EVA_COLOR0));
    EXPECT_EQ(streams->getMask(), attributeMask(EVA_POSITION, EVA_TEXCOORD0, EVA_NORMAL, EVA_COLOR0));

    const uint32_t mask = attributeMask(EVA_POSITION, EVA_NORMAL, EVA_COLOR0);
    // Position and normal fill 24 bytes and the colour 4, hence a stride of 28 with the colour at
    // 24.
    EXPECT_EQ(streams->setStreams(Driver().createBuffer({.size = 28}), mask), 28u);
    EXPECT_EQ(streams->getStream(EVA_COLOR0).offset, 24u);
    EXPECT_EQ(streams->getBoundMask(), mask);
    EXPECT_TRUE(streams->getFlags() & CVertexStreams::EF_SHARED_BUFFER);

    streams->setStreams(Driver().createBuffer({.size = 8}), attributeMask(EVA_TEXCOORD0), true);
    EXPECT_EQ(streams->getBoundMask(), streams->getMask());
    EXPECT_FALSE(streams->getFlags() & CVertexStreams::EF_SHARED_BUFFER);

    const auto other = CVertexStreams::allocate(0, attributeMask(EVA_COLOR0, EVA_CUSTOM));
    // The source has no custom attribute, so that bit drops out. The base of 56 is added to the
    // old offset: 56 + 24 = 80.
    EXPECT_EQ(other->setStreamsFrom(*streams, kAllAttributesMask, 56), attributeMask(EVA_POSITION, EVA_COLOR0));
    EXPECT_EQ(other->getStream(EVA_COLOR0).offset, 80u);

    const SVertexAttributeBinding bindings[] = {{EVA_CUSTOM, EVA_COLOR0}, {EVA_NORMAL, EVA_TANGENT0}};
    const CVertexAttributeMap map(*streams, bindings);
    EXPECT_EQ(map.getStreamIndex(EVA_CUSTOM), 3);
    EXPECT_EQ(map.getStreamIndex(EVA_NORMAL), CVertexAttributeMap::kNoStream);
}

TEST_F(VertexStreams, BoundsAreDecodedAndNeverReadPastTheBuffer)
{
    // Vertex 0 is a marker that would spoil the box if it were read. Halved and moved by 10 in x,
    // the others become (9, 2, 0) and (13, -4, 1).
    int16_t positions[] = {99, 99, 99, -2, 4, 0, 6, -8, 2};
    const auto streams = CVertexStreams::allocate(0);
    streams->getStream(EVA_POSITION)
        .bind(Driver().createBuffer({.size = sizeof(positions), .data = positions}), 0, EVCT_SHORT, 3, 6);
    streams->setQuantization(EVA_POSITION, {{0.5f, 0.5f, 0.5f}, {10, 0, 0}});

    core::aabbox3df box;
    // The second argument is an exclusive end, so 4 reaches past the three vertices and the box
    // stays empty instead of covering a part.
    streams->computeBoundingBox(1, 4, box);
    EXPECT_TRUE(box.isEmpty());
    streams->computeBoundingBox(1, 3, box);
    EXPECT_EQ(box, core::aabbox3df({9, -4, 0}, {13, 2, 1}));
}
}  // namespace
}  // namespace ombrel::video
