/*
 * Exercises vxipc::InstanceChannel::Claim, which gives a channel to the start that becomes the
 * first instance for a name and display, and nullptr to a later start while that channel is held.
 * Starts in other processes come from TClaimerProcess. Its first line is "first", "second", or a
 * step such as "ready" or "locked", and its Release result is expected to be 0 after a clean run.
 * The fixture sets XDG_RUNTIME_DIR and DISPLAY before the display key is taken, so every socket,
 * lock file and helper sits in a directory the test owns. The tests cover the socket's mode, path
 * limits, stale sockets and locks, busy holders, races, displays and failures to set up.
 */
#include "platform/ipc/displaykey.h"
#include "platform/ipc/instancechannel.h"
#include "platform/rtl/exception.h"
#include "tests/ipc/claimerprocess.h"
#include "tests/support/scopedenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using vxtest::ScopedEnv;

namespace {

const std::string Name = "tuniqueinstance_ipctest";
const QString QName = QString::fromStdString(Name);

// Every test gets a runtime directory of its own, never the user's real one. Its starts, in this
// process and in helper processes alike, are on the X11 display ":5" unless a test says otherwise.
struct InstanceChannelTest : testing::Test
{
    QTemporaryDir RuntimeDir;
    // Declared after RuntimeDir, so the temporary directory exists before its path is exported.
    ScopedEnv RuntimeDirEnv{"XDG_RUNTIME_DIR", RuntimeDir.path().toStdString()};
    ScopedEnv DisplayEnv{"DISPLAY", ":5"};
    // Members are built in declaration order, so this key is taken after DisplayEnv has set
    // DISPLAY to ":5".
    const std::string Display = vxipc::DisplayKey("xcb");

    // The socket's file name is the channel name, "@" and a display key. The default key is the
    // one the fixture's ":5" is expected to give, so the default name is
    // "tuniqueinstance_ipctest@x11-:5", 30 characters.
    static QString FileName(const char* Key = "x11-:5") { return QName + "@" + Key; }
    QString SocketPath() const { return RuntimeDir.path() + "/" + FileName(); }
};

// Opens connections to a listening socket without taking part in them, until its queue is full.
class TQueueFiller
{
public:
    // Stops at the first connect that fails. A non-blocking Unix socket whose server queue has no
    // room fails with EAGAIN, so only that errno counts as full. Any other failure, or 10000
    // connects that all succeed, leaves Full false.
    explicit TQueueFiller(const QString& SocketPath)
    {
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const QByteArray Path = SocketPath.toLocal8Bit();
        // Address was zero-filled, so a path shorter than sun_path keeps a terminating zero
        // without copying one.
        std::memcpy(Address.sun_path, Path.constData(), Path.size());
        for (int I = 0; I < 10000; ++I) {
            const int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) {
                FFull = errno == EAGAIN;
                close(Fd);
                return;
            }
            FFds.push_back(Fd);
        }
    }
    // Closing the held descriptors withdraws their queued connections from the server's queue.
    ~TQueueFiller()
    {
        for (const int Fd : FFds)
            close(Fd);
    }
    bool Full() const { return FFull; }

private:
    std::vector<int> FFds;
    bool FFull = false;
};

TEST_F(InstanceChannelTest, FirstClaimListensAndAStartInAnotherProcessIsSecond)
{
    const auto Channel = vxipc::InstanceChannel::Claim(Name, Display);
    ASSERT_NE(Channel, nullptr);

    struct stat Info;
    // lstat does not follow links, so the checks see the socket file itself and not anything it
    // might point to.
    ASSERT_EQ(lstat(SocketPath().toLocal8Bit().constData(), &Info), 0);
    EXPECT_TRUE(S_ISSOCK(Info.st_mode));
    EXPECT_EQ(Info.st_mode & 0777, 0700u) << "only the user may connect";

    // A helper on the same runtime directory and display must report "second" while this process
    // holds the channel.
    TClaimerProcess Second(QName, RuntimeDir.path());
    EXPECT_EQ(Second.ReadLine(), "second");
    EXPECT_EQ(Second.Release(), 0) << Second.Errors().toStdString();
}

