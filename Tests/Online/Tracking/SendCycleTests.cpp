// The send cycle against a fake transport: what each reply of the service does, and that a send cut anywhere
// delivers every event once.

#include "FakeTrackingService.h"
#include "TrackingFixture.h"

#include <trevik/ErrorEventManager.h>
#include <trevik/EventValue.h>
#include <trevik/TrackingPackage.h>

#include <host/Clock.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace
{

using namespace tracking_test;

constexpr int32_t kRaceEvent = 1000;
// The default step of the clock for one frame: 40000 frames are 640 seconds of its time.
constexpr uint64_t kFrameMs = 16;

// Writes the event straight to the write file through the wrapper, past `AddEvent`. The result 1
// does not prove that bytes were stored: it comes back with recording off as well. A failed ASSERT
// here leaves this helper only, not the test that called it.
void RecordRace(int place)
{
    const trevik::EventValue values[] = {trevik::EventValue("car"), trevik::EventValue(int32_t{3}),
                                         trevik::EventValue(static_cast<uint32_t>(place)), trevik::EventValue(61.5)};
    ASSERT_EQ(trevik::TrevikEventWrapper::GetInstance()->SerializeEvent(
                  kRaceEvent, 4, values, trevik::TrackingManager::GetInstance().WriteEventsFile()),
              1);
}

// A missing file counts as 0 bytes, so a test that must tell missing from empty asks `exists` as
// well.
uintmax_t FileSize(const std::filesystem::path& path)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Joins the manager to the fake client and transport and drives it by hand: time, the client's
// answers and the manager's work move on when a test calls `Frame`, so long waits take no real
// time.
class SendCycleTest : public TrackingTest
{
protected:
    void SetUp() override
    {
        // The manager has to be set up by the base fixture before the fakes are attached to it.
        TrackingTest::SetUp();
        Connect();
    }

    // Has to be called again after each restart, since a new manager knows neither the services
    // nor the transport. The transport object belongs to the manager, while its state is shared
    // with the test, so the list of posted requests outlives both.
    void Connect()
    {
        Manager().SetServices(&m_services);
        Manager().SetTransport(std::make_unique<FakeTransport>(m_transport));
        Manager().SetIdentifiers("ad-id", "vendor-id", "");
    }

    /// Runs frames until the transport has received `count` more requests, or the limit passes.
    bool RunUntilPosted(size_t count, int frameLimit = 100000)
    {
        // Counts from the requests already posted, so a test can call this repeatedly. The answer
        // to the last request is still waiting on return, and takes a further `Frame` to be
        // handled.
        const size_t target = m_transport->posted.size() + count;
        for (int i = 0; i < frameLimit && m_transport->posted.size() < target; ++i)
            Frame();
        return m_transport->posted.size() >= target;
    }

    // The order matters: the clock moves first, then the server time asked for in an earlier frame
    // arrives, then the manager works with both. A time requested inside `Update` is therefore
    // answered one frame later at the earliest.
    void Frame(uint64_t ms = kFrameMs)
    {
        m_clock.AdvanceMilliseconds(ms);
        m_services.Deliver();
        Manager().Update();
    }

    host::ManualClock m_clock;
    FakeServices m_services;
    // Shared with every `FakeTransport` made by `Connect`, so requests and the responder carry
    // over from one manager to the next.
    std::shared_ptr<FakeTransportState> m_transport = std::make_shared<FakeTransportState>();
};

// One reply and the state expected after it. The HTTP status and the code in the body are
// separate: the service refuses with "412" in the body of a reply whose status is 200.
struct ReplyCase
{
    const char* name;
    int32_t status;
    const char* body;
    bool delivered;  ///< the events count as sent
    bool sendingOff;
    bool recordingOff;
    bool filesReset;
    bool queriesNext;  ///< the position is asked of the service before the next upload
};

class ReplyCodeTest : public SendCycleTest, public ::testing::WithParamInterface<ReplyCase>
{
};

// Sends three events, gives the reply under test and checks positions, switches and files, then
// records once more and waits to see what is asked next, if anything.
TEST_P(ReplyCodeTest, DoesWhatTheServiceAsks)
{
    const ReplyCase& reply = GetParam();
    for (int i = 0; i < 3; ++i)
        RecordRace(i);
    m_transport->responder = [&](const PostedRequest&) {
        return trevik::HttpTransport::Reply{reply.status, reply.body};
    };
    ASSERT_TRUE(RunUntilPosted(1));
    const PostedRequest& upload = m_transport->posted.back();
    EXPECT_EQ(upload.url, "http://127.0.0.1:9/ets");
    EXPECT_EQ(upload.contentType, "application/json");
    Json::Value package;
    ASSERT_TRUE(Json::Reader().parse(upload.body, package));
    ASSERT_EQ(package["events"].size(), 3u);
    // Kept before the reply is handled, as the checks below compare the state after it with the
    // package that went out.
    const uint32_t packageEnd = Manager().l_Ro;
    Frame();  // the reply

    // Even the body code 404 consumes the events, while an HTTP 500 leaves the position at 0. A
    // reset also gives 0, though its events count as delivered, because the files start afresh.
    EXPECT_EQ(Manager().l_So, reply.delivered && !reply.filesReset ? packageEnd : 0u);
    EXPECT_EQ(Manager().IsSendingOff(), reply.sendingOff);
    EXPECT_EQ(Manager().IsRecordingOff(), reply.recordingOff);
    if (reply.filesReset)
    {
        EXPECT_EQ(FileSize(File("w_ev.dat")), 0u);
        EXPECT_FALSE(std::filesystem::exists(File("r_ev.dat")));
    }
    else
        EXPECT_EQ(FileSize(File("r_ev.dat")), packageEnd) << "the events stay on disk";
    const std::string markers = test::ReadFile(File("tracking_markers.dat"));
    ASSERT_EQ(markers.size(), 21u);
    uint32_t savedSent = 0;
    // Copied with `memcpy` because the four bytes start at offset 9, which is not aligned for a
    // 32-bit number.
    std::memcpy(&savedSent, markers.data() + 9, 4);
    EXPECT_EQ(savedSent, Manager().l_So) << "the confirmed position is on disk";

    // Gives the next upload something new to carry where recording is still on.
    RecordRace(9);
    const size_t posts = m_transport->posted.size();
    // The result is not checked: when sending is off, running into the limit is the expected
    // outcome.
    RunUntilPosted(1, 40000);  // 640 s: past the five-minute rest
    if (reply.sendingOff)
        EXPECT_EQ(m_transport->posted.size(), posts) << "nothing is sent once the service said so";
    else
    {
        ASSERT_GT(m_transport->posted.size(), posts);
        // Index `posts` is the first request after the reply. A failed upload leaves open whether
        // the service stored it, so the position is asked before anything is sent again.
        EXPECT_EQ(m_transport->posted[posts].url.ends_with("/get_last_sent_package_id.php"), reply.queriesNext);
    }
}

// The body must be a number to count as the service's answer: a web page with status 200 is
// treated like a failure. The case names become part of the test names, so they have to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Codes, ReplyCodeTest,
                         ::testing::Values(ReplyCase{"Ok", 200, "200", true, false, false, false, false},
                                           ReplyCase{"Precondition", 200, "412", false, true, true, false, false},
                                           ReplyCase{"Reset", 200, "703", true, true, true, true, false},
                                           ReplyCase{"HttpError", 500, "", false, false, false, false, true},
                                           ReplyCase{"NotANumber", 200, "<html>portal</html>", false, false, false,
                                                     false, true},
                                           ReplyCase{"Dropped", 200, "404", true, false, false, false, false},
                                           ReplyCase{"ServerBusy", 200, "503", false, false, false, false, true}),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST_F(SendCycleTest, RecordingOffStoresNothing)
{
    // `RecordRace` still expects the result 1 here, so the file size is what shows that the event
    // was discarded.
    Manager().SetRecordingOff(true);
    RecordRace(1);
    EXPECT_EQ(FileSize(File("w_ev.dat")), 0u);
}

TEST_F(SendCycleTest, AServerTimeAnsweredAfterTheManagerIsGoneReachesNoManager)
{
    EXPECT_FALSE(Manager().RefreshServerTime());  // asked; the answer waits in the client
    // The callback in `m_services` outlives the manager that asked. It must neither touch the
    // destroyed object nor pass for an answer to a new one at the same address.
    trevik::TrackingManager::DestroyInstance();
    trevik::TrackingManager& next = Manager();  // a new manager, likely where the old one lay
    m_services.Deliver();                       // the old request's answer arrives now
    next.SetServices(&m_services);
    // This call also sends the new manager's own request, which the next `Deliver` answers; only
    // then does the refresh succeed.
    EXPECT_FALSE(next.RefreshServerTime()) << "the new manager took the old manager's answer";
    m_services.Deliver();
    EXPECT_TRUE(next.RefreshServerTime());
}

// Uploads fail each time, and the position query in between says that nothing was received, so the
// same event stays due. The time between uploads is then the back-off alone plus the query.
TEST_F(SendCycleTest, FailedUploadsBackOff)
{
    RecordRace(1);
    m_transport->responder = [](const PostedRequest& request) {
        if (request.url.ends_with(".php"))
            return trevik::HttpTransport::Reply{200, "200|0 | 0"};
        return trevik::HttpTransport::Reply{500, "busy"};
    };
    ASSERT_TRUE(RunUntilPosted(1));
    std::vector<uint64_t> uploadTimes;
    uint64_t elapsed = 0;
    // `elapsed` starts at the first failed upload, so `uploadTimes[0]` is itself the first wait.
    // Steps of 10 ms give the precision, and the limit of 200000 frames is 2000 seconds.
    for (int frame = 0; frame < 200000 && uploadTimes.size() < 5; ++frame)
    {
        const size_t before = m_transport->posted.size();
        Frame(10);
        elapsed += 10;
        if (m_transport->posted.size() > before && !m_transport->posted.back().url.ends_with(".php"))
            uploadTimes.push_back(elapsed);
    }
    ASSERT_EQ(uploadTimes.size(), 5u);
    // For i = 1 the second wait is compared with `uploadTimes[0]`, for later entries with the gap
    // before. Retries at 5000 and 15000 would pass, as 10000 is more than 5000.
    for (size_t i = 1; i < uploadTimes.size(); ++i)
        EXPECT_GT(uploadTimes[i] - uploadTimes[i - 1], uploadTimes[i - 1] - (i > 1 ? uploadTimes[i - 2] : 0))
            << "each failure waits longer";
    EXPECT_GE(uploadTimes[0], 5000u);
}

TEST_F(SendCycleTest, QueryCarriesTheIdentifiersOnlyWithConsent)
{
    // Makes the next request a position query instead of an upload.
    Manager().m_syncNeeded = true;
    Manager().SetIdentifiers("ad\"id", "vendor", "");
    m_transport->responder = [](const PostedRequest&) { return trevik::HttpTransport::Reply{200, "200|0"}; };
    ASSERT_TRUE(RunUntilPosted(1));
    EXPECT_EQ(m_transport->posted[0].url, "http://127.0.0.1:9/ets/get_last_sent_package_id.php");
    // Compared as raw text: the keys are not in sorted order as in a package, and the quote within
    // the identifier has to be escaped.
    EXPECT_EQ(m_transport->posted[0].body, R"({"xjwid":1234,"idfv":"vendor","proto_ver":"3","udid":"ad\"id"})");

    Manager().SetIdentifierConsent(false);
    // Set again for a second query. With the race recorded as well, the two requests awaited below
    // cover both the query and an upload.
    Manager().m_syncNeeded = true;
    RecordRace(1);
    ASSERT_TRUE(RunUntilPosted(2, 40000));
    // Starts at 1 because request 0 was sent with consent. Without it "udid" stays as an empty
    // text, while "idfv" is left out.
    for (size_t i = 1; i < m_transport->posted.size(); ++i)
    {
        Json::Value body;
        ASSERT_TRUE(Json::Reader().parse(m_transport->posted[i].body, body));
        EXPECT_EQ(body["udid"].asString(), "");
        EXPECT_FALSE(body.isMember("idfv"));
    }
}

