#pragma once

#include <string>
#include <vector>

struct TProcessResult
{
    int ExitCode = -1;  // -1 when the process did not exit normally
    std::string Output; // standard output and standard error together
};

// Runs a program as a child process, without a shell, and waits for it.
TProcessResult RunProcess(const std::vector<std::string>& Argv);