TEST_F(InstanceChannelTest, TheSocketIsTheUsersOnlyWhateverTheUmask)
{
    // umask returns the mask it replaces, so Saved keeps the runner's mask for restoring.
    const mode_t Saved = umask(0); // a new file would be open to everybody
    const auto Channel = vxipc::InstanceChannel::Claim(Name, Display);
    // Putting Saved back returns the mask in force just after Claim. A result of 0 shows Claim
    // restored any mask it set for itself.
    const mode_t During = umask(Saved);
    ASSERT_NE(Channel, nullptr);

    EXPECT_EQ(During, 0u) << "the process's umask is left alone";
    struct stat Info;
    ASSERT_EQ(lstat(SocketPath().toLocal8Bit().constData(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0700u);
}

TEST_F(InstanceChannelTest, ASocketPathMayFillTheAddressButNotOverflowIt)
{
    // A local socket address holds 108 bytes, the terminating zero among them.
    constexpr std::size_t AddressBytes = sizeof(sockaddr_un::sun_path);
    const struct
    {
        std::size_t PathLength;
        bool Fits;
    } Cases[] = {{AddressBytes - 1, true}, {AddressBytes, false}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE("path length " + std::to_string(Case.PathLength));
        QTemporaryDir Scratch;
        const std::string Parent = Scratch.path().toStdString() + "/";
        // Room left for the directory once "/" and the 30-character FileName() are counted. For
        // 107 bytes that is 107 - 1 - 30 = 76; for 108 it is 77.
        const std::size_t DirectoryLength = Case.PathLength - 1 - FileName().size();
        ASSERT_LT(Parent.size(), DirectoryLength) << "the temporary directory's path is too long";
        // Pads the scratch path with 'd's to exactly DirectoryLength characters. mkdir then makes
        // it a real runtime directory that only the user can use.
        const std::string Directory = Parent + std::string(DirectoryLength - Parent.size(), 'd');
        ASSERT_EQ(mkdir(Directory.c_str(), 0700), 0);
        ScopedEnv Env("XDG_RUNTIME_DIR", Directory);
        const std::string Path = Directory + "/" + FileName().toStdString();
        ASSERT_EQ(Path.size(), Case.PathLength);

        if (Case.Fits) {
            const auto Channel = vxipc::InstanceChannel::Claim(Name, Display);
            ASSERT_NE(Channel, nullptr);
            // A second process reaching the 107-byte socket shows that the full-length address
            // works, not just that the file exists.
            TClaimerProcess Second(QName, QString::fromStdString(Directory));
            EXPECT_EQ(Second.ReadLine(), "second");
            EXPECT_EQ(Second.Release(), 0) << Second.Errors().toStdString();
        } else {
            // At 108 bytes there is no room for the terminating zero. Claim must throw the
            // program's Exception with the known message and leave no socket file behind.
            try {
                vxipc::InstanceChannel::Claim(Name, Display);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& E) {
                EXPECT_EQ(E.Message(), "Failed to create message window tuniqueinstance_ipctest");
            }
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path)));
        }
    }
}

TEST_F(InstanceChannelTest, AClaimFindsTheChannelHeldByAnotherProcess)
{
    // Here the holder is the helper, so both this process's Claim and a further helper must come
    // second.
    TClaimerProcess First(QName, RuntimeDir.path());
    ASSERT_EQ(First.ReadLine(), "first") << First.Errors().toStdString();

    EXPECT_EQ(vxipc::InstanceChannel::Claim(Name, Display), nullptr);
    TClaimerProcess Second(QName, RuntimeDir.path());
    EXPECT_EQ(Second.ReadLine(), "second");
    EXPECT_EQ(First.Release(), 0);
}

