#include "Kestrove/Brief/DailyBriefView.h"

#include "Kestrove/Brief/DailyBriefModel.h"

#include "Kestrove/Brief/BriefSectionFrame.h"
#include "Kestrove/Brief/BriefTaskLists.h"
#include "Kestrove/Brief/MorningArrivalPlayer.h"
#include "Kestrove/Brief/MovedList.h"
#include "Kestrove/Brief/WaitingList.h"
#include "Kestrove/Dashboard/DecisionRow.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using kestrove::Appearance;

// The page under its toolbar, as the workspace's detail column shows it.
class DailyBriefGalleryFrame final : public QWidget {
public:
    DailyBriefGalleryFrame(app::AppModel& model, Appearance appearance)
    {
        const auto [column, toolbar] = galleryColumnWithToolbar(*this, appearance);
        page = new app::DailyBriefView(model, this);
        column->addWidget(page, 1);
        page->addPageActions(*toolbar);
    }

    app::DailyBriefView* page = nullptr;
};

class DailyBriefGallery : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        // Half an hour after the sample brief was made.
        wall->set(at("2026-03-09T07:30:00Z"));
        SampleGalleryTest::SetUp();
        start(model->store()->loadBrief());
        run();
        ASSERT_TRUE(model->store()->brief());
    }

    // The whole page: as tall as its content.
    void save(DailyBriefGalleryFrame& frame, const QString& name, Appearance appearance)
    {
        // The window takes the page's height once the change has played: a window resized while
        // the page moves would be a change of its own.
        settle();
        const int content = frame.page->scrollArea()->widget()->sizeHint().height();
        frame.resize(1240, std::max(700, content + 60));
        // Laid out and drawn at that height before the counts flip: the resize is no frame of
        // their flips.
        settle(0);
        // The split-flap counts start their flips on the executor's clock.
        advance(std::chrono::seconds(2));
        settle(500);
        saveGalleryShot(frame.grab().toImage(), QStringLiteral("daily-brief-"), name, appearance);
    }
};

TEST_F(DailyBriefGallery, ThePageInEachStateInBothAppearances)
{
    const auto sample = model->store()->brief();
    DailyBrief empty;
    empty.generatedAt = at("2026-03-09T07:00:00Z");
    empty.since = at("2026-03-06T16:40:00Z");
    empty.due = std::vector<BriefDueItem>{};

    const struct {
        const char* name;
        std::function<void(WorkspaceStore&)> state;
        app::BriefPageState shows;
    } pages[] = {
        {"brief", [](WorkspaceStore&) {}, app::BriefPageState::brief},
        {"empty", [&](WorkspaceStore& store) { store.setBrief(empty); }, app::BriefPageState::brief},
        {"loading",
         [](WorkspaceStore& store) {
             store.setBrief(std::nullopt);
             store.setBriefUnavailable(false);
         },
         app::BriefPageState::loading},
        {"unavailable",
         [](WorkspaceStore& store) {
             store.setBrief(std::nullopt);
             store.setBriefUnavailable(true);
         },
         app::BriefPageState::unavailable},
    };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& shown : pages) {
            SCOPED_TRACE(std::string(shown.name) + " " + std::string(rawValue(appearance)));
            model->store()->setBrief(sample);
            model->store()->setBriefUnavailable(false);
            DailyBriefGalleryFrame frame(*model, appearance);
            frame.resize(1240, 900);
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            settle(500);
            shown.state(*model->store());
            run();
            EXPECT_EQ(frame.page->page().state, shown.shows);
            save(frame, QString::fromUtf8(shown.name), appearance);
        }
    }
    model->store()->setBrief(sample);
}

// The brief's settings arrive after the brief, then a newer brief with one more move, while a
// folded group of the moved list is open and a row is under the pointer: the sections that list
// the same stay, and the moved list takes its new moves in place, its group still open. The
// motion check watches both changes.
TEST_F(DailyBriefGallery, SettingsThenANewerBriefWithAGroupOpenInBothAppearances)
{
    const auto sample = *model->store()->brief();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        model->store()->setBrief(sample);
        model->store()->setBriefSettings(std::nullopt);
        DailyBriefGalleryFrame frame(*model, appearance);
        frame.resize(1240, 1400);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        settle(500);
        QPointer<app::MovedList> moved = frame.findChild<app::MovedList*>();
        ASSERT_TRUE(moved);
        app::MoveRow* folded = nullptr;
        for (auto* row : moved->findChildren<app::MoveRow*>())
            if (row->unfoldButton() && !folded) folded = row;
        ASSERT_NE(folded, nullptr) << "the sample brief folds a group";
        QPointer<app::FoldedMoves> group = static_cast<app::FoldedMoves*>(folded->parentWidget());
        QTest::mouseClick(folded->unfoldButton(), Qt::LeftButton);
        settle();
        const auto opened = group->opened();
        ASSERT_FALSE(opened.empty());
        QPointer<app::MoveRow> hovered = group->rows().front();
        hoverInGallery(*hovered);
        settle();
        std::vector<QPointer<app::BriefSectionFrame>> sections;
        for (auto* widget : frame.findChildren<QWidget*>())
            if (auto* section = dynamic_cast<app::BriefSectionFrame*>(widget)) sections.emplace_back(section);
        ASSERT_FALSE(sections.empty());

        BriefSettings settings;
        settings.email = true;
        settings.time = "07:30";
        settings.quiet = BriefQuietDay::short_;
        settings.nextAt = at("2026-03-10T07:30:00Z");
        model->store()->setBriefSettings(settings);
        settle();
        for (const auto& section : sections) EXPECT_TRUE(section) << "a section that lists the same stays";

        auto newer = sample;
        newer.generatedAt = sample.generatedAt + std::chrono::minutes(20);
        auto& mover = newer.moved.people.front();
        auto move = mover.moves.empty() ? mover.agents.front().moves.front() : mover.moves.front();
        move.task = TaskReference{999, "KV-99", "Hang the new timetable at the north entrance"};
        (mover.moves.empty() ? mover.agents.front().moves : mover.moves).push_back(move);
        model->store()->setBrief(newer);
        settle();
        ASSERT_TRUE(moved) << "the moved list takes the newer brief's moves";
        ASSERT_TRUE(group);
        EXPECT_EQ(group->opened(), opened) << "its opened group stays open";
        ASSERT_TRUE(hovered) << "the row under the pointer stays";
        EXPECT_EQ(group->rows().front(), hovered.data());
        save(frame, QStringLiteral("newer"), appearance);
    }
    model->store()->setBrief(sample);
    model->store()->setBriefSettings(std::nullopt);
}

