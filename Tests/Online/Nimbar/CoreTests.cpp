/*
 * Checks the building blocks of the online services: the mapping of operation codes to service
 * slots, the request object with its parameters, reply and callback, the parsing of JSON,
 * addresses and dates, and the event dispatcher. Many tests walk a table that sets edge cases
 * beside ordinary input. Callbacks are plain functions, so they report through globals or through
 * the user pointer they were registered with; a test sets these up before it triggers the call.
 */
#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/NimbarSimpleEventDispatcher.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/Settings.h"
#include "nimbar/locator/Lumeth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{

using nimbar::BaseJSONServiceResponse;
using nimbar::BaseServiceManager;
using nimbar::NimbarRequest;

TEST(OpCodes, NameTheirBlockAndSlot)
{
    struct Case
    {
        int32_t code;
        int range;
        int slot;
    };
    // A code is rounded down to the start of its range, so 1499 still belongs to 1000. Below 500
    // the range is -1, but the slot is 0, the same as for 501, so the range alone tells an unknown
    // code. The last range is open: 9000 still counts as 7500.
    const Case cases[] = {
        {499, -1, 0},     {501, 500, 0},   {1018, 1000, 1}, {1499, 1000, 1},  {1500, 1500, 3},  {2502, 2500, 10},
        {3006, 3000, 11}, {3501, 3500, 2}, {5501, 5500, 7}, {6501, 6500, 12}, {7600, 7500, 14}, {9000, 7500, 14},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(nimbar::GetOpCodeRange(c.code), c.range) << c.code;
        EXPECT_EQ(nimbar::OpCodeToServiceIndex(c.code), c.slot) << c.code;
    }
}

TEST(OpCodes, GiveTheLocateCodeOfEachServiceName)
{
    EXPECT_EQ(nimbar::Lumeth::GetLocateOpCode("lobby"), 3013);
    EXPECT_EQ(nimbar::Lumeth::GetLocateOpCode("matchmaker"), 3013);
    EXPECT_EQ(nimbar::Lumeth::GetLocateOpCode("config"), 3016);
    // A name without a match gives 0, and a credential number without one gives an empty name
    // below.
    EXPECT_EQ(nimbar::Lumeth::GetLocateOpCode("Auth"), 0);
    EXPECT_EQ(BaseServiceManager::GetCredentialName(16), "anonymous");
    EXPECT_EQ(BaseServiceManager::GetCredentialName(13), "gamecenter");
    EXPECT_EQ(BaseServiceManager::GetCredentialName(20), "");
}

TEST(NimbarRequest, StartsUnansweredAndRefusesEveryReplyKind)
{
    NimbarRequest request;
    EXPECT_EQ(request.GetResponseCode(), nimbar::result::kNeverRan);
    EXPECT_EQ(request.GetPriority(), 50);
    std::vector<BaseJSONServiceResponse> list;
    std::string text;
    const void* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(request.GetResponses(list), nimbar::result::kWrongReplyKind);
    EXPECT_EQ(request.GetResponseString(text), nimbar::result::kWrongReplyKind);
    EXPECT_EQ(request.GetResponseData(data, size), nimbar::result::kWrongReplyKind);

    // Ids count up by one per request, so this holds only if no other request is made in between.
    NimbarRequest next;
    EXPECT_EQ(next.GetId(), request.GetId() + 1);
}

TEST(NimbarRequest, CopiesShareOneState)
{
    NimbarRequest request;
    NimbarRequest copy(request);
    // A parameter or reply set through the copy must show in the original, since copying a request
    // does not duplicate its contents.
    copy["key"] = "value";
    copy.SetResponseString("reply");
    EXPECT_EQ(request.GetParam("key").asString(), "value");
    std::string text;
    EXPECT_EQ(request.GetResponseString(text), 0);
    EXPECT_EQ(text, "reply");
}