TEST_F(SendCycleTest, AnEventTooLargeForAnyPackageIsPassedOver)
{
    // A record well inside the store's limit whose JSON, every quote escaped, fills more than a package.
    const std::string quotes(2600, '"');
    const trevik::EventValue values[] = {trevik::EventValue(quotes), trevik::EventValue(int32_t{1}),
                                         trevik::EventValue(uint32_t{1}), trevik::EventValue(1.0)};
    // Each of the 2600 quotes takes two bytes in JSON, so this text alone needs 5200 there, twice
    // its size in the record.
    ASSERT_EQ(Wrapper().SerializeEvent(kRaceEvent, 4, values, Manager().WriteEventsFile()), 1);
    RecordRace(7);
    FakeTrackingStore store;
    m_transport->responder = [&](const PostedRequest& request) { return store.Answer(request); };
    ASSERT_TRUE(RunUntilPosted(1));
    Frame();
    // The oversized event, recorded first, would have token 1. Its absence must not keep the race
    // behind it from being sent.
    EXPECT_EQ(store.deliveries, (std::map<int, int>{{2, 1}})) << "the race behind it goes";
    EXPECT_EQ(Manager().l_So, static_cast<uint32_t>(Manager().fs)) << "the oversized one counts as consumed";

    ASSERT_EQ(Manager().GetBatchedEntryCount(), 1u) << "the report of it is counted";
    // The report waits in memory as a batch. Flushing turns it into a record, which gets the next
    // token, 3.
    Manager().FlushBatchedEvents();
    RunUntilPosted(1, 400000);
    Frame();
    EXPECT_EQ(store.deliveries.count(3), 1u) << "and follows once its batch is emitted";
}