// A newer brief whose waiting, due, stuck and next lists change, with a decision row under the pointer:
// the lists keep their sections and the rows of what stays, a retitled decision takes its words on
// its row, and the rows that come and go move among them. The motion check watches the change.
TEST_F(DailyBriefGallery, ANewerBriefChangesItsListsUnderThePointerInBothAppearances)
{
    const auto sample = *model->store()->brief();
    ASSERT_GE(sample.waiting.decisions.size(), 1u);
    ASSERT_GE(sample.dueItems().size(), 1u);
    ASSERT_GE(sample.next.size(), 2u);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        model->store()->setBrief(sample);
        DailyBriefGalleryFrame frame(*model, appearance);
        frame.resize(1240, 1400);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        settle(500);
        const auto find = [&frame]<class List>(List*) {
            for (auto* widget : frame.findChildren<QWidget*>())
                if (auto* list = dynamic_cast<List*>(widget)) return QPointer<List>(list);
            return QPointer<List>();
        };
        const auto waiting = find(static_cast<app::WaitingList*>(nullptr));
        const auto due = find(static_cast<app::DueList*>(nullptr));
        const auto next = find(static_cast<app::NextList*>(nullptr));
        const auto stuck = find(static_cast<app::StuckList*>(nullptr));
        ASSERT_TRUE(waiting && due && next && stuck);
        ASSERT_GE(stuck->rows().size(), 2u);
        const QPointer<app::BriefListRow> stuckRow = stuck->rows()[1];
        const QPointer<app::DecisionRow> hovered = waiting->rows().front();
        const QPointer<app::BriefListRow> dueRow = due->rows().front();
        const QPointer<app::BriefListRow> nextRow = next->rows().back();
        hoverInGallery(*hovered);
        settle();

        auto newer = sample;
        newer.generatedAt = sample.generatedAt + std::chrono::minutes(20);
        newer.waiting.decisions.front().title += " before the board meets";
        auto dueItems = sample.dueItems();
        auto extra = dueItems.front();
        extra.task = TaskReference{998, "KV-98", "Renew the permit for the square"};
        dueItems.push_back(extra);
        newer.due = dueItems;
        newer.next.erase(newer.next.begin());
        newer.stuck.erase(newer.stuck.begin());
        model->store()->setBrief(newer);
        settle();
        ASSERT_TRUE(waiting && due && next && stuck) << "the lists take the newer brief in place";
        ASSERT_TRUE(stuckRow);
        EXPECT_EQ(stuck->rows().front(), stuckRow.data());
        ASSERT_TRUE(hovered) << "the decision under the pointer keeps its row";
        EXPECT_EQ(waiting->rows().front(), hovered.data());
        EXPECT_EQ(hovered->item().title, newer.waiting.decisions.front().title);
        ASSERT_TRUE(dueRow && nextRow);
        EXPECT_EQ(due->rows().front(), dueRow.data());
        EXPECT_EQ(due->rows().size(), dueItems.size());
        EXPECT_EQ(next->rows().back(), nextRow.data());
        EXPECT_EQ(next->rows().size(), newer.next.size());
        save(frame, QStringLiteral("newerLists"), appearance);
    }
    model->store()->setBrief(sample);
}

TEST_F(DailyBriefGallery, AFrameInTheMiddleOfTheArrival)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        DailyBriefGalleryFrame frame(*model, appearance);
        frame.resize(1240, 900);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        settle(500);
        // Sample data never plays the arrival by itself: this one is started by hand.
        auto& player = frame.page->player();
        player.begin(app::DailyBriefView::arrivalStops);
        advance(250ms);
        const auto& counts = model->store()->brief()->moved.stageCounts;
        player.arrive(std::vector<std::int64_t>{counts.backlog, counts.ready, counts.inProgress, counts.review,
                                               counts.complete},
                      "2026-03-09");
        advance(450ms);
        ASSERT_TRUE(frame.page->frame());
        saveGalleryShot(frame.grab().toImage(), QStringLiteral("daily-brief-"), QStringLiteral("arrival"), appearance);
        advance(2s);
    }
}

} // namespace
} // namespace kestrove::test
