#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Dashboard/ConcourseOffer.h"
#include "Kestrove/Dashboard/OfferPanel.h"
#include "Kestrove/Dashboard/OverviewMoved.h"
#include "Kestrove/Dashboard/OverviewNumbers.h"
#include "Kestrove/Dashboard/OverviewSide.h"
#include "Kestrove/Dashboard/OverviewStartHere.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Dashboard/RecordingOffer.h"
#include "Kestrove/Dashboard/OverviewHeading.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Section = Copy::ProjectSettings::Section;

// The first visible button of `root` whose text is `title`.
app::StyledButton* button(const QWidget& root, const char* title)
{
    for (auto* found : root.findChildren<app::StyledButton*>())
        if (found->text() == QString::fromUtf8(title) && found->isVisibleTo(&root)) return found;
    return nullptr;
}

std::vector<std::string> shownTexts(const QWidget& root, const char* name)
{
    std::vector<std::string> texts;
    for (auto* label : root.findChildren<QLabel*>(QLatin1String(name)))
        if (label->isVisibleTo(&root)) texts.push_back(label->text().toStdString());
    return texts;
}

class OverviewPanelsTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::vector<Section> settingsOpened;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }

    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    std::function<void(Section)> recordSettings()
    {
        return [this](Section section) { settingsOpened.push_back(section); };
    }

    // The answer sent for Project 7, after which the server's reply is `status`.
    std::string answerSent(int status)
    {
        run();
        const auto sent = transport->heldRequest(HTTPMethod::patch, "projects/7");
        EXPECT_TRUE(sent);
        const std::string body = sent ? sent->body.value_or("") : std::string();
        transport->respond(HTTPMethod::patch, "projects/7", status, status == 200 ? projectAnswer() : "{}");
        run();
        answerHeldReads();
        return body;
    }

    static std::string projectAnswer()
    {
        auto project = projectDetailFixture();
        project["id"] = 7;
        return nlohmann::json{{"project", project}}.dump();
    }
};

TEST_F(OverviewPanelsTest, WhatMovedRowsOpenTheirTaskOrRequest)
{
    const platform::Instant now = at("2026-03-05T10:00:00Z");
    std::vector<HubLine> lines{hubLine(HubLineKind::review, "2026-03-05T09:00:00Z", 4, 12),
                               hubLine(HubLineKind::request, "2026-03-05T08:00:00Z", std::nullopt, 12),
                               hubLine(HubLineKind::newTask, "2026-03-05T07:00:00Z")};
    int timelines = 0;
    app::OverviewMoved::Inputs inputs;
    inputs.project = overviewProject();
    inputs.hub = ProjectHub(now, at("2026-03-05T06:00:00Z"), 3, false, lines, {}, std::nullopt, std::nullopt);
    inputs.now = now;
    inputs.showTimeline = [&timelines] { ++timelines; };
    app::OverviewMoved moved(*model, inputs);

    const auto rows = moved.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ((std::vector<bool>{rows[0]->showsHairline(), rows[1]->showsHairline(), rows[2]->showsHairline()}),
              (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(rows[2]->isEnabled());
    EXPECT_EQ(moved.heading()->note(), "Since you last looked \u00B7 06:00");

    rows[0]->click();
    ASSERT_EQ(model->path().size(), 1u);
    EXPECT_EQ(model->path().front().id, 4);
    rows[1]->click();
    EXPECT_EQ(model->destination(), app::Destination::project(7));
    EXPECT_EQ(model->projectModes().at(7), app::ProjectMode::requests);
    EXPECT_EQ(model->selectedRequest().at(7), 12);

    button(moved, "See the Timeline")->click();
    EXPECT_EQ(timelines, 1);

    // The hub goes; the server has none for this Project.
    inputs.hub.reset();
    inputs.unavailable = true;
    moved.setInputs(inputs);
    EXPECT_TRUE(moved.rows().empty());
    EXPECT_EQ(shownTexts(moved, "movedMessage"),
              (std::vector<std::string>{
                  "This server does not say what moved yet. It arrives with the next Kestrove update."}));
    EXPECT_EQ(moved.heading()->text(), "What moved");
    EXPECT_EQ(moved.heading()->note(), std::nullopt);
}

TEST_F(OverviewPanelsTest, ChangesThatLeaveWhatMovedAndTheSidePanelTheSameKeepTheirRows)
{
    const platform::Instant now = at("2026-03-05T10:00:00Z");
    app::OverviewMoved::Inputs movedInputs;
    movedInputs.project = overviewProject();
    movedInputs.hub = ProjectHub(now, at("2026-03-05T06:00:00Z"), 1, false,
                                 {hubLine(HubLineKind::review, "2026-03-05T09:00:00Z", 4, 12)}, {}, std::nullopt,
                                 std::nullopt);
    movedInputs.now = now;
    movedInputs.clock = [now] { return now; };
    app::OverviewMoved moved(*model, movedInputs);
    ProjectDetail project = overviewProject();
    project.role = ProjectRole::lead;
    app::OverviewSide::Inputs sideInputs;
    sideInputs.project = project;
    sideInputs.canEdit = true;
    app::OverviewSide side(*model, sideInputs);

    const QPointer<QAbstractButton> row = moved.rows().front();
    const QPointer<QAbstractButton> add = button(side, "Add people");
    ASSERT_TRUE(row && add);
    // A press under way, then the store changes something neither panel shows.
    QTest::mousePress(row, Qt::LeftButton);
    movedInputs.now = now + std::chrono::minutes(1);
    moved.setInputs(movedInputs);
    side.setInputs(sideInputs);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row);
    EXPECT_EQ(moved.rows().front(), row.data());
    EXPECT_TRUE(row->isDown());
    ASSERT_TRUE(add);
    EXPECT_EQ(button(side, "Add people"), add.data());
    QTest::mouseRelease(row, Qt::LeftButton);
    ASSERT_EQ(model->path().size(), 1u) << "the press that began before the change opens its Task";
    EXPECT_EQ(model->path().front().id, 4);
}

// Lines that come and go around others leave the rows of the lines that stay as they are, so their
// hover and focus survive: a new line rises in at the top and the rows below glide down to make its
// room; one that goes fades where it stood while the rows after it glide up.
TEST_F(OverviewPanelsTest, WhatMovedKeepsTheRowsOfTheLinesThatStay)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const platform::Instant now = at("2026-03-05T10:00:00Z");
    const auto hub = [now](std::vector<HubLine> lines) {
        return ProjectHub(now, at("2026-03-05T06:00:00Z"), 1, false, std::move(lines), {}, std::nullopt, std::nullopt);
    };
    const HubLine first = hubLine(HubLineKind::review, "2026-03-05T09:00:00Z", 4);
    const HubLine second = hubLine(HubLineKind::complete, "2026-03-05T08:00:00Z", 5);
    const HubLine arriving = hubLine(HubLineKind::question, "2026-03-05T09:30:00Z", 6);
    app::OverviewMoved::Inputs inputs;
    inputs.project = overviewProject();
    inputs.hub = hub({first, second});
    inputs.now = now;
    inputs.clock = [now] { return now; };
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* moved = new app::OverviewMoved(*model, inputs, &host);
    column->addWidget(moved);
    column->addStretch(1);
    host.resize(900, 500);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QPointer<app::MovedRow> kept = moved->rows()[0];
    const QPointer<app::MovedRow> last = moved->rows()[1];

    inputs.hub = hub({arriving, first, second});
    EXPECT_EQ(watchChange(host, *executor, [&] { moved->setInputs(inputs); }), std::vector<std::string>{});
    ASSERT_EQ(moved->rows().size(), 3u);
    EXPECT_EQ(moved->rows()[1], kept.data());
    EXPECT_EQ(moved->rows()[2], last.data());
    EXPECT_TRUE(moved->rows()[0]->showsHairline());
    EXPECT_FALSE(last->showsHairline());

    inputs.hub = hub({arriving, second});
    EXPECT_EQ(watchChange(host, *executor, [&] { moved->setInputs(inputs); }), std::vector<std::string>{});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(moved->rows().size(), 2u);
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(moved->rows()[1], last.data());
}

