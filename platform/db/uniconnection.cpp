#include "platform/db/uniconnection.h"

#include "platform/classes/finalization.h"
#include "platform/db/connectstring.h"

#include <memory>
#include <set>
#include <sqlite3.h>

namespace {

constexpr int MaxLength = 1000000000;
constexpr int MaxExpressionDepth = 1000;
// How many instructions of the engine's virtual machine run between two looks at the clock:
// a look costs some 20 ns, a hundred instructions far more.
constexpr int InstructionsPerDeadlineCheck = 100;

struct TStatementFinalizer
{
    void operator()(sqlite3_stmt* Statement) const { sqlite3_finalize(Statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

[[noreturn]] void RaiseEngineError(sqlite3* Handle)
{
    throw EUniError(sqlite3_errmsg(Handle));
}

void SetLimit(sqlite3* Handle, int Limit, int Value)
{
    sqlite3_limit(Handle, Limit, Value);
    // The engine silently caps a value above its compiled-in maximum; only reading the
    // limit back tells whether it was taken.
    if (sqlite3_limit(Handle, Limit, -1) != Value)
        throw EUniError("Cannot change limit");
}

// Runs every statement of SQL to its end. Returns the first failing result code (extended
// when extended codes are on), or SQLITE_OK; the engine keeps the message for it.
int RunStatements(sqlite3* Handle, const std::string& SQL)
{
    const char* Next = SQL.c_str();
    const char* const End = Next + SQL.size();
    while (Next < End) {
        sqlite3_stmt* Raw = nullptr;
        const char* Tail = nullptr;
        int Result = sqlite3_prepare_v2(Handle, Next, static_cast<int>(End - Next), &Raw, &Tail);
        TStatement Statement(Raw);
        if (Result != SQLITE_OK)
            return Result;
        Next = Tail;
        if (!Statement) // only white space or a comment was left
            continue;
        do
            Result = sqlite3_step(Statement.get());
        while (Result == SQLITE_ROW);
        if (Result != SQLITE_DONE)
            return Result;
    }
    return SQLITE_OK;
}

void Exec(sqlite3* Handle, const std::string& SQL)
{
    if (RunStatements(Handle, SQL) != SQLITE_OK)
        RaiseEngineError(Handle);
}

// SQLITE_BUSY, SQLITE_LOCKED or one of their extended codes: another connection holds a lock
// that this statement needs.
bool IsBusyOrLocked(int Result)
{
    const int Primary = Result & 0xff;
    return Primary == SQLITE_BUSY || Primary == SQLITE_LOCKED;
}

// Like Exec, but a lock held by another program is passed over: the statement is simply not
// done, and the engine keeps what it had before.
void ExecUnlessBusy(sqlite3* Handle, const std::string& SQL)
{
    const int Result = RunStatements(Handle, SQL);
    if (Result != SQLITE_OK && !IsBusyOrLocked(Result))
        RaiseEngineError(Handle);
}

// While it lives, a statement that the connection runs is stopped (as SQLITE_INTERRUPT) once
// the deadline has passed. The engine looks only between its instructions, so one instruction
// that takes long (a function making a value of many megabytes) runs to its end first, and so
// does the preparation of a statement.
class TDeadline
{
public:
    TDeadline(sqlite3* Handle, std::chrono::steady_clock::duration Limit)
        : FHandle(Handle), FEnd(std::chrono::steady_clock::now() + Limit)
    {
        sqlite3_progress_handler(FHandle, InstructionsPerDeadlineCheck, &TDeadline::Check, this);
    }
    ~TDeadline() { sqlite3_progress_handler(FHandle, 0, nullptr, nullptr); }
    TDeadline(const TDeadline&) = delete;
    TDeadline& operator=(const TDeadline&) = delete;

    bool Passed() const { return FPassed; }

private:
    static int Check(void* Self)
    {
        auto* Deadline = static_cast<TDeadline*>(Self);
        if (std::chrono::steady_clock::now() >= Deadline->FEnd)
            Deadline->FPassed = true;
        return Deadline->FPassed ? 1 : 0;
    }

    sqlite3* const FHandle;
    const std::chrono::steady_clock::time_point FEnd;
    bool FPassed = false;
};

// The connections that exist. The program can end without destroying their owners (when its
// display has gone); the database is closed all the same.
std::set<TUniConnection*>& LiveConnections()
{
    static std::set<TUniConnection*> Instance;
    return Instance;
}

} // namespace

TUniConnection::TUniConnection(TComponent* AOwner) : TComponent(AOwner)
{
    // Added with the first connection, so it runs before what was set up earlier (such as the
    // single-instance channel) is released: as at a normal end, the database closes first.
    [[maybe_unused]] static const bool ClosedAtTheEnd = [] {
        vxclasses::AddFinalization([] {
            for (TUniConnection* Connection : LiveConnections())
                Connection->Close();
        });
        return true;
    }();
    LiveConnections().insert(this);
}

TUniConnection::~TUniConnection()
{
    LiveConnections().erase(this);
    Close();
}

void TUniConnection::Connect(const std::string& ConnectString)
{
    const vxdb::ConnectParams Params = vxdb::ParseConnectString(ConnectString);
    Close();
    Open(Params.Database, Params.ForceCreateDatabase);
    try {
        Configure();
    } catch (...) {
        Close();
        throw;
    }
}

void TUniConnection::Open(const std::string& FileName, bool CreateMissing)
{
    int Flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_URI;
    if (CreateMissing)
        Flags |= SQLITE_OPEN_CREATE;
    sqlite3* Handle = nullptr;
    const int Result = sqlite3_open_v2(FileName.c_str(), &Handle, Flags, nullptr);
    if (Result != SQLITE_OK) {
        // Without a handle the engine could not even allocate one; the code says why.
        const std::string Message = Handle ? sqlite3_errmsg(Handle) : sqlite3_errstr(Result);
        sqlite3_close(Handle);
        throw EUniError(Message);
    }
    FHandle = Handle;
}

void TUniConnection::Configure()
{
    SetLimit(FHandle, SQLITE_LIMIT_LENGTH, MaxLength);
    SetLimit(FHandle, SQLITE_LIMIT_EXPR_DEPTH, MaxExpressionDepth);
    if (sqlite3_extended_result_codes(FHandle, 1) != SQLITE_OK)
        RaiseEngineError(FHandle);

    // Reading the schema tells a database from any other file. A database that another program
    // holds locked in a transaction is still a database: the connection opens all the same, and
    // only the statements that need its data fail while the lock lasts (at once, as the busy
    // time-out is 0), so a program that keeps the file busy does not stop this one.
    ExecUnlessBusy(FHandle, "select * from sqlite_master limit 0");

    // Hold the lock from the first read until the connection closes, so that no other
    // program commits a change while this one is running.
    Exec(FHandle, "PRAGMA locking_mode = EXCLUSIVE");
    // Of the settings only this one reads the schema, so it alone meets the other program's
    // lock. Passed over, it leaves the engine's full synchronisation, which costs speed on
    // writes, never safety.
    ExecUnlessBusy(FHandle, "PRAGMA synchronous = OFF");
    if (sqlite3_busy_timeout(FHandle, 0) != SQLITE_OK)
        RaiseEngineError(FHandle);
    Exec(FHandle, "PRAGMA read_uncommitted = false");
    Exec(FHandle, "PRAGMA foreign_keys = ON");
}

void TUniConnection::ExecSQL(const std::string& SQL)
{
    if (!FHandle)
        throw EUniError("The connection is not open");
    const TDeadline Deadline(FHandle, MaxExecSQLTime);
    if (RunStatements(FHandle, SQL) == SQLITE_OK)
        return;
    if (Deadline.Passed())
        throw EUniError("The statement was stopped: it ran longer than " +
                        std::to_string(MaxExecSQLTime.count()) + " ms");
    RaiseEngineError(FHandle);
}

void TUniConnection::Close()
{
    // Every statement is finalized as soon as it has run, so the handle always closes.
    sqlite3_close(FHandle);
    FHandle = nullptr;
}
