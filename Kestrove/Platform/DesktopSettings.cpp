/*
 * Reads two appearance settings over D-Bus, turns the loosely typed replies into an enum and an
 * optional bool, and signals when they change. PortalDesktopSettings reads both once while it is
 * constructed, then registers a callback with its PortalBus; both paths go through the same
 * converters and setters. A silent bus stands in where no session bus can be reached, so the rest
 * of the code needs no special case: each setting then stays at its default.
 */
#include "Kestrove/Platform/DesktopSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPointer>

#include <vector>

namespace kestrove::app {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colourSchemeKey = QStringLiteral("color-scheme");
const QString reducedMotionKey = QStringLiteral("reduced-motion");

// Read wraps the value in one or two variants, depending on the portal's version.
QVariant unwrapPortalValue(QVariant value)
{
    while (value.canConvert<QDBusVariant>()) value = qvariant_cast<QDBusVariant>(value).variant();
    // A value wrapped twice, variant(variant(1)), takes two passes to come out as 1; a plain value
    // passes through as it is.
    return value;
}

std::optional<unsigned> portalNumber(const std::optional<QVariant>& value)
{
    if (!value) return std::nullopt;
    bool ok = false;
    const unsigned number = value->toUInt(&ok);
    // toUInt also converts text such as "1" and booleans, so the type is checked as well: only a
    // real integer counts.
    if (!ok || (value->typeId() != QMetaType::UInt && value->typeId() != QMetaType::Int)) return std::nullopt;
    return number;
}

class SilentPortalBus final : public PortalBus {
public:
    std::optional<QVariant> read(const QString&, const QString&) override { return std::nullopt; }
    void watch(Changed) override {}
};

class SessionPortalBus final : public PortalBus {
public:
    explicit SessionPortalBus(QDBusConnection bus) : bus_(std::move(bus)) {}
    ~SessionPortalBus() override
    {
        for (auto& receiver : receivers_)
            bus_.disconnect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"),
                            receiver.get(), SLOT(settingChanged(QString, QString, QDBusVariant)));
    }

    std::optional<QVariant> read(const QString& group, const QString& key) override
    {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                           QStringLiteral("Read"));
        call << group << key;
        constexpr int timeoutMs = 500;
        // Blocks the calling thread for at most 500 ms. A timeout or an absent portal comes back
        // as an error message, which the next line turns into none.
        const QDBusMessage reply = bus_.call(call, QDBus::Block, timeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
        return unwrapPortalValue(reply.arguments().constFirst());
    }

    void watch(Changed changed) override
    {
        auto receiver = std::make_unique<PortalSignalReceiver>(std::move(changed));
        bus_.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), receiver.get(),
                     SLOT(settingChanged(QString, QString, QDBusVariant)));
        // The bus was given the receiver's raw address; holding it by unique_ptr keeps that
        // address the same when the vector grows.
        receivers_.push_back(std::move(receiver));
    }

private:
    QDBusConnection bus_;
    std::vector<std::unique_ptr<PortalSignalReceiver>> receivers_;
};

} // namespace

DesktopColourScheme desktopColourScheme(const std::optional<QVariant>& value)
{
    // No value falls to 0 and so to the default case, as does an unknown number such as 7.
    switch (portalNumber(value).value_or(0)) {
    case 1: return DesktopColourScheme::dark;
    case 2: return DesktopColourScheme::light;
    default: return DesktopColourScheme::noPreference;
    }
}

std::optional<bool> desktopReducedMotion(const std::optional<QVariant>& value)
{
    const auto number = portalNumber(value);
    // None is kept apart from false: 0 gives false, while 2 or a missing value gives none.
    if (!number || *number > 1) return std::nullopt;
    return *number == 1;
}

std::unique_ptr<PortalBus> sessionPortalBus()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return std::make_unique<SilentPortalBus>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // An address may be set with no bus answering at it, so the connection itself is tested too.
    if (!bus.isConnected()) return std::make_unique<SilentPortalBus>();
    return std::make_unique<SessionPortalBus>(std::move(bus));
}

void PortalSignalReceiver::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The signal's value is unwrapped as a read reply is, so callbacks get the same plain value
    // from either.
    if (changed_) changed_(group, key, unwrapPortalValue(value.variant()));
}

void DesktopSettings::setColourScheme(DesktopColourScheme scheme)
{
    if (scheme == colourScheme_) return;
    colourScheme_ = scheme;
    emit colourSchemeChanged(scheme);
}

void DesktopSettings::setReducedMotion(std::optional<bool> reduced)
{
    if (reduced == reducedMotion_) return;
    reducedMotion_ = reduced;
    // The signal carries a plain bool, so a change to none is stored without one and shows only
    // through reducedMotion().
    if (reduced) emit reducedMotionChanged(*reduced);
}

PortalDesktopSettings::PortalDesktopSettings(std::unique_ptr<PortalBus> bus, QObject* parent)
    : DesktopSettings(parent), bus_(bus ? std::move(bus) : std::make_unique<SilentPortalBus>())
{
    // These first values are set before anyone can connect to the signals, so a new listener has
    // to ask the getters for them. Each read may block, one after the other.
    setColourScheme(desktopColourScheme(bus_->read(appearanceGroup, colourSchemeKey)));
    setReducedMotion(desktopReducedMotion(bus_->read(appearanceGroup, reducedMotionKey)));
    // The callback belongs to the bus, which may have been made elsewhere; the guarded pointer
    // turns a call after this object's end into nothing.
    QPointer<PortalDesktopSettings> guarded(this);
    bus_->watch([guarded](const QString& group, const QString& key, const QVariant& value) {
        if (!guarded || group != appearanceGroup) return;
        if (key == colourSchemeKey) guarded->setColourScheme(desktopColourScheme(value));
        if (key == reducedMotionKey) guarded->setReducedMotion(desktopReducedMotion(value));
    });
}

PortalDesktopSettings::~PortalDesktopSettings() = default;

} // namespace kestrove::app
