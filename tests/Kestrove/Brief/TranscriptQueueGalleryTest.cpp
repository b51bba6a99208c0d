/*
 * Lays out the transcript queue and the decision pane with sample data, checks their state and
 * stages a picture of each arrangement in light and dark. The fixture fills the store by answering
 * held requests from the sample transport, and the test reads the transcripts once and reuses them
 * for all its canvases. Each canvas lives in its own scope, so its widgets are gone before the
 * next one is built. The store outlives them, so order matters: a request left open by one pass is
 * answered before the next, and archiving the Projects comes last because it leaves nothing to
 * tick.
 */
#include "Kestrove/Company/TranscriptQueue.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StyledButton.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The whole pane at that width, so the pictures show it without a scroll bar.
int transcriptPaneHeight(app::TranscriptDecision& pane, int width)
{
    // Measures the page inside the scroll area, not the pane, whose own height may be less than
    // its content.
    QWidget& page = *pane.scrollArea()->widget();
    // Wrapped content gets taller as it gets narrower, so its height has to be asked for at the
    // real width; a page without that dependency gives its size hint.
    return page.hasHeightForWidth() ? page.heightForWidth(width) : page.sizeHint().height();
}

// The page's canvas behind the views; the queue's column on the panel fill, as a list beside a pane.
class TranscriptGalleryCanvas final : public QWidget {
public:
    // Set for the canvas that has a queue. Left null, the canvas paints its plain fill and no
    // dividing line.
    QWidget* queueColumn = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), app::resolve(Tokens::Palette::canvas, *this));
        if (queueColumn) {
            // The geometry is read at paint time, after the layout has placed the column.
            // QRect::right() is the last pixel inside, so for a column at 0 that is 300 wide it
            // gives 299 and the line is drawn at 300.
            const QRect column = queueColumn->geometry();
            painter.fillRect(column, app::resolve(Tokens::Palette::surface, *this));
            painter.fillRect(QRect(column.right() + 1, 0, 1, height()), app::resolve(Tokens::Palette::line, *this));
        }
    }
};

class TranscriptQueueGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    // The sample company's inbox and Projects, answered by the sample transport; a few more
    // Projects beside the sample one so the checklist shows a company's worth.
    void loadSamples()
    {
        // Row ages are counted from this fixed time, which keeps the expected "45 min. ago" the
        // same on any day.
        wall->set(at("2026-03-09T08:25:00Z"));
        enterWorkspace();
        start(model->store()->loadInbox());
        start(model->store()->loadProjects());
        run();
        const SampleTransport samples;
        // Answers the oldest held request, then runs the model, which may send another. The limit
        // of 20 rounds ends the loop even if requests keep coming.
        for (int round = 0; round < 20 && transport->heldCount() > 0; ++round) {
            // Taken as a copy, so the method and URL stay usable whatever respondAt does to the
            // held list.
            const auto request = transport->held().front();
            transport->respondAt(0, samples.answer(request.method, request.url));
            run();
        }
        // A copy of the store's list: the additions below reach the model when setProjects hands
        // the whole list back.
        auto projects = model->store()->projects();
        const auto add = [&projects](std::int64_t id, std::string name, std::string key, RouteColour route) {
            ProjectSummary project;
            project.id = id;
            project.name = std::move(name);
            project.key = std::move(key);
            project.routeColour = route;
            projects.push_back(project);
        };
        add(31, "Harbour Hotels booking", "HHB", RouteColour::orange);
        add(32, "Platform signage", "SIG", RouteColour::green);
        add(33, "Night staff handbook", "NSH", RouteColour::purple);
        model->store()->setProjects(projects);
        run();
    }
    std::vector<CallTranscript> sampleTranscripts() const
    {
        // Without a received inbox the list is empty, and the size check at the start of the test
        // then stops it.
        const auto& inbox = model->store()->receivedInbox();
        return inbox ? inbox->transcriptList() : std::vector<CallTranscript>{};
    }
    void TearDown() override
    {
        // Any Qt message collected during the test fails it, so a layout or painting warning
        // counts as an error even when the pictures look right.
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
};

