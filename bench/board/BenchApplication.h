#pragma once

// The one QApplication that every widget benchmark of this program draws in.

#include <QApplication>

namespace kestrove::bench {

inline QApplication& benchApplication()
{
    static int argc = 1;
    static char name[] = "KestroveBoardBench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

} // namespace kestrove::bench
