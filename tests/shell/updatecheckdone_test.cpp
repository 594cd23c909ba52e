/*
 * Tests Tdmsys::UpdateCheckDone by filling a TCheckUpdateThread that is never started with an
 * outcome and passing it straight in. Each test then checks the main window's log pane, the modal
 * question and what reaches the desktop's URL handler. TQuestionAnswerer polls for a modal message
 * box, records what it showed and answers it, so it is created before Done to catch a question
 * raised while Done runs. BrowserStandIn puts a logging xdg-open script first on PATH, and Log
 * waits for that script's finished record. A last test drives OpenURL directly over a table of
 * addresses.
 */
#include "platform/classes/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/openurl.h"
#include "shell/udmsys.h"
#include "shell/ufrmmain.h"
#include "tests/support/programglobals.h"
#include "update/uupdate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the next modal question with "yes", "no", "esc" or "close" and records what it
// showed; stops looking when it goes out of scope.
class TQuestionAnswerer
{
public:
    explicit TQuestionAnswerer(const std::string& Answer)
    {
        // The first 10 ms tick that finds a QMessageBox as the active modal widget stops the
        // timer, so one answerer handles at most one question.
        QObject::connect(&FPoll, &QTimer::timeout, [this, Answer] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box)
                return;
            FPoll.stop();
            Shown = true;
            Title = Box->windowTitle().toStdString();
            Text = Box->text().toStdString();
            QuestionIcon = Box->icon() == QMessageBox::Question;
            // Each visible button adds its text, a "*" when it is the default button, and ";",
            // which gives "是(&Y)*;否(&N);" for the update question.
            for (QAbstractButton* Button : Box->buttons())
                if (!Button->isHidden())
                    Buttons +=
                        Button->text().toStdString() +
                        (Button == static_cast<QAbstractButton*>(Box->defaultButton()) ? "*" : "") +
                        ";";
            // "esc" and "close" end the box without any button; every other answer than "yes"
            // clicks the "否(&N)" button.
            if (Answer == "esc") {
                QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(Box, &Esc);
            } else if (Answer == "close") {
                Box->close();
            } else {
                for (QAbstractButton* Button : Box->buttons())
                    if (Button->text() == (Answer == "yes" ? "是(&Y)" : "否(&N)"))
                        Button->click();
            }
        });
        FPoll.start(10);
    }

    bool Shown = false;
    std::string Title, Text, Buttons;
    bool QuestionIcon = false;

private:
    QTimer FPoll;
};

// A stand-in for the desktop's handler: it writes each argument on a line, then "END".
class BrowserStandIn
{
public:
    BrowserStandIn()
    {
        // The script appends each argument on its own line to xdg-open.log beside itself and then
        // END, so Log can tell a finished call from one still writing.
        const QString Script = Folder.filePath("xdg-open");
        QFile File(Script);
        File.open(QIODevice::WriteOnly);
        File.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.log\"\n"
                   "echo END >> \"$0.log\"\n");
        File.close();
        // The owner's execute bit is needed for the PATH lookup to run the script.
        File.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        OldPath = qgetenv("PATH");
        // With the folder first on PATH this script is found before any other xdg-open; the
        // destructor puts the old PATH back.
        qputenv("PATH", Folder.path().toUtf8() + ":" + OldPath);
    }
    ~BrowserStandIn() { qputenv("PATH", OldPath); }

    // What it was handed, once it has finished, or "" when it was not called within Wait ms.
    std::string Log(int Wait) const
    {
        QFile File(Folder.filePath("xdg-open.log"));
        // Polls every 20 ms, so Wait 300 gives 16 tries at 0, 20, … 300 ms; text without the
        // closing "END\n" counts as not yet finished.
        for (int Waited = 0; Waited <= Wait; Waited += 20) {
            if (File.open(QIODevice::ReadOnly)) {
                const std::string Text = File.readAll().toStdString();
                File.close();
                if (Text.size() >= 4 && Text.compare(Text.size() - 4, 4, "END\n") == 0)
                    return Text;
            }
            QThread::msleep(20);
        }
        return "";
    }

private:
    QTemporaryDir Folder;
    QByteArray OldPath;
};

class UpdateCheckDoneTest : public vxtest::ProgramGlobalsTest
{
protected:
    void SetUp() override
    {
        ProgramGlobalsTest::SetUp();
        // The main window must exist so that UpdateCheckDone has a log pane to write to and
        // LogLines can read it.
        Application->CreateForm(frmmain);
    }
    // Fires the done event as the finished check would.
    void Done(bool HasUpdate, const std::string& Message, const std::string& Version = "",
              const std::string& URL = "")
    {
        TCheckUpdateThread Check; // never started: it only carries the outcome
        Check.FHasUpdate = HasUpdate;
        Check.FMessage = Message;
        Check.FInfo.Version = Version;
        Check.FInfo.URL = URL;
        Module.UpdateCheckDone(&Check);
    }
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> Lines;
        // Reads frmmain, so a test that clears frmmain must restore it first.
        for (int I = 0; I < frmmain->mmolog->Lines.Count(); ++I)
            Lines.push_back(frmmain->mmolog->Lines[I]);
        return Lines;
    }
    Tdmsys Module{nullptr};
};

