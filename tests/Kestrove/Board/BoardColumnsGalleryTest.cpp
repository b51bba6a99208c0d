/*
 * Builds a page of board columns and strips from fixed data and saves pictures of it in light and
 * dark. The page owns everything it shows: four columns sharing one edge scroller, the changes
 * strip above them and the hidden strip beside them. The test grabs the page first, then opens a
 * peek from the hidden strip and grabs that separately, once plain and once with the keyboard
 * focus on a card. Work left on the manual executor runs only when the test asks for it, and the
 * clock stands still, so the pictures do not vary with the time of day.
 */
#include "Kestrove/Board/BoardChangesStrip.h"
#include "Kestrove/Board/BoardColumn.h"
#include "Kestrove/Board/HiddenStages.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EdgeScroller.h"
#include "Kestrove/Controls/Tones.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/TestTime.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

// A plain card for the picture: identifier over title on the surface colour. The board's own card
// stands here in the app.
class GalleryCard final : public QWidget {
public:
    // The parameters are moved into the fields, so the body must read identifier_ and title_; the
    // parameters themselves may be empty by then.
    GalleryCard(std::string identifier, std::string title, QWidget* parent = nullptr)
        : QWidget(parent), identifier_(std::move(identifier)), title_(std::move(title))
    {
        setFixedHeight(64);
        setAccessibleName(QString::fromStdString(identifier_ + ", " + title_));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Colours are resolved at each paint against this widget, so the card takes on the
        // appearance forced on its page without storing any colour.
        painter.setPen(app::resolve(app::ViewColor::line, *this));
        painter.setBrush(app::resolve(app::ViewColor::surface, *this));
        // The outline is centred on its path, so half a pixel on each side keeps it inside the
        // widget. On a card 64 high it runs from 0.5 to 63.5; without the inset, half of the line
        // would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.setFont(app::systemFont(11, QFont::Medium, app::FontDesign::monospaced));
        painter.setPen(app::resolve(app::ViewColor::text3, *this));
        painter.drawText(QRectF(12, 10, width() - 24, 16), Qt::AlignLeft | Qt::AlignVCenter, app::qt(identifier_));
        painter.setFont(app::systemFont(13, QFont::Medium));
        painter.setPen(app::resolve(app::ViewColor::text1, *this));
        painter.drawText(QRectF(12, 30, width() - 24, 22), Qt::AlignLeft | Qt::AlignVCenter, app::qt(title_));
    }

private:
    std::string identifier_;
    std::string title_;
};

// The id also serves as number and position, so the Tasks of a stage keep the order of their ids,
// and 20 becomes "KV-20".
TaskSummary galleryTask(const Stage& stage, std::int64_t id, std::string title)
{
    TaskSummary task;
    task.id = id;
    task.number = id;
    task.identifier = "KV-" + std::to_string(id);
    task.title = std::move(title);
    task.stage = stage;
    task.position = id;
    return task;
}