// A newer record of a line under the pointer, or a hub that turns to the latest moves, is told by
// the row that stands: it keeps its hover, takes the new words in place and opens what the line
// names now.
TEST_F(OverviewPanelsTest, ARowUnderThePointerTakesANewerRecordOfItsLineInPlace)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const platform::Instant now = at("2026-03-05T10:00:00Z");
    HubLine line = hubLine(HubLineKind::review, "2026-03-05T09:00:00Z", 4);
    line.task->title = "Gate screens follow the arrivals feed";
    const auto hub = [now](const HubLine& shown, bool latest) {
        return ProjectHub(now, at("2026-03-05T06:00:00Z"), 1, latest, {shown}, {}, std::nullopt, std::nullopt);
    };
    app::OverviewMoved::Inputs inputs;
    inputs.project = overviewProject();
    inputs.hub = hub(line, false);
    inputs.now = now;
    inputs.clock = [now] { return now; };
    QWidget host;
    auto* moved = new app::OverviewMoved(*model, inputs, &host);
    withNeighbourBelow(host, *moved, 40);
    host.resize(900, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QPointer<app::MovedRow> row = moved->rows()[0];
    QEnterEvent enter(QPointF(6, 6), QPointF(6, 6), row->mapToGlobal(QPointF(6, 6)));
    QApplication::sendEvent(row, &enter);
    ASSERT_TRUE(row->hovered());

    HubLine renamed = line;
    renamed.task->title = "Gate screens follow the arrivals feed at every gate";
    const struct {
        const char* change;
        HubLine line;
        bool latest;
    } changes[] = {
        {"the Task is renamed", renamed, false},
        {"the hub holds the latest moves", renamed, true},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        inputs.hub = hub(change.line, change.latest);
        // The heading takes its other words at once, as a text does; the rows are what is watched.
        std::vector<std::string> rowFindings;
        for (const auto& finding : watchChange(host, *executor, [&] { moved->setInputs(inputs); }))
            if (finding.find("overviewHeading") == std::string::npos) rowFindings.push_back(finding);
        EXPECT_EQ(rowFindings, std::vector<std::string>{});
        ASSERT_EQ(moved->rows().size(), 1u);
        EXPECT_EQ(moved->rows()[0], row.data());
        EXPECT_TRUE(row->hovered());
        EXPECT_EQ(row->quiet(), change.latest);
        EXPECT_EQ(shownTexts(*row, "movedHeadline"), std::vector<std::string>{change.line.task->title});
    }
    row->click();
    ASSERT_EQ(model->path().size(), 1u);
    EXPECT_EQ(model->path().front().id, 4);
}

TEST_F(OverviewPanelsTest, WhatMovedTimesAreReadFromTheClockWhenDrawn)
{
    platform::Instant now = at("2026-03-05T10:00:30Z");
    app::OverviewMoved::Inputs inputs;
    inputs.project = overviewProject();
    inputs.hub = ProjectHub(now, at("2026-03-05T06:00:00Z"), 1, false,
                            {hubLine(HubLineKind::review, "2026-03-05T10:00:00Z", 4, 12)}, {}, std::nullopt, std::nullopt);
    inputs.now = now;
    inputs.clock = [&now] { return now; };
    app::OverviewMoved moved(*model, inputs);
    moved.resize(800, 400);
    ASSERT_EQ(moved.rows().size(), 1u);
    auto* row = moved.rows()[0];
    EXPECT_EQ(row->content().timeText, "just now");
    now = at("2026-03-05T12:00:00Z");
    row->grab();
    EXPECT_NE(row->content().timeText, "just now");
    EXPECT_EQ(shownTexts(moved, "movedTime"),
              std::vector<std::string>{QString::fromStdString(row->content().timeText).toUpper().toStdString()});
}

