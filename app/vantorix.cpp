/*
 * Hands argc, argv and the name "vantorix" to vxforms::RunProgram with a callback that sets
 * application options, creates frmmain and then dmsys, and runs the application.
 */
#include "platform/classes/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/runtime.h"
#include "shell/udmsys.h"
#include "shell/ufrmmain.h"

int main(int argc, char* argv[])
{
    vxforms::RunProgram(argc, argv, "vantorix", [] {
        RequireDerivedFormResource = true;
        Application->Scaled = true;
        Application->MainFormOnTaskBar = true;
        // The options above are set before Initialize, and both forms are created after it and
        // before Run.
        Application->Initialize();
        Application->CreateForm(frmmain);
        Application->CreateForm(dmsys);
        Application->Run();
    });
}
