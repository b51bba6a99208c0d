#include <QApplication>

#include <gtest/gtest.h>

// The entries that need an application object find this one; taken down before the process ends,
// it leaves nothing of Qt's behind for the leak check.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