TEST(NimbarRequest, ChecksExactJsonTypes)
{
    NimbarRequest request;
    // The 5u matters: it is stored as an unsigned value, which the check for intValue below
    // refuses although 5 would fit.
    request["unsigned"] = Json::Value(5u);
    request["text"] = "a";
    // An optional parameter may be absent, but if present it must have the right type, as the
    // second request shows.
    EXPECT_EQ(request.CheckOptionalParam("missing", Json::intValue), 0);
    EXPECT_TRUE(request.IsValid());
    EXPECT_EQ(request.CheckRequiredParam("text", Json::stringValue), 0);
    EXPECT_TRUE(request.IsValid());
    EXPECT_EQ(request.CheckRequiredParam("unsigned", Json::intValue), nimbar::result::kBadParameter);
    // A failed check marks the whole request invalid and also becomes its response code.
    EXPECT_FALSE(request.IsValid());
    EXPECT_EQ(request.GetResponseCode(), nimbar::result::kBadParameter);

    NimbarRequest other;
    other["text"] = "a";
    EXPECT_EQ(other.CheckOptionalParam("text", Json::intValue), nimbar::result::kBadParameter);
    EXPECT_EQ(other.CheckRequiredParam("missing", Json::stringValue), nimbar::result::kBadParameter);
}

TEST(NimbarRequest, GivesRawDataAsTextAndCopiesItOut)
{
    NimbarRequest request;
    void* out = nullptr;
    uint32_t outSize = 0;
    // The caller's two variables are registered before the reply arrives; setting the reply then
    // fills them in.
    request.SetOutputData(&out, &outSize);
    const char bytes[] = {'a', '\0', 'b'};
    request.SetResponseData(bytes, sizeof(bytes));
    std::string text;
    EXPECT_EQ(request.GetResponseString(text), 0);
    // The length is given explicitly because the data contains a zero byte; building the string
    // from the pointer alone would stop after "a".
    EXPECT_EQ(text, std::string(bytes, sizeof(bytes)));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(outSize, 3u);
    EXPECT_EQ(std::string(static_cast<char*>(out), outSize), text);
    // The buffer is a copy that belongs to the caller, who must release it with free().
    std::free(out);

    NimbarRequest textual;
    textual.SetResponseString("x");
    const void* data = nullptr;
    uint32_t size = 0;
    // The conversion goes one way: raw data can be read as text, but a text reply is not handed
    // out as data.
    EXPECT_EQ(textual.GetResponseData(data, size), nimbar::result::kWrongReplyKind);
}

int g_calls = 0;
int32_t g_seenResult = 0;

void RecordCompletion(NimbarRequest& request)
{
    ++g_calls;
    // The code is read inside the callback, so the test sees what a listener sees at that moment.
    g_seenResult = request.GetResponseCode();
}

TEST(NimbarRequest, DeliversCancellationAs606)
{
    // The globals outlive a test, so the count starts again from 0.
    g_calls = 0;
    NimbarRequest request;
    // Running without a callback reports that and leaves the request as if it had never run.
    EXPECT_EQ(request.RunCallback(), nimbar::result::kNoCallback);
    EXPECT_EQ(request.GetResponseCode(), nimbar::result::kNeverRan);

    request.SetCallback(&RecordCompletion, nullptr);
    EXPECT_TRUE(request.IsRunAsync());
    request.Cancel();
    EXPECT_EQ(request.RunCallback(), 0);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_seenResult, nimbar::result::kCancelled);
    // Delivering the cancellation also clears it, so the request no longer counts as cancelled.
    EXPECT_FALSE(request.IsCancelled());
}

