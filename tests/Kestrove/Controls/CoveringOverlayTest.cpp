#include "Kestrove/Controls/CoveringOverlay.h"

#include "Kestrove/Controls/FocusMark.h"

#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kestrove::test {
namespace {

using app::CoveringOverlay;

// A window with a page of buttons and, over it, an overlay with two buttons of its own.
class CoveringOverlayTest : public ::testing::Test {
protected:
    QWidget window;
    QWidget* page = new QWidget(&window);
    QPushButton* pageButton = new QPushButton(QStringLiteral("Edit"), page);
    CoveringOverlay* overlay = nullptr;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;

    void SetUp() override
    {
        window.resize(400, 300);
        page->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        pageButton->setFocus();
        overlay = new CoveringOverlay(&window);
        overlay->setGeometry(window.rect());
        auto* row = new QHBoxLayout(overlay);
        first = new QPushButton(QStringLiteral("Previous"), overlay);
        second = new QPushButton(QStringLiteral("Next"), overlay);
        row->addWidget(first);
        row->addWidget(second);
        overlay->show();
        overlay->raise();
    }

    std::set<QWidget*> reachedByTab(Qt::Key key, int presses)
    {
        std::set<QWidget*> reached;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            reached.insert(QApplication::focusWidget());
        }
        return reached;
    }
};

// An overlay whose views were made in another order than its row shows them takes the keyboard at
// the first it shows, and Tab goes round them as they stand.
TEST_F(CoveringOverlayTest, TabGoesRoundAnOverlayAsItsViewsStand)
{
    overlay->stopCovering();
    overlay->hide();
    pageButton->setFocus();
    auto* viewer = new CoveringOverlay(&window);
    viewer->setGeometry(window.rect());
    auto* close = new QPushButton(QStringLiteral("Close"), viewer);
    auto* next = new QPushButton(QStringLiteral("Next"), viewer);
    auto* previous = new QPushButton(QStringLiteral("Previous"), viewer);
    auto* row = new QHBoxLayout(viewer);
    for (QWidget* view : {static_cast<QWidget*>(previous), static_cast<QWidget*>(next), static_cast<QWidget*>(close)})
        row->addWidget(view);
    viewer->show();
    viewer->raise();
    std::vector<QWidget*> reached{QApplication::focusWidget()};
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{previous, next, close, previous}));
}

TEST_F(CoveringOverlayTest, TabAndShiftTabGoRoundTheOverlayAndThePageIsNotRead)
{
    EXPECT_TRUE(overlay->isAncestorOf(QApplication::focusWidget())) << "keys go to the overlay once it shows";
    for (const auto key : {Qt::Key_Tab, Qt::Key_Backtab})
        EXPECT_EQ(reachedByTab(key, 5), (std::set<QWidget*>{first, second})) << key;
    EXPECT_TRUE(accessibleRead(*page).hidden);
    EXPECT_EQ(accessibleRead(*page).children, 0);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(overlay)->state().modal);

    // A screen put beneath it later is covered too.
    auto* later = new QPushButton(QStringLiteral("Later"), &window);
    later->show();
    later->stackUnder(overlay);
    EXPECT_TRUE(accessibleRead(*later).hidden);

    // Leaving, it gives the page back while it still fades out.
    overlay->stopCovering();
    EXPECT_FALSE(accessibleRead(*page).hidden);
    EXPECT_FALSE(accessibleRead(*later).hidden);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(overlay)->state().modal);
    EXPECT_TRUE(reachedByTab(Qt::Key_Tab, 4).count(pageButton)) << "Tab reaches the page again";
}

// Leaving, it gives the focus back to the view that had it when it came (the image tile that
// opened the viewer), or to nothing when that view has gone meanwhile.
TEST_F(CoveringOverlayTest, LeavingGivesTheFocusBackToWhatHadIt)
{
    second->setFocus();
    overlay->stopCovering();
    EXPECT_EQ(QApplication::focusWidget(), pageButton);

    // Shown later than made: the focus it finds as it comes.
    auto* editor = new QPushButton(QStringLiteral("Title"), page);
    editor->show();
    editor->setFocus();
    auto* later = new CoveringOverlay(&window);
    later->setGeometry(window.rect());
    auto* close = new QPushButton(QStringLiteral("Close"), later);
    pageButton->setFocus();
    later->show();
    later->raise();
    ASSERT_EQ(QApplication::focusWidget(), close);
    delete pageButton;
    pageButton = nullptr;
    later->stopCovering();
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << "the view that had it is gone";
}

