#pragma once

#include <QProcess>

#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

// How a child process ended and what it wrote.
struct ChildResult
{
    bool Exited = false; // false: ended by a signal, such as the kill after its time limit
    int ExitCode = -1;   // when it exited
    std::string Output;  // standard output
    std::string Errors;  // standard error
};

// A program running as a child process, started without a shell, in this process's environment
// changed by Environment: "NAME=value" sets a variable, "NAME" alone removes it. This process
// writes the child's standard input and reads its standard output and standard error apart.
// A child that still runs when the object goes is killed.
class ChildProcess
{
public:
    // Throws std::runtime_error when the program cannot be started.
    explicit ChildProcess(const std::string& Program, const std::vector<std::string>& Args = {},
                          const std::vector<std::string>& Environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Write(const std::string& Text);
    // The next line of standard output without its line end; "" when the child closes its output
    // first or no line comes for 10 s.
    std::string ReadLine();
    // Ends the child's input and waits for the child to end; kills it after TimeoutMs. The
    // output is all that the child wrote, lines already read included.
    ChildResult Finish(int TimeoutMs = 10000);
    void Kill();
    std::int64_t Pid() const { return FProcess.processId(); }
    // What the child has written to standard error so far.
    std::string Errors();

private:
    void Collect();

    QProcess FProcess;
    std::string FOutput;
    std::string FErrors;
    std::size_t FLineStart = 0; // where the next line of FOutput begins
};

// Runs a program as a child process with no input, and waits until it ends or TimeoutMs have
// passed.
ChildResult RunChild(const std::string& Program, const std::vector<std::string>& Args = {},
                     const std::vector<std::string>& Environment = {}, int TimeoutMs = 10000);

} // namespace vxtest
