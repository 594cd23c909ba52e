// The update-check thread against a TLS server on the loopback update port, with the main
// thread's side of the hand-over served by polling.

#include "platform/classes/synchronize.h"
#include "tests/support/testserver.h"
#include "update/uupdate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using vxtest::HttpResponse;
using vxtest::Ok;
using vxtest::ScriptedReply;
using vxtest::TestServer;

namespace {

// Filled in by the done event; Called stays false when the event never ran, and CalledIn lets a
// test compare the event's thread with its own.
struct TOutcome
{
    bool Called = false;
    std::thread::id CalledIn;
    bool HasUpdate = false;
    std::string Message;
    std::string Version;
    std::string URL;
};

// Tells when the self-freeing thread object is gone.
class TObservedCheck : public TCheckUpdateThread
{
public:
    explicit TObservedCheck(std::atomic<bool>& Destroyed) : FDestroyed(Destroyed) {}
    // The only sign that the self-freeing object is gone; the flag is atomic because the polling
    // loop reads it while the object's end may come from another thread.
    ~TObservedCheck() override { FDestroyed = true; }

private:
    // Refers to a flag owned by the caller, which has to outlive this object.
    std::atomic<bool>& FDestroyed;
};

// Starts a check whose done event records the outcome (or throws), and serves the hand-over
// until the thread has freed itself.
TOutcome RunCheck(bool ThrowFromDoneEvent = false)
{
    TOutcome Outcome;
    std::atomic<bool> Destroyed{false};
    // Made with new and never deleted here, since the thread object frees itself.
    auto* Check = new TObservedCheck(Destroyed);
    // Writes into RunCheck's local Outcome, which stays alive while the loop below waits for the
    // object to be destroyed.
    Check->FOnDone = [&Outcome, ThrowFromDoneEvent](TObject* Sender) {
        auto* Done = static_cast<TCheckUpdateThread*>(Sender);
        // Everything is copied out of Sender during the event, because the object is freed
        // afterwards.
        Outcome = {true,           std::this_thread::get_id(), Done->FHasUpdate,
                   Done->FMessage, Done->FInfo.Version,        Done->FInfo.URL};
        // Lets a test check that an exception from the event does not stop the thread from ending.
        if (ThrowFromDoneEvent)
            throw Exception("from the done event");
    };
    Check->Start();
    // Polls for up to 20 s, calling CheckSynchronize every 1 ms so that calls handed to the main
    // thread run here, on the test's thread.
    const auto Deadline = std::chrono::steady_clock::now() + 20s;
    while (!Destroyed && std::chrono::steady_clock::now() < Deadline) {
        CheckSynchronize();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(Destroyed) << "the thread did not end";
    return Outcome;
}

// A complete answer with status 200 and Body.
// Answers the one request of a check with the bytes of Reply.
std::unique_ptr<TestServer> ServeReply(const std::string& Reply)
{
    // 47443 is the fixed loopback port the update check connects to; a single script entry answers
    // only the first connection.
    return std::make_unique<TestServer>(std::vector<ScriptedReply>{{Reply}},
                                        vxtest::ServerIdentity(), 47443);
}

std::unique_ptr<TestServer> ServeUpdate(const std::string& Body)
{
    return ServeReply(Ok(Body));
}

// Expected messages, compared byte for byte with what the done event reports.
const std::string UpToDate = "当前已是最新版本 0.1.0";
const std::string NoReleaseInfo = "未能获取版本信息";

TEST(CheckUpdateThread, OutcomeMessagesByteForByte)
{
    struct TCase
    {
        const char* Name;
        // Without a reply no server is created, so nothing accepts on the update port.
        std::optional<std::string> Reply; // none: nothing listens on the update port
        bool HasUpdate;
        std::string Message;
    };
    // The "a body cut off" case announces Content-Length 100 but sends fewer bytes and closes, and
    // must be treated as having no release information.
    const std::vector<TCase> Cases = {
        {"newer with notes", Ok("VERSION=1.2.0\nURL=https://dl.test/get it\nNOTES=修复若干问题\n"),
         true, "发现新版本 1.2.0，下载地址：https://dl.test/get it（修复若干问题）"},
        {"newer without notes", Ok("VERSION=1.2.0\r\nURL=https://dl.test/x\r\n"), true,
         "发现新版本 1.2.0，下载地址：https://dl.test/x"},
        {"notes of blanks only", Ok("VERSION=1.2.0\nURL=u\nNOTES=  \t\n"), true,
         "发现新版本 1.2.0，下载地址：u"},
        {"invalid UTF-8 in the notes",
         Ok("VERSION=1.2.0\nURL=u\nNOTES=a\xFF"
            "b\n"),
         true,
         "发现新版本 1.2.0，下载地址：u（a\xEF\xBF\xBD"
         "b）"},
        {"equal version", Ok("VERSION=0.1.0\nURL=u\n"), false, UpToDate},
        {"lower version", Ok("VERSION=0.0.9\nURL=u\n"), false, UpToDate},
        {"a pre-release part counts 0", Ok("VERSION=0.1.1-beta\nURL=u\n"), false, UpToDate},
        {"no URL line", Ok("VERSION=1.2.0\n"), false, NoReleaseInfo},
        {"an empty URL", Ok("VERSION=1.2.0\nURL=  \n"), false, NoReleaseInfo},
        {"an empty version", Ok("VERSION=\nURL=u\n"), false, NoReleaseInfo},
        {"a page that is no release text", Ok("<html><body>It works!</body></html>\n"), false,
         NoReleaseInfo},
        {"not found",
         HttpResponse("HTTP/1.1 404 Not Found", {"Content-Length: 20"}, "VERSION=1.2.0\nURL=u\n"),
         false, NoReleaseInfo},
        {"a body cut off", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nVERSION=1.2.0\nURL=u\n",
         false, NoReleaseInfo},
        {"server down", std::nullopt, false, NoReleaseInfo},
    };
    // Each case builds its own server inside the loop, and it is destroyed before the next case
    // binds the same fixed port again.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::unique_ptr<TestServer> Server;
        if (Case.Reply)
            Server = ServeReply(*Case.Reply);
        const TOutcome Outcome = RunCheck();
        // ASSERT ends the test at the first case whose done event never ran.
        ASSERT_TRUE(Outcome.Called);
        EXPECT_EQ(Outcome.HasUpdate, Case.HasUpdate);
        EXPECT_EQ(Outcome.Message, Case.Message);
    }
}

TEST(CheckUpdateThread, DoneEventRunsInTheMainThreadWithTheRelease)
{
    std::unique_ptr<TestServer> Server = ServeUpdate("VERSION=1.2.0\nURL=https://dl.test/x\n");
    const TOutcome Outcome = RunCheck();
    ASSERT_TRUE(Outcome.Called);
    // Equal ids show the done event ran inside CheckSynchronize on the polling thread.
    EXPECT_EQ(Outcome.CalledIn, std::this_thread::get_id());
    EXPECT_EQ(Outcome.Version, "1.2.0");
    EXPECT_EQ(Outcome.URL, "https://dl.test/x");
    ASSERT_EQ(Server->Requests().size(), 1u);
    // The request line with its CR LF is 32 bytes: "GET " 4, path 17, " HTTP/1.1" 9, CR LF 2.
    EXPECT_EQ(Server->Requests()[0].substr(0, 32), "GET /update/win64.txt HTTP/1.1\r\n");
}

TEST(CheckUpdateThread, AnErrorOfTheDoneEventEndsTheThreadSilently)
{
    std::unique_ptr<TestServer> Server = ServeUpdate("VERSION=1.2.0\nURL=u\n");
    // Only the call is checked here; RunCheck itself already expects the thread to have freed
    // itself.
    const TOutcome Outcome = RunCheck(true);
    EXPECT_TRUE(Outcome.Called);
}

// No done event and no server: the thread still has to fail its check and free itself.
TEST(CheckUpdateThread, WithoutDoneEventTheThreadStillEnds)
{
    std::atomic<bool> Destroyed{false};
    auto* Check = new TObservedCheck(Destroyed);
    Check->Start();
    const auto Deadline = std::chrono::steady_clock::now() + 20s;
    while (!Destroyed && std::chrono::steady_clock::now() < Deadline) {
        CheckSynchronize();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(Destroyed);
}

} // namespace
