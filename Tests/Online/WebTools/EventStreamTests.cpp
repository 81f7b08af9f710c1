#include "Online/Support/WebToolsServer.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/EventStreamParser.h"
#include "cvwebtools/UrlResponse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using cvwebtools::EventStreamParser;
using cvwebtools::Result;
using cvwebtools::ServerEvent;

namespace
{

/// Feeds the text byte by byte; the first code that is not Ok, or Ok.
Result Feed(EventStreamParser& parser, std::string_view text)
{
    for (const char c : text)
    {
        if (const Result result = parser.PutChar(c); result != Result::Ok)
            return result;
    }
    return Result::Ok;
}

std::vector<ServerEvent> Parse(std::string_view text, Result expected = Result::Ok)
{
    EventStreamParser parser;
    EXPECT_EQ(Feed(parser, text), expected) << text;
    return parser.TakeEvents();
}

}  // namespace

TEST(WebToolsEventStream, JoinsDataLinesAndReadsEveryField)
{
    const auto events = Parse("event: score\ndata: a\ndata:  b\nid: 42\nretry: 15s\n\n");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "score");
    EXPECT_EQ(events[0].data, "a\nb");
    EXPECT_EQ(events[0].id, "42");
    EXPECT_TRUE(events[0].hasRetry);
    EXPECT_EQ(events[0].retry, 15u);

    const auto unreadable = Parse("data\nretry: abc\n\n");
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_TRUE(unreadable[0].hasData);
    EXPECT_EQ(unreadable[0].data, "");
    EXPECT_FALSE(unreadable[0].hasRetry);
    EXPECT_FALSE(unreadable[0].hasType);
}

TEST(WebToolsEventStream, AcceptsEveryKindOfLineEnd)
{
    const std::string lf = "data: one\n\ndata: two\n\n";
    for (const std::string& text :
         {lf, std::string("data: one\r\n\r\ndata: two\r\n\r\n"), std::string("data: one\r\rdata: two\r\r"),
          std::string("data: one\n\rdata: two\n\r")})
    {
        const auto events = Parse(text);
        ASSERT_EQ(events.size(), 2u) << text;
        EXPECT_EQ(events[0].data, "one");
        EXPECT_EQ(events[1].data, "two");
    }
}

TEST(WebToolsEventStream, RefusesAnEventWithoutData)
{
    Parse(": a comment\n\n\n\n");
    Parse("event: lone\n\n", Result::Busy);
    Parse("Data: wrong case\n\n", Result::Busy);

    EventStreamParser parser;
    EXPECT_EQ(Feed(parser, "data: kept\n\nid: 1\n\n"), Result::Busy);
    EXPECT_EQ(parser.GetEvents().size(), 1u) << "events before the fault stay";
    parser.Reset();
    EXPECT_TRUE(parser.GetEvents().empty());
}

// A streaming connection parses an event stream instead of keeping it as the body.
TEST(WebToolsEventStream, ParsesTheEventsOfAStreamingConnection)
{
    test::WebToolsServer server;
    cvwebtools::CvWebTools tools;
    ASSERT_EQ(tools.Initialize(), Result::Ok);
    cvwebtools::UrlConnectionSettings settings;
    settings.m_streaming = true;
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection(settings);
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    request.SetUrl(server.Url("/events"));
    ASSERT_EQ(connection.StartRequest(request), Result::Ok);
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(connection.GetLastError(), Result::Ok);

    const auto events = connection.TakeServerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].data, "first");
    EXPECT_EQ(events[1].type, "note");
    EXPECT_EQ(events[1].data, "a\nb");
    EXPECT_EQ(events[1].id, "7");
    std::string body;
    EXPECT_EQ(connection.GetUrlResponse().GetDataAsString(body), Result::Ok);
    EXPECT_TRUE(body.empty());
    EXPECT_TRUE(connection.TakeServerEvents().empty());
}