/// The manager made again on the same folder, as at the next start.
void StartAgain(const std::filesystem::path& home)
{
    // The old manager goes first so that the new one reads the files as they were left. The caller
    // has to call `Connect` afterwards, as services and transport are not set here.
    trevik::TrackingManager::DestroyInstance();
    trevik::TrackingManager& manager = trevik::TrackingManager::GetInstance();
    manager.SetBaseDirectory(home.string());
    ASSERT_EQ(manager.Init(kClientId, kSetup, std::char_traits<char>::length(kSetup)), 0);
    // Skips the position query at the start, so the first request is an upload.
    manager.m_syncNeeded = false;
}

TEST_F(SendCycleTest, APendingErrorLeavesOnlyWithAPackageThatArrived)
{
    // The debug log on sends errors past the batches; no write file and no overflow file can take this one.
    trevik::TrackingManager::DestroyInstance();
    test::WriteFile(File("QADEBUG.txt"), R"({"DEFAULT": {"LOG": 1}})");
    std::filesystem::remove(File(trevik::ErrorEventManager::kOverflowFile));
    // A directory under the overflow file's name makes opening that file fail. Any file there is
    // removed first, as the directory could not be created over it.
    std::filesystem::create_directory(File(trevik::ErrorEventManager::kOverflowFile));
    StartAgain(m_home.Path());
    Connect();
    trevik::ErrorEventManager& errors = *Manager().GetErrorEvents();
    // This stream was never opened, so writing to it fails. With the overflow file blocked too,
    // the error can go nowhere but the pending list.
    std::fstream unwritable;
    ASSERT_TRUE(errors.RaiseError(trevik::ErrorCode::WriteFailed, 1, "disk full", unwritable));
    ASSERT_EQ(errors.GetPendingCount(), 1u);
    const Json::Value event = *errors.PeekFirst()->GetData();
    EXPECT_EQ(event["type"].asInt(), 51885);
    // Error events carry token 0 instead of a number of their own.
    EXPECT_EQ(event["token"].asInt(), 0);
    EXPECT_EQ(event["data"]["connectivity"].asInt(), 100068);
    EXPECT_EQ(event["data"]["count"].asInt(), 1);
    EXPECT_EQ(event["data"]["reason"].asString(), "disk full");

    RecordRace(1);
    FakeTrackingStore store;
    int replies = 0;
    int carried = 0;  ///< packages that reached the store with the error
    m_transport->responder = [&](const PostedRequest& request) -> std::optional<trevik::HttpTransport::Reply> {
        // The counter moves for uploads alone, since `&&` stops at a query. The first upload is
        // refused before it reaches the store, later ones get through.
        if (!request.url.ends_with(".php") && replies++ == 0)
            return trevik::HttpTransport::Reply{500, "busy"};
        carried += request.body.find("\"reason\":\"disk full\"") != std::string::npos;
        return store.Answer(request);
    };
    for (int i = 0; i < 200000 && carried == 0; ++i)
        Frame();
    // Another 32 seconds of frames, in which a second copy of the error would show.
    for (int i = 0; i < 2000; ++i)
        Frame();
    EXPECT_EQ(carried, 1) << "the error event went once, after the failed upload";
    Frame();
    EXPECT_EQ(errors.GetPendingCount(), 0u);
    // The file begins with a four-byte count. It must be zero on disk too, or the next start would
    // send the error again.
    EXPECT_EQ(test::ReadFile(File(trevik::ErrorEventManager::kPendingFile)).substr(0, 4), std::string(4, '\0'));
}

