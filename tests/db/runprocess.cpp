#include "runprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

TProcessResult RunProcess(const std::vector<std::string>& Argv)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<char*> Args;
    for (const std::string& Arg : Argv)
        Args.push_back(const_cast<char*>(Arg.c_str()));
    Args.push_back(nullptr);

    pid_t Child = 0;
    const int SpawnResult = posix_spawnp(&Child, Args[0], &Actions, nullptr, Args.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    if (SpawnResult != 0) {
        close(Pipe[0]);
        throw std::runtime_error("cannot start " + Argv.at(0));
    }

    TProcessResult Result;
    char Buffer[4096];
    ssize_t Count = 0;
    while ((Count = read(Pipe[0], Buffer, sizeof Buffer)) > 0)
        Result.Output.append(Buffer, static_cast<size_t>(Count));
    close(Pipe[0]);

    int Status = 0;
    if (waitpid(Child, &Status, 0) == Child && WIFEXITED(Status))
        Result.ExitCode = WEXITSTATUS(Status);
    return Result;
}