TEST_F(InstanceChannelTest, AConnectionToTheFirstInstanceIsClosedWithoutAWord)
{
    const auto Channel = vxipc::InstanceChannel::Claim(Name, Display);
    ASSERT_NE(Channel, nullptr);

    // A plain Qt client stands in for a start that connects. The first instance is expected to
    // accept it and close it without sending a byte.
    QLocalSocket Visitor;
    Visitor.connectToServer(SocketPath());
    ASSERT_TRUE(Visitor.waitForConnected(5000));
    QByteArray Received;
    QObject::connect(&Visitor, &QLocalSocket::readyRead,
                     [&Received, &Visitor] { Received += Visitor.readAll(); });
    // The first instance is served by this thread's event loop, as in the program.
    QEventLoop Loop;
    QObject::connect(&Visitor, &QLocalSocket::disconnected, &Loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &Loop, &QEventLoop::quit);
    // The disconnect may already have happened while connecting, and then the loop would only end
    // at the 5 s timer. So the loop runs only while the socket is still open.
    if (Visitor.state() != QLocalSocket::UnconnectedState)
        Loop.exec();

    EXPECT_EQ(Visitor.state(), QLocalSocket::UnconnectedState);
    EXPECT_TRUE(Received.isEmpty());
    // The channel is still held after serving a visitor.
    TClaimerProcess Later(QName, RuntimeDir.path());
    EXPECT_EQ(Later.ReadLine(), "second");
}

TEST_F(InstanceChannelTest, TheSocketOfAKilledInstanceIsTakenOver)
{
    {
        // The helper is killed and destroyed inside this scope, so only its leftover socket file
        // is there for the claim below.
        TClaimerProcess Killed(QName, RuntimeDir.path());
        ASSERT_EQ(Killed.ReadLine(), "first");
        Killed.Kill();
    }
    ASSERT_TRUE(QFileInfo::exists(SocketPath())) << "a SIGKILL leaves the socket file behind";

    // The leftover file has no listener, so Claim must treat it as stale and listen in its place.
    // The later helper then finds a holder.
    const auto Channel = vxipc::InstanceChannel::Claim(Name, Display);
    ASSERT_NE(Channel, nullptr);
    TClaimerProcess Later(QName, RuntimeDir.path());
    EXPECT_EQ(Later.ReadLine(), "second");
}

TEST_F(InstanceChannelTest, ALockLeftByAStartThatDiedDoesNotHoldUpTheNext)
{
    {
        TClaimerProcess Killed(QName, RuntimeDir.path());
        ASSERT_EQ(Killed.ReadLine(), "first");
        Killed.Kill();
    }
    {
        // This helper reports "locked" once it holds the claim's lock file and then crashes. The
        // test expects its Release to give -1 and its ".lock" file to stay, next to the killed
        // holder's stale socket.
        TClaimerProcess Crashed(QName, RuntimeDir.path(), {"--crash-holding-lock"});
        ASSERT_EQ(Crashed.ReadLine(), "locked") << Crashed.Errors().toStdString();
        EXPECT_EQ(Crashed.Release(), -1);
    }
    ASSERT_TRUE(QFileInfo::exists(SocketPath() + ".lock"));

    // Timing the claim shows that the dead holder's lock is passed over at once. A claim that
    // waited on it would run past 3 s.
    QElapsedTimer Clock;
    Clock.start();
    const auto Channel = vxipc::InstanceChannel::Claim(Name, Display);
    EXPECT_NE(Channel, nullptr);
    EXPECT_LT(Clock.elapsed(), 3000) << "a dead holder's lock is not waited out";
}