TEST_F(SendCycleTest, ErrorsLeftPendingTravelAsTheNextReadFile)
{
    // A count of 3 with two whole records: two errors come back.
    std::string pending = {3, 0, 0, 0};
    // Each record has eight bytes: the code with its low byte first, then a second number, 9. The
    // code 57263 is 0xDFAF and is written as AF DF 00 00. The braces build the string from single
    // characters, so zero bytes are kept.
    for (const uint32_t code : {57263u, 57257u})
        pending += std::string{static_cast<char>(code & 0xFF),
                               static_cast<char>(code >> 8 & 0xFF),
                               static_cast<char>(code >> 16),
                               0,
                               9,
                               0,
                               0,
                               0};
    // Five bytes are too few for the third record that the count promises.
    pending += std::string(5, '\1');
    // The running manager is ended before the file is put in place, so that it is the next start
    // that reads it.
    trevik::TrackingManager::DestroyInstance();
    test::WriteFile(File(trevik::ErrorEventManager::kPendingFile), pending);
    StartAgain(m_home.Path());
    Connect();
    trevik::ErrorEventManager& errors = *Manager().GetErrorEvents();
    EXPECT_EQ(errors.GetPendingCount(), 0u) << "both were written as records of the overflow file";
    EXPECT_GT(FileSize(File(trevik::ErrorEventManager::kOverflowFile)), 0u);
    // Moving onto an existing write file would destroy the events recorded there. After the
    // refusal the overflow file is still in place and is sent below.
    EXPECT_FALSE(errors.MoveOverflowFileTo(File("w_ev.dat").string())) << "a target that exists is refused";

    FakeTrackingStore store;
    std::vector<std::string> bodies;
    m_transport->responder = [&](const PostedRequest& request) {
        bodies.push_back(request.body);
        return store.Answer(request);
    };
    // Waits for token 0, which marks the arrival of an error event.
    for (int i = 0; i < 200000 && store.deliveries.count(0) < 1; ++i)
        Frame();
    const std::string all = [&] {
        std::string joined;
        for (const std::string& body : bodies)
            joined += body;
        return joined;
    }();
    for (const char* code : {"57263", "57257"})
        EXPECT_NE(all.find(std::string("\"error_tracker_id\":") + code), std::string::npos) << code;
}

