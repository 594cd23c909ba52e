/*
 * Runs the startprobe program under Qt's offscreen platform for each place an error can end it and
 * each answer to the dialog. For every case it checks the exit code and the caption, text, icon
 * and buttons that the probe printed. A case without a dialog must print no caption line at all,
 * and the "loop goes on" line shows whether the event loop kept running after a handler failed.
 */
#include "tests/support/childprocess.h"

#include <gtest/gtest.h>

using vxtest::ChildResult;
using vxtest::RunChild;

namespace {

// One probe run: its arguments, the expected exit code, whether a dialog appears, the message
// before the fixed OK/Abort lines, and whether the loop goes on.
struct TCase
{
    std::vector<std::string> Args;
    int ExitCode;
    bool DialogShown;
    std::string Message;
    bool LoopGoesOn;
};

TEST(ErrorDialogTest, AnsweringTheDialogDecidesTheExitCode)
{
    // At start, OK and Escape both end with 217 and only Abort with 0; in a handler every answer
    // gives 0, yet only OK and Escape let the loop go on.
    const std::vector<TCase> Cases = {
        {{"start", "ok"}, 217, true, "file is not a database.", false},
        {{"start", "esc"}, 217, true, "file is not a database.", false},
        {{"start", "abort"}, 0, true, "file is not a database.", false},
        {{"terminated"}, 217, false, "", false},
        {{"handler", "ok"}, 0, true, "handler failed.", true},
        {{"handler", "esc"}, 0, true, "handler failed.", true},
        {{"handler", "abort"}, 0, true, "handler failed.", false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Args.at(0) + " " + (Case.Args.size() > 1 ? Case.Args[1] : ""));
        const ChildResult Result =
            RunChild(STARTPROBE_PATH, Case.Args, {"QT_QPA_PLATFORM=offscreen"}, 20000);
        ASSERT_TRUE(Result.Exited) << Result.Errors;
        EXPECT_EQ(Result.ExitCode, Case.ExitCode) << Result.Errors;
        if (!Case.DialogShown) {
            EXPECT_EQ(Result.Output.find("caption="), std::string::npos);
            continue;
        }
        EXPECT_NE(Result.Output.find("caption=startprobe\n"), std::string::npos) << Result.Output;
        EXPECT_NE(Result.Output.find("text=" + Case.Message +
                                     "\n\nPress OK to ignore and risk data corruption.\n"
                                     "Press Abort to kill the program.\n"),
                  std::string::npos)
            << Result.Output;
        EXPECT_NE(Result.Output.find("icon=error\n"), std::string::npos);
        EXPECT_NE(Result.Output.find("button=确定(&O) (default)\nbutton=中止\n"), std::string::npos)
            << Result.Output;
        EXPECT_EQ(Result.Output.find("loop goes on") != std::string::npos, Case.LoopGoesOn);
    }
}

// Started without the program file's name (an empty argv[0]), the program is named by what it
// hands in itself.
TEST(ErrorDialogTest, WithoutTheFileNameTheProgramsOwnNameCaptionsTheDialog)
{
    // bash's exec -a '' starts the probe, passed in as $0, with an empty argv[0], so the caption
    // falls back to "probe", the name the probe hands to RunProgram.
    const ChildResult Result =
        RunChild("/bin/bash", {"-c", "exec -a '' \"$0\" start ok", STARTPROBE_PATH},
                 {"QT_QPA_PLATFORM=offscreen"}, 20000);
    ASSERT_TRUE(Result.Exited) << Result.Errors;
    EXPECT_EQ(Result.ExitCode, 217) << Result.Errors;
    EXPECT_NE(Result.Output.find("caption=probe\n"), std::string::npos) << Result.Output;
}

} // namespace
