/*
 * Holds one on/off setting for reduced motion, where a stored choice of the user comes before the
 * desktop's answer. The first value is settled at construction; later ones pass through setState,
 * which signals only real changes. reducesMotion() looks for the setting among the application
 * object's direct children, so one parented elsewhere is not found and counts as off.
 */
#include "Kestrove/Platform/ReduceMotion.h"

#include "Kestrove/Platform/DesktopSettings.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"

#include <QApplication>
#include <QCoreApplication>

namespace kestrove::app {

namespace {

bool startingValue(const QSettingsUserDefaults& defaults, const PreferenceReduceMotion::DesktopSetting& desktop)
{
    if (auto stored = defaults.boolean(PreferenceReduceMotion::defaultsKey)) return *stored;
    return desktop().value_or(false);
}

} // namespace

void ReduceMotion::setState(bool on)
{
    if (on == on_) return;
    on_ = on;
    emit changed(on);
}

// The base is initialised before defaults_, so startingValue reads `defaults` ahead of the move;
// the pointer must not be null.
PreferenceReduceMotion::PreferenceReduceMotion(std::shared_ptr<QSettingsUserDefaults> defaults,
                                               const DesktopSetting& desktop, QObject* parent)
    : ReduceMotion(startingValue(*defaults, desktop), parent), defaults_(std::move(defaults))
{
}

void PreferenceReduceMotion::followDesktop(bool reduced)
{
    if (!defaults_->boolean(defaultsKey)) setState(reduced);
}

void PreferenceReduceMotion::setOn(bool on)
{
    // Stored even when the value stays the same: a stored false still differs from nothing stored,
    // and ends followDesktop's say.
    defaults_->setBoolean(defaultsKey, on);
    setState(on);
}

std::optional<bool> PreferenceReduceMotion::desktopReducesMotion()
{
    // Qt's stock themes never report animations, so only a "yes" from the theme tells anything.
    if (QApplication::isEffectEnabled(Qt::UI_General)) return false;
    const auto portal = sessionPortalBus();
    if (auto reduced = desktopReducedMotion(
            portal->read(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"))))
        return reduced;
    // Without the type check a value of another type could convert to false and be taken as a wish
    // for less motion.
    if (auto animations = portal->read(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
        animations && animations->typeId() == QMetaType::Bool)
        return !animations->toBool();
    return std::nullopt;
}

bool reducesMotion()
{
    const auto* application = QCoreApplication::instance();
    const auto* setting = application ? application->findChild<ReduceMotion*>(QString(), Qt::FindDirectChildrenOnly)
                                      : nullptr;
    return setting && setting->isOn();
}

} // namespace kestrove::app
