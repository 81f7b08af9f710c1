/*
 * Checks that input from a macro file or a network peer arrives in a running app as ordinary
 * events. The macro tests write a text file, start the app with it and collect events frame by
 * frame, or record events back into text. The serializer test fixes the bytes of a key event, and
 * the link tests send those same bytes through a real loopback socket. There the test plays the
 * peer and steps frames until the log shows the expected line.
 */
#include "Dravo/Support/TestApp.h"
#include "Support/TestFiles.h"
#include "dravo/core/ByteArray.h"
#include "dravo/core/Console.h"
#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "dravo/file/Fs.h"
#include "dravo/input/InputManager.h"
#include "dravo/iphone/AppImpl.h"
#include "dravo/remote/RemoteLink.h"
#include "dravo/thread/Thread.h"
#include "host/Clock.h"
#include "host/Log.h"

#include <gmock/gmock.h>
#include <unistd.h>

namespace
{

using namespace dravo;
using namespace std::string_literals;
using test::RunningApp;
using testing::ElementsAre;

/// The input events that a macro given on the command line sends, each after its frame number.
std::vector<std::string> Play(const std::string& text)
{
    test::WriteFile(Fs::ResolvePathGlobal("drive.txt", Location::Documents), text);
    const char* arguments[] = {"game", "-startHomeMacro", "drive.txt"};
    // Just the app constructed between the two SetArguments calls sees the macro option. The count
    // goes back to 1 so that an app started later in this process does not play the file again.
    GetGlobals()->SetArguments(3, arguments);
    RunningApp running;
    GetGlobals()->SetArguments(1, arguments);

    std::vector<std::string> played;
    running.App().onFrame = [&] {
        // Taking the list and leaving an empty one each frame means that an event is reported
        // once, under the frame in which it arrived.
        for (const std::string& event : std::exchange(running.App().events, {}))
        {
            if (event.starts_with("IET"))
                played.push_back(std::to_string(running.App().frame) + ' ' + event);
        }
    };
    running.RunFrames(12);
    EXPECT_EQ(running.App().GetImpl().GetMacro(), nullptr);
    return played;
}

TEST(Macro, PlaysEveryEventInItsFrame)
{
    const std::string began = "IET_TOUCHPAD_BEGAN 215 none 0 0 0 1 0.5 0.25";
    const std::string ended = "IET_TOUCHPAD_ENDED 217 none 0 0 0 1 0.5 0.25";
    const std::string wheel = "IET_MOUSE_WHEEL 203 none 0 0 0 0 0 1.5";
    const std::string tilt = "IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED 214 none 0 2 0 0.5 -1 2";
    // NEW_FRAME with the number n moves playback on by n + 1 frames: from frame 1, the 1 leads to
    // 1 + 2 = 3, and the 3 leads to 3 + 4 = 7. Lines with no NEW_FRAME between them play in the
    // same frame. The empty line and the carriage return must be tolerated.
    EXPECT_THAT(Play(began + '\n' + wheel + "\nNEW_FRAME 99 1\n\n" + tilt + "\r\nNEW_FRAME 99 3\n" + ended),
                ElementsAre("1 " + began, "1 " + wheel, "3 " + tilt, "7 " + ended));
}

TEST(Macro, StopsAtABadLineAndSaysSo)
{
    const host::LogCapture log;
    // The first line has two numbers after "none" where a key event has five. The second line is
    // complete but must not play, because reading ends at the first bad line.
    EXPECT_TRUE(Play("IET_KEY_PRESSED 204 none 0 0\nIET_KEY_PRESSED 204 none 0 0 0 37 0\n").empty());
    EXPECT_TRUE(log.Contains("drive.txt: cannot read"));
}

TEST(Macro, RecordsTheChosenEvents)
{
    RunningApp running;
    Macro macro(running.App().GetEventManager(), "", 0, 0);
    macro.Record({IET_KEY_RELEASED});
    running.RunFrames(2);
    running.App().GetInputManager().GetKeyboard().PostKey(73, true);
    running.App().GetInputManager().GetKeyboard().PostKey(73, false);
    running.RunFrames();
    macro.Stop();
    // The press of key 73 is missing because Record was given the release type alone. The frames
    // that passed before the release are merged into a single NEW_FRAME line.
    EXPECT_EQ(macro.GetText(), "NEW_FRAME 99 4\nIET_KEY_RELEASED 205 none 0 0 32 73 0\n");
}

// The s suffix keeps the embedded zero bytes, at which a plain literal would end. The fields are
// little-endian: the event type 204 (0xcc), a zero word, the character in two bytes, the key 10
// and another zero word, 18 bytes in all.
const std::string kKeyBody = "\xcc\0\0\0"s + "\0\0\0\0"s + "a\0"s + "\x0a\0\0\0"s + "\0\0\0\0"s;
// The byte after the three letters counts the whole message, its own four-byte header included: 4
// + 18 = 22 = 0x16.
const std::string kKeyMessage = "RME\x16" + kKeyBody;

TEST(AppEventSerializer, WritesTheBinaryForm)
{
    ByteArrayWriter writer;
    // A gamepad button has no binary form. The refusal must also leave the writer untouched, since
    // the bytes compared below are those of the key alone.
    EXPECT_FALSE(AppEventSerializer().Write(writer, ButtonEvent{{{IET_GAMEPAD_BUTTON_PRESSED}}}));
    EXPECT_TRUE(AppEventSerializer().Write(writer, KeyEvent{{{IET_KEY_PRESSED}}, 'a', 10}));
    EXPECT_EQ(std::string(writer.GetBytes().begin(), writer.GetBytes().end()), kKeyBody);
}

class Link : public testing::Test
{
protected:
    // The tests find their way by log text, so the console has to be on.
    Link() { Console::SetEnabled(true); }