TEST(ServiceManager, ParsesOnlyJsonObjectsAndArrays)
{
    struct Case
    {
        const char* body;
        int32_t result;
        size_t elements;
    };
    // An array adds one response per element, an object adds one in all, and an empty array
    // succeeds with none. Bare values, empty text and trailing comments are refused with -12.
    const Case cases[] = {
        {"[1, 2]", 0, 2}, {R"({"a": 1})", 0, 1}, {"[]", 0, 0}, {"null", -12, 0},
        {"5", -12, 0},    {"not json", -12, 0},  {"", -12, 0}, {"{} // comment", -12, 0},
    };
    for (const Case& c : cases)
    {
        // The list starts with one entry to show that parsing appends: "[1, 2]" leaves three, and
        // a refused body leaves the one.
        std::vector<BaseJSONServiceResponse> list(1);
        const std::string body = c.body;
        EXPECT_EQ(BaseServiceManager::ParseJsonResponses(body.data(), body.size(), list, 26), c.result) << body;
        EXPECT_EQ(list.size(), 1 + c.elements) << body;
        if (c.elements > 0)
        {
            EXPECT_EQ(list.back().GetResponseType(), 26);
        }
    }
    // Nesting that would exhaust a worker's stack is refused, not followed.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The brackets are balanced, so depth is the only reason left to refuse this text.
    std::vector<BaseJSONServiceResponse> list;
    EXPECT_EQ(BaseServiceManager::ParseJsonResponses(deep.data(), deep.size(), list, 26), -12);
}

TEST(ServiceManager, AppendsOnlyWhatItHas)
{
    std::string target = "x";
    // Nothing is appended when either the key or the value is empty, so the target does not end up
    // with half a parameter.
    BaseServiceManager::AppendEncoded(target, "&a=", "");
    BaseServiceManager::AppendEncoded(target, "", "v");
    BaseServiceManager::AppendEncoded(target, "&b=", "a b/c");
    EXPECT_EQ(target, "x&b=a%20b%2Fc");

    const int32_t zero = 0;
    const int32_t negative = -3;
    const uint32_t seven = 7;
    std::string numbers;
    // The last argument decides whether zero is written: it is dropped here and kept for "&y=". A
    // negative number is dropped even with true.
    BaseServiceManager::AppendEncodedInt(numbers, "&z=", &zero, false);
    BaseServiceManager::AppendEncodedInt(numbers, "&n=", &negative, true);
    BaseServiceManager::AppendEncodedInt(numbers, "&y=", &zero, true);
    BaseServiceManager::AppendEncodedUnsigned(numbers, "&u=", &seven, false);
    EXPECT_EQ(numbers, "&y=0&u=7");
}

TEST(Settings, ReadTheServerAddress)
{
    const nimbar::ServerSettings local = nimbar::ParseServerAddress("127.0.0.1:8123");
    EXPECT_EQ(local.locatorHost, "127.0.0.1");
    EXPECT_EQ(local.locatorPort, 8123);
    // An address without a port gets the default one.
    EXPECT_EQ(nimbar::ParseServerAddress("example.test").locatorPort, 20001);
    // A port must be a whole number from 1 to 65535. A scheme, a path or a space also makes the
    // entire address count as not configured.
    for (const char* bad : {"", "host:0", "host:70000", "host:12x", "http://127.0.0.1:1", "host/path:1", "a b:1"})
        EXPECT_FALSE(nimbar::ParseServerAddress(bad).IsConfigured()) << bad;

    // An address without a scheme counts as secure; with one, it has to be https.
    EXPECT_TRUE(nimbar::IsSecureLocatedAddress("127.0.0.1:4433"));
    EXPECT_TRUE(nimbar::IsSecureLocatedAddress("https://127.0.0.1:4433/x"));
    EXPECT_FALSE(nimbar::IsSecureLocatedAddress("http://127.0.0.1:4433"));
    EXPECT_FALSE(nimbar::IsSecureLocatedAddress("ftp://host"));
    EXPECT_FALSE(nimbar::IsSecureLocatedAddress(""));
}

