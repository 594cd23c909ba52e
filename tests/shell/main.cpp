#include "platform/forms/application.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

// Real widgets on Qt's offscreen platform. The settings file and the single-instance channel of
// these tests live in a private folder, never in the developer's.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir Private;
    qputenv("XDG_RUNTIME_DIR", Private.path().toUtf8());
    if (chdir(Private.path().toUtf8().constData()) != 0)
        return 2;
    QApplication App(argc, argv);
    Application = new TApplication;
    Application->Initialize();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
