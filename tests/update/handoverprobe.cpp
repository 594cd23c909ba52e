// Starts an update check and ends the message loop at once; prints "done" if the check's
// outcome is ever handed to the main thread. The first argument "linger" keeps the process
// for a second after the loop has ended, serving events, before it ends.
#include "platform/forms/application.h"
#include "platform/forms/runtime.h"
#include "update/uupdate.h"

#include <QCoreApplication>

#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char* argv[])
{
    vxforms::RunProgram(argc, argv, "handoverprobe", [] {
        Application->Initialize();
        auto* Check = new TCheckUpdateThread;
        Check->FOnDone = [](TObject*) { std::cout << "done" << std::endl; };
        Check->Start();
        Application->Terminate();
        Application->Run();
        if (!vxforms::ProgramArguments().empty() && vxforms::ProgramArguments()[0] == "linger") {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            QCoreApplication::processEvents();
        }
        std::cout << "loop ended" << std::endl;
    });
}
