/*
 * Integration tests of TUniConnection against real SQLite files in a temporary folder. The sqlite3
 * shell named by SQLITE3_SHELL runs as a separate program to create databases, read them, and
 * attempt writes that reveal which locks the connection holds. The tests cover creating a missing
 * file, failing on files that are not databases or cannot be opened, and the time limit ExecSQL
 * puts on runaway statements. They also cover closing through owner destruction, RunFinalization
 * or a second Connect, and opening while another program holds an exclusive transaction. Several
 * tests compare file bytes before and after to show that the probe "select * from sys_config"
 * leaves a file unchanged.
 */
#include "platform/db/uniconnection.h"

#include "platform/classes/finalization.h"
#include "tests/support/childprocess.h"
#include "tests/support/tempfolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

using vxtest::ChildProcess;
using vxtest::ChildResult;

namespace {

// The Database value is relative, so it resolves against the current directory; the test using it
// changes into the temporary folder first.
const std::string SettingsConnectString = "Provider Name=SQLite;Direct=True;Database=system.dat;"
                                          "Force Create Database=True;Login Prompt=False";

// The same options as the settings string, but with an explicit path.
std::string ConnectStringFor(const fs::path& File)
{
    return "Provider Name=SQLite;Direct=True;Database=" + File.string() +
           ";Force Create Database=True;Login Prompt=False";
}

std::string ReadBytes(const fs::path& File)
{
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& File, const std::string& Bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, before anything
    // reads the file.
    std::ofstream(File, std::ios::binary) << Bytes;
}

ChildResult Shell(const fs::path& File, const std::string& SQL)
{
    // The shell gets the file and then one SQL string as arguments; results come back in its
    // default list format, such as "theme|dark\n".
    return vxtest::RunChild(SQLITE3_SHELL, {File.string(), SQL});
}

class UniConnectionTest : public ::testing::Test
{
protected:
    // A database that already holds the settings table with one row, made by the shell.
    fs::path MakeSettingsDatabase()
    {
        const fs::path File = Dir / "system.dat";
        const ChildResult Made = Shell(File, "create table sys_config(name text, value text);"
                                             "insert into sys_config values('theme', 'dark');");
        // Uses EXPECT, so a failed shell run is reported but the path is still returned.
        EXPECT_EQ(Made.ExitCode, 0) << Made.Errors;
        return File;
    }

