#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextEntry.h"
#include "Kestrove/TaskPage/CriteriaList.h"
#include "Kestrove/TaskPage/CriteriaSection.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::CriteriaSection;

class CriteriaSectionTest : public TaskSectionsTest {};

TEST_F(CriteriaSectionTest, ReturnAddsTheLineAndAFailureBringsTheTypedTextBack)
{
    showTask(sectionsTask());
    QWidget host;
    auto* entry = new app::TextEntry(&host);
    auto* section = new CriteriaSection(*model, storedTask(), &host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_NE(section->field(), nullptr);
    EXPECT_EQ(accessibleRead(*section->field()).name, QStringLiteral("Add a condition the reviewer can check"))
        << "named by the prompt it shows";
    section->focusField();
    QApplication::processEvents();
    EXPECT_TRUE(entry->typing()) << "the field tells the page someone types";
    QTest::keyClicks(section->field(), QStringLiteral("- Board shows agents"));
    QTest::keyClick(section->field(), Qt::Key_Return);
    EXPECT_EQ(section->field()->text(), QString());
    EXPECT_TRUE(section->field()->hasFocus()) << "ready for the next criterion";
    run();
    const auto edits = transport->requests(HTTPMethod::patch, "tasks/4201");
    ASSERT_EQ(edits.size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(*edits[0].body)["task"]["acceptance_criteria"],
              "Flaps turn on change\nReduce Motion shows a plain list\n- Board shows agents");
    // The page passes the store's record in: the list shows the new line at once.
    section->setTask(storedTask());
    EXPECT_EQ(section->list()->lines().size(), 3U);

    transport->respond(HTTPMethod::patch, "tasks/4201", 422, R"({"error":{"code":"invalid","message":"No"}})");
    run();
    EXPECT_EQ(section->field()->text(), QStringLiteral("- Board shows agents"));
    section->setTask(storedTask());
    EXPECT_EQ(section->list()->lines().size(), 2U);
}

TEST_F(CriteriaSectionTest, TheNoteShowsWhileTypingOnApprovedReadiness)
{
    auto task = sectionsTask();
    task.readinessStatus = ReadinessStatus::approved;
    QWidget host;
    auto* section = new CriteriaSection(*model, task, &host);
    host.show();
    auto* note = host.findChild<QWidget*>(QStringLiteral("criteriaReassessmentNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisibleTo(&host));
    {
        // It fades in on the quick curve, whatever the Reduce Motion setting.
        app::ManualReduceMotion reduce(true, QApplication::instance());
        QTest::keyClicks(section->field(), QStringLiteral("x"));
    }
    EXPECT_TRUE(note->isVisibleTo(&host));
    EXPECT_EQ(app::motionLookOf(*note).opacity, 0);
    EXPECT_EQ(runningDurations(*note), std::vector<int>{120});
    stepMotions(host, 0.5);
    EXPECT_NEAR(app::motionLookOf(*note).opacity, app::Animation::quick().curve.value(0.5), 0.02);
    stepMotions(host, 1);
    EXPECT_EQ(app::motionLookOf(*note), app::MotionLook{});
    // The page's next record keeps the draft.
    auto changed = task;
    changed.title = "Renamed";
    section->setTask(changed);
    EXPECT_EQ(section->draft(), "x");
    EXPECT_TRUE(note->isVisibleTo(&host));
    changed.readinessStatus = ReadinessStatus::reassessmentNeeded;
    const QRect noteStood = note->geometry();
    section->setTask(changed);
    EXPECT_FALSE(note->isVisibleTo(&host));
    // And fades out where it stood.
    QPointer<QWidget> going = leavingPicture(host);
    ASSERT_TRUE(going);
    EXPECT_EQ(going->geometry(), noteStood);
    EXPECT_EQ(runningDurations(*going), std::vector<int>{120});
    EXPECT_TRUE(goneAfterMotions(host, going));
}

TEST_F(CriteriaSectionTest, AReaderSeesTheListOrWhyThereIsNone)
{
    auto task = sectionsTask();
    task.permissions.canEdit = false;
    QWidget host;
    auto* section = new CriteriaSection(*model, task, &host);
    host.show();
    EXPECT_EQ(section->field(), nullptr);
    EXPECT_EQ(section->list()->lines(), (std::vector<std::string>{"Flaps turn on change", "Reduce Motion shows a plain list"}));
    auto* none = host.findChild<QLabel*>(QStringLiteral("criteriaNoneYet"));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isVisibleTo(&host));
    task.acceptanceCriteria = " \n";
    section->setTask(task);
    EXPECT_TRUE(none->isVisibleTo(&host));
    EXPECT_EQ(none->text(), QStringLiteral("No Acceptance Criteria yet."));
    EXPECT_TRUE(host.findChild<QWidget*>(QStringLiteral("criteriaNoneAgreed"))->isVisibleTo(&host));
    EXPECT_FALSE(section->list()->isVisibleTo(&host));
}

TEST(CriteriaListView, ShowsTheEmptyTextWithoutLines)
{
    QtMessageGuard guard;
    app::CriteriaList list(std::string("\n  \n"), "Nothing yet.");
    EXPECT_TRUE(list.lines().empty());
    ASSERT_NE(list.findChild<QLabel*>(QStringLiteral("criteriaEmpty")), nullptr);
    list.setText(std::string("* One\n\u2022 Two"));
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(guard.takeMessages(), std::vector<std::string>{});
}

TEST(CriteriaListView, AnAddedCriterionComesInWhileTheShownOnesKeepTheirSelection)
{
    QtMessageGuard guard;
    app::ManualReduceMotion still(false, QApplication::instance());
    QWidget host;
    auto* list = new app::CriteriaList(std::string("- One\n- Two"), "Nothing yet.", &host);
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto criteria = [list] { return list->findChildren<QLabel*>(QStringLiteral("criterion")); };
    ASSERT_EQ(criteria().size(), 2);
    QLabel* first = criteria().at(0);
    first->setSelection(0, 2);
    ASSERT_TRUE(first->hasSelectedText());

    list->setText(std::string("- One\n- Two\n- Three"));
    ASSERT_EQ(criteria().size(), 3);
    EXPECT_EQ(criteria().at(0), first) << "the shown line is the same label";
    EXPECT_EQ(first->selectedText(), QStringLiteral("On"));
    QWidget* added = criteria().at(2)->parentWidget();
    stepMotions(host, 0);
    EXPECT_EQ(app::motionLookOf(*added).opacity, 0);
    EXPECT_EQ(app::motionLookOf(*added).offset, QPointF(0, 6));
    stepMotions(host, 1);
    EXPECT_EQ(app::motionLookOf(*added), app::MotionLook{});

    // A line that changed in place keeps its row and shows the new text.
    list->setText(std::string("- One\n- Two, reworded\n- Three"));
    EXPECT_EQ(criteria().at(1)->text(), QStringLiteral("Two, reworded"));
    EXPECT_EQ(criteria().at(2)->parentWidget(), added);
    EXPECT_EQ(guard.takeMessages(), std::vector<std::string>{});
}

} // namespace
} // namespace kestrove::test
