/*
 * Renders the focus panel to images in light and dark, with the sample company's data and with
 * nothing behind the signal. SetUp fills the store, each test chooses signals, and shoot builds,
 * settles, checks and saves one panel.
 */
#include "Kestrove/Dashboard/FocusPanel.h"

#include "Kestrove/Dashboard/FocusPanelModel.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QVBoxLayout>

namespace kestrove::test {
namespace {

using app::OverviewSignal;

// The sample company with its overview, inbox and every Project's Task list loaded, as the
// dashboard has them.
class FocusPanelGallery : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        SampleGalleryTest::SetUp();
        // The morning of the sample, so the rows' ages read as they do in the app.
        wall->set(at("2026-03-09T09:00:00Z"));
        start(model->store()->loadOverview());
        start(model->store()->loadInbox());
        run();
        // The loop below needs the Projects, so the first run has to finish the overview before
        // the Task lists can be started; the second run completes those.
        ASSERT_TRUE(model->store()->overview());
        for (const auto& project : model->store()->overview()->projects) start(model->store()->loadTasks(project.id));
        run();
    }

    void shoot(OverviewSignal signal, const QString& name, Appearance appearance, bool empty = false)
    {
        QWidget frame;
        paintGalleryCanvas(frame, appearance);
        auto* column = new QVBoxLayout(&frame);
        // The side margins give up the panel's bleed, so a panel that reaches out by that much
        // keeps its content 40 pixels from the edge.
        column->setContentsMargins(40 - app::FocusPanel::bleed, 40, 40 - app::FocusPanel::bleed, 40);
        auto* panel = new app::FocusPanel(*model, {signal}, &frame);
        column->addWidget(panel);
        column->addStretch(1);
        frame.resize(1000, 400);
        frame.show();
        fitGalleryHeight(frame, *executor);
        settle();
        // Ties the picture to its name: a panel that is unexpectedly empty, or unexpectedly
        // filled, fails the test.
        EXPECT_EQ(panel->content().empty.has_value(), empty) << name.toStdString();
        saveGalleryShot(frame.grab().toImage(), QStringLiteral("focus-panel-"), name, appearance);
    }
};

TEST_F(FocusPanelGallery, EachSignal)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        shoot(OverviewSignal::decisions, QStringLiteral("decisions"), appearance);
        shoot(OverviewSignal::inReview, QStringLiteral("in-review"), appearance);
        shoot(OverviewSignal::blocked, QStringLiteral("blocked"), appearance);
        shoot(OverviewSignal::unconfirmed, QStringLiteral("unconfirmed"), appearance);
    }
}

TEST_F(FocusPanelGallery, NothingBehindTheSignal)
{
    // Replaces what SetUp loaded, while the overview stays in the store.
    model->store()->setReceivedInbox(Inbox{});
    model->store()->setTaskLists({});
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        shoot(OverviewSignal::decisions, QStringLiteral("decisions-empty"), appearance, true);
        shoot(OverviewSignal::blocked, QStringLiteral("blocked-empty"), appearance, true);
    }
}

} // namespace
} // namespace kestrove::test