// The note says when the user last looked as seen from the clock: at each minute, and whenever
// the heading is drawn, without the host building the panel again.
TEST_F(OverviewPanelsTest, WhatMovedHeadingFollowsTheClock)
{
    namespace PO = Copy::ProjectOverview;
    const platform::Instant since = at("2026-03-05T06:00:00Z");
    wall->set(at("2026-03-05T10:00:30Z"));
    app::OverviewMoved::Inputs inputs;
    inputs.project = overviewProject();
    inputs.hub = ProjectHub(at("2026-03-05T09:00:00Z"), since, 1, false,
                            {hubLine(HubLineKind::review, "2026-03-05T10:00:00Z", 4, 12)}, {}, std::nullopt, std::nullopt);
    // The host's time of building, which the clock has since left behind.
    inputs.now = at("2026-03-05T09:00:00Z");
    inputs.clock = [clock = wall] { return clock->now(); };
    app::OverviewMoved moved(*model, inputs);
    EXPECT_EQ(moved.heading()->note(), "Since you last looked \u00B7 06:00");
    EXPECT_EQ(moved.rows()[0]->content().timeText, "just now");

    const platform::Instant nextDay = at("2026-03-06T10:00:40Z");
    wall->set(nextDay);
    executor->advance(std::chrono::seconds(30));
    EXPECT_EQ(moved.heading()->note(), PO::sinceYouLastLooked(since, nextDay, platform::Calendar::utc()));
    EXPECT_NE(moved.heading()->note(), "Since you last looked \u00B7 06:00");
    EXPECT_NE(moved.rows()[0]->content().timeText, "just now");

    const platform::Instant weekOn = at("2026-03-13T10:00:50Z");
    wall->set(weekOn);
    moved.heading()->grab();
    EXPECT_EQ(moved.heading()->note(), PO::sinceYouLastLooked(since, weekOn, platform::Calendar::utc()));
}

// The note of when the user last looked fades out where it stands as the hub goes, and in again as
// it comes back, while the title group takes its new width on the same curve; under Reduce Motion
// the note only fades.
TEST_F(OverviewPanelsTest, WhatMovedHeadingsNoteFadesWhereItStandsAsTheTitleTakesItsWidth)
{
    const platform::Instant now = at("2026-03-05T10:00:00Z");
    const ProjectHub hub(now, at("2026-03-05T06:00:00Z"), 1, false,
                         {hubLine(HubLineKind::review, "2026-03-05T09:00:00Z", 4)}, {}, std::nullopt, std::nullopt);
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        app::OverviewMoved::Inputs inputs;
        inputs.project = overviewProject();
        inputs.hub = hub;
        inputs.now = now;
        inputs.clock = [now] { return now; };
        QWidget host;
        auto* moved = new app::OverviewMoved(*model, inputs, &host);
        withNeighbourBelow(host, *moved, 40);
        host.resize(900, 400);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        auto* group = moved->heading()->findChild<QWidget*>(QStringLiteral("overviewHeadingTitle"));
        auto* note = moved->heading()->findChild<QWidget*>(QStringLiteral("overviewHeadingNote"));
        ASSERT_NE(group, nullptr);
        ASSERT_NE(note, nullptr);
        for (const bool goes : {true, false}) {
            SCOPED_TRACE(goes ? "the note goes" : "the note comes");
            inputs.hub = goes ? std::nullopt : std::optional<ProjectHub>(hub);
            inputs.unavailable = goes;
            const double from = group->width();
            std::vector<double> widths{from};
            bool fadedWhereItStood = false;
            const auto seen = [&] {
                widths.push_back(group->width());
                const QWidget* fading = goes ? leavingPicture(host) : note;
                const double opacity = fading && fading->isVisible() ? test::drawnOpacity(*fading) : 0;
                fadedWhereItStood = fadedWhereItStood || (opacity > 0.05 && opacity < 0.95);
            };
            EXPECT_EQ(watchChange(host, *executor, [&] { moved->setInputs(inputs); }, seen, reduce),
                      std::vector<std::string>{});
            EXPECT_EQ(note->isVisible(), !goes);
            EXPECT_TRUE(fadedWhereItStood);
            ASSERT_NE(group->width(), from);
            if (!reduce) EXPECT_TRUE(glidesAlong(widths));
        }
    }
}

TEST_F(OverviewPanelsTest, StartHereStepsActAndAnswer)
{
    int newTasks = 0;
    app::OverviewStartHere::Inputs inputs;
    inputs.project = overviewProject();
    inputs.offersRecording = true;
    inputs.offersConcourse = true;
    inputs.newTask = [&newTasks] { ++newTasks; };
    inputs.openSettings = recordSettings();
    app::OverviewStartHere start(*model, inputs);
    start.resize(900, 600);

    const auto rows = start.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(start.heading()->note(), "Three things, in any order");
    EXPECT_EQ(shownTexts(start, "startNumber"), (std::vector<std::string>{"01", "02", "03"}));

    button(start, "Capture a Task")->click();
    EXPECT_EQ(newTasks, 1);
    button(start, "Link where it happens\u2026")->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::WhereWorkHappens{7}});
    button(start, "Open to a client\u2026")->click();
    EXPECT_EQ(settingsOpened, std::vector<Section>{Section::client});

    button(start, "Nothing to record")->click();
    EXPECT_EQ(answerSent(200), R"({"project":{"work_answer":"nothing_to_record"}})");
    EXPECT_TRUE(toastTexts().empty());

    // A refusal is reported and the step stays to be answered again.
    button(start, "No client")->click();
    EXPECT_EQ(answerSent(500), R"({"project":{"client_answer":"no_client"}})");
    EXPECT_EQ(toastTexts().size(), 1u);
    EXPECT_TRUE(button(start, "No client"));

    inputs.offersRecording = false;
    inputs.offersConcourse = false;
    start.setInputs(inputs);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(start.rows().size(), 1u);
    EXPECT_EQ(start.heading()->note(), "One thing");
}

