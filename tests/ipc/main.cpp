#include <QCoreApplication>
#include <gtest/gtest.h>

// The channel lives in the main thread of a Qt application, as in the program.
int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
