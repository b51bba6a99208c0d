/*
 * Builds each settings block on its own, without a model or a shown window, and checks which parts
 * exist and what heights, margins and colours they take.
 */
#include "Kestrove/Settings/SettingsBlocks.h"
#include "KestroveKit/Design/Tokens.h"

#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(SettingsBlocks, AGroupHasAHeaderForATitleOrAnAccessoryEvenAnEmptyTitle)
{
    // A missing title and an empty one differ: the first gives no header unless there is an
    // accessory, the second gives both a header and a title.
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
        app::SettingsGroup group(c.title, std::nullopt, c.accessory ? new app::SettingsAddButton("Add") : nullptr,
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

TEST(SettingsBlocks, ARowsPaddingGrowsWithADetailAndQuietOnlyMutesTheLabel)
{
    app::SettingsRow plain("Sound", std::nullopt, false, nullptr);
    app::SettingsRow detailed("Sound", std::string("Off for now"), true, nullptr);
    EXPECT_EQ(plain.layout()->contentsMargins(), QMargins(14, 6, 12, 6));
    // The detail raises the top and bottom margins from 6 to 10; the sides stay at 14 and 12.
    EXPECT_EQ(detailed.layout()->contentsMargins(), QMargins(14, 10, 12, 10));
    EXPECT_GE(plain.minimumHeight(), 40);
    EXPECT_EQ(detailed.label()->colour(), Tokens::Palette::text2);
    EXPECT_EQ(detailed.detail()->colour(), Tokens::Palette::text3);
    EXPECT_EQ(plain.label()->colour(), Tokens::Palette::text1);
    EXPECT_EQ(plain.detail(), nullptr);
}

TEST(SettingsBlocks, AnEmptyRowKeepsItsHeightAnEmptyNoteGrowsWithItsText)
{
    app::SettingsEmptyRow row(std::string(400, 'x'), 36, 14);
    // Equal minimum and maximum pin the height, so even 400 characters cannot stretch the row.
    EXPECT_EQ(row.minimumHeight(), 36);
    EXPECT_EQ(row.maximumHeight(), 36);
    app::SettingsEmptyNote shortNote("Nothing yet.");
    app::SettingsEmptyNote longNote(std::string(60, 'w').append(" ").append(std::string(60, 'w')));
    shortNote.setFixedWidth(240);
    longNote.setFixedWidth(240);
    // heightForWidth is -1 for a widget whose height does not depend on its width, so the size
    // hint stands in for it then.
    EXPECT_GT(longNote.heightForWidth(240) > 0 ? longNote.heightForWidth(240) : longNote.sizeHint().height(),
              shortNote.sizeHint().height());
}

} // namespace
} // namespace kestrove::test
