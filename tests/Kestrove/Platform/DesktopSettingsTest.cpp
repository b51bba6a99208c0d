#include "Kestrove/Platform/DesktopSettings.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Model/AppModelTypes.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrove::test {
namespace {

using app::DesktopColourScheme;

class DesktopSettingsFakeBus final : public app::PortalBus {
public:
    std::map<std::pair<QString, QString>, QVariant> values;
    Changed changed;

    std::optional<QVariant> read(const QString& group, const QString& key) override
    {
        const auto found = values.find({group, key});
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void watch(Changed watcher) override { changed = std::move(watcher); }
};

const QString desktopTestGroup = QStringLiteral("org.freedesktop.appearance");

TEST(DesktopSettings, ThePortalsValuesReadAsSchemesAndMotion)
{
    EXPECT_EQ(app::desktopColourScheme(QVariant(1u)), DesktopColourScheme::dark);
    EXPECT_EQ(app::desktopColourScheme(QVariant(2u)), DesktopColourScheme::light);
    EXPECT_EQ(app::desktopColourScheme(QVariant(0u)), DesktopColourScheme::noPreference);
    EXPECT_EQ(app::desktopColourScheme(QVariant(QStringLiteral("dark"))), DesktopColourScheme::noPreference);
    EXPECT_EQ(app::desktopColourScheme(std::nullopt), DesktopColourScheme::noPreference);
    EXPECT_EQ(app::desktopReducedMotion(QVariant(1u)), true);
    EXPECT_EQ(app::desktopReducedMotion(QVariant(0u)), false);
    EXPECT_EQ(app::desktopReducedMotion(QVariant(7u)), std::nullopt);
}

TEST(DesktopSettings, ReadsAtStartAndFollowsChangesOfItsOwnGroupOnly)
{
    auto bus = std::make_unique<DesktopSettingsFakeBus>();
    bus->values[{desktopTestGroup, QStringLiteral("color-scheme")}] = QVariant(1u);
    auto* fake = bus.get();
    app::PortalDesktopSettings settings(std::move(bus));
    EXPECT_EQ(settings.colourScheme(), DesktopColourScheme::dark);
    EXPECT_EQ(settings.reducedMotion(), std::nullopt);

    std::vector<DesktopColourScheme> heard;
    QObject::connect(&settings, &app::DesktopSettings::colourSchemeChanged,
                     [&heard](DesktopColourScheme scheme) { heard.push_back(scheme); });
    ASSERT_TRUE(fake->changed);
    fake->changed(desktopTestGroup, QStringLiteral("color-scheme"), QVariant(2u));
    fake->changed(desktopTestGroup, QStringLiteral("color-scheme"), QVariant(2u));
    fake->changed(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), QVariant(1u));
    fake->changed(desktopTestGroup, QStringLiteral("reduced-motion"), QVariant(1u));
    EXPECT_EQ(heard, std::vector{DesktopColourScheme::light});
    EXPECT_EQ(settings.reducedMotion(), true);
}

TEST(DesktopSettings, WithoutASessionBusThereIsQuietlyNoPreference)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    app::PortalDesktopSettings settings(app::sessionPortalBus());
    EXPECT_EQ(settings.colourScheme(), DesktopColourScheme::noPreference);
    if (!saved.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

TEST(DesktopSettings, TheChoiceInGeneralWinsOverTheDesktop)
{
    using app::AppearancePreference;
    const struct {
        AppearancePreference chosen;
        DesktopColourScheme desktop;
        Appearance shown;
    } cases[] = {
        {AppearancePreference::system, DesktopColourScheme::dark, Appearance::dark},
        {AppearancePreference::system, DesktopColourScheme::light, Appearance::light},
        {AppearancePreference::system, DesktopColourScheme::noPreference, Appearance::light},
        {AppearancePreference::dark, DesktopColourScheme::light, Appearance::dark},
        {AppearancePreference::light, DesktopColourScheme::dark, Appearance::light},
    };
    for (const auto& c : cases) EXPECT_EQ(app::shownAppearance(c.chosen, c.desktop, Appearance::light), c.shown);
    EXPECT_EQ(app::shownAppearance(AppearancePreference::system, DesktopColourScheme::noPreference, Appearance::dark),
              Appearance::dark);
}

} // namespace
} // namespace kestrove::test
