#pragma once

#include "platform/classes/component.h"
#include "platform/db/unierror.h"

#include <chrono>
#include <string>

struct sqlite3;

// A connection to an SQLite database file through the engine linked into the program.
// It is created closed; Connect opens it, and destroying it closes the database.
class TUniConnection : public TComponent
{
public:
    explicit TUniConnection(TComponent* AOwner);
    ~TUniConnection() override;

    // Opens the database named by a connection string such as
    // "Provider Name=SQLite;Direct=True;Database=system.dat;Force Create Database=True;
    // Login Prompt=False". Returns only with the database open; otherwise raises EUniError
    // carrying the engine's message and leaves the connection closed. An open connection is
    // closed first.
    void Connect(const std::string& ConnectString);

    // The longest one call of ExecSQL may run. The statements come from the program, but what
    // they read (a view, say) comes from the file, which may make them run for ever.
    static constexpr std::chrono::milliseconds MaxExecSQLTime{1000};

    // Runs the statements of SQL to their end on the open connection; rows are dropped. Raises
    // EUniError with the engine's message when a statement fails. Statements still running when
    // MaxExecSQLTime has passed are stopped, and EUniError says so.
    void ExecSQL(const std::string& SQL);

    bool Connected() const { return FHandle != nullptr; }

private:
    void Open(const std::string& FileName, bool CreateMissing);
    void Configure();
    void Close();

    sqlite3* FHandle = nullptr;
};