// An overlay that takes the keyboard itself as it shows, as the image viewer does.
class KeyboardTakingOverlay final : public CoveringOverlay {
public:
    explicit KeyboardTakingOverlay(QWidget* parent) : CoveringOverlay(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void showEvent(QShowEvent* event) override
    {
        CoveringOverlay::showEvent(event);
        setFocus(Qt::OtherFocusReason);
    }
};

// The focus given back is marked only where a key had brought it there: a viewer that a click on
// its tile opened leaves the tile unmarked as it closes.
TEST_F(CoveringOverlayTest, TheFocusGivenBackIsMarkedOnlyWhereAKeyHadBroughtIt)
{
    overlay->stopCovering();
    auto* mark = new app::FocusMarkOver(*pageButton, 4);
    const struct {
        Qt::FocusReason broughtBy;
        bool marked;
    } ways[] = {{Qt::MouseFocusReason, false}, {Qt::TabFocusReason, true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.broughtBy);
        pageButton->clearFocus();
        pageButton->setFocus(way.broughtBy);
        auto* viewer = new KeyboardTakingOverlay(&window);
        viewer->setGeometry(window.rect());
        viewer->show();
        viewer->raise();
        ASSERT_EQ(QApplication::focusWidget(), viewer);
        viewer->stopCovering();
        ASSERT_EQ(QApplication::focusWidget(), pageButton);
        EXPECT_EQ(mark->isVisible(), way.marked);
        delete viewer;
    }
}

// An overlay that leaves the keyboard to its views gives it to its first one as the app hands it on:
// marked only where a key opened the overlay, not a click, even on a control Tab had brought the
// keyboard to; Tab round its views marks where it goes.
TEST_F(CoveringOverlayTest, ItsFirstViewIsMarkedOnlyWhereAKeyOpenedIt)
{
    overlay->stopCovering();
    overlay->hide();
    const struct {
        const char* openedBy;
        Qt::FocusReason openerFocusedBy;
        bool byKey;
    } ways[] = {
        {"click", Qt::MouseFocusReason, false},
        {"click on what Tab brought the keyboard to", Qt::TabFocusReason, false},
        {"key", Qt::TabFocusReason, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.openedBy);
        auto* opened = new CoveringOverlay(&window);
        opened->setGeometry(window.rect());
        auto* row = new QHBoxLayout(opened);
        auto* close = new QPushButton(QStringLiteral("Close"), opened);
        auto* next = new QPushButton(QStringLiteral("Next"), opened);
        row->addWidget(close);
        row->addWidget(next);
        auto* closeMark = new app::FocusMarkOver(*close, 4);
        auto* nextMark = new app::FocusMarkOver(*next, 4);
        opened->hide();
        QObject::connect(pageButton, &QPushButton::clicked, opened, [opened] {
            opened->show();
            opened->raise();
        });
        pageButton->clearFocus();
        pageButton->setFocus(way.openerFocusedBy);
        if (way.byKey)
            QTest::keyClick(pageButton, Qt::Key_Space);
        else
            QTest::mouseClick(pageButton, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), close);
        EXPECT_EQ(closeMark->isVisible(), way.byKey);
        QTest::keyClick(close, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), next);
        EXPECT_TRUE(nextMark->isVisible()) << "Tab brought it";
        opened->stopCovering();
        pageButton->disconnect(opened);
        delete opened;
    }
}

using ScreenshotBusCoveringOverlay = OverScreenReaderBus<CoveringOverlayTest>;

// Leaving once the view that had the keyboard is gone, it lets go of it without a word: its own
// button is not told as focused once more.
TEST_F(ScreenshotBusCoveringOverlay, LeavingWithNoViewToGiveTheKeyboardBackTellsNoFocus)
{
    ASSERT_TRUE(keyboardTo(*second));
    delete pageButton;
    pageButton = nullptr;
    EXPECT_EQ(focusToldWhile([&] { overlay->stopCovering(); }), std::vector<QObject*>{});
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

} // namespace
} // namespace kestrove::test