TEST_F(InstanceChannelTest, ABusyFirstInstanceIsNotMistakenForAStaleOne)
{
    TClaimerProcess First(QName, RuntimeDir.path());
    ASSERT_EQ(First.ReadLine(), "first");
    // SIGSTOP freezes the holder so it accepts nothing. Its socket still listens, so new
    // connections wait in its queue.
    ASSERT_EQ(kill(static_cast<pid_t>(First.Pid()), SIGSTOP), 0);

    EXPECT_EQ(vxipc::InstanceChannel::Claim(Name, Display), nullptr)
        << "connections wait in the queue";
    {
        // With the queue full, a connect fails with EAGAIN. Claim must still read that as a live
        // holder, not as a stale socket.
        TQueueFiller Filler(SocketPath());
        ASSERT_TRUE(Filler.Full());
        EXPECT_EQ(vxipc::InstanceChannel::Claim(Name, Display), nullptr)
            << "a full queue still means a holder";
    }

    // Once resumed, the holder can finish its normal release, which must remove the socket file.
    ASSERT_EQ(kill(static_cast<pid_t>(First.Pid()), SIGCONT), 0);
    EXPECT_EQ(First.Release(), 0);
    EXPECT_FALSE(QFileInfo::exists(SocketPath()));
}

TEST_F(InstanceChannelTest, SimultaneousStartsLeaveExactlyOneFirstInstance)
{
    // Ten trials of four starts each give an interleaving that goes wrong only now and then a
    // chance to show.
    constexpr int Trials = 10;
    constexpr int Starts = 4;
    for (int Trial = 0; Trial < Trials; ++Trial) {
        SCOPED_TRACE("trial " + std::to_string(Trial));
        // Each trial gets a fresh directory, so the previous trial's channel and files cannot
        // decide its result.
        QTemporaryDir TrialDir;
        std::vector<std::unique_ptr<TClaimerProcess>> Claimers;
        // "--wait-go" makes each helper print "ready" and wait for Go. All four are therefore
        // started before any of them claims, and Go reaches them in quick succession.
        for (int I = 0; I < Starts; ++I)
            Claimers.push_back(std::make_unique<TClaimerProcess>(QName, TrialDir.path(),
                                                                 QStringList{"--wait-go"}));
        for (auto& Claimer : Claimers)
            ASSERT_EQ(Claimer->ReadLine(), "ready");
        for (auto& Claimer : Claimers)
            Claimer->Go();

        int Firsts = 0;
        int Seconds = 0;
        // Counting both outcomes catches a helper that prints anything else. One "first" and three
        // "second" is the only split that passes.
        for (auto& Claimer : Claimers) {
            const QString Outcome = Claimer->ReadLine();
            Firsts += Outcome == "first";
            Seconds += Outcome == "second";
        }
        EXPECT_EQ(Firsts, 1);
        EXPECT_EQ(Seconds, Starts - 1);
        for (auto& Claimer : Claimers)
            EXPECT_EQ(Claimer->Release(), 0) << Claimer->Errors().toStdString();
    }
}

TEST_F(InstanceChannelTest, StartsWithDifferentRuntimeDirectoriesDoNotMeet)
{
    // The two runtime directories stand for two users. Each helper finds no holder in its own
    // directory, so both are first.
    QTemporaryDir OtherUsersDir;
    TClaimerProcess Mine(QName, RuntimeDir.path());
    TClaimerProcess Theirs(QName, OtherUsersDir.path());
    EXPECT_EQ(Mine.ReadLine(), "first");
    EXPECT_EQ(Theirs.ReadLine(), "first");
    EXPECT_EQ(Mine.Release(), 0);
    EXPECT_EQ(Theirs.Release(), 0);
}

