/*
 * Checks the byte buffer beneath a social request and the typed parameter stream written over it,
 * with no facade or network involved. Writing and reading move one shared position, so the tests
 * that fill a buffer by hand seek back to the start before reading. The parameter tests write a
 * count and then tagged values, and read them back in the same order. Short, overlong and
 * exhausted input is covered for both layers.
 */
#include "sociallib/DataBuffer.h"
#include "sociallib/SNSRequestState.h"
#include "sociallib/SNSWrapperBase.h"

#include <gtest/gtest.h>

#include <cstring>

using sociallib::DataBuffer;
using sociallib::DynamicDataBuffer;
using sociallib::SNSRequestState;

namespace
{

// The slot is `noOperation` because these tests look only at the state and never send it to a
// network.
SNSRequestState MakeState()
{
    return SNSRequestState(sociallib::CLIENT_SNS_TEST, &sociallib::SNSWrapperBase::noOperation,
                           sociallib::SNS_REQUEST_TYPE_FRIENDS, sociallib::SNS_RESULT_LIST);
}

}  // namespace

TEST(SocialDataBuffer, GrowsToPowersOfTwoOfTwiceWhatItNeeds)
{
    DynamicDataBuffer buffer;
    const uint32_t word = 0x01020304;
    EXPECT_EQ(buffer.write(&word, 4), 4);
    EXPECT_EQ(buffer.getCapacity(), 8);  // 2 × (4 + 0)
    EXPECT_EQ(buffer.getLength(), 4);
    EXPECT_EQ(buffer.getPosition(), 4);
    buffer.write(&word, 4);
    // 4 + 4 bytes fill the capacity of 8 exactly, so this write needs no growth.
    EXPECT_EQ(buffer.getCapacity(), 8);
    buffer.write(&word, 2);
    EXPECT_EQ(buffer.getCapacity(), 32);  // 2 × (2 + 8) = 20 → 32

    buffer.seek(DataBuffer::SeekSet, 0);
    uint8_t out[16] = {};
    // A read is bounded by the 10 bytes written, not by the capacity of 32 or the 16 asked for.
    EXPECT_EQ(buffer.read(out, 16), 10);
    EXPECT_EQ(buffer.read(out, 16), 0);
}

TEST(SocialDataBuffer, CopiesHoldTheBytesAndStartAtZero)
{
    DynamicDataBuffer buffer(nullptr, 8);
    buffer.write("abc", 3);
    const DynamicDataBuffer copy(buffer);
    EXPECT_EQ(copy.getLength(), 3);
    EXPECT_EQ(copy.getCapacity(), 8);
    // The source stands at 3 after its write; the copy can be read from the start without a seek.
    EXPECT_EQ(copy.getPosition(), 0);
    EXPECT_EQ(std::memcmp(copy.getData(), "abc", 3), 0);

    DynamicDataBuffer empty(nullptr, 8);
    DynamicDataBuffer target(copy);
    target = empty;  // nothing written: an empty buffer
    // The source's 8 reserved bytes are not taken over, because its length is 0.
    EXPECT_EQ(target.getCapacity(), 0);
    target = target;
    EXPECT_EQ(target.getLength(), 0);
}

// A fixed buffer never grows, so a write past its capacity writes nothing.
TEST(SocialDataBuffer, AFixedBufferRefusesWhatDoesNotFit)
{
    DataBuffer fixed(nullptr, 2);
    EXPECT_EQ(fixed.write("abcd", 4), 0);
    EXPECT_EQ(fixed.write("ab", 2), 2);
    EXPECT_EQ(fixed.getLength(), 2);
}

TEST(SocialDataBuffer, StringsCutShortArePaddedWithZeroBytes)
{
    DynamicDataBuffer buffer;
    const uint16_t length = 5;
    // The length prefix is written by hand so that it promises 5 bytes while only 2 follow.
    buffer.write(&length, 2);
    buffer.write("ab", 2);
    buffer.seek(DataBuffer::SeekSet, 0);
    std::string out = "untouched";
    // The result counts bytes consumed, 2 of prefix and 2 of text, although the string comes out 5
    // long.
    EXPECT_EQ(buffer.readString(out), 4);
    EXPECT_EQ(out, std::string("ab\0\0\0", 5));
    EXPECT_EQ(buffer.readString(out), 0);
    EXPECT_EQ(out, std::string("ab\0\0\0", 5));
}

// A text too long for the 16-bit length would make every later parameter unreadable: it is refused whole.
TEST(SocialDataBuffer, RefusesTextsLongerThanTheLengthField)
{
    DynamicDataBuffer buffer;
    EXPECT_EQ(buffer.writeString(std::string(65'536, 'x')), 0);
    EXPECT_EQ(buffer.getLength(), 0);
    // The largest 16-bit length still fits: 65,535 bytes of text plus the 2-byte prefix.
    EXPECT_EQ(buffer.writeString(std::string(65'535, 'x')), 65'537);
}

TEST(SocialRequestState, ParametersReadBackInTheOrderWritten)
{
    SNSRequestState state = MakeState();
    // A list counts as one parameter however many strings it holds, so the five calls below make
    // 5.
    state.setParamCount(5);
    state.addParamString("");
    state.addParamStringList({"first", "", "third", ""});
    state.addParamStringList({});
    state.addParamInt(-7);
    state.addParamBool(true);

    EXPECT_EQ(state.getParamInt(), 5);
    EXPECT_EQ(state.getNextParamInt(), SNSRequestState::PARAM_STRING);
    EXPECT_EQ(state.getNextParamString(), "");
    EXPECT_EQ(state.getNextParamInt(), SNSRequestState::PARAM_STRING_LIST);
    EXPECT_EQ(state.getNextParamStringList(), (std::vector<std::string>{"first", "", "third", ""}));
    EXPECT_EQ(state.getNextParamInt(), SNSRequestState::PARAM_STRING_LIST);
    EXPECT_TRUE(state.getNextParamStringList().empty());
    EXPECT_EQ(state.getNextParamInt(), SNSRequestState::PARAM_INT);
    EXPECT_EQ(state.getNextParamInt(), -7);
    EXPECT_EQ(state.getNextParamInt(), SNSRequestState::PARAM_BOOL);
    EXPECT_TRUE(state.getNextParamBool());
    // Past the end: nothing, and no crash.
    EXPECT_EQ(state.getNextParamInt(), 0);
    EXPECT_EQ(state.getNextParamString(), "");
    EXPECT_TRUE(state.getNextParamStringList().empty());
}

// A list that claims more strings than the stream holds reads what there is.
TEST(SocialRequestState, AListLongerThanTheStreamStopsAtItsEnd)
{
    SNSRequestState state = MakeState();
    const int32_t tag = SNSRequestState::PARAM_STRING_LIST;
    const int32_t count = 1'000'000;
    state.params.write(&tag, 4);
    state.params.write(&count, 4);
    state.params.writeString("only");
    // The raw writes leave the position at the end, where the tag could not be read.
    state.params.seek(DataBuffer::SeekSet, 0);
    state.getNextParamInt();
    EXPECT_EQ(state.getNextParamStringList(), std::vector<std::string>{"only"});
}

TEST(SocialRequestState, StartsQueuedWithConsecutiveIds)
{
    const SNSRequestState first = MakeState();
    const SNSRequestState second = MakeState();
    // Only the difference is checked, since other tests may already have taken ids.
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_EQ(first.status, sociallib::SNS_REQUEST_STATUS_QUEUED);
    EXPECT_EQ(first.params.getLength(), 0);
    EXPECT_FALSE(first.cancelled);
    EXPECT_EQ(first.priority, 0);
}