// A step that is done goes and the steps that stay keep their rows, numbered anew, so the keyboard
// stays on the button it was on; the rows after the one that goes glide up to its room.
TEST_F(OverviewPanelsTest, StartHereKeepsTheRowsOfTheStepsThatStay)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    app::OverviewStartHere::Inputs inputs;
    inputs.project = overviewProject();
    inputs.offersRecording = true;
    inputs.offersConcourse = true;
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* start = new app::OverviewStartHere(*model, inputs, &host);
    column->addWidget(start);
    column->addStretch(1);
    host.resize(900, 600);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const QPointer<app::StartRow> capture = start->rows()[0];
    const QPointer<app::StartRow> client = start->rows()[2];
    const QPointer<app::StyledButton> open = button(*start, "Open to a client\u2026");
    ASSERT_TRUE(open);
    open->setFocus();

    inputs.offersRecording = false;
    EXPECT_EQ(watchChange(host, *executor, [&] { start->setInputs(inputs); }), std::vector<std::string>{});
    ASSERT_EQ(start->rows().size(), 2u);
    EXPECT_EQ(start->rows()[0], capture.data());
    EXPECT_EQ(start->rows()[1], client.data());
    EXPECT_EQ(shownTexts(*start, "startNumber"), (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(QApplication::focusWidget(), open.data());
}

// A step that stays while its words or its button's look change (the backlog renamed, capturing no
// longer the page's first step) takes them in its row, heard anew, the keyboard kept on its button.
TEST_F(OverviewPanelsTest, StartHereStepTakesNewWordsInItsRow)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    app::OverviewStartHere::Inputs inputs;
    inputs.project = overviewProject();
    inputs.offersRecording = true;
    inputs.capturePrimary = true;
    QWidget host;
    auto* start = new app::OverviewStartHere(*model, inputs, &host);
    withNeighbourBelow(host, *start, 40);
    host.resize(900, 600);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const QPointer<app::StartRow> capture = start->rows()[0];
    const QPointer<app::StyledButton> captureButton = button(*start, "Capture a Task");
    ASSERT_TRUE(captureButton);
    captureButton->setFocus();

    inputs.project.stages[0].name = "Inbox";
    inputs.capturePrimary = false;
    EXPECT_EQ(watchChange(host, *executor, [&] { start->setInputs(inputs); }), std::vector<std::string>{});
    ASSERT_EQ(start->rows()[0], capture.data()) << "the step keeps its row";
    ASSERT_EQ(button(*start, "Capture a Task"), captureButton.data());
    EXPECT_EQ(QApplication::focusWidget(), captureButton.data());
    EXPECT_EQ(capture->findChild<QLabel*>("startDetail")->text(), "It starts in Inbox. Capturing work does not start it.");
    EXPECT_EQ(captureButton->body().colors, &app::SecondaryButtonStyle::colors);
    auto* texts = QAccessible::queryAccessibleInterface(capture->findChild<QLabel*>("startTitle")->parentWidget());
    ASSERT_NE(texts, nullptr);
    EXPECT_TRUE(texts->text(QAccessible::Name).endsWith("It starts in Inbox. Capturing work does not start it."));
}

// As a step goes, the heading's count of things and the numbers of the steps after it take their
// new words cross-fading where they stand, not at once while the rows glide; under Reduce Motion
// they only fade too, and nothing moves.
TEST_F(OverviewPanelsTest, StartHereCountAndNumbersCrossFadeAsAStepGoes)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        app::OverviewStartHere::Inputs inputs;
        inputs.project = overviewProject();
        inputs.offersRecording = true;
        inputs.offersConcourse = true;
        QWidget host;
        auto* start = new app::OverviewStartHere(*model, inputs, &host);
        withNeighbourBelow(host, *start, 40);
        host.resize(900, 600);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        auto* note = start->heading()->findChild<QWidget*>(QStringLiteral("overviewHeadingNote"));
        auto* number = start->rows()[2]->findChild<QWidget*>(QStringLiteral("startNumber"));
        ASSERT_NE(note, nullptr);
        ASSERT_NE(number, nullptr);
        // The panel's entrance has played.
        EXPECT_EQ(watchChange(host, *executor, [] {}, {}, reduce), std::vector<std::string>{});
        bool noteFaded = false;
        bool numberFaded = false;
        // The old words' picture still over the label as the new ones are half in.
        const auto halfSeen = [](const QWidget& label) {
            const QWidget* old = app::fadingTextOf(label);
            const double opacity = test::drawnOpacity(label);
            return old && old->isVisible() && opacity > 0.05 && opacity < 0.95;
        };
        const auto seen = [&] {
            noteFaded = noteFaded || halfSeen(*note);
            numberFaded = numberFaded || halfSeen(*number);
        };
        inputs.offersRecording = false;
        const auto found = watchChange(host, *executor, [&] { start->setInputs(inputs); }, seen, reduce);
        // Under Reduce Motion the step after the one that goes stands where it was drawn while that
        // one fades, its room kept as it was drawn.
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_TRUE(noteFaded) << "the count's new words fade in over the old ones";
        EXPECT_TRUE(numberFaded) << "so does the new number of the step that moves up";
        EXPECT_EQ(start->heading()->note(), "Two things, in either order");
        EXPECT_EQ(shownTexts(*start, "startNumber"), (std::vector<std::string>{"01", "02"}));
    }
}

