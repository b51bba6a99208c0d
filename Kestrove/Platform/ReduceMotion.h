#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace kestrove::app {

class QSettingsUserDefaults;

// Whether the app keeps motion to the minimum (short fades in place of movement).
class ReduceMotion : public QObject {
    Q_OBJECT
public:
    bool isOn() const { return on_; }
    virtual void setOn(bool on) = 0;

signals:
    // Only when isOn() changes.
    void changed(bool on);

protected:
    ReduceMotion(bool on, QObject* parent) : QObject(parent), on_(on) {}
    void setState(bool on);

private:
    bool on_;
};

// An app preference kept in the user defaults under "reduceMotion"; until the user sets it, the
// desktop's own setting where it can be read, else off.
class PreferenceReduceMotion final : public ReduceMotion {
    Q_OBJECT
public:
    static constexpr std::string_view defaultsKey = "reduceMotion";
    // True when the desktop asks for less motion, false when it animates, none when it does not say.
    using DesktopSetting = std::function<std::optional<bool>()>;

    explicit PreferenceReduceMotion(std::shared_ptr<QSettingsUserDefaults> defaults,
                                    const DesktopSetting& desktop = desktopReducesMotion, QObject* parent = nullptr);

    void setOn(bool on) override;
    // A change of the desktop's setting, taken while the user has set none of their own.
    void followDesktop(bool reduced);

    // The platform theme's animation flag when it reports one, else the desktop settings portal.
    static std::optional<bool> desktopReducesMotion();

private:
    std::shared_ptr<QSettingsUserDefaults> defaults_;
};

class ManualReduceMotion final : public ReduceMotion {
    Q_OBJECT
public:
    explicit ManualReduceMotion(bool on = false, QObject* parent = nullptr) : ReduceMotion(on, parent) {}
    void setOn(bool on) override { setState(on); }
};

// The app's Reduce Motion preference when the program installed one on the application, else off.
bool reducesMotion();

} // namespace kestrove::app
