/*
 * Tests for vxipc::ChannelDirectory, which returns XDG_RUNTIME_DIR when that directory is
 * absolute, exists, belongs to the effective user and is writable by nobody else. Otherwise it
 * returns a directory named runtime-<euid> under TMPDIR, which it creates with mode 0700 or
 * reuses. It throws an Exception naming that path when something else already sits there. The
 * fallback tests point TMPDIR at a fresh QTemporaryDir through FallbackFixture, so each test knows
 * the expected path before it calls. Variables are set through ScopedEnv, and std::nullopt stands
 * for an unset variable.
 */
#include "platform/ipc/channeldirectory.h"
#include "platform/rtl/exception.h"
#include "tests/support/scopedenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using vxtest::ScopedEnv;

namespace {

// Builds the fallback path the code under test must choose: with TMPDIR at /tmp/abc and effective
// uid 1000 this gives /tmp/abc/runtime-1000.
std::string PrivateDirectoryUnder(const QTemporaryDir& TmpDir)
{
    return TmpDir.path().toStdString() + "/runtime-" + std::to_string(geteuid());
}

// A fresh temporary directory stands in for /tmp, so no test touches the real one.
struct FallbackFixture : testing::Test
{
    QTemporaryDir TmpDir;
    // Members are initialised in declaration order, so TmpDir exists before TMPDIR and Expected
    // read its path; moving TmpDir below them would read an uninitialised object.
    ScopedEnv TmpDirEnv{"TMPDIR", TmpDir.path().toStdString()};
    const std::string Expected = PrivateDirectoryUnder(TmpDir);
};

TEST(ChannelDirectoryTest, UsesARuntimeDirectoryThatOnlyTheUserCanWrite)
{
    QTemporaryDir RuntimeDir; // created 0700
    ASSERT_TRUE(RuntimeDir.isValid());
    ScopedEnv Env("XDG_RUNTIME_DIR", RuntimeDir.path().toStdString());
    // The fresh directory passes as is, so ChannelDirectory returns it without creating anything.
    EXPECT_EQ(vxipc::ChannelDirectory(), RuntimeDir.path().toStdString());

    // Read and search access for others is harmless: the socket itself is the user's only.
    ASSERT_EQ(chmod(RuntimeDir.path().toLocal8Bit().constData(), 0755), 0);
    // Only write access for group or others disqualifies a runtime directory, as the world- and
    // group-writable cases below show, so 0755 still passes.
    EXPECT_EQ(vxipc::ChannelDirectory(), RuntimeDir.path().toStdString());
}

using FallbackTest = FallbackFixture;

TEST_F(FallbackTest, CreatesAPrivateDirectoryWhenTheRuntimeDirectoryIsUnsetOrUnfit)
{
    QTemporaryDir Scratch;
    const std::string Open = Scratch.path().toStdString() + "/open";
    const std::string GroupWritable = Scratch.path().toStdString() + "/group";
    ASSERT_EQ(mkdir(Open.c_str(), 0700), 0);
    ASSERT_EQ(chmod(Open.c_str(), 01777), 0); // like /tmp: anybody can put a name there
    ASSERT_EQ(mkdir(GroupWritable.c_str(), 0700), 0);
    ASSERT_EQ(chmod(GroupWritable.c_str(), 0770), 0);

    const struct
    {
        const char* Label;
        // std::nullopt unsets the variable; an empty string sets it to empty, which must fall back
        // just like unset.
        std::optional<std::string> RuntimeDir;
    } Cases[] = {
        {"unset", std::nullopt},
        {"empty", std::string()},
        {"relative", std::string("run/user")},
        {"missing", Scratch.path().toStdString() + "/missing"},
        {"world-writable", Open},
        {"group-writable", GroupWritable},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Label);
        ScopedEnv Env("XDG_RUNTIME_DIR", Case.RuntimeDir);
        // The first case creates Expected and the later cases find it already there, so the loop
        // also checks that a directory left by an earlier call is accepted.
        ASSERT_EQ(vxipc::ChannelDirectory(), Expected);
        struct stat Info;
        ASSERT_EQ(lstat(Expected.c_str(), &Info), 0);
        EXPECT_TRUE(S_ISDIR(Info.st_mode));
        // Masking with 07777 keeps the setuid, setgid and sticky bits, so a directory such as
        // 01700 would fail this check too.
        EXPECT_EQ(Info.st_mode & 07777, 0700u);
        EXPECT_EQ(Info.st_uid, geteuid());
    }
}

TEST_F(FallbackTest, FallsBackWhenTheRuntimeDirectoryBelongsToAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a directory to another user";
    QTemporaryDir Foreign;
    // Gives the directory to another uid and gid, which only root may do, so it no longer belongs
    // to the running user.
    ASSERT_EQ(chown(Foreign.path().toLocal8Bit().constData(), 65534, 65534), 0);
    ScopedEnv Env("XDG_RUNTIME_DIR", Foreign.path().toStdString());
    EXPECT_EQ(vxipc::ChannelDirectory(), Expected);
}

// Each case plants something unfit at the fallback path first; ChannelDirectory must throw rather
// than use it, and the message must contain the path.
TEST_F(FallbackTest, RefusesAPrivateDirectoryThatSomebodyElseCouldControl)
{
    ScopedEnv Env("XDG_RUNTIME_DIR", std::nullopt);
    QTemporaryDir Elsewhere; // a good directory, but reached through a link
    const std::string Target = Elsewhere.path().toStdString();

    const struct
    {
        const char* Label;
        // Returns 0 when planting worked. With ||, chmod or chown runs only after mkdir returned
        // 0, and the bool result becomes 0 or 1.
        std::function<int()> Plant;
        bool NeedsRoot;
    } Cases[] = {
        {"symbolic link", [&] { return symlink(Target.c_str(), Expected.c_str()); }, false},
        {"open directory",
         [&] { return mkdir(Expected.c_str(), 0700) || chmod(Expected.c_str(), 0755); }, false},
        {"not a directory",
         [&] {
             std::FILE* File = std::fopen(Expected.c_str(), "w");
             // fopen's failure is reported as -1, otherwise fclose's own result, so the assertion
             // catches either step failing.
             return File ? std::fclose(File) : -1;
         },
         false},
        {"other owner",
         [&] { return mkdir(Expected.c_str(), 0700) || chown(Expected.c_str(), 65534, 65534); },
         true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Label);
        // Skips only the case that needs root, so the other cases still run for an ordinary user.
        if (Case.NeedsRoot && geteuid() != 0)
            continue;
        ASSERT_EQ(Case.Plant(), 0);
        try {
            vxipc::ChannelDirectory();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& E) {
            EXPECT_NE(E.Message().find(Expected), std::string::npos) << E.Message();
        }
        // Clears the path for the next case; std::remove deletes a file, an empty directory, or
        // for a symbolic link the link alone, leaving Elsewhere intact.
        ASSERT_EQ(std::remove(Expected.c_str()), 0);
    }
}

TEST_F(FallbackTest, ReusesItsOwnPrivateDirectory)
{
    ScopedEnv Env("XDG_RUNTIME_DIR", std::nullopt);
    // The first call creates the directory; the second finds it with the right owner and mode and
    // must return the same path instead of throwing.
    ASSERT_EQ(vxipc::ChannelDirectory(), Expected);
    EXPECT_EQ(vxipc::ChannelDirectory(), Expected);
}

} // namespace
