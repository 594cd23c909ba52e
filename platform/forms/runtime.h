#pragma once

#include <functional>
#include <string>
#include <vector>

// The shut-down steps: Application's components destroyed newest first, finalisation, exit.
[[noreturn]] void Halt(int ExitCode);

namespace vxforms {

// The program's entry: keeps the command line, creates Application, runs Program, shows an
// exception that escapes it, then runs the shut-down steps and ends the process with the exit
// code without waiting for any worker thread. Name is the program's own name, taken where the
// command line does not name the program file (an empty argv[0]).
[[noreturn]] void RunProgram(int argc, char* argv[], const std::string& Name,
                             const std::function<void()>& Program);

// The shut-down steps that need no display, for a session whose display has gone: the forms
// and their widgets are left alone (destroying them would talk to the display), the finalisation
// runs and the process ends with exit code 0.
[[noreturn]] void HaltWithoutDisplay();

// The command-line arguments after the program's name.
const std::vector<std::string>& ProgramArguments();
// argv[0] as the program was started; when that is empty, the name handed to RunProgram.
const std::string& ProgramName();

} // namespace vxforms