    /// Runs frames until the log holds the text.
    bool Logs(std::string_view text)
    {
        return RunUntil([&] { return m_log.Contains(text); });
    }

    // Checks the condition before each frame and once more at the end, so a condition that already
    // holds costs no frame. Each round puts the manual clock 250 ms ahead, which lets the app's
    // timers expire without a real wait; 2000 rounds add 500 s before it gives up.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 2000 && !done(); ++frame)
        {
            m_clock.AdvanceMilliseconds(250);
            m_running.RunFrames();
            Thread::Sleep(1);
        }
        return done();
    }

    // The log is cleared first so that Logs() can be satisfied just by the answer to these bytes.
    // "Bad message size" is expected twice in a row, and the second check would otherwise pass on
    // the first complaint.
    void Send(const std::string& bytes)
    {
        m_log.Clear();
        m_peer.Send(bytes.data(), bytes.size());
    }

    /// All of 127.0.0.0/8 is loopback, so each process can have an address to itself.
    const Address m_address{0x7f400000u | static_cast<uint32_t>(getpid()), 19'102};
    // Members are built in this order and destroyed in reverse, so the clock and the log capture
    // are in place before the app starts and outlast it.
    host::ManualClock m_clock;
    host::LogCapture m_log;
    RunningApp m_running;
    Socket m_peer;
};

TEST_F(Link, TakesEventsFromAPeerAndSurvivesMalformedMessages)
{
    m_running.App().SetRemoteLink(std::make_unique<RemoteLink>(RemoteLink::Mode::Listening, m_address, "pit"));
    ASSERT_TRUE(Logs("listening on port 19102"));
    ASSERT_TRUE(m_peer.Open(Socket::kBlocking | Socket::kNoDelay) && m_peer.Connect(m_address));
    ASSERT_TRUE(Logs("Connected to remote receiver"));
    char greeting[32];
    // The length byte is 0x0f = 15: four bytes of header, "pit" and "iPhone" each with a closing
    // zero, 4 + 4 + 7.
    EXPECT_EQ(std::string(greeting, m_peer.Receive(greeting, sizeof greeting)), "RMI\x0fpit\0iPhone\0"s);

    m_running.App().events.clear();
    // Lengths of 3 and 255 fail because one is shorter than the header and the other exceeds what
    // was sent. The fifth entry holds several messages, of which just the last, RMZ, draws the
    // complaint. None of the entries may yield an event, not even the valid key message behind
    // "XXXX", as the final comparison shows.
    const std::pair<std::string, const char*> malformed[] = {
        {"RM", "Too small message size"},
        {"XXXX" + kKeyMessage, "Not a remote message"},
        {"RME\x03", "Bad message size"},
        {"RME\xff", "Bad message size"},
        {"RME\x04RME\x06\xcc\0RME\x08\x66\0\0\0RMZ\x04"s, "Unknown message type"},
        {"RMI\x07pit", "Hostname: pit"},
    };
    for (const auto& [bytes, complaint] : malformed)
    {
        Send(bytes);
        EXPECT_TRUE(Logs(complaint)) << complaint;
    }

    // Both keys and the closing RMQ travel in one send, so the link has to split them itself and
    // deliver the keys before it goes back to listening.
    Send(kKeyMessage + kKeyMessage + "RMQ\x04");
    EXPECT_TRUE(Logs("listening on port"));
    const std::string key = "IET_KEY_PRESSED 204 external 1 0 97 10 0";
    EXPECT_THAT(m_running.App().events, ElementsAre(key, key));
}

TEST_F(Link, ConnectsOnceThePeerListensAndNoticesItLeave)
{
    m_running.App().SetRemoteLink(std::make_unique<RemoteLink>(RemoteLink::Mode::Connecting, m_address, "pit"));
    // These frames pass while nobody listens, so a failed first attempt must not be the last.
    m_running.RunFrames(2);
    ASSERT_TRUE(m_peer.Open(Socket::kReuseAddress) && m_peer.Bind(m_address) && m_peer.Listen(1));
    EXPECT_TRUE(Logs("Connected to remote controller"));
    // The peer has not called accept: the kernel completed the connection from the listen backlog,
    // and closing the listening socket breaks it.
    m_peer.Close();
    EXPECT_TRUE(Logs("Disconnected from remote controller"));
}

}  // namespace