TEST_F(SendCycleTest, ARecordCutShortByAKillIsCutOffBeforeTheNextStart)
{
    RecordRace(1);
    RecordRace(2);
    // The size after two whole records, where the torn one is about to begin.
    const uintmax_t whole = FileSize(File("w_ev.dat"));
    trevik::TrackingManager::DestroyInstance();
    {
        // Appended after the manager is gone, as a process killed in the middle of a write would
        // leave it.
        std::ofstream torn(File("w_ev.dat"), std::ios::binary | std::ios::app);
        torn << std::string("\x40\x00\x00\x00\x01\x02\x03\x04\x05", 9);  // 64 bytes promised, 1 given
    }
    StartAgain(m_home.Path());
    RecordRace(3);

    // Every frame fits, to the end of the file: the records written after the start can be read.
    const std::string bytes = test::ReadFile(File("w_ev.dat"));
    // Walks the file frame by frame: eight bytes of header, then as many as the length says. Had
    // the torn frame stayed, its promised 64 bytes would take the walk 72 bytes past its start,
    // into the records written later. Two bytes of the length are enough for the small records
    // here.
    size_t offset = 0;
    int records = 0;
    while (offset + 8 <= bytes.size())
    {
        const uint32_t length = static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8;
        offset += 8 + length;
        ++records;
    }
    // A frame that reaches past the end would leave `offset` larger than the file.
    EXPECT_EQ(offset, bytes.size());
    // At least three, because a start may add records of its own to the races.
    EXPECT_GE(records, 3);
    EXPECT_GT(bytes.size(), whole);
}

