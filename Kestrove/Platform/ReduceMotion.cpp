#include "Kestrove/Platform/ReduceMotion.h"

#include "Kestrove/Platform/QSettingsUserDefaults.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace kestrove::app {

namespace {

bool startingValue(const QSettingsUserDefaults& defaults, const PreferenceReduceMotion::DesktopSetting& desktop)
{
    if (auto stored = defaults.boolean(PreferenceReduceMotion::defaultsKey)) return *stored;
    return desktop().value_or(false);
}

// The desktop portal's setting; none without a session bus (never starts one) or an answer.
std::optional<QVariant> portalSetting(const QString& group, const QString& key)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << group << key;
    constexpr int timeoutMs = 500;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // Read wraps the value in one or two variants, depending on the portal's version.
    QVariant value = reply.arguments().constFirst();
    while (value.canConvert<QDBusVariant>()) value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

void ReduceMotion::setState(bool on)
{
    if (on == on_) return;
    on_ = on;
    emit changed(on);
}

PreferenceReduceMotion::PreferenceReduceMotion(std::shared_ptr<QSettingsUserDefaults> defaults,
                                               const DesktopSetting& desktop, QObject* parent)
    : ReduceMotion(startingValue(*defaults, desktop), parent), defaults_(std::move(defaults))
{
}

void PreferenceReduceMotion::setOn(bool on)
{
    defaults_->setBoolean(defaultsKey, on);
    setState(on);
}

std::optional<bool> PreferenceReduceMotion::desktopReducesMotion()
{
    // Qt's stock themes never report animations, so only a "yes" from the theme tells anything.
    if (QApplication::isEffectEnabled(Qt::UI_General)) return false;
    if (auto reduced = portalSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"));
        reduced && reduced->typeId() == QMetaType::UInt)
        return reduced->toUInt() == 1;
    if (auto animations = portalSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
        animations && animations->typeId() == QMetaType::Bool)
        return !animations->toBool();
    return std::nullopt;
}

} // namespace kestrove::app
