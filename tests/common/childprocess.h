#pragma once

#include <string>
#include <vector>

struct TChildResult
{
    bool Exited = false; // false: killed after the time limit, or never started
    int ExitCode = -1;
    std::string Output; // what the child wrote to standard output
};

// Runs Program with Args and the current environment plus Environment ("NAME=value" each),
// in WorkingDirectory when given; kills it after TimeoutMs.
TChildResult RunChild(const std::string& Program, const std::vector<std::string>& Args,
                      const std::vector<std::string>& Environment, int TimeoutMs,
                      const std::string& WorkingDirectory = "");