    // The directory count below expects to find only system.dat here, so each fixture's folder
    // must hold nothing else.
    const vxtest::TempFolder Dir;
};

TEST_F(UniConnectionTest, MissingFileInWorkingDirectoryIsCreatedEmptyAndStaysEmpty)
{
    const fs::path Previous = fs::current_path();
    // The relative system.dat must be created inside Dir, not in the test's starting directory.
    fs::current_path(Dir.Path());
    {
        TUniConnection Connection(nullptr);
        EXPECT_FALSE(Connection.Connected());
        Connection.Connect(SettingsConnectString);
        EXPECT_TRUE(Connection.Connected());
        // The probe fails with "no such table", yet the connection stays connected.
        try {
            Connection.ExecSQL("select * from sys_config");
            ADD_FAILURE() << "the probe found a table in a fresh file";
        } catch (const EUniError& Error) {
            EXPECT_EQ(Error.Message(), "no such table: sys_config");
        }
        EXPECT_TRUE(Connection.Connected());
    }
    fs::current_path(Previous);

    ASSERT_TRUE(fs::exists(Dir / "system.dat"));
    // A size of 0 shows that opening the file and running a failed read wrote no pages.
    EXPECT_EQ(fs::file_size(Dir / "system.dat"), 0u);
    // Nothing else, such as a journal, is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(UniConnectionTest, TextFileFailsWithEngineMessageAndIsLeftUnchanged)
{
    const fs::path File = Dir / "system.dat";
    WriteBytes(File, "hello\n");

    TUniConnection Connection(nullptr);
    try {
        Connection.Connect(ConnectStringFor(File));
        ADD_FAILURE() << "a text file was taken for a database";
    } catch (const EUniError& Error) {
        // The engine's own message is passed through unchanged.
        EXPECT_EQ(Error.Message(), "file is not a database");
    }
    EXPECT_FALSE(Connection.Connected());
    // ExecSQL on a connection that failed to open throws instead of running.
    EXPECT_THROW(Connection.ExecSQL("select 1"), EUniError);
    EXPECT_EQ(ReadBytes(File), "hello\n");
}

TEST_F(UniConnectionTest, ExistingSettingsTableIsProbedAndFileIsLeftUnchanged)
{
    const fs::path File = MakeSettingsDatabase();
    // Compares the bytes before and after to show that the probe writes nothing.
    const std::string Before = ReadBytes(File);
    {
        TUniConnection Connection(nullptr);
        Connection.Connect(ConnectStringFor(File));
        EXPECT_NO_THROW(Connection.ExecSQL("select * from sys_config"));
    }
    EXPECT_EQ(ReadBytes(File), Before);
}

// Each view would keep the probe running for minutes or for ever; the call ends, long before
// the generous bound that tells a stopped statement from a hang, and leaves the file alone.
TEST_F(UniConnectionTest, ASettingsViewThatRunsOnIsStoppedAndTheFileLeftUnchangedSlow)
{
    struct TCase
    {
        const char* Name;
        const char* View;
    };
    const TCase Cases[] = {
        {"endless rows",
         "with recursive r(x) as (select 1 union all select x + 1 from r) select x from r"},
        {"never a row", "with recursive r(x) as (select 1 union all select x + 1 from r) "
                        "select x from r where x < 0"},
        {"finite but heavy",
         "with recursive r(x) as (select 1 union all select x + 1 from r where x < 1000) "
         "select count(*) from r a, r b, r c"},
    };
    // The expected message is built from MaxExecSQLTime in milliseconds, so it follows any change
    // to that limit.
    const std::string Stopped = "The statement was stopped: it ran longer than " +
                                std::to_string(TUniConnection::MaxExecSQLTime.count()) + " ms";
    int Number = 0;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each case gets its own file, view1.dat through view3.dat, so one case's view cannot
        // affect another.
        const fs::path File = Dir / ("view" + std::to_string(++Number) + ".dat");
        const ChildResult Made = Shell(File, std::string("create view sys_config as ") + Case.View);
        ASSERT_EQ(Made.ExitCode, 0) << Made.Errors;
        const std::string Before = ReadBytes(File);
        {
            TUniConnection Connection(nullptr);
            Connection.Connect(ConnectStringFor(File));
            const auto Start = std::chrono::steady_clock::now();
            try {
                Connection.ExecSQL("select * from sys_config");
                ADD_FAILURE() << "the probe came to an end";
            } catch (const EUniError& Error) {
                EXPECT_EQ(Error.Message(), Stopped);
            }
            // Ten seconds is far beyond the limit, so passing this check means the statement was
            // stopped rather than left to hang.
            EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));
            // The time limit belongs to the one call: the next one has its own.
            EXPECT_NO_THROW(Connection.ExecSQL("select count(*) from sqlite_master"));
        }
        EXPECT_EQ(ReadBytes(File), Before);
    }
}