TEST_F(OverviewPanelsTest, StartRowPutsItsButtonsBelowWhenNarrow)
{
    app::OverviewStartHere::Inputs inputs;
    inputs.project = overviewProject();
    inputs.offersRecording = true;
    app::OverviewStartHere start(*model, inputs);
    start.resize(900, 400);
    start.show();
    auto* link = start.rows().at(1);
    QApplication::processEvents();
    EXPECT_TRUE(link->wide());
    start.resize(420, 800);
    QApplication::processEvents();
    EXPECT_FALSE(link->wide());
    EXPECT_GT(link->actions()->geometry().top(), link->findChild<QLabel*>("startTitle")->geometry().top());
    // Title and detail are heard once, together; the buttons beside them stay their own.
    auto* texts = link->findChild<QLabel*>("startTitle")->parentWidget();
    auto* read = QAccessible::queryAccessibleInterface(texts);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->childCount(), 0);
    EXPECT_TRUE(read->text(QAccessible::Name).startsWith(link->findChild<QLabel*>("startTitle")->text() + ". "));
}

TEST_F(OverviewPanelsTest, NumbersCellsTakeTheUserToTheWork)
{
    app::OverviewNumbers::Inputs inputs;
    inputs.project = overviewProject();
    inputs.now = at("2026-03-05T10:00:00Z");
    inputs.content.blocked = 2;
    inputs.content.blockedFocus = StageCategory::review;
    inputs.content.requests = 3;
    inputs.content.waitingItems = {inboxItem("r1", InboxKind::review, "2026-03-01T10:00:00Z"),
                                   inboxItem("q1", InboxKind::question, "2026-03-02T10:00:00Z")};
    app::OverviewNumbers numbers(*model, inputs);
    ASSERT_EQ(numbers.cells().size(), 3u);
    EXPECT_FALSE(numbers.quiet());

    numbers.cells()[1]->button()->click();
    EXPECT_EQ(model->destination(), app::Destination::project(7));
    EXPECT_EQ(model->projectModes().at(7), app::ProjectMode::board);
    EXPECT_EQ(model->boardFocus().at(7), StageCategory::review);

    numbers.cells()[2]->button()->click();
    EXPECT_EQ(model->projectModes().at(7), app::ProjectMode::requests);
    EXPECT_FALSE(model->boardFocus().contains(7));

    // With no inbox loaded every review counts: the run walks the review only.
    EXPECT_EQ(numbers.cells()[0]->button()->text(), "Review");
    numbers.cells()[0]->button()->click();
    EXPECT_EQ(model->destination(), app::Destination::decisions());
    ASSERT_TRUE(model->reviewRun());
    EXPECT_EQ(model->reviewRun()->items.size(), 1u);
    EXPECT_TRUE(model->reviewRun()->items.contains("r1"));

    // A count that changes turns the same tiles; nothing left to count leaves the quiet line.
    app::FlapDisplay* tiles = numbers.cells()[1]->display();
    // The count is said once, by the titles beside the tiles.
    EXPECT_TRUE(accessibleRead(*tiles).hidden);
    inputs.content.blocked = 5;
    numbers.setInputs(inputs);
    EXPECT_EQ(numbers.cells()[1]->display(), tiles);
    EXPECT_EQ(tiles->content().value, "5");

    // A client portal that closes takes its cell away and leaves the others as they stand.
    app::NumberCell* waiting = numbers.cells()[0];
    inputs.content.requests.reset();
    numbers.setInputs(inputs);
    ASSERT_EQ(numbers.cells().size(), 2u);
    EXPECT_EQ(numbers.cells()[0], waiting);
    EXPECT_EQ(numbers.cells()[1]->display(), tiles);

    inputs.content = {};
    numbers.setInputs(inputs);
    EXPECT_TRUE(numbers.quiet());
    EXPECT_TRUE(numbers.cells().empty());
    EXPECT_EQ(shownTexts(numbers, "numbersQuiet"),
              (std::vector<std::string>{"Nothing waits on you and nothing is blocked."}));
}

// A number cell takes each change in place, so its button keeps its focus and hover and the slot of
// a zero is not made again: only the count's tiles and the empty slot swap, as the count crosses zero.
TEST_F(OverviewPanelsTest, ANumberCellTakesItsChangesInPlace)
{
    app::NumberCell cell({"blocked", 0, "Blocked", "Nothing is blocked", "Show on the Board", false}, [] {});
    cell.show();
    const auto slot = [&cell] { return cell.findChild<QWidget*>(QStringLiteral("emptyNumberSlot")); };
    const QPointer<QWidget> zero = slot();
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(cell.display(), nullptr);
    EXPECT_EQ(cell.button(), nullptr);

    cell.setContent({"blocked", 0, "Blocked", "Nothing blocked today", "Show on the Board", false});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(slot(), zero.data()) << "a zero that stays keeps its slot";
    EXPECT_EQ(shownTexts(cell, "numberDetail"), (std::vector<std::string>{"Nothing blocked today"}));

    cell.setContent({"blocked", 2, "Blocked", "2 Tasks", "Show on the Board", false});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(zero.isNull());
    ASSERT_NE(cell.display(), nullptr);
    const QPointer<app::FlapDisplay> tiles = cell.display();
    const QPointer<app::StyledButton> button = cell.button();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    button->setFocus();

    cell.setContent({"blocked", 3, "Blocked", "3 Tasks", "Show them", true});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cell.display(), tiles.data());
    EXPECT_EQ(tiles->content().value, "3");
    EXPECT_EQ(cell.button(), button.data()) << "the button takes its new words and style in place";
    EXPECT_EQ(button->text(), QStringLiteral("Show them"));
    EXPECT_EQ(shownTexts(cell, "numberDetail"), (std::vector<std::string>{"3 Tasks"}));

    cell.setContent({"blocked", 0, "Blocked", "Nothing is blocked", "Show on the Board", false});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tiles.isNull());
    EXPECT_TRUE(button.isNull());
    EXPECT_EQ(cell.display(), nullptr);
    EXPECT_EQ(cell.button(), nullptr);
    ASSERT_NE(slot(), nullptr);
    EXPECT_TRUE(slot()->isVisible());
}

