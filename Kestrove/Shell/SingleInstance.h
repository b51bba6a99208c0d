#pragma once

// One running app per user: a later launch hands its links to the running one and ends.

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace kestrove::app {

class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // `name`: the user's own socket name; standardName() for the app.
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's path in a folder no other user can enter: "kestrove-instance" in
    // $XDG_RUNTIME_DIR when that is the user's own and closed to others, else in the folder
    // "kestrove-<user id>" of the temporary folder, made 0700 when missing. Empty when that folder
    // is not the user's alone (someone else's, a link, or open to others): nowhere is private.
    static QString standardName();

    // True when this process is the one instance and now listens (readable by the user alone),
    // or runs alone for an empty name; false when another instance took `links` (it is then
    // brought forward).
    bool claim(const QStringList& links);

signals:
    // A link a later launch handed over; an empty text when it was launched without one.
    void linkReceived(const QString& link);

private:
    void readFrom(QLocalSocket* socket);

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace kestrove::app
