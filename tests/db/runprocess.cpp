/*
 * Implements TChildProcess with POSIX pipes and posix_spawnp. The constructor wires the child's
 * stdin to one pipe and both its stdout and stderr to another. WaitForOutput reads in chunks until
 * some text appears, and Finish closes the input, drains the output to end of file and reaps the
 * child. Finish sets FChild to -1, so the destructor finishes only a child that was not already
 * finished; RunProcess is a spawn followed directly by Finish.
 */
#include "runprocess.h"

#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Applies to each read separately, so only 10 s without any output ends a wait.
constexpr int OutputTimeoutMs = 10000;

// Resets to -1, so a second call does nothing.
void CloseIfOpen(int& Descriptor)
{
    if (Descriptor >= 0)
        close(Descriptor);
    Descriptor = -1;
}

} // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& Argv)
{
    int InputPipe[2];
    int OutputPipe[2];
    if (pipe(InputPipe) != 0)
        throw std::runtime_error("pipe failed");
    // Closes the first pipe before throwing, so a failed second pipe leaks no descriptors.
    if (pipe(OutputPipe) != 0) {
        close(InputPipe[0]);
        close(InputPipe[1]);
        throw std::runtime_error("pipe failed");
    }

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The child first closes the parent's ends; if the write end of its own stdin stayed open in
    // the child, it would never see end of file.
    posix_spawn_file_actions_addclose(&Actions, InputPipe[1]);
    posix_spawn_file_actions_addclose(&Actions, OutputPipe[0]);
    posix_spawn_file_actions_adddup2(&Actions, InputPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&Actions, OutputPipe[1], STDOUT_FILENO);
    // stderr shares the output pipe, so both streams arrive interleaved in one string.
    posix_spawn_file_actions_adddup2(&Actions, OutputPipe[1], STDERR_FILENO);
    // After the dup2 calls, closing the originals leaves only descriptors 0, 1 and 2 on the pipes
    // in the child.
    posix_spawn_file_actions_addclose(&Actions, InputPipe[0]);
    posix_spawn_file_actions_addclose(&Actions, OutputPipe[1]);

    std::vector<char*> Args;
    for (const std::string& Arg : Argv)
        Args.push_back(const_cast<char*>(Arg.c_str()));
    Args.push_back(nullptr);

    // posix_spawnp searches PATH for Args[0] and passes on this process's environment.
    const int SpawnResult = posix_spawnp(&FChild, Args[0], &Actions, nullptr, Args.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    // The parent closes the child's ends, so FOutput reaches end of file once the child exits, and
    // the child sees end of input once FInput is closed.
    close(InputPipe[0]);
    close(OutputPipe[1]);
    FInput = InputPipe[1];
    FOutput = OutputPipe[0];
    // posix_spawnp returns an error number instead of setting errno, so only the nonzero result is
    // checked.
    if (SpawnResult != 0) {
        CloseIfOpen(FInput);
        CloseIfOpen(FOutput);
        throw std::runtime_error("cannot start " + Argv.at(0));
    }
}

TChildProcess::~TChildProcess()
{
    // FChild is positive only after a successful spawn that Finish has not yet handled.
    if (FChild > 0)
        Finish();
}

void TChildProcess::Write(const std::string& Text)
{
    size_t Written = 0;
    // write may accept only part of the buffer, so the loop continues from where it stopped.
    while (Written < Text.size()) {
        const ssize_t Count = write(FInput, Text.data() + Written, Text.size() - Written);
        if (Count < 0)
            throw std::runtime_error("cannot write to the child process");
        Written += static_cast<size_t>(Count);
    }
}

bool TChildProcess::ReadSome(int TimeoutMs)
{
    pollfd Ready{FOutput, POLLIN, 0};
    // A timeout (0) and a poll error (negative) both give false; a TimeoutMs of -1 waits with no
    // limit.
    if (poll(&Ready, 1, TimeoutMs) <= 0)
        return false;
    char Buffer[4096];
    const ssize_t Count = read(FOutput, Buffer, sizeof Buffer);
    // 0 means end of file: the child and every copy of the pipe's write end are closed.
    if (Count <= 0)
        return false;
    FOutputText.append(Buffer, static_cast<size_t>(Count));
    return true;
}

bool TChildProcess::WaitForOutput(const std::string& Text)
{
    // The search covers all text gathered so far, so a match split across two chunks is still
    // found.
    while (FOutputText.find(Text) == std::string::npos)
        if (!ReadSome(OutputTimeoutMs))
            return false;
    return true;
}

TProcessResult TChildProcess::Finish()
{
    // Closing the input first lets a child that reads until end of file exit; otherwise the drain
    // below could block forever.
    CloseIfOpen(FInput);
    while (ReadSome(-1)) {
    }
    CloseIfOpen(FOutput);

    TProcessResult Result;
    Result.Output = FOutputText;
    int Status = 0;
    // An exit code is set only for a normal exit; a child ended by a signal leaves -1.
    if (waitpid(FChild, &Status, 0) == FChild && WIFEXITED(Status))
        Result.ExitCode = WEXITSTATUS(Status);
    // Marks the child as reaped, so the destructor does not wait a second time.
    FChild = -1;
    return Result;
}

TProcessResult RunProcess(const std::vector<std::string>& Argv)
{
    // The temporary's destructor runs after Finish has set FChild to -1, so it does nothing.
    return TChildProcess(Argv).Finish();
}