// Two desktops of one user share the runtime directory; only their displays tell them apart.
TEST_F(InstanceChannelTest, StartsOnOneDisplayMeetAndStartsOnTwoDisplaysDoNot)
{
    const auto Here = vxipc::InstanceChannel::Claim(Name, Display);
    ASSERT_NE(Here, nullptr);

    // Earlier helpers keep running while later ones start. ":5.0" and "unix:5" must reach this
    // process's ":5" channel. ":6" becomes first and ":6.0" then meets it. ":56" and "localhost:5"
    // each start a channel of their own, and "localhost:5.0" meets the latter.
    const struct
    {
        const char* Display;
        const char* Outcome;
    } Cases[] = {
        {":5.0", "second"},          {"unix:5", "second"}, {":6", "first"},
        {":6.0", "second"},          {":56", "first"},     {"localhost:5", "first"},
        {"localhost:5.0", "second"},
    };
    std::vector<std::unique_ptr<TClaimerProcess>> Starts; // the first instances keep running
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Display);
        ScopedEnv Env("DISPLAY", Case.Display);
        Starts.push_back(std::make_unique<TClaimerProcess>(QName, RuntimeDir.path()));
        EXPECT_EQ(Starts.back()->ReadLine(), Case.Outcome) << Starts.back()->Errors().toStdString();
    }
    // Four channels are expected, one for each distinct display, each named by the key that
    // display is expected to give.
    for (const char* Key : {"x11-:5", "x11-:6", "x11-:56", "x11-localhost:5"})
        EXPECT_TRUE(QFileInfo::exists(RuntimeDir.path() + "/" + FileName(Key))) << Key;

    for (auto& Start : Starts)
        EXPECT_EQ(Start->Release(), 0) << Start->Errors().toStdString();
    // Releasing the helpers removes the ":6" socket, while the ":5" channel held by Here stays.
    EXPECT_FALSE(QFileInfo::exists(RuntimeDir.path() + "/" + FileName("x11-:6")));
    TClaimerProcess Later(QName, RuntimeDir.path());
    EXPECT_EQ(Later.ReadLine(), "second") << "this display's channel is still held";
}

TEST_F(InstanceChannelTest, ADisplayWithALongOrOddNameStillGetsAChannel)
{
    // Encoded, each of these names alone would be longer than a local socket address.
    const std::string Host = std::string(40, '/') + " %~" + std::string(80, 'h');
    // The "a:0" start becomes first, "a:0.1" meets it as another screen of the same display, and
    // "b:0" on a different host name becomes first again.
    const struct
    {
        std::string Display;
        const char* Outcome;
    } Cases[] = {
        {Host + "a:0", "first"},
        {Host + "a:0.1", "second"},
        {Host + "b:0", "first"},
    };
    std::vector<std::unique_ptr<TClaimerProcess>> Starts;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Display);
        ScopedEnv Env("DISPLAY", Case.Display);
        Starts.push_back(std::make_unique<TClaimerProcess>(QName, RuntimeDir.path()));
        EXPECT_EQ(Starts.back()->ReadLine(), Case.Outcome) << Starts.back()->Errors().toStdString();
    }
    // QDir::System is needed because sockets are not regular files. The pattern picks the socket
    // names whose key starts with "x11-~", the form these long displays are expected to take. Two
    // matches mean both first instances got distinct names.
    const QStringList Sockets =
        QDir(RuntimeDir.path()).entryList({FileName("x11-~*")}, QDir::System);
    EXPECT_EQ(Sockets.size(), 2) << Sockets.join(" ").toStdString();
    for (auto& Start : Starts)
        EXPECT_EQ(Start->Release(), 0) << Start->Errors().toStdString();
}

TEST_F(InstanceChannelTest, WithoutARuntimeDirectoryStartsMeetInThePrivateDirectory)
{
    QTemporaryDir TmpDir;
    // Without XDG_RUNTIME_DIR the channel is expected in a "runtime-" directory named by the
    // effective uid, inside the temporary directory handed to the helpers.
    const QString PrivateDir = TmpDir.path() + "/runtime-" + QString::number(geteuid());

    TClaimerProcess First(QName, QString(), {}, TmpDir.path());
    ASSERT_EQ(First.ReadLine(), "first") << First.Errors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(PrivateDir + "/" + FileName()));
    TClaimerProcess Second(QName, QString(), {}, TmpDir.path());
    EXPECT_EQ(Second.ReadLine(), "second");

    // This process then drops XDG_RUNTIME_DIR and uses the helpers' TMPDIR. Its Claim must find
    // the same private directory and come second.
    ScopedEnv NoRuntimeDir("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv SameTmpDir("TMPDIR", TmpDir.path().toStdString());
    EXPECT_EQ(vxipc::InstanceChannel::Claim(Name, Display), nullptr);
    EXPECT_EQ(First.Release(), 0);
}

