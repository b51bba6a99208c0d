/*
 * Starts the program in an order the steps depend on: answers that need no display, the Qt
 * application and its names, the claim to be the running instance, and only then the app and its
 * window. Links come in two ways, as this start's arguments and through the instance's signal.
 */
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/Shell/AboutKestrove.h"
#include "Kestrove/Platform/QtExecutor.h"
#include "Kestrove/Shell/KestroveApp.h"
#include "Kestrove/Shell/SingleInstance.h"
#include "Kestrove/Shell/StartHeapTrim.h"
#include "Kestrove/Shell/StartProbe.h"
#include "Platform/OnDemand/CurlOnDemand.h"

#include <QApplication>

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char* argv[])
{
    // Before the application object, which needs a display.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto answer = kestrove::app::answerWithoutDisplay(arguments)) {
        std::fputs(answer->text.c_str(), stdout);
        return answer->exitCode;
    }
    kestrove::app::keepLargeBuffersInHeap();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrove"));
    QApplication::setApplicationName(QStringLiteral("Kestrove"));
    QApplication::setDesktopFileName(QStringLiteral("com.kestrove.Kestrove"));
    kestrove::app::AccessibleActions::install();
    kestrove::app::keepTabInReadingOrder();
    kestrove::app::openMenusByShiftF10();

    // The desktop hands opened kestrove: links over as arguments.
    QStringList links = QApplication::arguments().mid(1);
    // The match is case-sensitive and drops every other argument, so the claim and the app see
    // links alone.
    links.removeIf([](const QString& argument) { return !argument.startsWith(QStringLiteral("kestrove:")); });

    kestrove::app::SingleInstance instance(kestrove::app::SingleInstance::standardName());
    // The links go into the claim; a refused claim ends the process with success before an app or
    // window is built.
    if (!instance.claim(links)) return 0;
    // Mapped while the app registers its fonts; its transport then finds libcurl open.
    const std::jthread curl = kestrove::platform::openCurlAhead();

    // The app is declared after the curl thread, so it is destroyed first and the thread is joined
    // after it.
    auto executor = std::make_shared<kestrove::app::QtExecutor>();
    kestrove::app::KestroveApp app(kestrove::app::AppModel::standardEnvironment(executor));
    QObject::connect(&instance, &kestrove::app::SingleInstance::linkReceived, &app,
                     &kestrove::app::KestroveApp::openURL);
    kestrove::app::installStartProbe(app);
    app.openMainWindow();
    for (const auto& link : links) app.openURL(link);
    return QApplication::exec();
}