/// Runs the body under each time zone, and restores the process's own.
template <typename Body>
void InEachZone(Body body)
{
    const char* saved = std::getenv("TZ");
    // The text is copied because setenv() may invalidate the pointer that getenv() returned.
    const std::string previous = saved ? saved : "";
    for (const char* zone : {"UTC", "America/New_York", "Europe/Paris"})
    {
        setenv("TZ", zone, 1);
        // The C library goes on using the old zone until it is told to read TZ again.
        tzset();
        body(zone);
    }
    // Unset and empty are different states of TZ, so a variable that was not there is removed
    // rather than set to "".
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Locator, ReadsTheServerDateAsUtcInEveryZone)
{
    InEachZone([](const char* zone) {
        // RFC 9110's example date; 784111777 by the calendar.
        EXPECT_EQ(nimbar::Lumeth::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777) << zone;
        // This lies past 2147483647, the largest signed 32-bit number, and in July, when New York
        // and Paris observe summer time.
        EXPECT_EQ(nimbar::Lumeth::ParseHttpDate("Thu, 01 Jul 2038 12:00:00 GMT"), 2161598400) << zone;
    });
    // Impossible fields are refused rather than carried over: the 36th of November must not turn
    // into a day in December.
    for (const char* bad : {"", "Sun, 06 Nov 1994", "Sun, 06 Foo 1994 08:49:37 GMT", "06 Nov 1994 08:49:37 GMT",
                            "Sun, 36 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT"})
        EXPECT_EQ(nimbar::Lumeth::ParseHttpDate(bad), -1) << bad;
}

struct Heard
{
    std::vector<std::string> calls;
};

// Returns false, which does not keep the next listener from being called.
bool HearA(void* user, bool, std::string payload)
{
    static_cast<Heard*>(user)->calls.push_back("a:" + payload);
    return false;
}

bool HearB(void* user, bool, std::string payload)
{
    static_cast<Heard*>(user)->calls.push_back("b:" + payload);
    return true;
}

class Dispatcher : public nimbar::NimbarSimpleEventDispatcher<std::string>
{
};

// The user pointer already carries the Heard object, so the callback finds the dispatcher through
// this global.
Dispatcher* g_dispatcher = nullptr;

bool RegisterDuringDispatch(void* user, bool, std::string)
{
    g_dispatcher->RegisterEventListener(1, &HearB, user);
    return true;
}

TEST(EventDispatcher, CallsActiveListenersOnceInRegistrationOrder)
{
    Dispatcher dispatcher;
    Heard first;
    Heard second;
    dispatcher.RegisterEventListener(1, &HearA, &first);
    // Same event, function and user as above, so this registration is ignored and the listener is
    // called once. With another user, as in the next line, it counts as a new one.
    dispatcher.RegisterEventListener(1, &HearA, &first);
    dispatcher.RegisterEventListener(1, &HearA, &second);
    dispatcher.RegisterEventListener(2, &HearB, &first);
    dispatcher.Dispatch(1, true, "x");
    EXPECT_EQ(first.calls, std::vector<std::string>{"a:x"});
    EXPECT_EQ(second.calls, std::vector<std::string>{"a:x"});

    // Removal goes by user and covers events 1 and 2 alike; the same listener can be registered
    // again afterwards.
    dispatcher.UnregisterListener(&first);
    dispatcher.Dispatch(1, true, "y");
    dispatcher.Dispatch(2, true, "y");
    EXPECT_EQ(first.calls.size(), 1u);
    dispatcher.RegisterEventListener(1, &HearA, &first);
    dispatcher.Dispatch(1, true, "z");
    EXPECT_EQ(first.calls.back(), "a:z");
    // An event without listeners is simply passed over.
    dispatcher.Dispatch(7, true, "nobody");

    Heard late;
    g_dispatcher = &dispatcher;
    dispatcher.RegisterEventListener(1, &RegisterDuringDispatch, &late);
    // A listener added while a dispatch runs is first called in the next dispatch. That one
    // registers it again, but as a duplicate, so "second" is heard once.
    dispatcher.Dispatch(1, true, "first");
    EXPECT_TRUE(late.calls.empty());
    dispatcher.Dispatch(1, true, "second");
    EXPECT_EQ(late.calls, std::vector<std::string>{"b:second"});
}

}  // namespace
