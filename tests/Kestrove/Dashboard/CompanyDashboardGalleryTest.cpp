#include "Kestrove/Dashboard/CompanyDashboard.h"

#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/KestroveKit/Agents/AgentTestSupport.h"

#include <QScrollArea>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

class CompanyDashboardGalleryFrame final : public QWidget {
public:
    CompanyDashboardGalleryFrame(app::AppModel& model, Appearance appearance)
    {
        const auto [column, toolbar] = galleryColumnWithToolbar(*this, appearance);
        page = new app::CompanyDashboard(model, this);
        column->addWidget(page, 1);
        page->addPageActions(*toolbar);
    }

    app::CompanyDashboard* page = nullptr;
};

class CompanyDashboardGallery : public SampleGalleryTest {
protected:
    TempFolder home;

    void SetUp() override
    {
        SampleGalleryTest::SetUp();
        model->agentPlugins()->setScanHome(home.path());
        ASSERT_TRUE(model->store()->overview());
    }

    void save(CompanyDashboardGalleryFrame& frame, const QString& name, Appearance appearance)
    {
        // The window takes the page's height once the change has played: a window resized while
        // the page moves would be a change of its own.
        settle();
        const int content = frame.page->findChild<QScrollArea*>()->widget()->sizeHint().height();
        frame.resize(1240, std::max(700, content + 60));
        advance(std::chrono::seconds(2));
        settle(500);
        const QImage shot = frame.grab().toImage();
        // Below what the page shows, its own ground, in either appearance.
        const QColor ground = app::resolve(Tokens::Palette::canvas, frame);
        const QPoint below(frame.width() / 2, frame.height() - 12);
        EXPECT_EQ(shot.pixelColor(below * shot.devicePixelRatio()).rgb(), ground.rgb()) << name.toStdString();
        saveGalleryShot(shot, QStringLiteral("company-dashboard-"), name, appearance);
    }
};

TEST_F(CompanyDashboardGallery, ThePageOnSampleDataLoadingAndEmptyInBothAppearances)
{
    const auto sample = model->store()->overview();
    const auto sampleInbox = model->store()->receivedInbox();
    // Every page starts from the sample workspace, whatever the page before it changed.
    const auto restore = [&](WorkspaceStore& store) {
        store.setOverview(sample);
        store.setReceivedInbox(sampleInbox);
    };
    Overview empty = *sample;
    empty.projects.clear();
    empty.board = {};
    const struct {
        const char* name;
        std::function<void(WorkspaceStore&)> state;
        app::OverviewSignal focus;
    } pages[] = {
        {"sample", restore, app::OverviewSignal::decisions},
        {"in-review", restore, app::OverviewSignal::inReview},
        {"loading",
         [&](WorkspaceStore& store) {
             restore(store);
             store.setOverview(std::nullopt);
         },
         app::OverviewSignal::decisions},
        // A new company: no Projects, so nothing waits on anyone.
        {"no-projects",
         [&](WorkspaceStore& store) {
             store.setOverview(empty);
             store.setReceivedInbox(Inbox{});
         },
         app::OverviewSignal::decisions},
    };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& shown : pages) {
            SCOPED_TRACE(std::string(shown.name) + " " + std::string(rawValue(appearance)));
            model->store()->setOverview(sample);
            shown.state(*model->store());
            CompanyDashboardGalleryFrame frame(*model, appearance);
            frame.resize(1240, 900);
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            executor->runUntil([&] { return model->store()->agentConnectionsLoaded(); });
            settle(500);
            frame.page->setFocusSignal(shown.focus);
            save(frame, QString::fromUtf8(shown.name), appearance);
        }
    }
    model->store()->setOverview(sample);
}

} // namespace
} // namespace kestrove::test