TEST_F(InstanceChannelTest, AReleasedChannelGoesToTheNextStart)
{
    // The returned channel is reset at once, so it is claimed and released before the next line
    // runs.
    vxipc::InstanceChannel::Claim(Name, Display).reset();
    EXPECT_FALSE(QFileInfo::exists(SocketPath())) << "release removes the socket file";

    TClaimerProcess Next(QName, RuntimeDir.path());
    ASSERT_EQ(Next.ReadLine(), "first");
    ASSERT_EQ(Next.Release(), 0);
    EXPECT_FALSE(QFileInfo::exists(SocketPath()));
    // The temporary returned here is destroyed at the end of the statement. That frees the channel
    // again for the timed helper.
    EXPECT_NE(vxipc::InstanceChannel::Claim(Name, Display), nullptr);

    // A helper that holds the channel for a set time must also leave it free once its Release
    // returns 0.
    TClaimerProcess Timed(QName, RuntimeDir.path(), {"--hold-ms", "100"});
    ASSERT_EQ(Timed.ReadLine(), "first");
    EXPECT_EQ(Timed.Release(), 0);
    EXPECT_NE(vxipc::InstanceChannel::Claim(Name, Display), nullptr);
}

TEST_F(InstanceChannelTest, AChannelThatCannotBeSetUpRaisesTheKnownError)
{
    QTemporaryDir Scratch;
    // 120 'd's alone are longer than a 108-byte sun_path, so no socket inside this directory can
    // be addressed.
    const QString TooLong = Scratch.path() + "/" + QString(120, 'd'); // beyond a socket address
    ASSERT_TRUE(QDir().mkdir(TooLong));
    ASSERT_TRUE(
        QFile::setPermissions(TooLong, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const struct
    {
        const char* Label;
        std::function<void()> Arrange;
    } Cases[] = {
        {"socket path too long",
         [&] { setenv("XDG_RUNTIME_DIR", TooLong.toLocal8Bit().constData(), 1); }},
        {"name taken by a directory", [&] { ASSERT_TRUE(QDir().mkdir(SocketPath())); }},
        {"no safe directory",
         [&] {
             unsetenv("XDG_RUNTIME_DIR");
             setenv("TMPDIR", Scratch.path().toLocal8Bit().constData(), 1);
             const QString PrivateDir = Scratch.path() + "/runtime-" + QString::number(geteuid());
             // The private directory is made a symbolic link to another directory, which must make
             // Claim fail.
             ASSERT_TRUE(QFile::link(RuntimeDir.path(), PrivateDir));
         }},
    };
    // A failed ASSERT_TRUE inside an Arrange lambda returns only from that lambda, so the claim
    // below still runs.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Label);
        // Both variables are set afresh before each Arrange, so every case starts from the
        // fixture's runtime directory and the scratch TMPDIR, not from the previous case's
        // changes.
        ScopedEnv KeepRuntimeDir("XDG_RUNTIME_DIR", RuntimeDir.path().toStdString());
        ScopedEnv KeepTmpDir("TMPDIR", Scratch.path().toStdString());
        Case.Arrange();
        try {
            // Every one of the three setups must end in the same Exception with the same message.
            vxipc::InstanceChannel::Claim(Name, Display);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "Failed to create message window tuniqueinstance_ipctest");
        }
    }
}

} // namespace
