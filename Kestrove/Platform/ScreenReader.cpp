/*
 * Asks Qt first whether accessibility is active, and only on a no makes a short blocking D-Bus
 * call for the desktop's own flag. A missing bus, an error reply or a value of another type gives
 * none, which screenReaderIsOn counts as off.
 */
#include "Kestrove/Platform/ScreenReader.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace kestrove::app {

std::optional<bool> desktopScreenReaderEnabled()
{
    // Never starts a session bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    // Asking starts no accessibility bus where none runs, as Qt's bridge starts none.
    call.setAutoStartService(false);
    // The call blocks its thread, so this bounds the wait for a service that does not answer to
    // half a second.
    constexpr int timeoutMs = 500;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // Properties.Get returns its value wrapped in a variant; the loop unwraps nested ones too,
    // before the type is checked.
    QVariant value = reply.arguments().constFirst();
    while (value.canConvert<QDBusVariant>()) value = qvariant_cast<QDBusVariant>(value).variant();
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

bool screenReaderIsOn(const std::function<std::optional<bool>()>& desktop)
{
    if (QAccessible::isActive()) return true;
    return desktop && desktop().value_or(false);
}

} // namespace kestrove::app
