#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>
#include <utility>
#include <vector>

namespace kestrove::test {

// Collects every Qt debug, warning or error message printed while it lives, so a test can fail
// on the first one instead of letting it scroll past on standard error.
class QtMessageGuard {
public:
    QtMessageGuard() : previous_(qInstallMessageHandler(&QtMessageGuard::record)) { messages() = {}; }
    ~QtMessageGuard() { qInstallMessageHandler(previous_); }
    QtMessageGuard(const QtMessageGuard&) = delete;
    QtMessageGuard& operator=(const QtMessageGuard&) = delete;

    std::vector<std::string> takeMessages()
    {
        std::vector<std::string> taken;
        for (const auto& message : std::exchange(messages(), {})) taken.push_back(message.toStdString());
        return taken;
    }

private:
    static QStringList& messages()
    {
        static QStringList collected;
        return collected;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // The off-screen platform notes what it cannot do for a window; a desktop's does not.
        if (type == QtInfoMsg || message.startsWith(QLatin1String("This plugin does not support"))) return;
        messages().append(message);
    }

    QtMessageHandler previous_;
};

} // namespace kestrove::test