TEST_F(SendCycleTest, ASessionBatchesItsFirstFiveDistinctErrors)
{
    // The formatted reason is part of what makes an error distinct, so "case 0" to "case 5" are
    // six errors under a single code.
    for (int code = 0; code < 6; ++code)
        Manager().ReportError(trevik::ErrorCode::WriteFailed, 1, "case %d", code);
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 5u) << "the sixth is dropped";
    // Once the limit is reached, an error that already has an entry is still counted there.
    Manager().ReportError(trevik::ErrorCode::WriteFailed, 1, "case %d", 0);
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 5u) << "a repeat is merged";
    EXPECT_EQ(FileSize(File("w_ev.dat")), 0u) << "nothing was written as a record";
}

TEST_F(SendCycleTest, AReasonKeepsItsFirst255Bytes)
{
    const std::string head(255, 'r');
    // After the cut both reasons are the same 255 letters, so the second joins the entry of the
    // first.
    Manager().ReportError(trevik::ErrorCode::WriteFailed, 1, "%s", (head + "first").c_str());
    Manager().ReportError(trevik::ErrorCode::WriteFailed, 1, "%s", (head + "second").c_str());
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 1u) << "reasons that differ only past byte 255 are one error";
    // This reason has 254 letters and is the beginning of the stored one, yet it gets its own
    // entry: the texts are compared whole.
    Manager().ReportError(trevik::ErrorCode::WriteFailed, 1, "%s", head.substr(1).c_str());
    EXPECT_EQ(Manager().GetBatchedEntryCount(), 2u);
}