// What a user sees as the counts change: a cell that comes rises in, the cells that stay glide to
// their places in the row or the column on the change's curve, and what follows the panel glides
// with its height. A cell whose id stays is the same cell, and its tiles turn on.
TEST_F(OverviewPanelsTest, TheCellsChangeOnTheCurveAndKeepWhoTheyAre)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QWidget host;
    app::setMotionExecutor(host, executor);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    app::OverviewNumbers::Inputs inputs;
    inputs.project = overviewProject();
    inputs.now = at("2026-03-05T10:00:00Z");
    inputs.content.blocked = 2;
    inputs.content.waitingItems = {inboxItem("q1", InboxKind::question, "2026-03-02T10:00:00Z")};
    auto* numbers = new app::OverviewNumbers(*model, inputs, &host);
    withNeighbourBelow(host, *numbers, 40, "follows");
    host.resize(2000, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::sendPostedEvents();
    // Just wide enough for the row of two cells.
    const QWidget* last = numbers->cells().back()->parentWidget();
    host.resize(last->geometry().right() + 40, 600);
    QApplication::sendPostedEvents();
    ASSERT_TRUE(numbers->wide());

    const auto cells = numbers->cells();
    const std::vector<QPointer<app::NumberCell>> kept(cells.begin(), cells.end());
    const QPointer<app::FlapDisplay> tiles = kept[1]->display();
    ASSERT_NE(tiles, nullptr);
    const auto withRequests = [&inputs](std::optional<std::int64_t> requests, std::int64_t blocked) {
        auto changed = inputs;
        changed.content.requests = requests;
        changed.content.blocked = blocked;
        return changed;
    };
    const struct {
        const char* change;
        app::OverviewNumbers::Inputs inputs;
        std::size_t cells;
        bool wide;
    } steps[] = {
        {"a cell comes and the row no longer fits: the cells stack", withRequests(3, 2), 3, false},
        {"a count changes: its tiles turn where the cell stands", withRequests(3, 5), 3, false},
        {"the cell goes: the others stand in a row again", withRequests(std::nullopt, 5), 2, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        const int drawn = numbers->height();
        int starts = 0;
        EXPECT_EQ(watchChange(host, *executor,
                              [&] {
                                  numbers->setInputs(step.inputs);
                                  QApplication::sendPostedEvents();
                                  starts = numbers->height();
                              }),
                  std::vector<std::string>{});
        EXPECT_EQ(starts, drawn) << "the height follows the curve from where it was drawn";
        ASSERT_EQ(numbers->cells().size(), step.cells);
        EXPECT_EQ(numbers->wide(), step.wide);
        for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(numbers->cells()[i], kept[i].data());
        EXPECT_EQ(kept[1]->display(), tiles.data()) << "the tiles are not made again";
    }
    EXPECT_EQ(tiles->content().value, "5");
}

// A count that crosses zero, either way, as a user sees it: the tiles and the empty slot fade into
// each other, the button fades where it stood or in at its place, and the titles beside them glide
// to their new place, under Reduce Motion only fading.
TEST_F(OverviewPanelsTest, ACountThatCrossesZeroFadesItsTilesIntoTheEmptySlot)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "with motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        QWidget host;
        app::setMotionExecutor(host, executor);
        app::OverviewNumbers::Inputs inputs;
        inputs.project = overviewProject();
        inputs.now = at("2026-03-05T10:00:00Z");
        inputs.content.waitingItems = {inboxItem("q1", InboxKind::question, "2026-03-02T10:00:00Z")};
        inputs.content.blocked = 2;
        auto* numbers = new app::OverviewNumbers(*model, inputs, &host);
        withNeighbourBelow(host, *numbers, 40);
        host.resize(1200, 400);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QApplication::sendPostedEvents();
        const QPointer<app::NumberCell> blocked = numbers->cells().back();
        for (const std::int64_t count : {0, 4}) {
            SCOPED_TRACE(count);
            inputs.content.blocked = count;
            EXPECT_EQ(watchChange(host, *executor, [&] { numbers->setInputs(inputs); }, {}, reduced),
                      std::vector<std::string>{});
            EXPECT_EQ(numbers->cells().back(), blocked.data());
            EXPECT_EQ(blocked->display() != nullptr, count > 0);
        }
    }
}

