/*
 * Lays out the sample brief's four lists as one long page, checks that the sample data brings out
 * the kinds of row worth seeing, and saves a picture per appearance. The lists are built first,
 * then wrapped in numbered frames on a canvas, and the checks read them back through the same
 * pointers while the canvas is alive.
 */
#include "Kestrove/Brief/BriefLane.h"
#include "Kestrove/Brief/BriefSectionFrame.h"
#include "Kestrove/Brief/BriefTaskLists.h"
#include "Kestrove/Brief/WaitingList.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Dashboard/DecisionRow.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QLabel>
#include <QVBoxLayout>

#include <chrono>
#include <set>

using namespace std::chrono_literals;

namespace kestrove::test {
namespace {

class BriefListsGallery : public SampleGalleryTest {};

// Every list of the sample brief in its numbered frame, then the legend and the closing line,
// in both appearances.
TEST_F(BriefListsGallery, TheSampleBriefsListsInTheirFramesWithTheLegendAndTheEnd)
{
    const DailyBrief& brief = SampleData::brief();
    // Puts the test clock 75 minutes after the brief was made, so the page is drawn at a fixed
    // moment later than its data.
    wall->set(brief.generatedAt + 75min);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        // Set on the canvas, the common ancestor, so the identifiers of all the lists share one
        // lane and line up.
        app::setBriefIdentifierLane(canvas, app::briefLaneWidth(brief));
        auto* page = new QVBoxLayout(&canvas);
        page->setContentsMargins(48, 24, 48, 40);
        page->setSpacing(0);
        auto* waiting = new app::WaitingList(*model, brief.waiting);
        auto* due = new app::DueList(*model, brief.dueItems());
        // Takes the time the brief was made as its reference, not the clock set above.
        auto* stuck = new app::StuckList(*model, brief.stuck, brief.generatedAt);
        auto* next = new app::NextList(*model, brief.next);
        page->addWidget(new app::BriefSectionFrame(1, app::BriefSection::waiting, waiting, &canvas));
        page->addWidget(new app::BriefSectionFrame(2, app::BriefSection::due, due, &canvas));
        page->addWidget(new app::BriefSectionFrame(3, app::BriefSection::stuck, stuck, &canvas));
        page->addWidget(new app::BriefSectionFrame(4, app::BriefSection::next, next, &canvas));
        page->addWidget(new app::BriefLegend(app::briefLegendStops(), &canvas));
        // A fixed UTC calendar keeps the closing line the same whatever zone the machine is in.
        page->addWidget(new app::BriefEnd(Copy::Brief::thatIsEverything(brief.since, platform::Calendar::utc()),
                                          new app::BriefSettingsLink(*model), &canvas));
        // The height follows from the wrapped content at 1180, so this has to come after the last
        // widget is added.
        canvas.resize(1180, canvas.heightForWidth(1180));
        canvas.show();
        settle();

        // Every kind of row shows on the sample data.
        EXPECT_EQ(waiting->rows().size(), 3u);
        // Stops here on null because the next line dereferences the panel.
        ASSERT_NE(waiting->batchPanel(), nullptr);
        EXPECT_GE(waiting->batchPanel()->content().rows.size(), 3u);
        EXPECT_EQ(due->content().summary, "Two Tasks due today, one past due");
        // A set drops repeats, so its size is the number of different kinds, not of stuck items.
        std::set<BriefStuckKind> kinds;
        bool withoutTask = false;
        for (const auto& item : brief.stuck) {
            kinds.insert(item.kind);
            withoutTask = withoutTask || !item.task;
        }
        EXPECT_EQ(kinds.size(), 5u);
        EXPECT_TRUE(withoutTask);
        std::set<std::string> owners;
        for (auto* label : next->findChildren<QLabel*>(QStringLiteral("nextOwner")))
            owners.insert(label->text().toStdString());
        EXPECT_TRUE(owners.contains("You"));
        EXPECT_TRUE(owners.contains("No Execution Owner"));
        EXPECT_NE(next->findChild<QWidget*>(QStringLiteral("agentBadge")), nullptr);

        // Failed EXPECTs above do not stop the test, so the picture is still saved for looking at
        // what went wrong.
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("brief-"), QStringLiteral("lists"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
