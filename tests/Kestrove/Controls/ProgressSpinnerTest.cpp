#include "Kestrove/Controls/ProgressSpinner.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// A spinner shown alone tells a screen reader that something loads; beside the words that say
// what loads, only the words are heard, and once they go the spinner is heard again.
TEST(ProgressSpinner, IsHeardAsBusyWhereNoWordsBesideItSayWhatLoads)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* spinner = new app::ProgressSpinner(16, &window);
    row->addWidget(spinner);
    window.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(spinner);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Loading"));
    EXPECT_TRUE(face->state().busy);
    EXPECT_FALSE(face->state().invisible);

    auto* words = new QLabel(QStringLiteral("Loading the Timeline"), &window);
    row->addWidget(words);
    spinner->saidBy(*words);
    words->show();
    EXPECT_TRUE(face->state().invisible);
    words->hide();
    EXPECT_FALSE(face->state().invisible);
    spinner->hide();
    EXPECT_FALSE(face->state().busy) << "not turning while hidden";
}

} // namespace
} // namespace kestrove::test