// The quiet line and the cells take each other's place in the panel's change, both ways: the cells
// that go fade where they stood as the line fades in (and the other way round), the panel's height
// follows the curve with what stands below it, and the panel itself is never drawn faded whole.
TEST_F(OverviewPanelsTest, TheQuietLineAndTheCellsFadeIntoEachOther)
{
    // Whether what is drawn of `picture` lies over `neighbour`.
    const auto drawnOver = [](const QWidget* picture, const QWidget& neighbour) {
        return picture && picture->isVisible() && drawnOpacity(*picture) > 0.02 &&
               drawnRegion(*picture).intersects(drawnPart(neighbour).drawn);
    };
    app::ManualReduceMotion still(false, QApplication::instance());
    QWidget host;
    app::setMotionExecutor(host, executor);
    app::OverviewNumbers::Inputs counting;
    counting.project = overviewProject();
    counting.now = at("2026-03-05T10:00:00Z");
    counting.content.blocked = 2;
    counting.content.waitingItems = {inboxItem("q1", InboxKind::question, "2026-03-02T10:00:00Z")};
    auto quiet = counting;
    quiet.content = {};
    auto* numbers = new app::OverviewNumbers(*model, counting, &host);
    QWidget* below = withNeighbourBelow(host, *numbers, 40);
    host.resize(1200, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::sendPostedEvents();
    const QWidget* line = numbers->findChild<QWidget*>(QStringLiteral("numbersQuietRow"));
    ASSERT_NE(line, nullptr);

    for (const bool goesQuiet : {true, false}) {
        SCOPED_TRACE(goesQuiet ? "the counts go to zero" : "something counts again");
        const int from = numbers->height();
        std::vector<int> heights;
        std::vector<int> places;
        double faintest = 1;
        int comingFades = 0;
        int goingFades = 0;
        // Frames in which what went is drawn where what stands below has glided.
        int overBelow = 0;
        const auto fades = [](const QWidget* view) {
            return view && view->isVisible() && drawnOpacity(*view) > 0.05 && drawnOpacity(*view) < 0.95;
        };
        EXPECT_EQ(watchChange(host, *executor, [&] { numbers->setInputs(goesQuiet ? quiet : counting); },
                              [&] {
                                  heights.push_back(numbers->height());
                                  places.push_back(below->y() - numbers->y() - numbers->height());
                                  faintest = std::min(faintest, drawnOpacity(*numbers));
                                  // What comes fades in at its place; what went is a picture fading
                                  // where it stood.
                                  const auto cells = numbers->cells();
                                  const QWidget* coming = goesQuiet ? line
                                                          : cells.empty() ? nullptr
                                                                          : cells.front()->parentWidget();
                                  comingFades += fades(coming);
                                  goingFades += fades(leavingPicture(host));
                                  overBelow += drawnOver(leavingPicture(host), *below);
                              }),
                  std::vector<std::string>{});
        const int to = numbers->height();
        EXPECT_EQ(numbers->quiet(), goesQuiet);
        EXPECT_EQ(goesQuiet, to < from);
        EXPECT_EQ(faintest, 1) << "the panel is not faded whole";
        ASSERT_GE(heights.size(), 3u);
        EXPECT_EQ(heights[1], from) << "the height follows the curve from where it was drawn";
        EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [&](int h) { return (h - from) * (to - h) > 0; }));
        EXPECT_TRUE(std::all_of(places.begin(), places.end(), [&](int gap) { return gap == places.front(); }))
            << "what stands below follows the panel's height";
        EXPECT_GT(comingFades, 3) << (goesQuiet ? "the quiet line fades in" : "the cells fade in");
        EXPECT_GT(goingFades, 3) << (goesQuiet ? "the cells fade out" : "the quiet line fades out");
        EXPECT_EQ(overBelow, 0) << "what went is never drawn over what glides into its room";
    }
}

TEST_F(OverviewPanelsTest, RecordingOfferAcceptsAndDeclines)
{
    app::RecordingOffer::Inputs inputs;
    inputs.project = overviewProject();
    inputs.tasks = {overviewTask(1, StageCategory::review)};
    app::RecordingOffer offer(*model, inputs);
    EXPECT_FALSE(offer.panel()->picture());
    auto* headline = offer.findChild<QLabel*>(QStringLiteral("offerHeadline"));
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(headline)->role(), QAccessible::Heading);

    inputs.tasks.push_back(overviewTask(2, StageCategory::inProgress));
    offer.setInputs(inputs);
    ASSERT_TRUE(offer.panel()->picture());
    EXPECT_EQ(shownTexts(offer, "pushCommand"), (std::vector<std::string>{"git push origin gd-2-task-2"}));

    offer.panel()->acceptButton()->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::WhereWorkHappens{7}});
    offer.panel()->declineButton()->click();
    EXPECT_EQ(answerSent(200), R"({"project":{"work_answer":"nothing_to_record"}})");
}

TEST_F(OverviewPanelsTest, ConcourseOfferShowsThePortalAsTheClientWould)
{
    model->store()->setProjectConcourse({{7, harbourAirConcourse()}});

    app::ConcourseOffer::Inputs inputs;
    inputs.project = overviewProject();
    inputs.tasks = {overviewTask(1, StageCategory::inProgress)};
    inputs.openSettings = recordSettings();
    app::ConcourseOffer offer(*model, inputs);
    // Work in progress but nothing finished: no picture.
    EXPECT_FALSE(offer.panel()->picture());

    inputs.tasks.push_back(overviewTask(2, StageCategory::complete, "2026-03-05T08:00:00Z"));
    offer.setInputs(inputs);
    ASSERT_TRUE(offer.panel()->picture());
    EXPECT_EQ(shownTexts(offer, "portalBrand"), std::vector<std::string>{"Harbour Air"});
    EXPECT_EQ(shownTexts(offer, "portalTitle"), (std::vector<std::string>{"Task 2", "Task 1"}));
    EXPECT_EQ(shownTexts(offer, "portalNote"), (std::vector<std::string>{"Arrived today", "On the way"}));

    // Too narrow for the picture beside the copy: it moves below.
    offer.resize(900, 300);
    offer.show();
    QApplication::processEvents();
    EXPECT_TRUE(offer.panel()->wide());
    offer.resize(520, 300);
    QApplication::processEvents();
    EXPECT_FALSE(offer.panel()->wide());
    EXPECT_GT(offer.panel()->picture()->mapTo(offer.panel(), QPoint()).y(),
              offer.panel()->acceptButton()->mapTo(offer.panel(), QPoint()).y());
    EXPECT_GE(offer.panel()->heightForWidth(520), offer.panel()->picture()->mapTo(offer.panel(), QPoint()).y() +
                                                      offer.panel()->picture()->height());

    offer.panel()->acceptButton()->click();
    EXPECT_EQ(settingsOpened, std::vector<Section>{Section::client});
    offer.panel()->declineButton()->click();
    EXPECT_EQ(answerSent(200), R"({"project":{"client_answer":"no_client"}})");
}

