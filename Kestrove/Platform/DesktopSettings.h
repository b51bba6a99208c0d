#pragma once

// The desktop's own look-and-feel settings as the XDG desktop portal publishes them: its colour
// scheme and whether it asks for less motion, read at start and followed as they change.

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QDBusVariant;

namespace kestrove::app {

enum class DesktopColourScheme { noPreference, dark, light };

// The portal's "color-scheme" value: 1 dark, 2 light, anything else no preference.
DesktopColourScheme desktopColourScheme(const std::optional<QVariant>& value);
// The portal's "reduced-motion" value: 1 less motion, 0 normal; none for anything else.
std::optional<bool> desktopReducedMotion(const std::optional<QVariant>& value);

// The settings interface of the portal, or what stands in for it.
class PortalBus {
public:
    using Changed = std::function<void(const QString& group, const QString& key, const QVariant& value)>;
    virtual ~PortalBus() = default;
    // One setting; none when the portal does not answer.
    virtual std::optional<QVariant> read(const QString& group, const QString& key) = 0;
    // `changed` hears every later change of a setting, as long as the bus lives.
    virtual void watch(Changed changed) = 0;
};

// The session bus's portal; without a session bus (it never starts one) a bus that answers
// nothing and never changes.
std::unique_ptr<PortalBus> sessionPortalBus();

class DesktopSettings : public QObject {
    Q_OBJECT
public:
    DesktopColourScheme colourScheme() const noexcept { return colourScheme_; }
    std::optional<bool> reducedMotion() const noexcept { return reducedMotion_; }

signals:
    // Only when the value changes.
    void colourSchemeChanged(kestrove::app::DesktopColourScheme scheme);
    void reducedMotionChanged(bool reduced);

protected:
    explicit DesktopSettings(QObject* parent) : QObject(parent) {}
    void setColourScheme(DesktopColourScheme scheme);
    void setReducedMotion(std::optional<bool> reduced);

private:
    DesktopColourScheme colourScheme_ = DesktopColourScheme::noPreference;
    std::optional<bool> reducedMotion_;
};

// Over the portal's "org.freedesktop.appearance" settings.
class PortalDesktopSettings final : public DesktopSettings {
    Q_OBJECT
public:
    explicit PortalDesktopSettings(std::unique_ptr<PortalBus> bus, QObject* parent = nullptr);
    ~PortalDesktopSettings() override;

private:
    std::unique_ptr<PortalBus> bus_;
};

class ManualDesktopSettings final : public DesktopSettings {
    Q_OBJECT
public:
    explicit ManualDesktopSettings(QObject* parent = nullptr) : DesktopSettings(parent) {}
    void set(DesktopColourScheme scheme) { setColourScheme(scheme); }
    void setReduced(std::optional<bool> reduced) { setReducedMotion(reduced); }
};

// Receives the portal's SettingChanged signal; used by the session bus only.
class PortalSignalReceiver final : public QObject {
    Q_OBJECT
public:
    explicit PortalSignalReceiver(PortalBus::Changed changed) : changed_(std::move(changed)) {}
public slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    PortalBus::Changed changed_;
};

} // namespace kestrove::app
