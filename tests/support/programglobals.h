#pragma once

#include "platform/classes/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "shell/udmsys.h"
#include "shell/ufrmmain.h"

#include <gtest/gtest.h>

namespace vxtest {

// A test of the program's forms starts as the program does: a new application object without
// forms, no main window, no data module, and every form read from its own description. The forms
// that the test leaves go with that application object, and the globals are put back as they
// were, the screen density among them.
class ProgramGlobalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application = new TApplication;
        frmmain = nullptr;
        dmsys = nullptr;
        RequireDerivedFormResource = true;
    }
    void TearDown() override
    {
        delete Application;
        Application = FApplication;
        frmmain = FMainWindow;
        dmsys = FDataModule;
        RequireDerivedFormResource = FRequireDerivedFormResource;
        Screen.PixelsPerInch = FPixelsPerInch;
    }

private:
    TApplication* const FApplication = Application;
    Tfrmmain* const FMainWindow = frmmain;
    Tdmsys* const FDataModule = dmsys;
    const bool FRequireDerivedFormResource = RequireDerivedFormResource;
    const int FPixelsPerInch = Screen.PixelsPerInch;
};

} // namespace vxtest