// Lays out the whole picture in its constructor and has no changing content of its own. Children
// are given the page as parent, or get one when they are added, so they are destroyed with it.
class BoardColumnsPage final : public QWidget {
public:
    BoardColumnsPage(Appearance appearance, std::shared_ptr<Executor> executor,
                    std::shared_ptr<platform::FixedWallClock> clock)
    {
        app::forceAppearance(*this, appearance);
        // All four columns are handed this one scroller, as on a board; the page keeps its own
        // share of it for as long as it lives.
        scroller_ = app::EdgeScroller::make(executor, [] { return false; });
        auto* page = new QVBoxLayout(this);
        page->setContentsMargins(40, 16, 40, 16);
        page->setSpacing(10);
        page->addWidget(new app::BoardChangesStrip({3, at("2026-03-04T09:05:00Z"), true}, {}, clock,
                                                   [] { return *platform::Calendar::zone("Europe/London"); }, this));

        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        const Stage backlog{1, "Backlog", StageCategory::backlog, 0};
        const Stage ready{2, "Ready", StageCategory::ready, 0};
        const Stage doing{3, "In progress", StageCategory::inProgress, 0};
        const Stage review{4, "Review", StageCategory::review, 0};
        const Stage done{5, "Done", StageCategory::complete, 0};
        const Stage qa{6, "QA", StageCategory::review, 1};

        // These inputs are filled by position: stage, route, count, then drag, focus and slim,
        // with arrivals and the add button last. A field put in the middle of the struct would
        // shift the values after it, and neighbouring flags would still compile.
        app::BoardColumnInput backlogInput{backlog, RouteColour::blue, 2, false, false, false, std::nullopt, 1, true};
        auto* backlogColumn = new app::BoardColumn(backlogInput, scroller_, [] {}, this);
        backlogColumn->setCards({new GalleryCard("KV-12", "Draft the onboarding email"),
                                 new GalleryCard("KV-15", "Export invoices as CSV")});
        app::BoardColumnInput readyInput{ready, RouteColour::blue, 0, false, false, true, std::nullopt, 0, true};
        auto* readyColumn = new app::BoardColumn(readyInput, scroller_, [] {}, this);
        app::BoardColumnInput doingInput{doing, RouteColour::blue, 0, true, false, false, std::nullopt, 0, false};
        auto* doingColumn = new app::BoardColumn(doingInput, scroller_, nullptr, this);
        // The count of 5 is deliberately apart from the two cards set below, as the column does
        // not work its count out from the cards.
        app::BoardColumnInput doneInput{done, RouteColour::blue, 5, false, true, false, "3 this week", 0, false};
        auto* doneColumn = new app::BoardColumn(doneInput, scroller_, nullptr, this);
        doneColumn->setCards({new GalleryCard("KV-7", "Ship the sign-in screen"),
                              new GalleryCard("KV-9", "Fix the sync banner")});
        for (auto* column : {backlogColumn, readyColumn, doingColumn, doneColumn}) {
            // The bleed is added on both sides, so a column keeps its full 220, or 96 for the slim
            // one, within it.
            column->setFixedWidth((column == readyColumn ? 96 : 220) + 2 * app::BoardColumn::bleed);
            row->addWidget(column);
        }
        // The last column already brings its own bleed on the right, so only the rest of the 16 is
        // added before the hidden strip.
        row->addSpacing(16 - app::BoardColumn::bleed);

        std::vector<TaskSummary> tasks;
        // Ids 20 to 30 give eleven Tasks in Review; with the one in QA below, the strip gets one
        // long stage, one with a single Task, and "Blocked" with none.
        for (std::int64_t id = 20; id < 31; ++id) tasks.push_back(galleryTask(review, id, "Review the pricing page copy"));
        tasks.push_back(galleryTask(qa, 40, "Check the import on a large file"));
        app::HiddenStripActions actions;
        // The card is created with the parent it is given, so whoever asks for it owns it.
        actions.card = [](const TaskSummary& task, QWidget* parent) {
            return new GalleryCard(task.identifier, task.title, parent);
        };
        app::HiddenStripInput hidden{{review, qa, {7, "Blocked", StageCategory::inProgress, 2}}, tasks, {20, 21}, true, 0};
        strip_ = new app::HiddenStrip(hidden, {}, actions, executor, this);
        auto* stripColumn = new QVBoxLayout;
        // The top margin matches the columns' bleed, so that the strip starts level with their
        // visible tops.
        stripColumn->setContentsMargins(0, app::BoardColumn::bleed, 0, 0);
        stripColumn->addWidget(strip_);
        row->addLayout(stripColumn);
        row->addStretch(1);
        page->addLayout(row, 1);
    }

    app::HiddenStrip& strip() const { return *strip_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), app::resolve(Tokens::Palette::canvas, *this));
    }

private:
    std::shared_ptr<app::EdgeScroller> scroller_;
    app::HiddenStrip* strip_ = nullptr;
};

// The columns (lit by a drag, by the board's focus, slim), the changes strip and the hidden strip
// with a peek open, its waiting card with the focus from Tab, in both appearances;
// scripts/screenshots keeps the pictures.
TEST(BoardColumnsGallery, ColumnsAndStripsInBothAppearances)
{
    // Made before the pages and read after the last one is destroyed, so messages from building,
    // painting and tearing down are all caught.
    QtMessageGuard qtMessages;
    auto executor = std::make_shared<ManualExecutor>();
    // A fixed time on the same day as the strip's 09:05 keeps any text based on the clock the same
    // from run to run.
    auto clock = std::make_shared<platform::FixedWallClock>(at("2026-03-04T16:30:00Z"));
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        BoardColumnsPage page(appearance, executor, clock);
        page.resize(1280, 560);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        // Real time has to pass here, so that motions begun by showing the page can settle before
        // the picture is taken.
        QTest::qWait(300);
        const QImage picture = page.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        auto* row = page.strip().rows().at(0);
        row->click();
        // Runs whatever the click left on the manual executor; nothing else would run it, so the
        // peek is looked for only afterwards.
        executor->runUntilIdle();
        ASSERT_NE(row->peek(), nullptr);
        QTest::qWait(200);
        const QImage peek = row->peek()->grab().toImage();
        EXPECT_EQ(peek.width(), app::HiddenPeek::peekWidth);
        const QString suffix = QString::fromUtf8(rawValue(appearance).data()) + QStringLiteral(".png");
        saveGalleryPicture(picture, QStringLiteral("board-columns-") + suffix);
        saveGalleryPicture(peek, QStringLiteral("hidden-peek-") + suffix);
        // A waiting card the keyboard reaches shows the app's focus mark on its edge.
        row->peek()->window()->activateWindow();
        // A widget receives keyboard focus only in the active window, so the focus check has to
        // wait for the peek's window to become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(row->peek()->window()));
        auto* card = row->peek()->findChild<QWidget*>(QStringLiteral("peekCard"));
        ASSERT_NE(card, nullptr);
        expectFocusMarkOnlyFromTheKeyboard(*card);
        saveGalleryPicture(row->peek()->grab().toImage(), QStringLiteral("hidden-peek-focus-") + suffix);
        // Closes the peek, runs the work this leaves behind and carries out the pending deletions
        // while the page still exists, so that nothing of this round reaches the next appearance.
        row->setPeeking(false);
        executor->runUntilIdle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    executor->runUntilIdle();
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

} // namespace
} // namespace kestrove::test
