#include "Kestrove/Controls/ProgressSpinner.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRegion>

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

// A spinner at rest stays shown but draws nothing, turns not and is not heard; woken, it turns and
// is heard busy again.
TEST(ProgressSpinner, AtRestIsNeitherDrawnNorTurningNorHeard)
{
    QWidget window;
    window.resize(40, 40);
    auto* spinner = new app::ProgressSpinner(16, &window);
    window.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(spinner);
    ASSERT_NE(face, nullptr);
    const auto drawsSomething = [spinner] {
        QPixmap picture(spinner->size());
        picture.fill(Qt::transparent);
        spinner->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage image = picture.toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() != 0) return true;
        return false;
    };
    for (const bool resting : {true, false}) {
        SCOPED_TRACE(resting ? "at rest" : "woken");
        spinner->rest(resting);
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_EQ(spinner->turning(), !resting);
        EXPECT_EQ(drawsSomething(), !resting);
        EXPECT_EQ(bool(face->state().busy), !resting);
        EXPECT_EQ(bool(face->state().invisible), resting);
    }
    spinner->rest(true);
    spinner->hide();
    spinner->show();
    EXPECT_FALSE(spinner->turning()) << "shown again, it stays at rest";
}

} // namespace
} // namespace kestrove::test
