#include "platform/forms/runtime.h"

#include "platform/classes/finalization.h"
#include "platform/classes/synchronize.h"
#include "platform/forms/application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

std::vector<std::string> Arguments;
std::string Name;

void StopHandOvers()
{
    // A worker still waiting for its hand-over must never reach what is torn down after this.
    vxclasses::StopServingSynchronize();
    vxclasses::SetWakeMainThread(nullptr);
}

[[noreturn]] void FinalizeAndExit(int ExitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    vxclasses::RunFinalization();
    // Leave without static destructors and library teardown: a live worker may still use them.
    std::_Exit(ExitCode);
}

} // namespace

void Halt(int ExitCode)
{
    StopHandOvers();
    if (Application)
        while (Application->ComponentCount() > 0)
            delete Application->Components(Application->ComponentCount() - 1);
    FinalizeAndExit(ExitCode);
}

namespace vxforms {

const std::vector<std::string>& ProgramArguments()
{
    return Arguments;
}

const std::string& ProgramName()
{
    return Name;
}

void RunProgram(int argc, char* argv[], const std::string& ProgramOwnName,
                const std::function<void()>& Program)
{
    Name = argc > 0 && *argv[0] ? argv[0] : ProgramOwnName;
    Arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    Application = new TApplication;
    int ExitCode = 0;
    try {
        Program();
    } catch (const std::exception& E) {
        ExitCode = Application->HandleStartException(E);
    }
    Halt(ExitCode);
}

void HaltWithoutDisplay()
{
    StopHandOvers();
    FinalizeAndExit(0);
}

} // namespace vxforms
