// Ending the program while the update check still runs: nothing waits for it, and a hand-over
// that arrives after the message loop has ended never runs.

#include "tests/support/childprocess.h"
#include "tests/support/testserver.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using vxtest::ChildResult;
using vxtest::RunChild;
using vxtest::ScriptedReply;
using vxtest::ServerIdentity;
using vxtest::TestServer;

namespace {

TEST(Handover, AHangingCheckDoesNotDelayTheEnd)
{
    // Accepts the connection and never answers.
    TestServer Server({ScriptedReply{"", 0ms, true}}, ServerIdentity(), 47443);
    const auto Start = std::chrono::steady_clock::now();
    const ChildResult Result =
        RunChild(HANDOVERPROBE_PATH, {}, {"QT_QPA_PLATFORM=offscreen"}, 20000);
    const auto Elapsed = std::chrono::steady_clock::now() - Start;
    ASSERT_TRUE(Result.Exited) << Result.Errors;
    EXPECT_EQ(Result.ExitCode, 0) << Result.Errors;
    EXPECT_EQ(Result.Output, "loop ended\n");
    EXPECT_LT(Elapsed, 10s); // the check itself would wait for the 30 s stall limit
}

TEST(Handover, AnOutcomeArrivingAfterTheLoopHasEndedIsNeverShown)
{
    // Answers after 300 ms, while the probe lingers after its loop has ended.
    const std::string Body = "VERSION=1.2.0\nURL=u\n";
    TestServer Server({ScriptedReply{vxtest::Ok(Body), 300ms}}, ServerIdentity(), 47443);
    const ChildResult Result =
        RunChild(HANDOVERPROBE_PATH, {"linger"}, {"QT_QPA_PLATFORM=offscreen"}, 20000);
    ASSERT_TRUE(Result.Exited) << Result.Errors;
    EXPECT_EQ(Result.ExitCode, 0) << Result.Errors;
    EXPECT_EQ(Result.Output, "loop ended\n");
    EXPECT_GE(Server.ConnectionCount(), 1u); // the check did reach the server
}

} // namespace