// A change of the offer's Tasks or of the store shows in the same panel: the button under the
// pointer, or one being clicked, stays.
TEST_F(OverviewPanelsTest, OffersShowChangesInTheirPanel)
{
    app::RecordingOffer::Inputs recordingInputs;
    recordingInputs.project = overviewProject();
    recordingInputs.tasks = {overviewTask(1, StageCategory::review)};
    app::RecordingOffer recording(*model, recordingInputs);
    recording.resize(900, 300);
    recording.show();
    QApplication::processEvents();
    app::OfferPanel* panel = recording.panel();
    QPointer<app::StyledButton> accept = panel->acceptButton();

    recordingInputs.tasks.push_back(overviewTask(2, StageCategory::inProgress));
    recording.setInputs(recordingInputs);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(recording.panel(), panel);
    ASSERT_TRUE(accept);
    EXPECT_EQ(panel->acceptButton(), accept.data());
    ASSERT_TRUE(panel->picture());
    EXPECT_TRUE(panel->picture()->isVisibleTo(panel));
    EXPECT_TRUE(panel->wide());
    EXPECT_GT(panel->picture()->mapTo(panel, QPoint()).x(), accept->mapTo(panel, QPoint()).x());
    accept->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::WhereWorkHappens{7}});

    // The working Task went to review: no picture, the same buttons.
    recordingInputs.tasks = {overviewTask(1, StageCategory::review)};
    recording.setInputs(recordingInputs);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(recording.panel(), panel);
    EXPECT_FALSE(panel->picture());
    EXPECT_TRUE(shownTexts(recording, "pushCommand").empty());

    app::ConcourseOffer::Inputs concourseInputs;
    concourseInputs.project = overviewProject();
    concourseInputs.tasks = {overviewTask(2, StageCategory::complete, "2026-03-05T08:00:00Z")};
    concourseInputs.openSettings = recordSettings();
    app::ConcourseOffer concourse(*model, concourseInputs);
    concourse.resize(900, 300);
    concourse.show();
    QApplication::processEvents();
    panel = concourse.panel();
    QPointer<app::StyledButton> decline = panel->declineButton();
    model->store()->setProjectConcourse({{7, harbourAirConcourse()}});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(concourse.panel(), panel);
    ASSERT_TRUE(decline);
    EXPECT_EQ(shownTexts(concourse, "portalBrand"), std::vector<std::string>{"Harbour Air"});
    decline->click();
    EXPECT_EQ(answerSent(200), R"({"project":{"client_answer":"no_client"}})");
}

TEST_F(OverviewPanelsTest, SidePanelActionsGoThroughTheModel)
{
    ProjectDetail project = overviewProject();
    project.role = ProjectRole::lead;
    project.members = {{1, Person{9, "Ada", "A", ActorKind::human}, ProjectRole::lead},
                       {2, Person{10, "Ben", "B", ActorKind::human}, ProjectRole::guest}};
    app::OverviewSide::Inputs inputs;
    inputs.project = project;
    inputs.canEdit = true;
    inputs.openSettings = recordSettings();
    app::OverviewSide side(*model, inputs);

    EXPECT_EQ(shownTexts(side, "memberYou"), std::vector<std::string>{"(you)"});
    button(side, "Add people")->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::AddPeople{7}});
    button(side, "Manage guests")->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::Guests{7}});

    // A client takes the guests' row away and brings its own actions.
    project.client = ProjectClient{"Harbour Air", false, 0};
    inputs.project = project;
    side.setInputs(inputs);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button(side, "Manage guests"));
    EXPECT_FALSE(button(side, "See in Concourse"));
    button(side, "Invite a client")->click();
    EXPECT_EQ(settingsOpened, std::vector<Section>{Section::client});
    auto* pill = side.findChild<app::ConcoursePill*>();
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->accessibleName(), "Not open");
    side.show();
    // A painted pill is read as the text it shows, not as an empty pane.
    EXPECT_EQ(accessibleReading(*pill), "text: Not open");
}

// "Change" alone, on Tab, does not say what it changes: it is heard with the place it changes and
// what that place is now.
TEST_F(OverviewPanelsTest, TheWorkPlacesChangeSaysWhatItChanges)
{
    ProjectDetail project = overviewProject();
    project.repositoryRemote = "git@github.com:kestrel/gates.git";
    project.work = ProjectWork{};
    project.work->answer = WorkAnswer::linked;
    project.work->canAnswer = true;
    app::OverviewSide::Inputs inputs;
    inputs.project = project;
    app::OverviewSide side(*model, inputs);
    side.show();
    app::StyledButton* change = button(side, "Change");
    ASSERT_TRUE(change);
    const AccessibleRead read = accessibleRead(*change);
    EXPECT_EQ(read.name, "Change where the work happens");
    EXPECT_EQ(read.description, "Code, git@github.com:kestrel/gates.git");
    change->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::WhereWorkHappens{7}});
}

} // namespace
} // namespace kestrove::test
