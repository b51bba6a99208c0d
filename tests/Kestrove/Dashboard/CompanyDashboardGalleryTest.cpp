#include "Kestrove/Dashboard/CompanyDashboard.h"

#include "Kestrove/Dashboard/FinishSettingUpLine.h"
#include "Kestrove/Dashboard/FocusPanel.h"
#include "Kestrove/Dashboard/TaskLine.h"
#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/FakeRecordingTool.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/KestroveKit/Agents/AgentTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// Saves the dashboard at the height it asks for, once what was staged on it has played.
template <class Gallery>
class DashboardGalleryOf : public Gallery {
protected:
    TempFolder home;

    // The dashboard in a window of its own, once its agents are known and its arrival has played.
    std::unique_ptr<CompanyDashboardGalleryFrame> showDashboard(Appearance appearance)
    {
        auto frame = std::make_unique<CompanyDashboardGalleryFrame>(*this->model, appearance);
        frame->resize(1240, 900);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        this->executor->runUntil([this] { return this->model->store()->agentConnectionsLoaded(); });
        this->settle(500);
        return frame;
    }

    void save(CompanyDashboardGalleryFrame& frame, const QString& name, Appearance appearance)
    {
        // The window takes the page's height once the change has played: a window resized while
        // the page moves would be a change of its own.
        this->settle();
        const int content = frame.page->findChild<QScrollArea*>()->widget()->sizeHint().height();
        frame.resize(1240, std::max(700, content + 60));
        this->advance(std::chrono::seconds(2));
        this->settle(500);
        const QImage shot = frame.grab().toImage();
        // Below what the page shows, its own ground, in either appearance.
        const QColor ground = app::resolve(Tokens::Palette::canvas, frame);
        const QPoint below(frame.width() / 2, frame.height() - 12);
        EXPECT_EQ(shot.pixelColor(below * shot.devicePixelRatio()).rgb(), ground.rgb()) << name.toStdString();
        saveGalleryShot(shot, QStringLiteral("company-dashboard-"), name, appearance);
    }
};

class CompanyDashboardGallery : public DashboardGalleryOf<SampleGalleryTest> {
protected:
    void SetUp() override
    {
        SampleGalleryTest::SetUp();
        model->agentPlugins()->setScanHome(home.path());
        ASSERT_TRUE(model->store()->overview());
    }
};

// The sample's records in a workspace of the user's own, with the command-line tool inside the
// app: this computer's pushes can be recorded, so the finish-setting-up line can show.
class CompanyDashboardRecordingGallery : public DashboardGalleryOf<AppGalleryTest> {
protected:
    void SetUp() override
    {
        AppGalleryTest::SetUp();
        auto seams = environment();
        bundleRecordingTool(seams);
        model = std::make_unique<app::AppModel>(std::move(seams));
        defaults->setText(app::AppModel::screenshotsKey, "/tmp/kestrove-shots");
        enterWorkspace();
        model->agentPlugins()->setScanHome(home.path());
        transport->answerAlways(HTTPMethod::get, "agent_connections", HTTPResponse{200, R"({"agent_connections":[]})"});
        transport->answerAlways(HTTPMethod::get, "projects/1/tasks",
                                HTTPResponse{200, SampleData::files().fileData("tasks").value_or("")});
        model->store()->setOverview(SampleData::overview());
        model->store()->setReceivedInbox(SampleData::inbox());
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
            const auto frame = showDashboard(appearance);
            frame->page->setFocusSignal(shown.focus);
            save(*frame, QString::fromUtf8(shown.name), appearance);
        }
    }
    model->store()->setOverview(sample);
}

// The keyboard presses the sign's "As of" note: every time flips to Zulu and back, the note taking
// its words in place under the keyboard; the motion check watches both flips.
TEST_F(CompanyDashboardGallery, TheAsOfNotePressedFromTheKeyboardInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        const auto frame = showDashboard(appearance);
        const QPointer<QAbstractButton> note = frame->page->findChild<QAbstractButton*>(QStringLiteral("asOfNote"));
        ASSERT_TRUE(note);
        QApplication::setActiveWindow(frame.get());
        note->setFocus(Qt::TabFocusReason);
        settle();
        const QString local = note->accessibleName();
        QTest::keyClick(note, Qt::Key_Space);
        settle();
        ASSERT_TRUE(note) << "the note pressed stays";
        EXPECT_EQ(model->timeReference(), TimeReference::zulu);
        EXPECT_NE(note->accessibleName(), local);
        EXPECT_TRUE(note->hasFocus()) << "and keeps the keyboard";
        save(*frame, QStringLiteral("zulu"), appearance);
        QTest::keyClick(note, Qt::Key_Space);
        settle();
        ASSERT_TRUE(note);
        EXPECT_EQ(note->accessibleName(), local);
        EXPECT_TRUE(note->hasFocus());
    }
}

// A newer record of a Task arrives while the pointer rests on its line in the focus panel: the
// line takes its words in place and keeps its hover; the motion check watches the change.
TEST_F(CompanyDashboardGallery, ANewerRecordOfATaskUnderThePointerInBothAppearances)
{
    const std::string newer = " before the board meets";
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        const auto frame = showDashboard(appearance);
        // Tall enough for the page not to scroll, so the shorter list leaves no scroll bar to go.
        frame->resize(1240, 1600);
        settle();
        frame->page->setFocusSignal(app::OverviewSignal::inReview);
        settle();
        const auto lines = frame->page->focusPanel()->taskLines();
        ASSERT_FALSE(lines.empty());
        const QPointer<app::TaskLine> line = lines.front();
        const std::string identifier = line->content().identifier;
        const std::string title = line->content().title;
        const QPointF inside(line->width() / 2.0, line->height() / 2.0);
        QEnterEvent enter(inside, inside, line->mapToGlobal(inside));
        QApplication::sendEvent(line, &enter);
        settle();
        const auto retitle = [&](const std::string& words) {
            model->store()->editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) {
                for (auto& [project, tasks] : lists)
                    for (auto& task : tasks)
                        if (task.identifier == identifier) task.title = words;
            });
        };
        retitle(title + newer);
        settle();
        ASSERT_TRUE(line) << "the line stays";
        EXPECT_EQ(line->content().title, title + newer);
        save(*frame, QStringLiteral("newer-task-hovered"), appearance);
        // The next appearance's page starts from the sample's words.
        retitle(title);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(line, &leave);
    }
}

// A Project that needs its folder on this computer arrives: the line comes under the header and
// the page below makes it room; once no Project needs one, it goes and the room closes.
TEST_F(CompanyDashboardRecordingGallery, TheFinishSettingUpLineComesAndGoesInBothAppearances)
{
    auto recorded = SampleData::projects();
    for (auto& project : recorded) project.repositoryRemote.reset();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        model->store()->setProjects(recorded);
        const auto frame = showDashboard(appearance);
        ASSERT_EQ(frame->page->finishLine(), nullptr);

        model->store()->setProjects(SampleData::projects());
        settle();
        ASSERT_NE(frame->page->finishLine(), nullptr);
        save(*frame, QStringLiteral("finish-line"), appearance);

        model->store()->setProjects(recorded);
        settle();
        EXPECT_EQ(frame->page->finishLine(), nullptr);
    }
}

} // namespace
} // namespace kestrove::test
