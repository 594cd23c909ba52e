#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct TProcessResult
{
    int ExitCode = -1;  // -1 when the process did not exit normally
    std::string Output; // standard output and standard error together
};

// A program running as a child process, started without a shell, whose standard input this
// process writes and whose standard output and error it reads together.
class TChildProcess
{
public:
    explicit TChildProcess(const std::vector<std::string>& Argv);
    // A child that was not finished gets the end of its input and is waited for.
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    void Write(const std::string& Text);
    // Reads until the output holds Text; false when the child closed its output first or
    // nothing came for 10 s.
    bool WaitForOutput(const std::string& Text);
    // Ends the child's input, reads the rest of its output and waits until it has ended.
    TProcessResult Finish();

private:
    bool ReadSome(int TimeoutMs);

    pid_t FChild = -1;
    int FInput = -1;
    int FOutput = -1;
    std::string FOutputText;
};

// Runs a program as a child process, without a shell, with no input, and waits for it.
TProcessResult RunProcess(const std::vector<std::string>& Argv);