TEST_F(SendCycleTest, TheDebugLogTellsOfBatchesAndFailedTransfers)
{
    // The file switches the log on; the host's own log stays at its default level.
    test::WriteFile(File("QADEBUG.txt"), R"({"TREVIK":{"LOG":1}})");
    // The base directory is set again because the switch file was written after the fixture had
    // set it.
    Manager().SetBaseDirectory(m_home.Path().string());
    Manager().m_syncNeeded = false;
    Connect();
    // A single event of the five that fill this batch, so the log shows the entry while it is
    // still collecting.
    ASSERT_EQ(Manager().AddEvent(1001, trevik::EventValue(int32_t{5}), trevik::EventValue("coins")), 0);
    RecordRace(1);
    // Status 0 stands for a transfer that ended without an HTTP answer, which the log calls
    // "Connection Lost".
    m_transport->responder = [](const PostedRequest&) { return trevik::HttpTransport::Reply{0, ""}; };
    ASSERT_TRUE(RunUntilPosted(1));
    Frame();  // the failed transfer

    const std::string log = test::ReadFile(File("trevik_log.txt"));
    EXPECT_NE(log.find(R"("Data":{"key":{"item":"coins"},"metric":{"amount":5,"count":1},"max_count":5,"type":1001)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(R"(,"HTTPErrorCode":"Connection Lost"})"), std::string::npos) << log;
}

TEST_F(SendCycleTest, ADamagedAnswerToThePositionQueryIsAskedAgain)
{
    // The service keeps the package but its answer is lost; the answer to the query that follows comes with half its
    // id and bytes of no reply. Read as it stands, the cut id would send the kept events again.
    FakeTrackingStore store;
    int requests = 0;
    m_transport->responder = [&](const PostedRequest& request) -> std::optional<trevik::HttpTransport::Reply> {
        // The store handles the request before its answer is replaced, so the first package is
        // kept although the client is told of a failure.
        std::optional<trevik::HttpTransport::Reply> reply = store.Answer(request);
        ++requests;
        if (requests == 1)
            return trevik::HttpTransport::Reply{500, "{\"error\":\"injected\"}"};
        if (requests == 2)
            reply->body = reply->body.substr(0, reply->body.size() / 2) + "\xff{\"]";
        return reply;
    };
    for (int i = 0; i < 3; ++i)
        RecordRace(i);
    // A fourth request may not come, because nothing is left to send once the position is known.
    // The loop then runs to its limit, and three requests are enough.
    for (int frame = 0; frame < 40000 && requests < 4; ++frame)
        Frame(50);
    ASSERT_GE(requests, 3);
    EXPECT_TRUE(m_transport->posted[1].url.ends_with("/get_last_sent_package_id.php"));
    EXPECT_TRUE(m_transport->posted[2].url.ends_with("/get_last_sent_package_id.php"))
        << "the damaged answer is asked again";
    RecordRace(9);
    for (int frame = 0; frame < 40000 && store.deliveries.size() < 4; ++frame)
        Frame(50);
    // Ten more seconds, in which an event sent twice would reach the store.
    for (int frame = 0; frame < 200; ++frame)
        Frame(50);
    ASSERT_EQ(store.deliveries.size(), 4u) << "three races and the fourth";
    for (const auto& [token, times] : store.deliveries)
        EXPECT_EQ(times, 1) << "token " << token;
}

/// Records, sends until the cut, then loses the manager as a killed process would, and starts again.
class ExactlyOnceTest : public SendCycleTest
{
protected:
    // `m_syncNeeded` is left as `Init` leaves it, unlike in `StartAgain`, because finding out what
    // the service already has is part of what is tested.
    void Restart()
    {
        trevik::TrackingManager::DestroyInstance();
        trevik::TrackingManager& manager = Manager();
        manager.SetBaseDirectory(m_home.Path().string());
        ASSERT_EQ(manager.Init(kClientId, kSetup, std::char_traits<char>::length(kSetup)), 0);
        manager.SetOffline(false);
        // The request under way died with the old manager. Left marked as outstanding, it would
        // make the shared state refuse every later `Post`.
        m_transport->outstanding = false;
        m_transport->pending.reset();
        Connect();
    }
};

// Each run records events, loses the answer to one request, restarts on the same folder, records
// more and lets everything through. The store must then hold each token once.
TEST_F(ExactlyOnceTest, ACutAnywhereDeliversEachEventOnce)
{
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(31);
    for (int run = 0; run < 200; ++run)
    {
        SCOPED_TRACE(run);
        std::filesystem::remove_all(m_home.Path());
        std::filesystem::create_directories(m_home.Path());
        Restart();
        // The folder and the store are both new, so there is no earlier position to ask for.
        Manager().m_syncNeeded = false;

        FakeTrackingStore store;
        // Up to 260 events need at least three packages of 99, so the cut can fall on a later
        // package as well as on the first.
        const int firstEvents = 1 + static_cast<int>(random() % 260);
        const int cutAt = 1 + static_cast<int>(random() % 6);  // the request whose answer never comes
        const bool serviceKeptIt = random() % 2 == 0;          // stored before the cut, or lost on the way
        int requests = 0;
        for (int i = 0; i < firstEvents; ++i)
            RecordRace(i);
        m_transport->responder = [&](const PostedRequest& request) -> std::optional<trevik::HttpTransport::Reply> {
            if (++requests != cutAt)
                return store.Answer(request);
            // The client sees the same silence either way. If the service kept the package it must
            // not be sent again, and if it was lost it must be, so the restart has to ask.
            if (serviceKeptIt)
                store.Answer(request);
            return std::nullopt;
        };
        // Ends at the cut, or after 600 seconds when there are fewer requests than `cutAt`. The
        // restart then comes with no answer missing.
        for (int frame = 0; frame < 3000 && requests < cutAt; ++frame)
            Frame(200);

        Restart();
        const int secondEvents = static_cast<int>(random() % 40);
        for (int i = 0; i < secondEvents; ++i)
            RecordRace(1000 + i);
        // Replaces the responder that counts and cuts, so that from here on each request is
        // answered.
        m_transport->responder = [&](const PostedRequest& request) { return store.Answer(request); };
        // Runs the full 1200 seconds without stopping early, so late duplicates are seen too.
        for (int frame = 0; frame < 6000; ++frame)
            Frame(200);

        constexpr int kOwnEvents = 3;  // a launch event for each start, and the device reported at the first
        // With 100 events before the cut and 20 after it, 123 different tokens are expected. A
        // lost event, or a token used again after the restart, would make the number smaller.
        ASSERT_EQ(store.deliveries.size(), static_cast<size_t>(firstEvents + secondEvents + kOwnEvents));
        for (const auto& [token, times] : store.deliveries)
            ASSERT_EQ(times, 1) << "token " << token;
    }
}

}  // namespace
