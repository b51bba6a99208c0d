#include "Kestrove/Shell/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include <utility>

namespace kestrove::app {
namespace {

constexpr int handOverWaitMs = 1000;
// A link is a line of text; a sender that goes on and on is cut off.
constexpr qint64 maximumLine = 64 * 1024;

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::standardName()
{
    return QStringLiteral("kestrove-%1").arg(static_cast<qulonglong>(::getuid()));
}

bool SingleInstance::claim(const QStringList& links)
{
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(handOverWaitMs)) {
        // An empty line asks the running app to come forward when there is no link.
        QByteArray message;
        if (links.isEmpty()) message.append('\n');
        for (const auto& link : links) message.append(link.toUtf8()).append('\n');
        probe.write(message);
        probe.waitForBytesWritten(handOverWaitMs);
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answered: a socket left by a crashed instance is stale.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) return true;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (auto* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            readFrom(socket);
        }
    });
    return true;
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const auto line = socket->readLine(maximumLine);
        emit linkReceived(QString::fromUtf8(line).trimmed());
    }
    if (socket->bytesAvailable() > maximumLine) socket->abort();
}

} // namespace kestrove::app