TEST_F(UniConnectionTest, OthersCanReadButNotCommitUntilOwnerDestroysConnection)
{
    const fs::path File = MakeSettingsDatabase();
    // Owner owns the connection; the connection is never deleted directly, only through its owner.
    auto Owner = std::make_unique<TComponent>(nullptr);
    auto* Connection = new TUniConnection(Owner.get());
    Connection->Connect(ConnectStringFor(File));
    Connection->ExecSQL("select * from sys_config");

    // Another program can still read while the connection is open.
    const ChildResult Read = Shell(File, "select value from sys_config");
    EXPECT_EQ(Read.ExitCode, 0) << Read.Errors;
    EXPECT_EQ(Read.Output, "dark\n");

    // Writing from another program fails with "database is locked".
    const ChildResult BlockedWrite = Shell(File, "insert into sys_config values('a', 'b')");
    EXPECT_NE(BlockedWrite.ExitCode, 0);
    EXPECT_NE(BlockedWrite.Errors.find("database is locked"), std::string::npos)
        << BlockedWrite.Errors;

    // Destroying the owner destroys the connection and releases its lock, so the next write
    // succeeds.
    Owner.reset();

    const ChildResult Write = Shell(File, "insert into sys_config values('a', 'b')");
    EXPECT_EQ(Write.ExitCode, 0) << Write.Errors;
    EXPECT_EQ(Shell(File, "select count(*) from sys_config").Output, "2\n");
}

TEST_F(UniConnectionTest, TheProgramsEndClosesAConnectionWhoseOwnerIsNeverDestroyed)
{
    const fs::path File = MakeSettingsDatabase();
    auto Owner = std::make_unique<TComponent>(nullptr);
    auto* Connection = new TUniConnection(Owner.get());
    Connection->Connect(ConnectStringFor(File));
    Connection->ExecSQL("select * from sys_config");
    ASSERT_NE(Shell(File, "insert into sys_config values('a', 'b')").ExitCode, 0);

    // Closes the connection even though Owner is still alive.
    vxclasses::RunFinalization();

    EXPECT_FALSE(Connection->Connected());
    const ChildResult Write = Shell(File, "insert into sys_config values('a', 'b')");
    EXPECT_EQ(Write.ExitCode, 0) << Write.Errors;
    // Destroying the owner afterwards finds the connection already closed.
    Owner.reset();
    EXPECT_EQ(Shell(File, "select count(*) from sys_config").Output, "2\n");
}

TEST_F(UniConnectionTest, DatabaseInAnotherProgramsTransactionOpensAndTheTransactionCommits)
{
    const fs::path File = MakeSettingsDatabase();
    // Runs the shell with only the file, so it reads its commands from the stdin this process
    // writes.
    ChildProcess Holder(SQLITE3_SHELL, {File.string()});
    // Holds an exclusive transaction with an uncommitted insert; ".print holding" confirms the
    // lock is taken before the connection opens.
    Holder.Write("BEGIN EXCLUSIVE;\n"
                 "insert into sys_config values('font', 'mono');\n"
                 ".print holding\n");
    ASSERT_EQ(Holder.ReadLine(), "holding") << Holder.Errors();
    {
        TUniConnection Connection(nullptr);
        // Connecting succeeds despite the lock, but the first read fails at once with "database is
        // locked".
        ASSERT_NO_THROW(Connection.Connect(ConnectStringFor(File)));
        EXPECT_TRUE(Connection.Connected());
        try {
            Connection.ExecSQL("select * from sys_config");
            ADD_FAILURE() << "read through another program's exclusive lock";
        } catch (const EUniError& Error) {
            EXPECT_EQ(Error.Message(), "database is locked");
        }

        Holder.Write("COMMIT;\n");
        // Finish ends the shell's input, so it exits after the commit; its clean output shows the
        // commit met no error.
        const ChildResult Held = Holder.Finish();
        EXPECT_EQ(Held.ExitCode, 0) << Held.Errors;
        EXPECT_EQ(Held.Output, "holding\n");
        EXPECT_EQ(Held.Errors, "");

        // Once the other program is done, the connection reads and then holds the file as
        // any other does: its exclusive locking mode was set in spite of the busy open.
        EXPECT_NO_THROW(Connection.ExecSQL("select * from sys_config"));
        // After the commit the connection holds the file again, so another program's write is
        // blocked.
        const ChildResult BlockedWrite = Shell(File, "insert into sys_config values('a', 'b')");
        EXPECT_NE(BlockedWrite.Errors.find("database is locked"), std::string::npos)
            << BlockedWrite.Errors;
    }
    // The "font" row committed by the other program is stored alongside the original row, and the
    // file passes SQLite's integrity check.
    EXPECT_EQ(Shell(File, "select name, value from sys_config").Output, "theme|dark\nfont|mono\n");
    EXPECT_EQ(Shell(File, "pragma integrity_check").Output, "ok\n");
}