TEST_F(UpdateCheckDoneTest, UpToDateWritesOneLineAndAsksNothing)
{
    TQuestionAnswerer Seen("no");
    Done(false, "当前已是最新版本 0.1.0");
    // Lets the answerer's timer tick, so a question raised after Done returned would still be
    // seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(LogLines(), std::vector<std::string>{"更新检查：当前已是最新版本 0.1.0"});
    EXPECT_FALSE(Seen.Shown);
}

TEST_F(UpdateCheckDoneTest, AnEmptyMessageGivesThePrefixAlone)
{
    Done(false, "");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"更新检查："});
}

TEST_F(UpdateCheckDoneTest, NewerReleaseLogsThenAsksAndYesOpensTheAddressUnchanged)
{
    BrowserStandIn Browser;
    TQuestionAnswerer Seen("yes");
    const std::string Message = "发现新版本 1.2.0，下载地址：https://dl.test/get it now（修复）";
    // The address holds a space and appears inside the message; the handler must still get it as
    // one unchanged argument.
    Done(true, Message, "1.2.0", "https://dl.test/get it now");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"更新检查：" + Message});
    ASSERT_TRUE(Seen.Shown);
    EXPECT_EQ(Seen.Title, "发现新版本 1.2.0");
    EXPECT_EQ(Seen.Text, "是否前往下载页下载并安装新版本？");
    EXPECT_TRUE(Seen.QuestionIcon);
    EXPECT_EQ(Seen.Buttons, "是(&Y)*;否(&N);");
    EXPECT_EQ(Browser.Log(5000), "https://dl.test/get it now\nEND\n");
}

TEST_F(UpdateCheckDoneTest, NoEscapeAndCloseOpenNothing)
{
    // A fresh BrowserStandIn and answerer each round give an empty log and a new poll; 300 ms is
    // how long a call to the handler is waited for.
    for (const char* Answer : {"no", "esc", "close"}) {
        SCOPED_TRACE(Answer);
        BrowserStandIn Browser;
        TQuestionAnswerer Seen(Answer);
        Done(true, "m", "1.2.0", "https://dl.test/x");
        EXPECT_TRUE(Seen.Shown);
        EXPECT_EQ(Browser.Log(300), "");
    }
}

TEST_F(UpdateCheckDoneTest, WithoutTheMainWindowTheQuestionIsStillAsked)
{
    Tfrmmain* Window = frmmain;
    // With no main window the question is still asked, and LogLines afterwards finds the restored
    // window's pane empty, so nothing was logged anywhere.
    frmmain = nullptr;
    TQuestionAnswerer Seen("no");
    Done(true, "m", "2.0", "https://dl.test/x");
    EXPECT_TRUE(Seen.Shown);
    EXPECT_EQ(Seen.Title, "发现新版本 2.0");
    frmmain = Window;
    EXPECT_TRUE(LogLines().empty());
}

// The address comes from the network: only web addresses reach the desktop's handler, and only
// those that reach it as the log pane shows them.
TEST(OpenURLTest, OnlyWebAddressesWithoutControlBytesAreHandedOn)
{
    using namespace std::string_literals;
    struct TCase
    {
        std::string URL;
        bool Opened;
    };
    // Only http and https in any case pass, with the scheme first; a leading space, an option-like
    // prefix, a bare host, NUL, newline, tab, ESC or DEL all reject, while non-ASCII UTF-8 bytes
    // pass.
    const std::vector<TCase> Cases = {
        {"https://dl.test/a b", true},
        {"http://dl.test/", true},
        {"HTTPS://dl.test/", true},
        {"file:///etc/passwd", false},
        {"FILE:///tmp/x", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"javascript:alert(1)", false},
        {"ftp://dl.test/", false},
        {" https://dl.test/", false},
        {"-e https://dl.test/", false},
        {"dl.test/x", false},
        {"https://dl.test/a\0file:///etc/passwd"s, false},
        {"https://dl.test/a\nb", false},
        {"https://dl.test/a\tb", false},
        {"https://dl.test/a\x1b[2Jb", false},
        {"https://dl.test/a\x7f", false},
        {"https://dl.test/\xe4\xb8\x8b\xe8\xbd\xbd", true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.URL);
        BrowserStandIn Browser;
        EXPECT_EQ(OpenURL(Case.URL), Case.Opened);
        // Rejected addresses wait only 100 ms, since nothing should ever be written.
        EXPECT_EQ(Browser.Log(Case.Opened ? 5000 : 100), Case.Opened ? Case.URL + "\nEND\n" : "");
    }
}

} // namespace
