/*
 * Drives one label through its text, its rule and its trailing view in turn, so each check starts
 * from the state the one before it left.
 */
#include "Kestrove/Settings/RuledLabel.h"

#include <QAccessible>
#include <QPointer>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(RuledLabel, TheLabelReadsInCapitalsOverARuleOfItsWeightAndKeepsOneTrailingView)
{
    app::RuledLabel light("What you\u2019re deciding", false);
    EXPECT_EQ(light.textLabel()->text().toStdString(), "WHAT YOU\u2019RE DECIDING");
    EXPECT_EQ(light.textLabel()->accessibleName().toStdString(), "What you\u2019re deciding");
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(light.textLabel());
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    EXPECT_EQ(heading->text(QAccessible::Name).toStdString(), "What you\u2019re deciding");
    EXPECT_EQ(light.ruleHeight(), 1);
    light.setHeavy(true);
    EXPECT_EQ(light.ruleHeight(), 2);

    QPointer<QWidget> first = new app::RuledLabelNote("k-8 \u00B7 kv-17");
    EXPECT_EQ(static_cast<app::RuledLabelNote*>(first.data())->text().toStdString(), "K-8 \u00B7 KV-17");
    // QPointer goes null when its widget is destroyed, which is how the replacement further down
    // is seen to delete this view.
    light.setTrailing(first);
    EXPECT_EQ(light.trailing(), first);
    // The label does not hold the view directly: an inner widget stands between them, so the label
    // is two parents up.
    EXPECT_EQ(first->parentWidget()->parentWidget(), &light);
    auto* second = new QWidget;
    light.setTrailing(second);
    EXPECT_TRUE(first.isNull()) << "the trailing view it replaces is deleted";
    light.setTrailing(nullptr);
    EXPECT_EQ(light.trailing(), nullptr);
}

} // namespace
} // namespace kestrove::test
