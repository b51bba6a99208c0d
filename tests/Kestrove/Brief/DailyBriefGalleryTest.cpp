#include "Kestrove/Brief/DailyBriefView.h"

#include "Kestrove/Brief/DailyBriefModel.h"

#include "Kestrove/Brief/MorningArrivalPlayer.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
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
