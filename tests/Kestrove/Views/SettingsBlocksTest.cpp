#include "Kestrove/Views/SettingsBlocks.h"

#include <QLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(SettingsBlocks, AGroupHasAHeaderForATitleOrAnAccessoryEvenAnEmptyTitle)
{
    const struct {
        std::optional<std::string> title;
        bool accessory;
        bool header;
    } cases[] = {
        {std::nullopt, false, false},
        {std::nullopt, true, true},
        {std::string(), false, true},
        {std::string("Labels"), true, true},
    };
    for (const auto& c : cases) {
        app::SettingsGroup group(c.title, std::nullopt, c.accessory ? app::settingsAddButton("Add", nullptr) : nullptr,
                                 new QWidget);
        EXPECT_EQ(group.header() != nullptr, c.header);
        if (group.header()) {
            EXPECT_GE(group.header()->minimumHeight(), 24);
        }
        EXPECT_EQ(group.title() != nullptr, c.title.has_value());
    }
    app::SettingsGroup withFootnote(std::nullopt, std::string(), nullptr, new QWidget);
    EXPECT_NE(withFootnote.footnote(), nullptr) << "an empty footnote is still laid out";
}

} // namespace
} // namespace kestrove::test