TEST_F(UniConnectionTest, FileThatCannotBeCreatedFailsAndLeavesConnectionClosed)
{
    const fs::path File = Dir / "missing-folder" / "system.dat";
    TUniConnection Connection(nullptr);
    try {
        Connection.Connect(ConnectStringFor(File));
        ADD_FAILURE() << "a file under a missing folder was opened";
    } catch (const EUniError& Error) {
        EXPECT_EQ(Error.Message(), "unable to open database file");
    }
    EXPECT_FALSE(Connection.Connected());
    // The missing folder is not created on the way to failing.
    EXPECT_FALSE(fs::exists(Dir / "missing-folder"));
}

TEST_F(UniConnectionTest, WithoutForceCreateAMissingFileIsNotCreated)
{
    const fs::path File = Dir / "system.dat";
    TUniConnection Connection(nullptr);
    // With Force Create Database=False, a missing file must make Connect throw instead of creating
    // it.
    EXPECT_THROW(Connection.Connect("Provider Name=SQLite;Database=" + File.string() +
                                    ";Force Create Database=False"),
                 EUniError);
    EXPECT_FALSE(Connection.Connected());
    EXPECT_FALSE(fs::exists(File));
}

TEST_F(UniConnectionTest, ExecSQLRunsEveryStatementAndReportsEngineErrors)
{
    const fs::path File = Dir / "work.db";
    {
        TUniConnection Connection(nullptr);
        Connection.Connect(ConnectStringFor(File));
        // Both statements in the one string run.
        Connection.ExecSQL("create table t(x integer not null); insert into t values (7);");
        try {
            Connection.ExecSQL("insert into t values (null)");
            ADD_FAILURE() << "a constraint violation passed";
        } catch (const EUniError& Error) {
            EXPECT_EQ(Error.Message(), "NOT NULL constraint failed: t.x");
        }
        // A syntax error also throws EUniError.
        EXPECT_THROW(Connection.ExecSQL("selec 1"), EUniError);
    }
    // Only 7 is stored: the rejected null insert left no row, and the data is readable by the
    // shell once the connection is closed.
    EXPECT_EQ(Shell(File, "select x from t").Output, "7\n");
}

TEST_F(UniConnectionTest, ForeignKeysAreEnforced)
{
    TUniConnection Connection(nullptr);
    Connection.Connect(ConnectStringFor(Dir / "keys.db"));
    Connection.ExecSQL("create table parent(id integer primary key);"
                       "create table child(parent_id integer references parent(id));");
    // No parent row 42 exists; SQLite leaves foreign keys off by default, so the throw shows the
    // connection turns them on.
    EXPECT_THROW(Connection.ExecSQL("insert into child values (42)"), EUniError);
}

TEST_F(UniConnectionTest, ConnectingAgainReplacesTheOpenDatabase)
{
    const fs::path First = MakeSettingsDatabase();
    TUniConnection Connection(nullptr);
    Connection.Connect(ConnectStringFor(First));
    Connection.ExecSQL("select * from sys_config");
    // The second Connect opens a new file, since force create is set, and closes the first.
    Connection.Connect(ConnectStringFor(Dir / "other.db"));
    EXPECT_TRUE(Connection.Connected());
    // The first file's lock went with its handle.
    EXPECT_EQ(Shell(First, "insert into sys_config values('a', 'b')").ExitCode, 0);
}

} // namespace
