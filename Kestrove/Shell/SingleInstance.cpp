#include "Kestrove/Shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace kestrove::app {
namespace {

constexpr int handOverWaitMs = 1000;
// A link is a line of text; a sender that goes on and on is cut off.
constexpr qint64 maximumLine = 64 * 1024;
constexpr auto socketName = "kestrove-instance";

// A folder only the user can enter: a folder itself (never a link to one), theirs, and closed to
// group and others, so nobody else can have put a socket there or replace one.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat found {};
    if (::lstat(path.constData(), &found) != 0) return false;
    return S_ISDIR(found.st_mode) && found.st_uid == ::getuid() && (found.st_mode & 077) == 0;
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::standardName()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime))
        return QDir(QFile::decodeName(runtime)).filePath(QLatin1String(socketName));
    // A shared temporary folder: the app's own folder there, which another user may have made first.
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("kestrove-%1").arg(static_cast<qulonglong>(::getuid())));
    const QByteArray encoded = QFile::encodeName(folder);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) return {};
    if (!isPrivateFolder(encoded)) return {};
    return QDir(folder).filePath(QLatin1String(socketName));
}

bool SingleInstance::claim(const QStringList& links)
{
    // Nowhere private to meet: this launch runs on its own rather than talk to a stranger.
    if (name_.isEmpty()) return true;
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