// The queue with its first row selected beside that transcript's pane, then the pane ticked, while
// its answer is on its way, and for a company without open Projects; in both appearances.
TEST_F(TranscriptQueueGallery, TheQueueAndEveryStateOfThePane)
{
    loadSamples();
    const auto transcripts = sampleTranscripts();
    // Two are needed because front() and back() must be different transcripts for the two panes
    // stacked later. Stopping here also keeps front() from being called on an empty list.
    ASSERT_GE(transcripts.size(), 2u) << "the sample inbox holds call transcripts waiting on the user";
    for (const auto& transcript : transcripts) EXPECT_TRUE(transcript.needsProject());

    for (const auto& [appearance, suffix] :
         {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        {
            TranscriptGalleryCanvas canvas;
            app::forceAppearance(canvas, appearance);
            auto* row = new QHBoxLayout(&canvas);
            row->setContentsMargins(0, 0, 0, 0);
            // The one pixel of spacing is the gap where the canvas paints its dividing line;
            // without it the pane would cover the line.
            row->setSpacing(1);
            auto* queue = new QWidget(&canvas);
            queue->setFixedWidth(300);
            // Assigned before the canvas is shown, so the first paint already has the column.
            canvas.queueColumn = queue;
            auto* list = new QVBoxLayout(queue);
            list->setContentsMargins(0, 12, 0, 12);
            list->setSpacing(2);
            auto* glide = new app::GlideNamespace(*queue);
            std::vector<app::TranscriptQueueRow*> rows;
            for (std::size_t index = 0; index < transcripts.size(); ++index) {
                // The first row is the selected one, matching the pane built from
                // transcripts.front(). All rows share one glide, and the click callback is empty
                // because no row is clicked here.
                auto* shown = new app::TranscriptQueueRow(transcripts[index], index == 0, glide, [] {}, queue);
                shown->setNow(wall->now());
                list->addWidget(shown);
                rows.push_back(shown);
            }
            // Takes up the spare height, so the rows stay together at the top.
            list->addStretch(1);
            row->addWidget(queue);
            auto* pane = new app::TranscriptDecision(*model, transcripts.front(), &canvas);
            // The stretch gives the pane what the queue leaves: 1080 less 300 and the 1 pixel gap
            // is 779.
            row->addWidget(pane, 1);
            canvas.resize(1080, 560);
            canvas.show();
            run();
            EXPECT_TRUE(rows.front()->shown().selected);
            EXPECT_EQ(rows.front()->shown().age, "45 min. ago");
            // The sample Project and the three added by loadSamples.
            EXPECT_EQ(pane->checklist()->shown().rows.size(), 4u);
            // Nothing is ticked yet, so there is nothing to add the transcript to.
            EXPECT_FALSE(pane->addButton()->isEnabled());
            stageGalleryScreen(canvas, QStringLiteral("transcript-queue-%1.png").arg(QLatin1String(suffix)), 300);
        }
        {
            TranscriptGalleryCanvas canvas;
            app::forceAppearance(canvas, appearance);
            auto* column = new QVBoxLayout(&canvas);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            const auto addPane = [&](const CallTranscript& transcript) {
                auto* pane = new app::TranscriptDecision(*model, transcript, &canvas);
                column->addWidget(pane);
                return pane;
            };
            auto* ticked = addPane(transcripts.back());
            // Two ticks and no click on the add button, so this pane stays in the state before
            // sending.
            for (std::int64_t id : {31, 32}) ticked->checklist()->check(id)->click();
            auto* working = addPane(transcripts.front());
            working->checklist()->check(33)->click();
            // The transport holds the request until it is told to answer, which keeps this pane
            // working while the picture is staged.
            working->addButton()->click();
            // A generous first height lets both panes be laid out at the final width before they
            // are measured.
            canvas.resize(780, 1500);
            canvas.show();
            run();
            // Measured after the run, so the ticks and the working state are included. The width
            // equals the canvas width because the column has no margins.
            for (auto* pane : {ticked, working}) pane->setFixedHeight(transcriptPaneHeight(*pane, 780));
            // With both heights fixed, the size hint is their sum, and the canvas shrinks from
            // 1500 to fit them.
            canvas.resize(780, canvas.sizeHint().height());
            run();
            EXPECT_TRUE(ticked->addButton()->isEnabled());
            // The message is already worded from the two ticks, although nothing has been sent.
            EXPECT_EQ(ticked->shown().placedMessage, "Transcript added to 2 Projects.");
            EXPECT_TRUE(working->working());
            EXPECT_EQ(working->addButton()->text().toStdString(), "Adding");
            stageGalleryScreen(canvas, QStringLiteral("transcript-decision-states-%1.png").arg(QLatin1String(suffix)), 300);
        }
        // The answer on its way ends (refused), so the next pass can send it again.
        answerEveryHeldRequest(*transport, *executor);
    }

    // A company whose Projects are all archived.
    auto archived = model->store()->projects();
    // Archived Projects stay in the store's list, so this tests a checklist that has nothing to
    // offer although the list itself is not empty.
    for (auto& project : archived) project.archivedAt = at("2026-03-01T09:00:00Z");
    model->store()->setProjects(archived);
    run();
    for (const auto& [appearance, suffix] :
         {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        TranscriptGalleryCanvas canvas;
        app::forceAppearance(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(0, 0, 0, 0);
        auto* pane = new app::TranscriptDecision(*model, transcripts.back(), &canvas);
        column->addWidget(pane);
        canvas.resize(780, 480);
        canvas.show();
        run();
        pane->setFixedHeight(transcriptPaneHeight(*pane, 780));
        canvas.resize(780, canvas.sizeHint().height());
        run();
        // Stops the test before a picture is staged if the checklist shows no text in place of its
        // rows.
        ASSERT_NE(pane->checklist()->emptyLabel(), nullptr);
        EXPECT_FALSE(pane->addButton()->isEnabled());
        stageGalleryScreen(canvas, QStringLiteral("transcript-decision-no-projects-%1.png").arg(QLatin1String(suffix)), 300);
    }
}

} // namespace
} // namespace kestrove::test
